#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "app/main_menu_layout.h"
#include "common/table_registry.h"
#include "services/assistant_links.h"
#include "tests/support/test_environment.h"

namespace {

// A caption as the words it shows: no access letter, no trailing dots, any letter case.
QString Words(QString caption) {
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char('.'))) {
        caption.chop(1);
    }
    return caption.trimmed().toLower();
}

// What a link of the page opens, as the names the user then reads: the main-menu item's caption
// and the caption of the window of its mode, or the message it shows.
QStringList WhatOpens(const services::AssistantLinkDecision& decision) {
    using services::AssistantLinkAction;
    if (decision.action == AssistantLinkAction::NoSuchList) {
        return {decision.message};
    }
    if (decision.action != AssistantLinkAction::RunMenuItem) {
        return {};
    }
    for (const MainMenuEntry& entry : MainMenuEntries()) {
        if (decision.menuItem == QString::fromUtf8(entry.name)) {
            QStringList names{Words(QString::fromUtf8(entry.caption))};
            if (entry.mode >= 0) {
                names << Words(ProgramTables().windowCaption[static_cast<std::size_t>(entry.mode)]);
            }
            return names;
        }
    }
    return {};
}

// Every link of the shipped assistant page opens what its words name: the item or window of
// that name, or, for a list the program does not keep, a message naming it. The table holds the
// links whose words are not the item's caption word for word, with the name they do open.
TEST(AssistantPageLinksTest, EveryLinkOpensWhatItNames) {
    const QHash<QString, QString> otherWording = {
        {"организации", "организация"},
        {"распределение пищевых веществ и энергии (кратко)",
         "распределение пищевых веществ и энергии"},
        {"замена продуктов", "замена"},
        {"меню-требование", "журнал меню-требований"},
        {"параметры программы", "параметры"},
    };
    QFile page(SourcePath(QStringLiteral("resources/Помощник/index.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    static const QRegularExpression link(QStringLiteral("<a href=\"([^\"]+)\">([^<]+)</a>"));
    int links = 0;
    for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
        const QString target = match.captured(1);
        const QString words = Words(match.captured(2));
        if (target == QStringLiteral("ссылка")) {
            continue;  // the thank-you word
        }
        ++links;
        SCOPED_TRACE(target.toStdString());
        const services::AssistantLinkDecision decision = services::DecideAssistantLink(
            QUrl::fromLocalFile(QStringLiteral("/p/Помощник/") + target),
            QStringLiteral("index.htm"), true);
        const QStringList opens = WhatOpens(decision);
        ASSERT_FALSE(opens.isEmpty()) << "opens nothing";
        if (decision.action == services::AssistantLinkAction::NoSuchList) {
            EXPECT_EQ(opens.first(), QStringLiteral("В программе нет списка \"") +
                                         match.captured(2) + QStringLiteral("\"."));
            continue;
        }
        const QString named = otherWording.value(words, words);
        EXPECT_TRUE(opens.contains(named))
            << words.toStdString() << " opens " << opens.join(" / ").toStdString();
    }
    EXPECT_GT(links, 66);
}

}  // namespace

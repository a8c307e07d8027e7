#include "services/assistant_links.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "tests/support/test_environment.h"

namespace {

using services::AssistantLinkAction;
using services::DecideAssistantLink;

const QString kPage = QStringLiteral("index.htm");

QUrl Local(const QString& name) {
    return QUrl::fromLocalFile(QStringLiteral("/home/u/prog/Помощник/") + name);
}

TEST(AssistantLinksTest, EachNavigationIsDecidedByTheLastComponent) {
    struct Case {
        QUrl target;
        bool pageShown;
        AssistantLinkAction action;
        const char* item;
    };
    const Case cases[] = {
        {Local(kPage), false, AssistantLinkAction::ShowPage, ""},
        {Local(kPage), true, AssistantLinkAction::Cancel, ""},
        // Any address ending in the page's name counts as the page.
        {QUrl(QStringLiteral("https://example.org/a/index.htm")), true, AssistantLinkAction::Cancel,
         ""},
        {Local(QStringLiteral("СправочникПродукты")), true, AssistantLinkAction::RunMenuItem,
         "mnuProducts1"},
        // Percent-encoded as a browser resolves it.
        {QUrl(QStringLiteral("file:///p/%D0%97%D0%B0%D0%BA%D0%B0%D0%B7%D1%8B")), true,
         AssistantLinkAction::RunMenuItem, "mnuOrder"},
        // The requirement's link opens the requirements' journal, not the day menus'.
        {Local(QStringLiteral("МенюТребование")), true, AssistantLinkAction::RunMenuItem, "mnuM"},
        {Local(QStringLiteral("СправочникМенюНаДень")), true, AssistantLinkAction::RunMenuItem,
         "mnuDayMenu"},
        // Two keywords share an item; "ВедомостьРациона1" is not taken for its prefix.
        {Local(QStringLiteral("СправочникРаспределенияКалорийности")), true,
         AssistantLinkAction::RunMenuItem, "mnuRaspred"},
        {Local(QStringLiteral("ВедомостьРациона1")), true, AssistantLinkAction::RunMenuItem,
         "mnuVedKon1"},
        // Case-sensitive: the lower-case spelling is an ordinary link.
        {Local(QStringLiteral("справочникпродукты")), true, AssistantLinkAction::ShowInWindow, ""},
        // Lists the program does not keep: the link says so.
        {Local(QStringLiteral("Отделения")), true, AssistantLinkAction::NoSuchList, ""},
        {Local(QStringLiteral("БлюдаДиеты")), true, AssistantLinkAction::NoSuchList, ""},
        {Local(QStringLiteral("Ссылка")), true, AssistantLinkAction::ThankYou, ""},
        {Local(QStringLiteral("ссылка")), true, AssistantLinkAction::ThankYou, ""},
        {Local(QStringLiteral("ССЫЛКА")), true, AssistantLinkAction::ShowInWindow, ""},
        {Local(QStringLiteral("other.htm")), true, AssistantLinkAction::ShowInWindow, ""},
        // Keywords act from the local page only; web addresses leave the program.
        {QUrl(QStringLiteral("https://example.org/СправочникПродукты")), true,
         AssistantLinkAction::OpenOutside, ""},
        {QUrl(QStringLiteral("https://example.org/")), true, AssistantLinkAction::OpenOutside, ""},
        {QUrl(QStringLiteral("mailto:help@example.org")), true, AssistantLinkAction::OpenOutside,
         ""},
    };
    for (const Case& c : cases) {
        const services::AssistantLinkDecision decision =
            DecideAssistantLink(c.target, kPage, c.pageShown);
        EXPECT_EQ(decision.action, c.action) << c.target.toString().toStdString();
        EXPECT_EQ(decision.menuItem, QString::fromUtf8(c.item))
            << c.target.toString().toStdString();
    }
}

TEST(AssistantLinksTest, ShippedPageLinksEveryKeywordAndNoScript) {
    QFile page(SourcePath(QStringLiteral("resources/Помощник/index.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));

    QSet<QString> linked;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (const QRegularExpressionMatch& match : href.globalMatch(html)) {
        linked.insert(match.captured(1));
    }
    const QStringList keywords = services::AssistantKeywords();
    EXPECT_EQ(keywords.size(), 66);
    EXPECT_EQ(QSet<QString>(keywords.begin(), keywords.end()).size(), 66);
    for (const QString& keyword : keywords) {
        EXPECT_TRUE(linked.contains(keyword)) << keyword.toStdString();
    }
    // Every other link of the page is the thank-you word, so no link leads nowhere.
    for (const QString& target : linked) {
        EXPECT_TRUE(keywords.contains(target) || target == QStringLiteral("ссылка"))
            << target.toStdString();
    }
}

}  // namespace

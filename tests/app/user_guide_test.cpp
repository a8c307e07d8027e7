#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "app/main_menu_layout.h"

// The shipped user guide against the program it describes: every menu command it names is in
// the main menu under that path of captions, every picture it shows ships beside it, and every
// shipped picture is shown.

namespace {

const QString kMenuSeparator = QStringLiteral(" — ");

QString ResourcesFolder() {
    return QStringLiteral(NUTRICON_SOURCE_DIR "/resources");
}

QString GuideText() {
    QFile guide(ResourcesFolder() + QStringLiteral("/Руководство пользователя.html"));
    if (!guide.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(guide.readAll());
}

QStringList Captures(const QString& text, const QString& pattern) {
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext()) {
        found.append(it.next().captured(1));
    }
    return found;
}

// Every path of captions of the main menu ("Склад — Операции — Приход"), menus included, and
// every caption alone.
struct MenuCaptions {
    QSet<QString> paths;
    QSet<QString> captions;
};

MenuCaptions MainMenuCaptions() {
    MenuCaptions result;
    QStringList open;
    for (const MainMenuEntry& entry : MainMenuEntries()) {
        const QString caption = QString::fromUtf8(entry.caption).remove(QLatin1Char('&')).trimmed();
        if (caption == QLatin1String("-")) {
            continue;
        }
        open = open.mid(0, entry.level);
        open.append(caption);
        result.paths.insert(open.join(kMenuSeparator));
        result.captions.insert(caption);
    }
    return result;
}

}  // namespace

TEST(UserGuide, NamesOnlyCommandsOfTheMainMenu) {
    const QString guide = GuideText();
    ASSERT_FALSE(guide.isEmpty());
    const MenuCaptions menu = MainMenuCaptions();
    const QStringList named = Captures(guide, QStringLiteral("<span class=\"menu\">(.*?)</span>"));
    ASSERT_GT(named.size(), 20);
    for (const QString& command : named) {
        if (command.contains(kMenuSeparator)) {
            EXPECT_TRUE(menu.paths.contains(command)) << command.toStdString();
        } else {
            EXPECT_TRUE(menu.captions.contains(command)) << command.toStdString();
        }
    }
}

TEST(UserGuide, ShowsEveryShippedPictureAndOnlyShippedOnes) {
    const QString guide = GuideText();
    ASSERT_FALSE(guide.isEmpty());
    const QStringList shown = Captures(guide, QStringLiteral("<img src=\"([^\"]+)\""));
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& picture : shown) {
        EXPECT_TRUE(QFile::exists(ResourcesFolder() + QLatin1Char('/') + picture))
            << picture.toStdString();
    }
    const QString folder = QStringLiteral("Руководство");
    const QStringList shipped =
        QDir(ResourcesFolder() + QLatin1Char('/') + folder).entryList({QStringLiteral("*.png")});
    for (const QString& picture : shipped) {
        EXPECT_TRUE(shown.contains(folder + QLatin1Char('/') + picture)) << picture.toStdString();
    }
}

/*
 * Checks the update information window by itself and then behind the mnuObnova command. The first
 * tests build FrmObnova from HTML and read its answer from the global DialogConfirmed. The command
 * tests use a loopback HTTP server, point the update setting at it and follow the whole path:
 * request, cut of the change list, window, and opening of the service address. Opened addresses
 * and messages are recorded, not shown to a user.
 */
#include "services/frm_obnova.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QUrlQuery>

#include "common/list_column_layout.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_values.h"
#include "common/program_variables.h"
#include "common/update_service.h"
#include "platform/settings/settings.h"
#include "platform/shell/open_document.h"
#include "services/service_commands.h"
#include "tests/platform/net/loopback_http_test.h"

namespace {

// The starting 7 is neither answer, so it shows whether the window wrote the global: OK gives -1,
// Cancel and Escape give 0, and the close box leaves 7. A caller therefore has to set its own
// default before showing the window.
TEST(FrmObnovaTest, ButtonsAnswerAndTheCloseBoxLeavesTheAnswer) {
    struct Case {
        const char* action;
        int expected;
    };
    for (const Case& c : {Case{"Ok", -1}, Case{"Cancel", 0}, Case{"Escape", 0}, Case{"close", 7}}) {
        FrmObnova window(QStringLiteral("<HTML><body>x</body></HTML>"));
        window.show();
        DialogConfirmed = 7;
        const QString action = QString::fromLatin1(c.action);
        if (action == QStringLiteral("Escape")) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&window, &escape);
        } else if (action == QStringLiteral("close")) {
            window.close();
        } else {
            window.findChild<QPushButton*>(action)->click();
        }
        EXPECT_EQ(DialogConfirmed, c.expected) << c.action;
        EXPECT_FALSE(window.isVisible()) << c.action;
    }
}

// 8000 twips are 8000 / 1440 inch, about 533 px at 96 dpi. The doubled width is refused even
// though the same call also asks for a new height.
TEST(FrmObnovaTest, WindowKeepsItsWidthAndShowsTheNote) {
    FrmObnova window(QStringLiteral("<HTML><body><b>13.0.9</b> новое</body></HTML>"));
    window.show();
    const int width = TwipsToPixels(8000, window.logicalDpiX());
    EXPECT_EQ(window.width(), width);
    window.resize(width * 2, window.height() + 50);
    EXPECT_EQ(window.width(), width);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Информация об обновлениях"));
    EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("Ok"))->isDefault());
    EXPECT_TRUE(window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("Обратите внимание!\nДля обновления программа "
                                               "\"Нутрикон\" обязательно")));
    EXPECT_EQ(window.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"))->toPlainText(),
              QStringLiteral("13.0.9 новое"));
}

class UpdateCommandTest : public LoopbackHttpTest {
protected:
    void SetUp() override {
        LoopbackHttpTest::SetUp();
        services::RegisterServiceCommands();
        shell::SetOpenWatcher([this](const QString& target) {
            opened_.append(target);
            return true;
        });
    }
    void TearDown() override {
        shell::SetOpenWatcher(nullptr);
        LoopbackHttpTest::TearDown();
    }
    // Until this is called the setting is absent, which the last test uses for its first message.
    void useService(const QString& address) {
        settings::WriteSetting(QString::fromLatin1(settings::kSettingsSection),
                               QString::fromLatin1(kUpdateServiceKey), address);
    }

    QStringList opened_;
    ui::RecordingPresenter presenter_;
    ui::ScopedPresenter scoped_{presenter_};
};

TEST_F(UpdateCommandTest, ChangesNewerThanTheRunningVersionAreShown) {
    const QString newer = QStringLiteral("13.0.9");
    // The newer entry comes first, and the list is cut where the running version begins: 13.0.9 is
    // shown, the entry under ProgramVersionText() is not. The link's text stays in the note.
    server_.setResponse(QStringLiteral("/update/"), 200,
                        (QStringLiteral("<br><b>") + newer +
                         QStringLiteral("</b> новое <a href=\"x\">подробнее</a><br><b>") +
                         ProgramVersionText() + QStringLiteral("</b> старое"))
                            .toUtf8());
    useService(server_.url(QStringLiteral("/update/")));
    QString shown;
    // Queued before the command, because the command does not return while its modal window is
    // open; the timer fires inside that wait, reads the text and presses OK. A failed ASSERT here
    // leaves the lambda, not the test.
    QTimer::singleShot(0, [&shown] {
        auto* window = qobject_cast<FrmObnova*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        shown = window->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"))
                    ->toPlainText()
                    .trimmed();
        window->findChild<QPushButton*>(QStringLiteral("Ok"))->click();
    });

    ASSERT_TRUE(RunMenuCommand(QStringLiteral("mnuObnova")));

    EXPECT_EQ(shown, newer + QStringLiteral(" новое подробнее"));
    ASSERT_EQ(server_.requests().size(), 1);
    // Takes what follows the first question mark of the request. The program name is compared
    // decoded, as its Cyrillic letters travel percent-encoded.
    const QUrlQuery query(server_.requests().first().section(QLatin1Char('?'), 1));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("mode")), QStringLiteral("getChanges"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("prog"), QUrl::FullyDecoded),
              QStringLiteral("Нутрикон"));
    // The opener gets the address as it is in the setting, without the query.
    EXPECT_EQ(opened_, QStringList{server_.url(QStringLiteral("/update/"))});
    EXPECT_TRUE(presenter_.texts().isEmpty());
}

// Two runs with two causes: no address stored, then an address for which the test sets no
// response. Each gives its own message, in this order, and neither opens anything.
TEST_F(UpdateCommandTest, NoServiceOrNoAnswerIsTold) {
    RunMenuCommand(QStringLiteral("mnuObnova"));
    useService(server_.url(QStringLiteral("/missing/")));
    RunMenuCommand(QStringLiteral("mnuObnova"));
    EXPECT_EQ(presenter_.texts(),
              (QStringList{QStringLiteral("Не задан параметр \"UpdateService\" в настройках "
                                          "программы."),
                           QStringLiteral("Не удалось получить список изменений программы.")}));
    EXPECT_TRUE(opened_.isEmpty());
}

}  // namespace

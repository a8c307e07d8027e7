/*
 * Checks how the user manual and the assistant page are opened and what the user is told when they
 * cannot be. For the manual, a loopback server plays the update service, whose answer decides
 * between the online manual and the local file in the program folder. For the assistant, a stored
 * setting and the caller's argument decide whether its window opens. Results are read from the
 * action log, the recorded messages, the requests received by the server and the callbacks that
 * replace real opening.
 */
#include "common/help_openers.h"

#include <QDir>
#include <QFile>
#include <QUrlQuery>

#include "common/action_log.h"
#include "common/message_box.h"
#include "common/update_service.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "platform/shell/open_document.h"
#include "tests/platform/net/loopback_http_test.h"

namespace {

// Creates the missing folders on the way, as the assistant's page lies in a subfolder of the
// program folder.
void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class HelpOpenersTest : public LoopbackHttpTest {
protected:
    // The watcher and the opener are set through free functions and outlive the fixture, while the
    // tests' lambdas refer to local variables. Left in place, they would be called in a later test
    // after those variables are gone.
    void TearDown() override {
        shell::SetOpenWatcher(nullptr);
        SetAssistantWindowOpener(nullptr);
        LoopbackHttpTest::TearDown();
    }

    // Counts occurrences of the text and not lines. A log that does not exist yet counts as 0.
    int logCount(const QString& text) const {
        QFile log(settings::ProgramPath(kActionLogFile));
        if (!log.open(QIODevice::ReadOnly)) {
            return 0;
        }
        return static_cast<int>(QString::fromUtf8(log.readAll()).count(text));
    }
    // Points the program at the given service address through its ordinary settings, so the code
    // under test needs no special path.
    void useService(const QString& address) {
        settings::WriteSetting(QString::fromLatin1(settings::kSettingsSection),
                               QString::fromLatin1(kUpdateServiceKey), address);
    }

    ui::RecordingPresenter presenter_;
    ui::ScopedPresenter scoped_{presenter_};
};

TEST_F(HelpOpenersTest, ManualGoesOnlineWhenTheServiceSaysSo) {
    server_.setResponse(QStringLiteral("/webservices/update/"), 200, QByteArray("Y|3.1"));
    useService(server_.url(QStringLiteral("/webservices/update/")));

    OpenUserManual();

    ASSERT_EQ(server_.requests().size(), 1);
    const QUrlQuery query(server_.requests().first().section(QLatin1Char('?'), 1));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("mode")), QStringLiteral("getVersion"));
    // The Cyrillic value travels percent-encoded in the query, so it is decoded before the
    // comparison.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("prog"), QUrl::FullyDecoded),
              QStringLiteral("Нутрикон"));
    // Going online logs the opening once; falling back to the local file logs it twice, which is
    // how these tests tell the two ways apart.
    EXPECT_EQ(logCount(QStringLiteral("Открытие руководства")), 1);
    EXPECT_TRUE(presenter_.messages().empty());
}

TEST_F(HelpOpenersTest, ManualFallsBackToTheLocalFile) {
    struct Case {
        const char* title;
        int status;
        QByteArray answer;
    };
    // The last case repeats the answer that leads online but with status 500: the status has to be
    // good as well as the text.
    const Case cases[] = {
        {"N and a blank", 200, "N no online manual"},
        {"N and a bar", 200, "N|"},
        {"empty answer", 200, ""},
        {"service error", 500, "Y|3.1"},
    };
    for (const Case& c : cases) {
        // Log and messages are cleared in each round, so the counts belong to one case. The
        // presenter is assigned to and not replaced, so the scope still refers to the same object.
        QFile::remove(settings::ProgramPath(kActionLogFile));
        server_.setResponse(QStringLiteral("/webservices/update/"), c.status, c.answer);
        useService(server_.url(QStringLiteral("/webservices/update/")));
        presenter_ = ui::RecordingPresenter();

        OpenUserManual();

        // The two entries show that the local file was tried. It does not exist in this test, so a
        // message follows.
        EXPECT_EQ(logCount(QStringLiteral("Открытие руководства")), 2) << c.title;
        ASSERT_EQ(presenter_.messages().size(), 1u) << c.title;
        EXPECT_TRUE(presenter_.messages()[0].text.startsWith(
            QStringLiteral("Руководство пользователя не найдено.")))
            << c.title;
    }

    // An unreachable service: the local file too.
    QFile::remove(settings::ProgramPath(kActionLogFile));
    // Nothing is expected to listen on this port, so the request fails without any answer, unlike
    // the error status above.
    useService(QStringLiteral("http://127.0.0.1:1/webservices/update/"));
    OpenUserManual();
    EXPECT_EQ(logCount(QStringLiteral("Открытие руководства")), 2);
}

TEST_F(HelpOpenersTest, TheShippedManualOpensInTheBrowser) {
    // The program installs what it ships into its folder at start.
    ASSERT_TRUE(
        settings::InstallShippedResources(QStringLiteral(NUTRICON_SOURCE_DIR "/resources")));
    const QString manual = settings::ProgramPath(QStringLiteral("Руководство пользователя.html"));
    QFile page(manual);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    // These phrases must occur in the shipped page, so rewording them in the manual means changing
    // this list.
    for (const char* part : {"Первый запуск", "Справочники", "Технологическая карта", "План-меню",
                             "Проверка меню по нормам"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    }
    // The search heeds letter case, so "Первый запуск" above does not count as a match.
    EXPECT_FALSE(text.contains(QStringLiteral("Пуск")));

    QStringList opened;
    // Takes the place of the desktop: it records the target, and returning true reports it as
    // opened, so no message is expected.
    shell::SetOpenWatcher([&opened](const QString& target) {
        opened << target;
        return true;
    });
    OpenUserManual();
    EXPECT_EQ(opened, QStringList{manual});
    EXPECT_TRUE(presenter_.messages().empty());
}

TEST_F(HelpOpenersTest, ManualMessagesNameTheFileLookedFor) {
    const QString manual = settings::ProgramPath(QStringLiteral("Руководство пользователя.html"));
    // No service configured, no file.
    OpenUserManual();
    ASSERT_EQ(presenter_.messages().size(), 1u);
    EXPECT_EQ(presenter_.messages()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(presenter_.messages()[0].text,
              QStringLiteral("Руководство пользователя не найдено. Оно должно находиться в папке "
                             "программы в файле: ") +
                  manual);
    // Without a service address nothing is asked over the network and the local file is tried at
    // once.
    EXPECT_TRUE(server_.requests().isEmpty());

    // The file is there but the desktop cannot open it (opening is off in tests).
    WriteFile(manual, "<html></html>");
    // The file now exists and no watcher is set, so opening itself fails. The message changes from
    // a missing file to one that names the path to open by hand.
    OpenUserManual();
    ASSERT_EQ(presenter_.messages().size(), 2u);
    EXPECT_EQ(presenter_.messages()[1].icon, ui::Icon::None);
    EXPECT_EQ(presenter_.messages()[1].text,
              QStringLiteral("Не удается открыть Руководство пользователя. Откройте файл ") +
                  manual + QStringLiteral(" в браузере."));
}

TEST_F(HelpOpenersTest, AssistantOpensByTheUsersChoiceOrOnRequest) {
    int shown = 0;
    // Counts the openings in place of showing a window.
    SetAssistantWindowOpener([&] { ++shown; });
    // The page must exist, or the opener is not called, as the next test shows.
    WriteFile(settings::ProgramPath(QStringLiteral("Помощник/index.htm")), "<html></html>");
    const QString section = QString::fromLatin1(settings::kUserSection);

    // The first start stores "1" and opens the page.
    OpenAssistant(false);
    EXPECT_EQ(settings::ReadSettingText(section, QStringLiteral("IsOurHelp")), QStringLiteral("1"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(logCount(QStringLiteral("Открытие помощника")), 1);

    // "0" keeps it closed at start-up; the user's command still opens it.
    settings::WriteSetting(section, QStringLiteral("IsOurHelp"), QStringLiteral("0"));
    OpenAssistant(false);
    EXPECT_EQ(shown, 1);
    // The argument true stands for the user's command and overrides the stored "0".
    OpenAssistant(true);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(presenter_.messages().empty());

    // A hand-edited number past any double opens it as the default does, and is logged.
    settings::WriteSetting(section, QStringLiteral("IsOurHelp"), QStringLiteral("1e400"));
    OpenAssistant(false);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(logCount(QStringLiteral("Пропущено значение настройки «01e400»: Переполнение. Взято значение по умолчанию.")), 1);
}

TEST_F(HelpOpenersTest, MissingAssistantPageIsReportedOnlyOnRequest) {
    int shown = 0;
    SetAssistantWindowOpener([&] { ++shown; });
    // At start-up a missing page is passed over in silence; only the user's own command brings the
    // warning.
    OpenAssistant(false);
    EXPECT_TRUE(presenter_.messages().empty());

    OpenAssistant(true);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(presenter_.messages().size(), 1u);
    EXPECT_EQ(presenter_.messages()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(presenter_.messages()[0].text,
              QStringLiteral("Файл страницы Помощника не найден. Он должен находится в папке "
                             "программы в файле: ") +
                  settings::ProgramPath(QStringLiteral("Помощник/index.htm")) +
                  QStringLiteral(" Вы можете воспользоваться руководством пользователя (Справка "
                                 "- Руководство пользователя)."));
}

}  // namespace

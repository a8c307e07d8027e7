/*
 * Tests starting a remote access tool, downloading it when it is absent and opening the web pages
 * that go with it, all steered by stored settings. A small shell script plays the tool and leaves
 * a marker file when it runs, and a loopback HTTP server plays the download site. Each test stores
 * its settings and queues the answers to the coming questions before it calls the service. It then
 * looks at the marker, the messages, the opened addresses, the status texts and the files left on
 * disk.
 */
#include "services/remote_access.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "common/main_window_port.h"
#include "common/message_box.h"
#include "platform/settings/settings.h"
#include "platform/shell/open_document.h"
#include "services/service_settings.h"
#include "tests/platform/net/loopback_http_test.h"

namespace {

// Takes the main window's place and keeps the status texts in order; progress calls are ignored.
class StatusRecorder : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { texts.append(text); }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    QStringList texts;
};

class RemoteAccessTest : public LoopbackHttpTest {
protected:
    void SetUp() override {
        LoopbackHttpTest::SetUp();
        // The previous port is kept so that TearDown can put it back before status_ is destroyed.
        previousPort_ = SetMainWindowPort(&status_);
        shell::SetOpenWatcher([this](const QString& target) {
            opened_.append(target);
            return true;
        });
        Store(services::kSupportPhoneKey, QStringLiteral("8-800-000-00-00"));
        Store(services::kSupportEmailKey, QStringLiteral("help@example.org"));
        // Points at a file that does not exist. Without this the default path would apply, and a
        // tool installed on the test machine could be started.
        Store(services::kRemoteToolPathKey, scratchPath(QStringLiteral("no-tool")));
    }
    void TearDown() override {
        shell::SetOpenWatcher(nullptr);
        SetMainWindowPort(previousPort_);
        LoopbackHttpTest::TearDown();
    }

    // Keys are read as UTF-8 because one of them is written in Cyrillic.
    static void Store(const char* key, const QString& value) {
        settings::WriteSetting(QString::fromLatin1(settings::kSettingsSection),
                               QString::fromUtf8(key), value);
    }
    QString marker() const { return scratchPath(QStringLiteral("started")); }
    // The single quotes keep a marker path with spaces in one piece for the shell.
    QByteArray toolScript() const {
        return "#!/bin/sh\necho started > '" + marker().toUtf8() + "'\n";
    }
    QString writeTool(const QString& name, QFileDevice::Permissions permissions) const {
        const QString path = scratchPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(toolScript());
        // Closed before the permissions are set and the file is run, so that the whole script is
        // on disk by then.
        file.close();
        QFile::setPermissions(path, permissions);
        return path;
    }
    // The tool runs on by itself; its marker shows it ran.
    bool toolRan() const {
        // Waits at most 100 times 50 ms, about five seconds, and looks before each sleep, so a
        // tool that has already run costs no delay.
        for (int i = 0; i < 100 && !QFile::exists(marker()); ++i) {
            QThread::msleep(50);
        }
        return QFile::exists(marker());
    }
    // The served body and the content behind the stored SHA-256 are separate arguments, so a test
    // can offer a file that does not match its checksum.
    void offerDownload(const QByteArray& body, const QByteArray& pinnedContent) {
        server_.setResponse(QStringLiteral("/tool"), 200, body);
        Store(services::kRemoteToolUrlKey, server_.url(QStringLiteral("/tool")));
        Store(services::kRemoteToolSha256Key,
              QString::fromLatin1(
                  QCryptographicHash::hash(pinnedContent, QCryptographicHash::Sha256).toHex()));
    }

    // Mode 0750: everything for the owner, read and execute for the group, nothing for others.
    static constexpr QFileDevice::Permissions kRunnable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadGroup | QFileDevice::ExeGroup;

    StatusRecorder status_;
    MainWindowPort* previousPort_ = nullptr;
    QStringList opened_;
    ui::RecordingPresenter presenter_;
    ui::ScopedPresenter scoped_{presenter_};
};

TEST_F(RemoteAccessTest, InstalledToolStartsAfterTheNoticeAndNoSilencesItForGood) {
    // Overrides the absent path from SetUp, so the tool counts as installed and no download
    // question comes up.
    Store(services::kRemoteToolPathKey, writeTool(QStringLiteral("tool.sh"), kRunnable));
    Store(services::kRemoteAccessPageKey, QStringLiteral("https://example.org/remote"));
    // Answers the question at the end of the notice, whether to go on showing it.
    presenter_.QueueAnswer(ui::Answer::No);

    services::RunRemoteTool();

    ASSERT_EQ(presenter_.texts().size(), 1);
    EXPECT_EQ(presenter_.texts().first(),
              QStringLiteral("Cообщите нам название программы и данные для подключения к Вашему "
                             "компьютеру по бесплатному телефону 8-800-000-00-00 или e-mail: "
                             "help@example.org\r\n\r\nПоказывать это сообщение в дальнейшем?"));
    EXPECT_TRUE(toolRan());
    EXPECT_EQ(status_.texts.last(), QStringLiteral("Запуск программы удаленного доступа..."));
    // The setting works in reverse: "True" is stored once the user has declined further notices.
    EXPECT_EQ(settings::ReadSettingText(QString::fromLatin1(settings::kSettingsSection),
                                        QStringLiteral("УдаленДоступСооб")),
              QStringLiteral("True"));

    // The marker is still there from the first run, so it would prove nothing now. What counts is
    // that neither the tool nor the page brings up another message.
    services::RunRemoteTool();
    services::OpenRemoteAccessPage();
    EXPECT_EQ(presenter_.texts().size(), 1);
    EXPECT_EQ(opened_, QStringList{QStringLiteral("https://example.org/remote")});
}

// Two questions come in a fixed order, first whether to download and then the notice, and the
// answers are queued in that same order.
TEST_F(RemoteAccessTest, MissingToolIsDownloadedIntoAPrivateFolderAndStarted) {
    offerDownload(toolScript(), toolScript());
    presenter_.QueueAnswer(ui::Answer::Yes);  // download
    presenter_.QueueAnswer(ui::Answer::Yes);  // keep showing the notice

    services::RunRemoteTool();

    const QString tool = services::DownloadedToolPath();
    EXPECT_EQ(QFileInfo(tool).path(), programFolder() + QStringLiteral("/Нутрикон"));
    // The word struct is required here, since the function stat has the same name.
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(tool).path()).constData(), &folder), 0);
    // The mask drops the file type bits. What remains has to be exactly 0700, so only the owner
    // can enter the folder or change its files.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_TRUE(services::IsSafeExecutable(tool));
    EXPECT_TRUE(toolRan());
    // Two messages are the download question and the notice; an error would have added a third.
    ASSERT_EQ(presenter_.messages().size(), 2);
    EXPECT_EQ(presenter_.messages()[0].icon, ui::Icon::Question);
    EXPECT_TRUE(presenter_.texts()[1].startsWith(QStringLiteral("Cообщите")));
    EXPECT_TRUE(
        status_.texts.contains(QStringLiteral("Идет скачивание программы удаленного доступа...")));
}

// Two ways to fail: an answer of 200 with a body whose SHA-256 differs from the stored one, and a
// 404. Each has its own message, and neither leaves a file behind.
TEST_F(RemoteAccessTest, ADownloadThatFailsOrDiffersIsNotKept) {
    struct Case {
        int status;
        QByteArray body;
        const char* message;
    };
    const Case cases[] = {
        {200, "#!/bin/sh\necho other\n", "Загруженный файл не прошел проверку и удален."},
        {404, {}, "Не удалось скачать программу удаленного доступа."},
    };
    for (const Case& c : cases) {
        // Assigned in place, so scoped_ keeps working with the same object while the texts and
        // answers of the previous case are dropped.
        presenter_ = ui::RecordingPresenter();
        presenter_.QueueAnswer(ui::Answer::Yes);
        offerDownload(c.body, toolScript());
        // offerDownload has set status 200, so the case's own status has to be set after it.
        server_.setResponse(QStringLiteral("/tool"), c.status, c.body);

        services::RunRemoteTool();

        EXPECT_EQ(presenter_.texts().last(), QString::fromUtf8(c.message));
        EXPECT_FALSE(QFile::exists(services::DownloadedToolPath()));
        // Hidden files are listed too, so a partial download under a temporary name would show up.
        // A folder that does not exist also gives an empty list.
        EXPECT_EQ(QDir(programFolder() + QStringLiteral("/Нутрикон"))
                      .entryList(QDir::Files | QDir::Hidden),
                  QStringList());
    }
    EXPECT_FALSE(QFile::exists(marker()));
}

// The tool's folder name is taken by a link to another folder, so a download would end up in that
// other place.
TEST_F(RemoteAccessTest, AToolFolderThatIsALinkIsNotUsed) {
    const QString elsewhere = scratchPath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere, programFolder() + QStringLiteral("/Нутрикон")));
    offerDownload(toolScript(), toolScript());
    presenter_.QueueAnswer(ui::Answer::Yes);

    services::RunRemoteTool();

    EXPECT_EQ(presenter_.texts().last(),
              QStringLiteral("Не удалось скачать программу удаленного доступа."));
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::Files | QDir::Hidden));
    // No request at all means that the folder is checked before anything is fetched.
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(RemoteAccessTest, WithoutAPinnedDownloadTheToolsPageOpens) {
    // With neither a download address nor a page stored, agreeing to the download can only lead to
    // the message about the missing page setting.
    presenter_.QueueAnswer(ui::Answer::Yes);
    services::RunRemoteTool();
    EXPECT_EQ(presenter_.texts().last(),
              QStringLiteral("Не задан параметр \"RemoteToolPage\" в настройках программы."));

    Store(services::kRemoteToolPageKey, QStringLiteral("https://example.org/tool"));
    // An address without a checksum is not enough for a download, so the page opens instead.
    Store(services::kRemoteToolUrlKey, QStringLiteral("https://example.org/tool.bin"));
    presenter_.QueueAnswer(ui::Answer::Yes);
    services::RunRemoteTool();
    EXPECT_EQ(opened_, QStringList{QStringLiteral("https://example.org/tool")});

    // No: nothing at all.
    presenter_.QueueAnswer(ui::Answer::No);
    const auto before = presenter_.texts().size();
    services::RunRemoteTool();
    // The one new text is the question itself; answering No adds no message and opens no page.
    EXPECT_EQ(presenter_.texts().size(), before + 1);
    EXPECT_EQ(opened_.size(), 1);
}

TEST_F(RemoteAccessTest, OnlyAPrivateRegularExecutableCounts) {
    const QString good = writeTool(QStringLiteral("good"), kRunnable);
    const QString link = scratchPath(QStringLiteral("link"));
    QFile::link(good, link);
    struct Case {
        QString path;
        bool safe;
    };
    // The link passes because its target is judged. Group write makes the mode 0770 and write for
    // others 0752, and either one is refused. A folder has execute bits too, but is not a regular
    // file.
    const Case cases[] = {
        {good, true},
        {link, true},
        {writeTool(QStringLiteral("group-writable"), kRunnable | QFileDevice::WriteGroup), false},
        {writeTool(QStringLiteral("others-writable"), kRunnable | QFileDevice::WriteOther), false},
        {writeTool(QStringLiteral("not-executable"),
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner),
         false},
        {programFolder(), false},
        {scratchPath(QStringLiteral("missing")), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(services::IsSafeExecutable(c.path), c.safe) << c.path.toStdString();
    }
}

TEST_F(RemoteAccessTest, NoticeSettingReadsAsABoolean) {
    // The wanted notice is the opposite of the stored Boolean. An empty value counts as False, so
    // the notice is shown until the user declines it, and "-1" counts as True.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"", true},    {"False", true},         {"0", true}, {"True", false}, {"true", false},
        {"-1", false}, {"maybe", std::nullopt},
    };
    for (const auto& [stored, wanted] : cases) {
        Store("УдаленДоступСооб", QString::fromUtf8(stored));
        EXPECT_EQ(services::RemoteNoticeWanted(), wanted) << stored;
    }
    // A value that is no Boolean shows no notice.
    Store(services::kRemoteAccessPageKey, QStringLiteral("https://example.org/remote"));
    // Relies on the loop's last case, which leaves "maybe" stored.
    services::OpenRemoteAccessPage();
    EXPECT_TRUE(presenter_.texts().isEmpty());
}

// No notice setting is stored, so a notice would be due if this page had one. The only message is
// about the missing address, and the second call adds none.
TEST_F(RemoteAccessTest, InstructionsOpenWithoutNotice) {
    services::OpenRemoteHelpPage();
    EXPECT_EQ(presenter_.texts(),
              QStringList{
                  QStringLiteral("Не задан параметр \"RemoteHelpPage\" в настройках программы.")});
    Store(services::kRemoteHelpPageKey, QStringLiteral("https://example.org/help"));
    services::OpenRemoteHelpPage();
    EXPECT_EQ(presenter_.texts().size(), 1);
    EXPECT_EQ(opened_, QStringList{QStringLiteral("https://example.org/help")});
}

}  // namespace

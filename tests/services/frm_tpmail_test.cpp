/*
 * Checks the support letter window from filling in to delivery. Fields start from remembered
 * settings; OK checks them, asks about lost files, sends the letter over SMTP and reports through
 * a message and the status line. The tests drive the widgets by object name and replace what lies
 * around the window: the file chooser, the main window port, the presenter and, for sending, the
 * mail server, reached through the stored settings. A field refused by the checks leaves nothing
 * stored, while a letter refused by the server still has its values kept.
 */
#include "services/frm_tpmail.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/credentials.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "platform/net/mail.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "services/service_settings.h"
#include "tests/platform/net/local_smtps_server.h"
#include "tests/support/test_environment.h"

namespace {

// Keeps just the status texts; progress calls are accepted and dropped.
class StatusRecorder : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { texts.append(text); }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    QStringList texts;
};

class FrmTPmailTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        previousPort_ = SetMainWindowPort(&status_);
        // Takes the place of the file dialog: it notes the folder it is given and returns chosen_,
        // which holds nothing until a test sets it.
        LetterSeams().ChooseFile = [this](QWidget*, const QString& folder) {
            folders_.append(folder);
            return chosen_;
        };
    }
    // The chooser lambda holds this and the port points at status_, so both are taken out before
    // the fixture ends. The trusted certificate is global as well and would reach later tests.
    void TearDown() override {
        LetterSeams().ChooseFile = nullptr;
        net::SetTrustedCertificateFile(QString());
        SetMainWindowPort(previousPort_);
        ProgramFolderTest::TearDown();
    }

    static void Store(const char* section, const char* key, const QString& value) {
        settings::WriteSetting(QString::fromLatin1(section), QString::fromUtf8(key), value);
    }
    static QString Stored(const char* key) {
        return settings::ReadSettingText(QString::fromLatin1(settings::kUserSection),
                                         QString::fromUtf8(key));
    }
    // Has to run before OK is pressed. The local server's own certificate must be trusted for the
    // TLS connection, and its port is asked of the server because it is not fixed here. The
    // password is encrypted before it is stored.
    void routeTo(const LocalSmtpsServer& server) {
        net::SetTrustedCertificateFile(server.certificate());
        Store(settings::kSettingsSection, services::kSmtpServerKey, QStringLiteral("127.0.0.1"));
        Store(settings::kSettingsSection, services::kSmtpPortKey, QString::number(server.port()));
        Store(settings::kSettingsSection, services::kSupportMailboxKey,
              QStringLiteral("support@example.org"));
        Store(settings::kSettingsSection, services::kSenderMailboxKey,
              QStringLiteral("sender@example.org"));
        Store(settings::kSettingsSection, services::kSenderPasswordKey,
              *EncryptCredential(QStringLiteral("pw-123")));
    }
    // Returns null when the name or the widget type does not match, and callers use the result at
    // once.
    template <typename Widget>
    Widget* field(frmTPmail& window, const char* name) {
        return window.findChild<Widget*>(QString::fromLatin1(name));
    }
    // Leaves the subject, Text1, alone, so it keeps the default a new window gives it; a test that
    // blanks it has to set it again.
    void fill(frmTPmail& window) {
        field<QLineEdit>(window, "Text4")->setText(QStringLiteral("Иванова Анна"));
        field<QLineEdit>(window, "Text5")->setText(QStringLiteral("anna@example.org"));
        field<QLineEdit>(window, "Text6")->setText(QStringLiteral("anna"));
        field<QPlainTextEdit>(window, "Text2")->setPlainText(QStringLiteral("Не печатается меню"));
    }
    void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &event);
    }

    StatusRecorder status_;
    MainWindowPort* previousPort_ = nullptr;
    std::optional<QString> chosen_;
    QStringList folders_;
    ui::RecordingPresenter presenter_;
    ui::ScopedPresenter scoped_{presenter_};
};

// No mailTPlogin is stored, so the login field takes Логин from the settings section. The stored
// kind 1 means phone and picks the label for Text5; switching to mail changes the label but leaves
// 12345678 in the field.
TEST_F(FrmTPmailTest, LoadsRememberedValuesAndFollowsTheContactKind) {
    Store(settings::kUserSection, "mailTPNaim", QStringLiteral("Петров"));
    Store(settings::kUserSection, "mailTPmail", QStringLiteral("12345678"));
    Store(settings::kUserSection, "mailOrTelTPmail", QStringLiteral("1"));
    Store(settings::kSettingsSection, "Логин", QStringLiteral("web"));
    frmTPmail window;
    EXPECT_EQ(field<QLineEdit>(window, "Text1")->text(), QStringLiteral("Нутрикон"));
    EXPECT_EQ(field<QLineEdit>(window, "Text4")->text(), QStringLiteral("Петров"));
    EXPECT_EQ(field<QLineEdit>(window, "Text6")->text(), QStringLiteral("web"));
    EXPECT_TRUE(field<QRadioButton>(window, "Option1_1")->isChecked());
    EXPECT_EQ(field<QLabel>(window, "Label5")->text(),
              QStringLiteral("! Телефон для обратной связи"));

    field<QRadioButton>(window, "Option1_0")->click();
    EXPECT_EQ(field<QLabel>(window, "Label5")->text(),
              QStringLiteral("! Эл. почта для обратной связи"));
    EXPECT_EQ(field<QLineEdit>(window, "Text5")->text(), QStringLiteral("12345678"));
}

TEST_F(FrmTPmailTest, BlankOrRefusedFieldsStopOkWithTheirWarning) {
    frmTPmail window;
    window.show();
    // hasFocus is true only inside the active window, so the focus checks below need this.
    QApplication::setActiveWindow(&window);
    struct Case {
        const char* name;
        QString text;
        const char* warning;
    };
    const Case cases[] = {
        {"Text1", QString(), "Необходимо обязательно заполнить поле \"! Тема сообщения\"."},
        {"Text4", QStringLiteral("   "),
         "Необходимо обязательно заполнить поле \"! Ваши фамилия, имя, отчество\"."},
        {"Text5", QStringLiteral("a@b.ru"),
         "Сообщение не отправлено. Введенная электронная почта некорректна. a@b.ru: Слишком "
         "короткая!"},
    };
    // One window serves all rows, so each round refills the fields to leave a single bad one.
    // After the row that blanks Text1, the subject is set again before Text4 is tried with three
    // spaces, which count as blank. The refused field gets the focus.
    for (const Case& c : cases) {
        fill(window);
        field<QLineEdit>(window, "Text1")->setText(QStringLiteral("Тема"));
        auto* target = field<QLineEdit>(window, c.name);
        target->setText(c.text);
        field<QPushButton>(window, "Ok")->click();
        ASSERT_FALSE(presenter_.texts().isEmpty());
        EXPECT_EQ(presenter_.texts().last(), QString::fromUtf8(c.warning));
        EXPECT_TRUE(target->hasFocus()) << c.name;
    }
    // The phone option: its own label and check.
    fill(window);
    field<QRadioButton>(window, "Option1_1")->click();
    field<QLineEdit>(window, "Text5")->setText(QStringLiteral("+7 495 1234567"));
    field<QPushButton>(window, "Ok")->click();
    EXPECT_EQ(presenter_.texts().last(),
              QStringLiteral("Сообщение не отправлено. Введенный номер телефона некорректен. "));
    EXPECT_TRUE(window.isVisible());
    // Four refused attempts have stored nothing, not even the name, which was filled in for the
    // last one.
    EXPECT_TRUE(Stored("mailTPNaim").isEmpty());
}

TEST_F(FrmTPmailTest, LetterGoesWithFilesAndLogsAndTheValuesAreKept) {
    LocalSmtpsServer server(scratchPath(QString()), QStringLiteral("ok"));
    if (!server.ready()) {
        GTEST_SKIP() << "python3 or openssl is not available";
    }
    routeTo(server);
    const QString attachment = scratchPath(QStringLiteral("снимок.png"));
    QFile(attachment).open(QIODevice::WriteOnly);
    frmTPmail window;
    window.show();
    fill(window);
    chosen_ = attachment;
    field<QPushButton>(window, "Command1_1")->click();
    // The row shows the bare file name, and the folder goes into frmMAILFile. With no folder
    // stored before, the chooser was given the program folder.
    EXPECT_EQ(field<QLineEdit>(window, "Text3_1")->text(), QStringLiteral("снимок.png"));
    EXPECT_EQ(folders_, QStringList{settings::ProgramFolder()});
    EXPECT_EQ(Stored("frmMAILFile"), QFileInfo(attachment).absolutePath());

    field<QPushButton>(window, "Ok")->click();

    ASSERT_EQ(presenter_.messages().size(), 1);
    EXPECT_EQ(presenter_.messages()[0].icon, ui::Icon::Information);
    EXPECT_TRUE(presenter_.texts()[0].startsWith(QStringLiteral("Сообщение успешно отправлено.")));
    EXPECT_EQ(
        status_.texts,
        (QStringList{QStringLiteral("Подождите, идет отправка письма в техническую поддержку"),
                     QStringLiteral("Сообщение успешно отправлено")}));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(Stored("mailTPNaim"), QStringLiteral("Иванова Анна"));
    EXPECT_EQ(Stored("mailOrTelTPmail"), QStringLiteral("0"));

    // One chosen file makes three parts: the file is part 1, and the log, which nobody chose, is
    // part 2. The log has to hold its line about sending before it is read into the letter.
    const QJsonArray parts = server.letter()[QStringLiteral("parts")].toArray();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[1].toObject()[QStringLiteral("filename")].toString(),
              QStringLiteral("снимок.png"));
    EXPECT_EQ(parts[2].toObject()[QStringLiteral("filename")].toString(), QStringLiteral("logger"));
    EXPECT_TRUE(
        QByteArray::fromBase64(parts[2].toObject()[QStringLiteral("content")].toString().toLatin1())
            .contains(QStringLiteral("Отправка письма в ТП").toUtf8()));
}

// In this mode the server turns the letter down, and the window words that as an exceeded limit.
// OK is enabled again for another try, and the login is stored although nothing was delivered.
TEST_F(FrmTPmailTest, ARefusedLetterKeepsTheWindowAndTheValues) {
    LocalSmtpsServer server(scratchPath(QString()), QStringLiteral("data"));
    if (!server.ready()) {
        GTEST_SKIP() << "python3 or openssl is not available";
    }
    routeTo(server);
    frmTPmail window;
    window.show();
    fill(window);
    field<QPushButton>(window, "Ok")->click();
    EXPECT_EQ(presenter_.texts(),
              QStringList{QStringLiteral(
                  "Превышен лимит отправок сообщений в техническую поддержку. Попробуйте позже.")});
    EXPECT_EQ(status_.texts.last(), QStringLiteral("При отправке сообщения произошла ошибка"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(field<QPushButton>(window, "Ok")->isEnabled());
    EXPECT_EQ(Stored("mailTPlogin"), QStringLiteral("anna"));
}

// The file is removed after it was attached, so OK finds it gone and asks. Answers are queued
// before the click because the question is answered inside it. After No the window sends nothing
// and shows no further message.
TEST_F(FrmTPmailTest, AMissingFileIsAskedAboutAndNoStops) {
    const QString attachment = scratchPath(QStringLiteral("gone.txt"));
    QFile(attachment).open(QIODevice::WriteOnly);
    frmTPmail window;
    window.show();
    fill(window);
    chosen_ = attachment;
    field<QPushButton>(window, "Command1_0")->click();
    QFile::remove(attachment);
    presenter_.QueueAnswer(ui::Answer::No);
    field<QPushButton>(window, "Ok")->click();
    EXPECT_EQ(presenter_.texts(),
              QStringList{QStringLiteral("Некоторых приложенных файлов не обнаружено на вашем "
                                         "компьютере. Продолжить отправку без них?")});

    // Clearing a row asks first; No preselected.
    presenter_.QueueAnswer(ui::Answer::Yes);
    field<QPushButton>(window, "Command2_0")->click();
    EXPECT_EQ(presenter_.messages().back().defaultButton, ui::DefaultButton::Second);
    EXPECT_TRUE(field<QLineEdit>(window, "Text3_0")->text().isEmpty());
    // The row is empty by now, so pressing again asks nothing and the count stays at 2: one
    // question for the lost file, one for the clearing.
    field<QPushButton>(window, "Command2_0")->click();
    EXPECT_EQ(presenter_.texts().size(), 2);
}

TEST_F(FrmTPmailTest, KeysMoveAlongRunOkAndCancel) {
    frmTPmail window;
    window.show();
    QApplication::setActiveWindow(&window);
    auto* subject = field<QLineEdit>(window, "Text1");
    // Return moves on to the next field, here from the subject to the name, and does not press OK.
    press(subject, Qt::Key_Return);
    EXPECT_TRUE(field<QLineEdit>(window, "Text4")->hasFocus());
    // Ctrl+Enter in the message text stays there; elsewhere it presses OK.
    press(field<QPlainTextEdit>(window, "Text2"), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(presenter_.texts().isEmpty());
    // The subject has its default, so the empty name is the first field to fail; its warning shows
    // that OK ran.
    press(field<QLineEdit>(window, "Text4"), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(presenter_.texts().size(), 1);
    EXPECT_EQ(presenter_.texts().last(),
              QStringLiteral("Необходимо обязательно заполнить поле \"! Ваши фамилия, имя, "
                             "отчество\"."));
    // Escape closes the window as rejected and stores nothing.
    press(field<QLineEdit>(window, "Text4"), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(Stored("mailTPNaim").isEmpty());
}

}  // namespace

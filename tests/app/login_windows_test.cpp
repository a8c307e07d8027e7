/*
 * Drives the password windows through their controls and button handlers, and checks the outcome
 * in the flags they set, the messages they raise and the values they store. Messages go to a
 * recording presenter, so a refused password can be read back without a dialog waiting for an
 * answer. The program password tests work on a stored password, while the user login test creates
 * its own database of users.
 */
#include <QComboBox>
#include <QLineEdit>

#include "app/frm_login.h"
#include "app/frm_login_multi.h"
#include "app/program_password.h"
#include "common/app_database.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "platform/crypto/password_hash.h"
#include "platform/jet/database.h"
#include "platform/settings/settings.h"
#include "tests/app/window_helpers.h"
#include "tests/support/test_environment.h"

class LoginWindowsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // From here until the reset in TearDown, messages are recorded by presenter_. The optional
        // lets the scope begin and end at these chosen points.
        scoped_.emplace(presenter_);
    }
    void TearDown() override {
        // Windows are closed first, while the database and the presenter they may use are still
        // there.
        CloseAllWindows();
        CloseAppDatabase();
        scoped_.reset();
        ProgramFolderTest::TearDown();
    }

    ui::RecordingPresenter presenter_;
    std::optional<ui::ScopedPresenter> scoped_;
};

TEST_F(LoginWindowsTest, StartUpWindowAcceptsOnlyTheStoredPassword) {
    SetProgramPassword("Пароль");
    frmLogin login(frmLogin::Purpose::CheckPassword);
    EXPECT_EQ(login.windowTitle(), "Нутрикон");
    EXPECT_EQ(login.txtPassword()->echoMode(), QLineEdit::Password);
    login.show();
    // Differs from the stored password only in the case of its first letter, which is enough to be
    // refused. The window stays open with the text selected, so typing replaces it.
    login.txtPassword()->setText("пароль");
    login.cmdOK_Click();
    EXPECT_FALSE(login.Ok);
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(presenter_.texts(), QStringList{"Неверный пароль, введите заново!"});
    EXPECT_EQ(login.txtPassword()->selectedText(), "пароль");

    // Surrounding spaces do not count: this is accepted as "Пароль".
    login.txtPassword()->setText(" Пароль ");
    login.cmdOK_Click();
    EXPECT_TRUE(login.Ok);
    EXPECT_FALSE(login.isVisible());

    frmLogin cancelled(frmLogin::Purpose::CheckPassword);
    cancelled.show();
    // The right password is typed, so Ok staying false is due to Cancel alone.
    cancelled.txtPassword()->setText("Пароль");
    cancelled.cmdCancel_Click();
    EXPECT_FALSE(cancelled.Ok);
    EXPECT_FALSE(cancelled.isVisible());
}

TEST_F(LoginWindowsTest, SettingTheMenuPasswordAsksForItTwice) {
    struct Case {
        QString first;
        std::optional<QString> repeated;  // nothing: the confirmation is cancelled
        QString message;
        bool passwordSet;
    };
    // The cases run in order on one stored password. The first sets it, the two failed
    // confirmations leave it set, and the empty one removes it.
    const Case cases[] = {
        {"новый", QString("новый"), "Пароль установлен.", true},
        {"новый", QString("другой"), "Повторный ввод неверен.", true},
        {"новый", std::nullopt, "Повторный ввод неверен.", true},
        {"", QString(""), "Пароль снят.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        frmLogin login(frmLogin::Purpose::SetPassword);
        login.show();
        login.txtPassword()->setText(c.first);
        // Arranged before the click, because the confirmation opens and is answered while
        // cmdOK_Click is still running.
        WhenShown<frmLogin2>([&](frmLogin2* confirmation) {
            EXPECT_EQ(confirmation->windowTitle(), "Подтверждение пароля");
            if (c.repeated) {
                confirmation->txtPassword()->setText(*c.repeated);
                confirmation->accept();
            } else {
                confirmation->reject();
            }
        });
        login.cmdOK_Click();
        // The recorder keeps the messages of earlier cases, so only the last one belongs to this
        // case.
        EXPECT_EQ(presenter_.texts().back(), c.message);
        EXPECT_EQ(IsProgramPasswordSet(), c.passwordSet);
    }
    EXPECT_TRUE(CheckProgramPassword(""));
}

TEST_F(LoginWindowsTest, UserLoginChecksThePasswordOfTheChosenUser) {
    SetAppDatabase(jet::Database::Create(scratchPath("users.mdb")));
    AppDatabase().Execute(
        "CREATE TABLE USERS ([IDU] COUNTER, [NAIM] STRING(50), [ROLE] BYTE, "
        "[PSSW] STRING(127))");
    AppDatabase().Execute(
        "INSERT INTO USERS (NAIM, ROLE, PSSW) VALUES (\"Пользователь\", 2, \"\")");
    // The three users differ in what PSSW holds: an empty text, a hash and a plain password.
    AppDatabase().Execute("INSERT INTO USERS (NAIM, ROLE, PSSW) VALUES (\"Оператор\", 1, ?)",
                          {jet::Value(crypto::HashPassword("op"))});
    AppDatabase().Execute(
        "INSERT INTO USERS (NAIM, ROLE, PSSW) VALUES (\"Администратор\", 0, \"adm\")");

    frmLoginMulti first;
    EXPECT_EQ(first.txtLogin()->count(), 3);
    // This user was inserted last yet is listed first, so the list does not follow the order of
    // insertion.
    EXPECT_EQ(first.txtLogin()->itemText(0), "Администратор");
    EXPECT_EQ(first.txtLogin()->currentText(), "Администратор");

    settings::WriteSetting("User", "Login", "Оператор");
    frmLoginMulti login;
    login.show();
    EXPECT_EQ(login.txtLogin()->currentText(), "Оператор");
    DialogConfirmed = 0;
    // This is the administrator's password, refused because the chosen user is "Оператор".
    login.txtPassword()->setText("adm");
    login.cmdOK_Click();
    EXPECT_EQ(presenter_.texts(), QStringList{"Неверный пароль, введите заново!"});
    EXPECT_EQ(DialogConfirmed, 0);
    EXPECT_TRUE(login.isVisible());

    login.txtPassword()->setText(" op ");
    login.cmdOK_Click();
    EXPECT_EQ(DialogConfirmed, -1);
    EXPECT_EQ(settings::ReadSettingText("User", "Login"), "Оператор");
    EXPECT_FALSE(login.isVisible());

    frmLoginMulti cancelled;
    cancelled.show();
    cancelled.txtLogin()->setCurrentIndex(cancelled.txtLogin()->findText("Пользователь"));
    cancelled.cmdCancel_Click();
    // The accepted login above left -1, so the 0 is set by cancelling. The user picked here is not
    // saved either.
    EXPECT_EQ(DialogConfirmed, 0);
    EXPECT_EQ(settings::ReadSettingText("User", "Login"), "Оператор");
}

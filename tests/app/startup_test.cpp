#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "app/frm_login.h"
#include "app/frm_main.h"
#include "app/frm_splash.h"
#include "app/frm_spros.h"
#include "app/new_database_windows.h"
#include "app/program_password.h"
#include "app/startup.h"
#include "common/app_database.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "db/open_database.h"
#include "db/unfinished_copies.h"
#include "platform/jet/recordset.h"
#include "platform/settings/settings.h"
#include "tests/app/window_helpers.h"
#include "tests/support/test_environment.h"

class StartupTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        scoped_.emplace(presenter_);
        MainWindowLoaded = 0;
        DatabaseOpened = false;
        // The splash shown modally is closed at once, as by a key.
        WhenShown<frmSplash>([](frmSplash* splash) { splash->close(); });
    }
    void TearDown() override {
        CloseAllWindows();
        UnloadMainWindow();
        SetMainWindowPort(nullptr);
        CloseAppDatabase();
        scoped_.reset();
        ProgramFolderTest::TearDown();
    }

    QString DefaultDatabase() const { return programFolder() + "/nutk.mdb"; }

    ui::RecordingPresenter presenter_{ui::Answer::Yes};
    std::optional<ui::ScopedPresenter> scoped_;
    NewDatabaseWindows newDatabaseWindows_;
};

namespace {

// A file an interrupted write of an earlier run left in `folder`, an hour old.
QString Leftover(const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    QFile file(folder + '/' + name);
    file.open(QIODevice::WriteOnly);
    file.write("half");
    file.flush();
    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                     QFileDevice::FileModificationTime);
    return file.fileName();
}

}  // namespace

TEST_F(StartupTest, FirstStartMakesTheDatabaseAndEndsInTheMainWindow) {
    // A copy to a removable disk killed mid-way: its folder stays listed, its part stays there.
    const QString disk = scratchPath("флешка");
    static_cast<void>(new UnfinishedCopyFolder(disk));
    const QStringList leftovers = {
        Leftover(programFolder(), ".nutk.mdb.0a1b2c3d.partial"),
        Leftover(programFolder(), ".nutk.mdb.0a1b2c3d.partial-journal"),
        Leftover(programFolder() + "/Архив", ".nutk 2026-12-12 14-05-00.zip.12345678.partial"),
        Leftover(disk, ".nutk.mdb.4e5f6a7b.partial")};
    const QString kept = Leftover(disk, "nutk.mdb");
    WhenShown<frmSpros>([](frmSpros* questionnaire) {
        questionnaire->findChild<QPushButton*>("Command1")->click();
    });
    ASSERT_EQ(Main(newDatabaseWindows_), StartupOutcome::Run);

    // The missing examples folder is told once through the start-up and the new database.
    EXPECT_EQ(presenter_.texts(), (QStringList{"Не найдена папка Примеры.",
                                               "Файл базы данных " + DefaultDatabase() +
                                                   " не найден. Создать новую базу данных?",
                                               "База данных будет создана с параметрами: \r\n"
                                               "Правовой акт: СанПиН 2.3/2.4.3590-20\r\n"
                                               "Рабочая неделя: 5-дневная\r\n"
                                               "Время пребывания: до 5 часов\r\n"
                                               "План-меню будет пуст."}));
    EXPECT_EQ(StoredRoundingDigits(), 3);
    EXPECT_EQ(DatabasePath, DefaultDatabase());
    EXPECT_TRUE(DatabaseOpened);
    ASSERT_TRUE(HasAppDatabase());
    EXPECT_EQ(AppDatabase().path(), DefaultDatabase());
    jet::Recordset inf = AppDatabase().OpenRecordset("select * from inf");
    ASSERT_FALSE(inf.EOF_());
    EXPECT_EQ(inf.value("NewSanpin").toInt(), 3);
    // Filling the database loaded the main window; start-up then showed it.
    EXPECT_EQ(MainWindowLoaded, -1);
    ASSERT_TRUE(IsMainWindowLoaded());
    EXPECT_TRUE(MainWindow().isVisible());
    // The fill wrote its notices there; the load, run when start-up showed the window, ends
    // with its own.
    EXPECT_EQ(MainWindow().statusPanel1()->text(), "Готово");
    EXPECT_FALSE(settings::ReadSetting("User", "DB").isValid());
    // Holding its working database, the program cleared what an earlier run left half-written.
    for (const QString& leftover : leftovers) {
        EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_FALSE(settings::ReadSetting("User", "UnfinishedCopies").isValid());
}

TEST_F(StartupTest, WithoutADatabaseTheProgramEndsWithoutItsMainWindow) {
    presenter_.QueueAnswer(ui::Answer::Ok);
    presenter_.QueueAnswer(ui::Answer::No);
    // A rounding precision past any sense is read as the default everywhere.
    settings::WriteSetting("Settings", "tochOkrugl", "70000");
    const QString leftover = Leftover(programFolder(), ".nutk.mdb.0a1b2c3d.partial");
    EXPECT_EQ(Main(newDatabaseWindows_), StartupOutcome::QuitAfterSplash);
    // Without a database of its own the program removes nothing.
    EXPECT_TRUE(QFileInfo::exists(leftover));
    EXPECT_EQ(presenter_.texts().mid(1),
              (QStringList{"Файл базы данных " + DefaultDatabase() +
                               " не найден. Создать новую базу данных?",
                           "Файл базы данных " + DefaultDatabase() + " не найден!"}));
    EXPECT_EQ(StoredRoundingDigits(), 3);
    EXPECT_FALSE(QFileInfo::exists(DefaultDatabase()));
    EXPECT_FALSE(HasAppDatabase());
    EXPECT_FALSE(IsMainWindowLoaded());
}

TEST_F(StartupTest, StoredPasswordIsAskedBeforeTheDatabaseIsTouched) {
    const QString path = scratchPath("работа.mdb");
    ASSERT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Create));
    settings::WriteSetting("User", "DB", path);
    SetProgramPassword("тайна");

    WhenShown<frmLogin>([](frmLogin* login) { login->cmdCancel_Click(); });
    EXPECT_EQ(Main(newDatabaseWindows_), StartupOutcome::Quit);
    EXPECT_FALSE(HasAppDatabase());
    EXPECT_FALSE(IsMainWindowLoaded());

    WhenShown<frmSplash>([](frmSplash* splash) { splash->close(); });
    WhenShown<frmLogin>([](frmLogin* login) {
        login->txtPassword()->setText("тайна");
        login->cmdOK_Click();
    });
    EXPECT_EQ(Main(newDatabaseWindows_), StartupOutcome::Run);
    ASSERT_TRUE(HasAppDatabase());
    EXPECT_EQ(AppDatabase().path(), path);
    EXPECT_TRUE(MainWindow().isVisible());
    // This start stored the program's version in the file it brought up to date.
    jet::Recordset inf = AppDatabase().OpenRecordset("select * from inf");
    EXPECT_EQ(inf.value("appMajor").toInt(), 13);
}

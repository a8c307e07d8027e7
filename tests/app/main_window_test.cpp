#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include "app/default_collection_name.h"
#include "app/frm_main.h"
#include "app/frm_splash.h"
#include "common/app_database.h"
#include "common/program_values.h"
#include "platform/jet/recordset.h"
#include "tests/app/window_helpers.h"
#include "tests/support/test_environment.h"

class MainWindowTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        MainWindowLoaded = 0;
        DatabaseOpened = false;
        SetAppDatabase(jet::Database::Create(scratchPath("main.mdb")));
        AppDatabase().Execute("CREATE TABLE INF ([IDLU] COUNTER, [nazvSbornik] MEMO)");
        AppDatabase().Execute("INSERT INTO INF (nazvSbornik) VALUES (Null)");
    }
    void TearDown() override {
        UnloadMainWindow();
        CloseAllWindows();
        CloseAppDatabase();
        DatabaseOpened = false;
        ProgramFolderTest::TearDown();
    }
    static jet::Value CollectionName() {
        jet::Recordset inf = AppDatabase().OpenRecordset("select * from inf");
        return inf.value("nazvSbornik");
    }
};

TEST_F(MainWindowTest, CollectionIsNamedOnlyInAnOpenDatabaseThatNamesNone) {
    DefaultCollectionName();
    EXPECT_TRUE(CollectionName().isNull());

    DatabaseOpened = true;
    MainWindow().show();
    EXPECT_EQ(MainWindowLoaded, -1);
    EXPECT_EQ(CollectionName().toString(), "160 блюд, мет. указания, Москва");

    AppDatabase().Execute("UPDATE inf SET nazvSbornik = \"178 блюд, мет. указания, Москва\"");
    DefaultCollectionName();
    EXPECT_EQ(CollectionName().toString(), "178 блюд, мет. указания, Москва");

    // Without a row, nothing is written and nothing is said.
    AppDatabase().Execute("DELETE * FROM inf");
    EXPECT_NO_THROW(DefaultCollectionName());
    EXPECT_TRUE(AppDatabase().OpenRecordset("select * from inf").EOF_());
}

TEST_F(MainWindowTest, SplashShowsTheVersionAndClosesOnAnyKey) {
    QPointer<frmSplash> splash = new frmSplash;
    EXPECT_EQ(splash->findChild<QLabel*>("lblVersion")->text(), "Версия 13.0.8");
    splash->show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(splash, &key);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

// A dialog made without an owner opens centred over the main window, which need not fill the
// screen; one that places itself stays where it put itself.
TEST_F(MainWindowTest, DialogsWithoutAnOwnerOpenOverTheMainWindow) {
    MainWindow().show();
    MainWindow().showNormal();
    MainWindow().setGeometry(40, 60, 500, 400);
    QApplication::processEvents();
    QDialog placed;
    placed.resize(200, 100);
    placed.show();
    EXPECT_LE(
        (placed.frameGeometry().center() - MainWindow().frameGeometry().center()).manhattanLength(),
        2)
        << placed.x() << "," << placed.y();

    QDialog own;
    own.setGeometry(5, 7, 200, 100);
    own.show();
    EXPECT_EQ(own.geometry().topLeft(), QPoint(5, 7));
}

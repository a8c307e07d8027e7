#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QComboBox>

#include "app/database_file.h"
#include "app/frm_drive.h"
#include "app/frm_main.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "platform/archive/flat_extract.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "tests/db/database_fixture.h"

namespace {

// A small database file with one table of `rows` rows, open as the working database.
std::unique_ptr<jet::Database> SmallDatabase(const QString& path, int rows) {
    auto database = jet::Database::Create(path);
    database->Execute("CREATE TABLE products ([id] COUNTER, [pname] TEXT(100))");
    for (int i = 1; i <= rows; ++i) {
        database->Execute("INSERT INTO products (pname) VALUES (\"Продукт " + QString::number(i) +
                          "\")");
    }
    return database;
}

int Rows(jet::Database& database) {
    return database.OpenRecordset("select count(*) as n from products").value("n").toInt();
}

}  // namespace

class DatabaseFileTest : public DatabaseTest {};

TEST_F(DatabaseFileTest, CopyIsConsistentAndRefusesToOverwriteItself) {
    auto database = SmallDatabase(scratchPath("nutk.mdb"), 3);
    QString error;
    const QString target = scratchPath("копия с пробелом.mdb");
    ASSERT_TRUE(CopyDatabaseTo(*database, target, error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(target + ".partial"));
    {
        auto copy = jet::Database::Open(target);
        EXPECT_EQ(Rows(*copy), 3);
    }
    EXPECT_FALSE(CopyDatabaseTo(*database, database->path(), error));
    EXPECT_EQ(Rows(*database), 3);
    // A target in a folder that does not exist fails and leaves nothing.
    EXPECT_FALSE(CopyDatabaseTo(*database, scratchPath("нет/копия.mdb"), error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DatabaseFileTest, CompactKeepsTheDataAndShrinksTheFile) {
    auto database = SmallDatabase(scratchPath("nutk.mdb"), 2000);
    database->Execute("DELETE * FROM products WHERE id > 10");
    const qint64 before = QFileInfo(database->path()).size();
    QString error;
    ASSERT_TRUE(CompactDatabase(*database, error)) << error.toStdString();
    EXPECT_LT(QFileInfo(database->path()).size(), before);
    EXPECT_EQ(Rows(*database), 10);
}

TEST_F(DatabaseFileTest, ArchiveHoldsACopyOfTheFile) {
    auto database = SmallDatabase(scratchPath("nutk.mdb"), 5);
    QString error;
    const QString zip = ArchiveDatabase(*database, scratchPath("Архив"),
                                        QDateTime(QDate(2026, 12, 12), QTime(14, 5, 0)), error);
    ASSERT_EQ(zip, scratchPath("Архив") + "/nutk 2026-12-12 14-05-00.zip") << error.toStdString();
    const QString unpacked = scratchPath("unpacked");
    QDir().mkpath(unpacked);
    ASSERT_EQ(archives::ExtractFlat(zip, unpacked).status, archives::ExtractStatus::Ok);
    auto copy = jet::Database::Open(unpacked + "/nutk.mdb");
    EXPECT_EQ(Rows(*copy), 5);
}

TEST_F(DatabaseFileTest, RestoreReplacesTheContentOnlyFromASoundFile) {
    auto database = SmallDatabase(scratchPath("nutk.mdb"), 2);
    { auto other = SmallDatabase(scratchPath("flash.mdb"), 7); }
    QFile garbage(scratchPath("broken.mdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();

    QString error;
    EXPECT_FALSE(RestoreDatabaseFrom(*database, scratchPath("broken.mdb"), error));
    EXPECT_FALSE(RestoreDatabaseFrom(*database, scratchPath("missing.mdb"), error));
    EXPECT_EQ(Rows(*database), 2);
    ASSERT_TRUE(RestoreDatabaseFrom(*database, scratchPath("flash.mdb"), error))
        << error.toStdString();
    EXPECT_EQ(Rows(*database), 7);
    database->Execute("INSERT INTO products (pname) VALUES (\"после\")");
    EXPECT_EQ(Rows(*database), 8);
    EXPECT_TRUE(IntegrityProblems(*database).isEmpty());
}

TEST_F(DatabaseFileTest, MoveToANewDatabaseTakesTheReferenceBooksNotTheDocuments) {
    const QString sourcePath = MakeDatabase();
    const QString target = MakeDatabase("nutk1.mdb");
    auto source = Open(sourcePath);
    source->Execute("INSERT INTO products (id, pname) VALUES (7, \"Молоко\")");
    source->Execute("DELETE * FROM products WHERE id = 7");
    source->Execute("INSERT INTO products (id, pname) VALUES (5, \"Хлеб\")");
    source->Execute(
        "INSERT INTO receipt ([№docum], rdate, status) VALUES (\"1\", #03/01/2026#, -1)");
    source->Execute("UPDATE INF SET nazvSbornik = \"Сборник\"");
    const int nameRows = Count(*source, "select * from NAMETABLE");

    QString error;
    ASSERT_TRUE(CopyReferenceBooksTo(*source, target, error)) << error.toStdString();
    EXPECT_EQ(Count(*source, "select * from receipt"), 1);
    source.reset();

    auto moved = Open(target);
    EXPECT_EQ(Lookup(*moved, "select pname from products", "pname").toString(), "Хлеб");
    EXPECT_EQ(Lookup(*moved, "select id from products", "id").toInt(), 5);
    EXPECT_EQ(Count(*moved, "select * from receipt"), 0);
    EXPECT_EQ(Lookup(*moved, "select nazvSbornik from INF", "nazvSbornik").toString(), "Сборник");
    // Seed rows are replaced by the file's own, not doubled.
    EXPECT_EQ(Count(*moved, "select * from NAMETABLE"), nameRows);
    // The key counter comes along: a new product never takes a number used before.
    jet::Recordset products = moved->OpenRecordset("products");
    products.AddNew();
    EXPECT_EQ(products.value("id").toInt(), 8);
    products.CancelUpdate();
    EXPECT_EQ(FreeDatabaseName(QFileInfo(target).absolutePath()),
              QFileInfo(target).absolutePath() + "/nutk2.mdb");
}

class DatabaseFileCommandsTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        DatabasePath = MakeDatabase();
        SetAppDatabase(Open(DatabasePath));
        DatabaseOpened = true;
    }
    void TearDown() override {
        UnloadMainWindow();
        DatabaseOpened = false;
        DatabaseTest::TearDown();
    }
};

TEST_F(DatabaseFileCommandsTest, ArchiveCompactAndCheckTellTheirResult) {
    frmMain& window = MainWindow();
    window.RunCommand("mnuToolsArh");
    const QStringList archives =
        QDir(settings::ProgramPath("Архив")).entryList({"base *.zip"}, QDir::Files);
    EXPECT_EQ(archives.size(), 1);
    window.RunCommand("mnuToolsAcc");
    window.RunCommand("mnuProverka");
    ASSERT_EQ(messages().size(), 3);
    EXPECT_TRUE(messages()[0].startsWith("Архив базы данных сохранен в файл "));
    EXPECT_EQ(messages()[1], "Сжатие базы данных завершено.");
    EXPECT_EQ(messages()[2], "Проверка базы данных завершена. Ошибок не найдено.");
}

TEST_F(DatabaseFileCommandsTest, OpeningAnotherFileSwitchesOnlyWhenItIsSound) {
    frmMain& window = MainWindow();
    const QString other = MakeDatabase("other.mdb");
    QFile garbage(scratchPath("broken.mdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    presenter().QueueAnswer(ui::Answer::Ok);
    EXPECT_FALSE(window.SwitchDatabase(scratchPath("broken.mdb")));
    EXPECT_EQ(AppDatabase().path(), DatabasePath);

    ASSERT_TRUE(window.SwitchDatabase(other));
    EXPECT_EQ(AppDatabase().path(), other);
    EXPECT_EQ(DatabasePath, other);
    EXPECT_EQ(settings::ReadSettingText("User", "DB"), other);
}

TEST_F(DatabaseFileCommandsTest, MovingToANewDatabaseWorksOnWithIt) {
    frmMain& window = MainWindow();
    const QString first = DatabasePath;
    AppDatabase().Execute("INSERT INTO products (pname) VALUES (\"Сыр\")");
    const QString path = scratchPath("nutk1.mdb");
    ASSERT_TRUE(window.MoveToNewDatabase(path));
    EXPECT_EQ(AppDatabase().path(), path);
    EXPECT_EQ(settings::ReadSettingText("User", "DB"), path);
    EXPECT_EQ(LookupValue("select pname from products", "pname").toString(), "Сыр");
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().back(), "Справочники перенесены в новую базу данных " + path +
                                     ". Работа продолжается с ней.");
    // A taken name is refused and nothing changes.
    EXPECT_FALSE(window.MoveToNewDatabase(first));
    EXPECT_EQ(AppDatabase().path(), path);
}

TEST_F(DatabaseFileCommandsTest, DriveChoiceNeedsAnExistingDrive) {
    SelectedDrive = scratchPath("нет такого");
    frmDrive drive;
    drive.Drive1()->setCurrentText(scratchPath("нет такого"));
    drive.OKButton_Click();
    EXPECT_EQ(messages(), QStringList{"Выбранный диск не существует, либо не готов носитель. "
                                      "Выберите другой диск или нажмите Отмена."});
    EXPECT_EQ(DialogConfirmed, 0);
    drive.Drive1()->setCurrentText(programFolder());
    drive.OKButton_Click();
    EXPECT_EQ(DialogConfirmed, -1);
    EXPECT_EQ(SelectedDrive, programFolder());

    frmDrive cancelled;
    cancelled.CancelButton_Click();
    EXPECT_EQ(SelectedDrive, "");
}

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QPointer>

#include "app/database_file.h"
#include "app/file_gone_offer.h"
#include "app/frm_drive.h"
#include "app/frm_main.h"
#include "common/command_barrier.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/save_changes_question.h"
#include "platform/archive/flat_extract.h"
#include "platform/jet/sqlite_errors.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "tests/db/database_fixture.h"
#include "tests/support/failing_disk.h"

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

// The files of a folder, without the rollback journals an open database keeps beside it.
QStringList FilesIn(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeIf([](const QString& name) { return name.endsWith(".mdb-journal"); });
    return files;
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
    // No scratch copy and no unfinished archive beside the finished one.
    EXPECT_EQ(FilesIn(scratchPath("Архив")), QStringList{"nutk 2026-12-12 14-05-00.zip"});
    EXPECT_EQ(FilesIn(scratchPath("")), QStringList{"nutk.mdb"});

    // A second archive in the same second takes the next free name; the first stays as it was.
    const QByteArray first = [&] {
        QFile file(zip);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    database->Execute("INSERT INTO products (pname) VALUES (\"шестой\")");
    const QString second = ArchiveDatabase(*database, scratchPath("Архив"),
                                           QDateTime(QDate(2026, 12, 12), QTime(14, 5, 0)), error);
    EXPECT_EQ(second, scratchPath("Архив") + "/nutk 2026-12-12 14-05-00 (2).zip")
        << error.toStdString();
    EXPECT_EQ(FilesIn(scratchPath("Архив")),
              (QStringList{"nutk 2026-12-12 14-05-00 (2).zip", "nutk 2026-12-12 14-05-00.zip"}));
    QFile firstAgain(zip);
    ASSERT_TRUE(firstAgain.open(QIODevice::ReadOnly));
    EXPECT_EQ(firstAgain.readAll(), first);
    QFile::remove(second);

    // Half-way through a change the file is no copy to keep: refused, nothing written.
    database->BeginTrans();
    database->Execute("INSERT INTO products (pname) VALUES (\"в работе\")");
    EXPECT_TRUE(ArchiveDatabase(*database, scratchPath("Архив"),
                                QDateTime(QDate(2026, 12, 12), QTime(15, 0, 0)), error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
    database->Rollback();
    EXPECT_EQ(FilesIn(scratchPath("Архив")).size(), 1);
    // The file is still held exclusively after being read for the archive.
    EXPECT_THROW(jet::Database::Open(database->path()), jet::Error);
}

TEST_F(DatabaseFileTest, RestoreTakesOnlyASoundProgramDatabase) {
    ASSERT_TRUE(QDir().mkpath(scratchPath("work")));
    const QString workingPath = MakeDatabase("work/nutk.mdb");
    const QString sound = MakeDatabase("sound.mdb");
    const QString unsound = MakeDatabase("unsound.mdb");
    {
        auto working = Open(workingPath);
        working->Execute("INSERT INTO products (pname) VALUES (\"Прежний\")");
        // An index over text, and a file of an older version that lacks a later field.
        auto source = Open(sound);
        source->Execute("INSERT INTO products (pname) VALUES (\"Из копии\")");
        source->Execute("CREATE INDEX byName ON products (pname)");
        source->tableDefs().DropField("products", "schif");
        source->Execute("UPDATE inf SET appMajor = 12");
        Open(unsound)->tableDefs().DropField("eating", "ename");
    }
    const QString empty = scratchPath("empty.mdb");
    QFile(empty).open(QIODevice::WriteOnly);
    QFile garbage(scratchPath("broken.mdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    SmallDatabase(scratchPath("foreign.mdb"), 3);
    // A program database whose header names no text encoding: copied whole, refused on opening.
    const QString header = MakeDatabase("header.mdb");
    {
        QFile file(header);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(56));
        file.write(QByteArray("\0\0\0\7", 4));
    }

    std::unique_ptr<jet::Database> database = Open(workingPath);
    const auto workFolderFiles = [&] { return FilesIn(scratchPath("work")); };
    for (const char* refused :
         {"missing.mdb", "empty.mdb", "broken.mdb", "header.mdb", "foreign.mdb", "unsound.mdb"}) {
        SCOPED_TRACE(refused);
        QString error;
        EXPECT_FALSE(RestoreDatabaseFrom(database, scratchPath(refused), error));
        // The file the user chose is named, never the hidden copy made of it.
        EXPECT_TRUE(error.contains(scratchPath(refused))) << error.toStdString();
        EXPECT_FALSE(error.contains(".partial")) << error.toStdString();
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(Lookup(*database, "select pname from products", "pname").toString(), "Прежний");
        EXPECT_EQ(workFolderFiles(), QStringList{"nutk.mdb"});
    }
    for (const QString& message : messages()) {
        EXPECT_FALSE(message.contains(".partial")) << message.toStdString();
    }
    // The verify pass told what it found.
    EXPECT_TRUE(
        messages().contains("Обнаружены ошибки в структуре файла базы данных! В таблице: "
                            "eating отсутствует поле: ename. Продолжение работы с этим "
                            "файлом невозможно."));

    QString error;
    ASSERT_TRUE(RestoreDatabaseFrom(database, sound, error)) << error.toStdString();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->path(), workingPath);
    EXPECT_EQ(workFolderFiles(), QStringList{"nutk.mdb"});
    // Read through a fresh connection: the restored rows, the field the upgrade added back.
    EXPECT_EQ(Lookup(*database, "select pname from products", "pname").toString(), "Из копии");
    EXPECT_EQ(Lookup(*database, "select schif from products", "schif").toString(), "");
    EXPECT_EQ(Lookup(*database, "select appMajor from inf", "appMajor").toInt(), 13);
    database->Execute("INSERT INTO products (pname) VALUES (\"После\")");
    EXPECT_EQ(Count(*database, "select * from products where pname = \"после\""), 1);
    EXPECT_TRUE(IntegrityProblems(*database).isEmpty());
    // The source itself is only read.
    EXPECT_EQ(Lookup(*Open(sound), "select appMajor from inf", "appMajor").toInt(), 12);
}

// A disk that fills up beside the working file is told as such, in the user's words, both
// where a restore copies a sound file and where a save writes: the file is not called damaged.
TEST_F(DatabaseFileTest, AFullDiskIsToldAsAFullDisk) {
    ASSERT_TRUE(QDir().mkpath(scratchPath("work")));
    const QString workingPath = MakeDatabase("work/nutk.mdb");
    const QString sound = MakeDatabase("sound.mdb");
    FailingDisk disk;
    std::unique_ptr<jet::Database> database = Open(workingPath);
    disk.FailWrites(disk.writes() + 1, INT_MAX, FailingDisk::Failure::DiskFull);
    QString error;
    EXPECT_FALSE(RestoreDatabaseFrom(database, sound, error));
    EXPECT_EQ(error, QStringLiteral("Не удалось скопировать файл %1 в папку базы данных: На диске "
                                    "нет места для записи. Освободите место на диске и повторите "
                                    "действие.")
                         .arg(sound));
    ASSERT_NE(database, nullptr);
    try {
        database->Execute("INSERT INTO products (pname) VALUES (\"Новый\")");
        ADD_FAILURE() << "the write went through";
    } catch (const jet::Error& failure) {
        EXPECT_EQ(failure.description(),
                  "На диске нет места для записи. Освободите место на диске и повторите действие.");
    }
}

// A restore from a file another copy of the program holds, and a compaction on a full disk,
// say what happened and what to do; the working file stays as it was.
TEST_F(DatabaseFileTest, ARestoreFromAHeldFileAndACompactionOnAFullDiskSayWhatToDo) {
    ASSERT_TRUE(QDir().mkpath(scratchPath("work")));
    const QString workingPath = MakeDatabase("work/nutk.mdb");
    const QString heldPath = MakeDatabase("held.mdb");
    FailingDisk disk;
    std::unique_ptr<jet::Database> database = Open(workingPath);
    database->Execute("INSERT INTO products (pname) VALUES (\"Свой\")");
    const int rows = Rows(*database);
    {
        std::unique_ptr<jet::Database> held = Open(heldPath);
        QString error;
        EXPECT_FALSE(RestoreDatabaseFrom(database, heldPath, error));
        EXPECT_EQ(error, QStringLiteral("Файл %1 открыт другой программой или другой копией этой "
                                        "программы. Закройте ее и повторите восстановление.")
                             .arg(heldPath));
    }
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(Rows(*database), rows);

    disk.FailWrites(disk.writes() + 1, INT_MAX, FailingDisk::Failure::DiskFull);
    QString error;
    EXPECT_FALSE(CompactDatabase(*database, error));
    EXPECT_EQ(error,
              "На диске нет места для записи. Освободите место на диске и повторите действие.");
    disk.FailWrites(INT_MAX);
    EXPECT_EQ(Rows(*database), rows);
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

// The working file moved away while open: the first failed save is followed, once, by the
// offer to save a copy, and the copy the open file still gives holds every row.
TEST_F(DatabaseFileCommandsTest, AWorkingFileMovedWhileOpenOffersACopyOnce) {
    InstallFileGoneOffer();
    const int products = Rows(AppDatabase());
    ASSERT_TRUE(QFile::rename(DatabasePath, scratchPath("перемещен.mdb")));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            AppDatabase().Execute("DELETE FROM products");
            ADD_FAILURE() << "the write went through";
        } catch (const jet::Error& error) {
            EXPECT_TRUE(error.description().startsWith("Файл базы данных удален или перемещен"));
        }
    }
    presenter().QueueAnswer(ui::Answer::No);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0],
              QStringLiteral("Файл базы данных %1 удален или перемещен, пока программа работала "
                             "с ним, и изменения в него больше не записываются. Сохранить копию "
                             "базы данных, чтобы не потерять данные?")
                  .arg(QDir::toNativeSeparators(QFileInfo(DatabasePath).absoluteFilePath())));
    QString error;
    const QString copy = scratchPath("спасенная.mdb");
    ASSERT_TRUE(CopyDatabaseTo(AppDatabase(), copy, error)) << error.toStdString();
    EXPECT_EQ(Rows(*Open(copy)), products);
    jet::SetFileGoneHandler({});
}

// The rescue road: a save that fails on the moved file tells its failure and offers the copy
// in one box; with Yes the copy is saved where the user chooses, the program works on with it
// and says that the change that failed is not in it. The name of the vanished file is free
// for its copy.
TEST_F(DatabaseFileCommandsTest, AfterTheRescueTheProgramWorksOnTheCopy) {
    QString chosen;
    InstallFileGoneOffer([&](const QString&) { return chosen; });
    const QString rescued = scratchPath("спасенная.mdb");
    struct Case {
        const char* what;
        QString copy;
    };
    // The second case loses the copy the first made and saves it again under its own name.
    const std::vector<Case> cases = {{"under a new name", rescued},
                                     {"under the vanished file's own name", rescued}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString gone = AppDatabase().path();
        const int products = Rows(AppDatabase());
        ASSERT_TRUE(QFile::rename(gone, scratchPath("перемещен.mdb")));
        QFile::remove(scratchPath("перемещен.mdb"));
        chosen = c.copy;
        presenter().QueueAnswer(ui::Answer::Yes);
        const std::size_t before = presenter().messages().size();
        EXPECT_FALSE(RunGuarded(QStringLiteral("Сохранить"),
                                [] { AppDatabase().Execute("DELETE FROM products"); }));
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::processEvents();
        }
        const std::vector<ui::Message> shown(presenter().messages().begin() + qsizetype(before),
                                             presenter().messages().end());
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_TRUE(shown[0].text.startsWith(
            "Команда «Сохранить» не выполнена: Файл базы данных удален или перемещен"))
            << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.endsWith(
            "\n\nСохранить копию базы данных сейчас и продолжить работу с ней?"));
        EXPECT_EQ(shown[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(shown[1].text,
                  QStringLiteral("База данных сохранена в файл %1, и программа работает с ним. "
                                 "Изменение, которое не удалось записать, в копию не вошло: "
                                 "внесите его снова.")
                      .arg(QDir::toNativeSeparators(c.copy)));

        ASSERT_TRUE(HasAppDatabase());
        EXPECT_EQ(AppDatabase().path(), c.copy);
        EXPECT_EQ(DatabasePath, c.copy);
        EXPECT_EQ(settings::ReadSettingText(settings::kUserSection, "DB"), c.copy);
        EXPECT_EQ(Rows(AppDatabase()), products);
        AppDatabase().Execute("INSERT INTO products (pname) VALUES (\"После спасения\")");
        EXPECT_EQ(Rows(AppDatabase()), products + 1);
    }
    jet::SetFileGoneHandler({});
}

// An editor holding an unsaved change, asking before it closes as the program's editors do;
// a Yes writes its change into the working database.
class UnsavedEditor : public QDialog {
public:
    explicit UnsavedEditor(const QString& title) {
        setWindowTitle(title + QStringLiteral("[*]"));
        setWindowModified(true);
        show();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        switch (AskToSaveChanges()) {
            case ui::Answer::Yes:
                AppDatabase().Execute("INSERT INTO products (pname) VALUES (\"Из окна\")");
                break;
            case ui::Answer::Cancel:
                event->ignore();
                return;
            default:
                break;
        }
        QDialog::closeEvent(event);
    }
};

// Editors still open with unsaved changes when the program goes over to the rescue copy work
// on with it: the message names the window whose change failed, and each editor asks as ever
// when it closes, its Yes saving into the copy.
TEST_F(DatabaseFileCommandsTest, EditorsOpenAtTheRescueWorkOnWithTheCopy) {
    MainWindow();
    const QString rescued = scratchPath("спасенная.mdb");
    InstallFileGoneOffer([&](const QString&) { return rescued; });
    QPointer<UnsavedEditor> failing = new UnsavedEditor(QStringLiteral("Организация: Сад № 17"));
    QPointer<UnsavedEditor> other = new UnsavedEditor(QStringLiteral("Продукты"));
    failing->activateWindow();
    QApplication::setActiveWindow(failing);
    const int products = Rows(AppDatabase());
    ASSERT_TRUE(QFile::rename(DatabasePath, scratchPath("перемещен.mdb")));
    presenter().QueueAnswer(ui::Answer::Yes);
    EXPECT_FALSE(RunGuarded(QStringLiteral("Сохранить"),
                            [] { AppDatabase().Execute("DELETE FROM products"); }));
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(messages().size(), 2) << "nothing asks to save into the vanished file";
    EXPECT_EQ(messages()[1],
              QStringLiteral("База данных сохранена в файл %1, и программа работает с ним. "
                             "Изменение в окне \"Организация: Сад № 17\", которое не удалось "
                             "записать, в копию не вошло: внесите его снова.")
                  .arg(QDir::toNativeSeparators(rescued)));
    ASSERT_TRUE(failing && failing->isVisible());
    ASSERT_TRUE(other && other->isVisible());
    EXPECT_EQ(AppDatabase().path(), rescued);
    EXPECT_EQ(Rows(AppDatabase()), products);
    presenter().QueueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(failing->close());
    presenter().QueueAnswer(ui::Answer::No);
    EXPECT_TRUE(other->close());
    EXPECT_EQ(messages().back(), "Сохранить изменения?");
    EXPECT_EQ(Rows(AppDatabase()), products + 1);
    jet::SetFileGoneHandler({});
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

    // An editor kept open stops the switch: it holds the open file's rows.
    QPointer<UnsavedEditor> editor = new UnsavedEditor(QStringLiteral("Продукты"));
    presenter().QueueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(window.SwitchDatabase(other));
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(AppDatabase().path(), DatabasePath);

    jet::Database& held = AppDatabase();
    presenter().QueueAnswer(ui::Answer::No);
    ASSERT_TRUE(window.SwitchDatabase(other));
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    EXPECT_EQ(AppDatabase().path(), other);
    EXPECT_EQ(DatabasePath, other);
    EXPECT_EQ(settings::ReadSettingText("User", "DB"), other);
    // Whoever held the working database works with the new file.
    EXPECT_EQ(&held, &AppDatabase());
    EXPECT_EQ(held.path(), other);
}

TEST_F(DatabaseFileCommandsTest, MovingToANewDatabaseWorksOnWithIt) {
    frmMain& window = MainWindow();
    const QString first = DatabasePath;
    AppDatabase().Execute("INSERT INTO products (pname) VALUES (\"Сыр\")");
    const QString path = scratchPath("nutk1.mdb");
    // A copy that cannot be made leaves no file, under the new name or any other.
    AppDatabase().BeginTrans();
    EXPECT_FALSE(window.MoveToNewDatabase(path));
    AppDatabase().Rollback();
    EXPECT_EQ(FilesIn(scratchPath("")), QStringList{QFileInfo(first).fileName()});
    EXPECT_EQ(AppDatabase().path(), first);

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

// A disk that fills at any point of the move is told once, by the disk's own sentence: no
// "unexpected" error, no engine number; the work goes on with the file it was on.
TEST_F(DatabaseFileCommandsTest, MovingToANewDatabaseOnAFullDiskTellsItOnce) {
    frmMain& window = MainWindow();
    const QString first = DatabasePath;
    const QString path = scratchPath("nutk1.mdb");
    FailingDisk disk;
    bool moved = false;
    for (int write = 1; !moved && write < 1 << 16; write *= 2) {
        SCOPED_TRACE(write);
        const qsizetype told = messages().size();
        disk.FailWrites(disk.writes() + write, INT_MAX, FailingDisk::Failure::DiskFull);
        moved = window.MoveToNewDatabase(path);
        disk.FailWrites(INT_MAX);
        if (moved) {
            break;
        }
        ASSERT_EQ(messages().size(), told + 1) << messages().join('\n').toStdString();
        const QString shown = messages().back();
        EXPECT_TRUE(
            shown.endsWith("На диске нет места для записи. Освободите место на диске и "
                           "повторите действие."))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains("непредвиденн") || shown.contains("3146"))
            << shown.toStdString();
        EXPECT_EQ(AppDatabase().path(), first);
        QFile::remove(path);
    }
    EXPECT_TRUE(moved);
}

TEST_F(DatabaseFileCommandsTest, DriveChoiceNeedsAnExistingDrive) {
    frmDrive drive(scratchPath("нет такого"));
    drive.Drive1()->setCurrentText(scratchPath("нет такого"));
    drive.OKButton_Click();
    EXPECT_EQ(messages(), QStringList{"Выбранный диск не существует, либо не готов носитель. "
                                      "Выберите другой диск или нажмите Отмена."});
    EXPECT_EQ(DialogConfirmed, 0);
    drive.Drive1()->setCurrentText(programFolder());
    drive.OKButton_Click();
    EXPECT_EQ(DialogConfirmed, -1);
    EXPECT_EQ(drive.drive(), programFolder());

    frmDrive cancelled(programFolder());
    cancelled.CancelButton_Click();
    EXPECT_EQ(cancelled.drive(), "");
}

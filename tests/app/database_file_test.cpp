#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/database_file.h"
#include "platform/archive/flat_extract.h"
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

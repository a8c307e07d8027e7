#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <limits>
#include <optional>

#include "platform/jet/database.h"
#include "platform/jet/querydefs.h"
#include "platform/jet/sqlite_errors.h"
#include "platform/jet/tabledefs.h"
#include "tests/platform/jet/error_number.h"
#include "tests/support/test_environment.h"

using namespace jet;

namespace {

class DatabaseTest : public ProgramFolderTest {
protected:
    QString path() const { return scratchPath(QStringLiteral("nutk.mdb")); }

    std::unique_ptr<Database> create() {
        auto database = Database::Create(path());
        database->Execute(
            "CREATE TABLE products ([id] COUNTER, [pname] STRING(50), [price] SINGLE, "
            "[ddate] DATETIME, [active] BIT, [code] STRING(5))");
        database->Execute("CREATE INDEX PrimaryKey ON products (id) WITH PRIMARY");
        return database;
    }

    Value scalar(Database& database, const QString& sql) {
        Recordset rows = database.OpenRecordset(sql, RecordsetType::Snapshot);
        return rows.EOF_() ? Value() : rows.value(0);
    }
};

TEST_F(DatabaseTest, CreateAndOpenRefuseWhatIsNoNewOrExistingDatabase) {
    QFile text(scratchPath("text.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a database file, it only has the name of one");
    text.close();
    QFile empty(scratchPath("empty.mdb"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    EXPECT_EQ(ErrorNumberOf([&] { Database::Create(scratchPath("text.mdb")); }), kDatabaseExists);
    EXPECT_EQ(ErrorNumberOf([&] { Database::Open(scratchPath("missing.mdb")); }), kFileNotFound);
    EXPECT_FALSE(QFileInfo::exists(scratchPath("missing.mdb")));
    EXPECT_EQ(ErrorNumberOf([&] { Database::Open(scratchPath("text.mdb")); }), kNotADatabase);
    EXPECT_EQ(ErrorNumberOf([&] { Database::Open(scratchPath("empty.mdb")); }), kNotADatabase);

    // The refused create left the existing file as it was.
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().startsWith("this is not"));

    try {
        Database::Create(scratchPath("text.mdb"));
        FAIL();
    } catch (const Error& error) {
        EXPECT_TRUE(error.description().contains(scratchPath("text.mdb")));
    }
}

TEST_F(DatabaseTest, FileIsHeldExclusivelyUntilClosed) {
    auto database = create();
    database->Execute("INSERT INTO products (pname) VALUES ('Хлеб')");
    try {
        Database::Open(path());
        FAIL() << "a second connection opened the file";
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), kFileInUse);
        EXPECT_TRUE(error.description().contains(path()));
    }
    // The refused connection did not disturb the one that holds the file.
    database->Execute("INSERT INTO products (pname) VALUES ('Соль')");
    // Recordsets read and closed before do not hold the file either.
    EXPECT_EQ(scalar(*database, "SELECT count(*) FROM products").toInt(), 2);

    database->Close();
    EXPECT_FALSE(database->isOpen());
    EXPECT_EQ(ErrorNumberOf([&] { database->Execute("DELETE FROM products"); }), 3420);

    auto reopened = Database::Open(path());
    EXPECT_EQ(scalar(*reopened, "SELECT count(*) FROM products").toInt(), 2);
    EXPECT_EQ(ErrorNumberOf([&] { Database::Open(path()); }), kFileInUse);
    // Recordsets of the new connection write through it.
    Recordset rows = reopened->OpenRecordset("SELECT pname FROM products WHERE id = 1");
    rows.Edit();
    rows.setValue("pname", Value("Хлеб ржаной"));
    rows.Update();
    EXPECT_EQ(scalar(*reopened, "SELECT pname FROM products WHERE id = 1"), Value("Хлеб ржаной"));
}

// A statement is found again by its text: a string changed after it ran runs its new text.
// A file deleted or moved while open still reads, but every write fails, in the user's words,
// and the program is told which file it was, so that it can offer to save a copy.
TEST_F(DatabaseTest, AWriteToAFileMovedWhileOpenFailsInWordsAndIsTold) {
    auto database = create();
    database->Execute("INSERT INTO products (pname) VALUES ('Молоко')");
    QStringList told;
    SetFileGoneHandler([&](const QString& gone) { told << gone; });
    ASSERT_TRUE(QFile::rename(path(), scratchPath(QStringLiteral("moved.mdb"))));
    EXPECT_EQ(scalar(*database, "SELECT pname FROM products").toString(), "Молоко");
    try {
        database->Execute("INSERT INTO products (pname) VALUES ('Кефир')");
        ADD_FAILURE() << "the write went through";
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), kEngineError);
        EXPECT_TRUE(error.description().startsWith(
            "Файл базы данных удален или перемещен, пока программа работала с ним"))
            << error.description().toStdString();
    }
    SetFileGoneHandler({});
    EXPECT_EQ(told, QStringList{QFileInfo(path()).absoluteFilePath()});
}

TEST_F(DatabaseTest, ChangedStatementTextRunsTheNewText) {
    auto database = create();
    QString sql = QString::fromUtf8("SELECT 12 AS v");
    EXPECT_EQ(scalar(*database, sql).toInt(), 12);
    sql[8] = QLatin1Char('3');
    EXPECT_EQ(scalar(*database, sql).toInt(), 13);
    sql.chop(6);
    EXPECT_EQ(scalar(*database, sql).toInt(), 1);
    sql += QLatin1String("5 + 1");
    EXPECT_EQ(scalar(*database, sql).toInt(), 16);
    EXPECT_EQ(scalar(*database, QString::fromUtf8("SELECT 12 AS v")).toInt(), 12);
}

TEST_F(DatabaseTest, ExecuteBindsParametersAndCountsRows) {
    auto database = create();
    for (const char* name : {"Хлеб", "Соль", "Сахар"}) {
        database->Execute("INSERT INTO products (pname, price, code) VALUES (?, ?, ?)",
                          {Value(name), Value(1.5), Value("001")});
    }
    database->Execute("UPDATE products SET price = price * 2 WHERE pname LIKE ?", {Value("С*")});
    EXPECT_EQ(database->RecordsAffected(), 2);

    // A quote in a bound value is data, not SQL.
    database->Execute("INSERT INTO products (pname) VALUES (?)", {Value("ООО \"Рога'")});
    EXPECT_EQ(scalar(*database, "SELECT pname FROM products WHERE id = 4").text(), "ООО \"Рога'");
    // Text keeps leading zeros; text comparisons ignore letter case.
    EXPECT_EQ(scalar(*database, "SELECT code FROM products WHERE pname = 'хлеб'"), Value("001"));
    EXPECT_EQ(scalar(*database, "SELECT sum(price) FROM products").toDouble(), 7.5);

    EXPECT_EQ(ErrorNumberOf([&] { database->Execute("DELETE FROM products WHERE id = ?"); }),
              kTooFewParameters);
}

TEST_F(DatabaseTest, FailuresCarryTheEngineNumbers) {
    auto database = create();
    database->Execute("INSERT INTO products (id, pname) VALUES (1, 'Хлеб')");
    const struct {
        const char* sql;
        int number;
    } cases[] = {
        {"SELECT * FROM nosuch", kTableNotFound},
        {"SELECT nosuch FROM products", kTooFewParameters},
        {"INSERT INTO products (id) VALUES (1)", kDuplicateKey},
        {"UPDATE products SET code = '123456'", kFieldTooSmall},
        {"SELECT * FROM products", 3065},
        {"CREATE TABLE Products (x INTEGER)", kTableExists},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(ErrorNumberOf([&] { database->Execute(test.sql, ExecuteOption::FailOnError); }), test.number)
            << test.sql;
    }
    try {
        database->OpenRecordset("SELECT * FROM nosuch");
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.description(), "Не найдена входная таблица или запрос «nosuch».");
    }
    // The failed update changed no row.
    EXPECT_EQ(scalar(*database, "SELECT count(*) FROM products WHERE code IS NULL").toInt(), 1);
}

TEST_F(DatabaseTest, TransactionsNestAndTheGuardRollsBack) {
    auto database = create();
    database->BeginTrans();
    database->Execute("INSERT INTO products (pname) VALUES ('внешняя')");
    database->BeginTrans();
    database->Execute("INSERT INTO products (pname) VALUES ('внутренняя')");
    database->Rollback();
    EXPECT_TRUE(database->inTransaction());
    database->CommitTrans();
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(scalar(*database, "SELECT count(*) FROM products").toInt(), 1);

    {
        Transaction transaction(*database);
        database->Execute("DELETE FROM products");
        database->Execute("CREATE TABLE scratch (x INTEGER)");
    }
    EXPECT_EQ(scalar(*database, "SELECT count(*) FROM products").toInt(), 1);
    EXPECT_FALSE(database->tableDefs().exists("scratch"));
    {
        Transaction transaction(*database);
        database->Execute("DELETE FROM products");
        transaction.Commit();
    }
    EXPECT_EQ(scalar(*database, "SELECT count(*) FROM products").toInt(), 0);
    EXPECT_EQ(ErrorNumberOf([&] { database->CommitTrans(); }), kTransactionState);
    EXPECT_EQ(ErrorNumberOf([&] { database->Rollback(); }), kTransactionState);
}

// A disk that fills up mid-transaction ends the whole transaction, whether the engine rolls it
// all back itself (rows written one by one) or undoes only the failing statement (many rows in
// one): every level left open is over. Until the outermost is closed, each statement,
// BeginTrans and CommitTrans fails with the full disk instead of running on (a small row would
// still fit); the rollbacks keep quiet, nothing of the transaction stays, and the file takes
// work again once there is room.
TEST_F(DatabaseTest, AFullDiskInANestedTransactionEndsItWithTheFailureTold) {
    const struct {
        const char* name;
        std::function<void(Database&)> fill;
    } fillers[] = {
        {"row by row",
         [](Database& database) {
             for (int row = 0; row < 1000; ++row) {
                 database.Execute("INSERT INTO bulk (b) VALUES (randomblob(3000))");
             }
         }},
        {"in one statement",
         [](Database& database) {
             database.Execute("INSERT INTO bulk (b) SELECT randomblob(3000) FROM seed");
         }},
    };
    for (const auto& filler : fillers) {
        SCOPED_TRACE(filler.name);
        QFile::remove(path());
        auto database = create();
        database->Execute("INSERT INTO products (pname) VALUES ('до')");
        sqlite3_exec(database->handle(),
                     "CREATE TABLE bulk (b BLOB); CREATE TABLE seed (n INTEGER); WITH RECURSIVE "
                     "c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000) INSERT INTO "
                     "seed SELECT n FROM c; PRAGMA max_page_count = 40",
                     nullptr, nullptr, nullptr);
        database->ForgetCachedSchema();
        database->BeginTrans();
        database->Execute("INSERT INTO products (pname) VALUES ('внешняя')");
        database->BeginTrans();
        std::optional<Error> failure;
        try {
            filler.fill(*database);
        } catch (const Error& error) {
            failure = error;
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->description(),
                  "На диске нет места для записи. Освободите место на диске и повторите "
                  "действие.");
        EXPECT_EQ(failure->cause(), Error::Cause::Storage);
        EXPECT_NO_THROW(database->Rollback());
        EXPECT_TRUE(database->inTransaction());
        const std::function<void()> rest[] = {
            // Run before (so prepared and cached), then a new text, a read, the nesting itself.
            [&] { database->Execute("INSERT INTO products (pname) VALUES ('внешняя')"); },
            [&] { database->Execute("INSERT INTO products (pname, code) VALUES ('ещё', 'a')"); },
            [&] { scalar(*database, "SELECT count(*) FROM products"); },
            [&] { database->BeginTrans(); },
            [&] { database->CommitTrans(); },
            [&] { Transaction(*database).Commit(); },
        };
        for (const auto& step : rest) {
            try {
                step();
                ADD_FAILURE() << "a step ran after the transaction was given up";
            } catch (const Error& error) {
                EXPECT_EQ(error.description(), failure->description());
                EXPECT_EQ(error.number(), failure->number());
            }
            EXPECT_TRUE(database->inTransaction());
        }
        EXPECT_NO_THROW(database->Rollback());
        EXPECT_FALSE(database->inTransaction());
        EXPECT_EQ(sqlite3_get_autocommit(database->handle()), 1);
        EXPECT_EQ(scalar(*database, "SELECT count(*) FROM products").toInt(), 1);

        sqlite3_exec(database->handle(), "PRAGMA max_page_count = 100000", nullptr, nullptr,
                     nullptr);
        {
            Transaction transaction(*database);
            database->Execute("INSERT INTO products (pname) VALUES ('после')");
            transaction.Commit();
        }
        EXPECT_EQ(scalar(*database, "SELECT count(*) FROM products").toInt(), 2);
    }
}

// A file another program holds is told as such, with what to do, not in the engine's words.
TEST_F(DatabaseTest, AFileAnotherProgramHoldsIsToldInWords) {
    auto database = create();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    const int result =
        sqlite3_exec(other, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    EXPECT_EQ(result & 0xff, SQLITE_BUSY);
    EXPECT_EQ(FailureText(other, result),
              "Файл базы данных занят другой программой или другой копией этой программы. "
              "Закройте ее и повторите действие.");
    sqlite3_close(other);
}

TEST_F(DatabaseTest, SelectIntoMakesATableWithTheSourceTypes) {
    auto database = create();
    database->Execute(
        "INSERT INTO products (pname, price, ddate, active, code) "
        "VALUES ('Хлеб', 2.5, #03/15/2024#, True, '007')");
    database->Execute(
        "SELECT id, pname, price, ddate, active, code, price * 2 AS twice, 'абв' AS word "
        "INTO copy FROM products");
    EXPECT_EQ(database->RecordsAffected(), 1);

    const std::optional<TableDef> copy = database->tableDefs().find("copy");
    ASSERT_TRUE(copy.has_value());
    const struct {
        const char* name;
        int type;
        int size;
        int attributes;
    } expected[] = {
        // The auto-increment key arrives as a plain Long.
        {"id", dbLong, 4, dbFixedField},        {"pname", dbText, 50, dbVariableField},
        {"price", dbSingle, 4, dbFixedField},   {"ddate", dbDate, 8, dbFixedField},
        {"active", dbBoolean, 1, dbFixedField}, {"code", dbText, 5, dbVariableField},
        {"twice", dbDouble, 8, dbFixedField},   {"word", dbText, 255, dbVariableField},
    };
    ASSERT_EQ(copy->fields.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(copy->fields[i].name, expected[i].name);
        EXPECT_EQ(copy->fields[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(copy->fields[i].size, expected[i].size) << expected[i].name;
        EXPECT_EQ(copy->fields[i].attributes, expected[i].attributes) << expected[i].name;
    }
    Recordset rows = database->OpenRecordset("copy");
    EXPECT_EQ(rows["code"], Value("007"));
    EXPECT_EQ(rows["ddate"], Value::Date(QDate(2024, 3, 15)));
    EXPECT_EQ(rows["active"], Value(true));

    EXPECT_EQ(ErrorNumberOf([&] { database->Execute("SELECT * INTO copy FROM products"); }),
              kTableExists);
}

TEST_F(DatabaseTest, SavedQueriesAreTablesForLaterSql) {
    auto database = create();
    database->Execute("INSERT INTO products (pname, price) VALUES ('Хлеб', 2)");
    database->Execute("INSERT INTO products (pname, price) VALUES ('Соль', 5)");
    QueryDefs& queries = database->queryDefs();
    queries.Create("cheap", "SELECT id, pname, price FROM products WHERE price < 4;");
    queries.Create("cheapNames", "SELECT pname FROM cheap");
    EXPECT_EQ(scalar(*database, "SELECT pname FROM cheapNames").text(), "Хлеб");
    EXPECT_EQ(queries.sql("CHEAP"), "SELECT id, pname, price FROM products WHERE price < 4;");
    EXPECT_EQ(queries.names(), QStringList({"cheap", "cheapNames"}));

    // Fields that share a name are "table.field" in the saved query too, with their types.
    database->Execute("CREATE TABLE groups ([id] COUNTER, [gname] STRING(20))");
    database->Execute("INSERT INTO groups (gname) VALUES ('Бакалея')");
    queries.Create("pairs", "SELECT products.id, groups.id, gname FROM products, groups");
    Recordset pairs = database->OpenRecordset("SELECT [products.id], [groups.id] FROM pairs");
    EXPECT_EQ(pairs.fieldName(0), "products.id");
    EXPECT_EQ(pairs.fieldType(1), dbLong);
    queries.Delete("pairs");

    // A query referring to another that does not exist yet is accepted, as the engine does.
    queries.Create("later", "SELECT * FROM notYet");
    EXPECT_EQ(ErrorNumberOf([&] { database->OpenRecordset("later"); }), kTableNotFound);

    queries.Replace("cheap", "SELECT id, pname, price FROM products WHERE price > 4");
    EXPECT_EQ(scalar(*database, "SELECT pname FROM cheapNames").text(), "Соль");

    EXPECT_EQ(ErrorNumberOf([&] { queries.Create("Cheap", "SELECT 1"); }), kObjectExists);
    EXPECT_EQ(ErrorNumberOf([&] { queries.Create("products", "SELECT 1"); }), kObjectExists);
    queries.Delete("later");
    EXPECT_FALSE(queries.exists("later"));
    EXPECT_EQ(ErrorNumberOf([&] { queries.Delete("later"); }), kObjectNotFound);
    // The layer's own table of query texts is not a table of the database.
    EXPECT_EQ(database->tableDefs().names(), QStringList({"products", "groups"}));
}

int SchemaVersion(Database& database) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database.handle(), "PRAGMA main.schema_version", -1, &statement, nullptr);
    const int version =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return version;
}

// Queries and work tables a routine rebuilds before reading them live on the connection: the
// file's schema never changes for them, and a stored object of the same name comes back after.
TEST_F(DatabaseTest, TemporaryQueriesAndTablesNeverReachTheFile) {
    auto database = create();
    database->Execute("INSERT INTO products (pname, price) VALUES ('Хлеб', 2)");
    database->Execute("INSERT INTO products (pname, price) VALUES ('Соль', 5)");
    QueryDefs& queries = database->queryDefs();
    queries.Create("cheap", "SELECT pname FROM products WHERE price < 4");
    queries.Create("cheapNames", "SELECT pname FROM cheap");
    const int version = SchemaVersion(*database);

    for (const char* limit : {"3", "10", "1"}) {
        queries.ReplaceTemporary("Cheap",
                                 QStringLiteral("SELECT pname FROM products WHERE price > %1")
                                     .arg(QLatin1String(limit)));
    }
    queries.ReplaceTemporary("dear", "SELECT pname FROM cheap");
    EXPECT_EQ(scalar(*database, "SELECT count(*) FROM dear").toInt(), 2);
    EXPECT_EQ(queries.sql("cheap"), "SELECT pname FROM products WHERE price > 1");
    EXPECT_EQ(queries.names(), QStringList({"cheap", "cheapNames", "dear"}));
    // A stored query keeps reading the stored one it was made over.
    EXPECT_EQ(scalar(*database, "SELECT pname FROM cheapNames").text(), "Хлеб");
    database->tableDefs().SelectIntoTemporary("SELECT pname INTO ccTable FROM cheap");
    EXPECT_TRUE(database->tableDefs().exists("CCTABLE"));
    EXPECT_EQ(scalar(*database, "SELECT count(*) FROM ccTable").toInt(), 2);
    EXPECT_EQ(ErrorNumberOf([&] { queries.ReplaceTemporary("products", "SELECT 1"); }),
              kObjectExists);
    EXPECT_EQ(ErrorNumberOf(
                  [&] { database->tableDefs().SelectIntoTemporary("SELECT 1 AS x INTO ccTable"); }),
              kTableExists);
    EXPECT_EQ(SchemaVersion(*database), version);

    queries.Delete("dear");
    EXPECT_FALSE(queries.exists("dear"));
    database->Execute("DROP TABLE ccTable");
    EXPECT_FALSE(database->tableDefs().exists("ccTable"));
    EXPECT_EQ(SchemaVersion(*database), version);

    // Replacing the stored query does away with the temporary one of its name.
    queries.ReplaceTemporary("cheap", "SELECT pname FROM products WHERE price > 100");
    queries.Replace("cheap", "SELECT pname FROM products WHERE price > 4");
    EXPECT_EQ(scalar(*database, "SELECT pname FROM cheap").text(), "Соль");
    queries.ReplaceTemporary("cheap", "SELECT pname FROM products WHERE price > 100");
    database->tableDefs().SelectIntoTemporary("SELECT pname INTO work FROM cheap");
    database->Close();

    auto reopened = Database::Open(path());
    EXPECT_EQ(reopened->queryDefs().sql("cheap"), "SELECT pname FROM products WHERE price > 4");
    EXPECT_EQ(reopened->queryDefs().names(), QStringList({"cheapNames", "cheap"}));
    EXPECT_EQ(reopened->tableDefs().names(), QStringList({"products"}));
}

// Looking a name up finds it in any case, Cyrillic letters too; a temporary object comes before
// a stored one of the name, and the stored one is found again once the temporary one is gone.
TEST_F(DatabaseTest, NamesAreFoundInAnyCaseTemporaryFirst) {
    auto database = create();
    database->Execute("CREATE TABLE [Склад] ([id] COUNTER, [n] STRING(10))");
    database->Execute("INSERT INTO [Склад] (n) VALUES ('Мука')");
    QueryDefs& queries = database->queryDefs();
    queries.Create("Остатки", "SELECT n FROM Склад");
    for (const char* name : {"Склад", "СКЛАД", "склад", "Products"}) {
        EXPECT_TRUE(database->tableDefs().exists(QString::fromUtf8(name))) << name;
    }
    EXPECT_EQ(database->tableDefs().find("склад")->name, "Склад");
    EXPECT_FALSE(database->tableDefs().exists("Скла"));
    EXPECT_FALSE(database->tableDefs().exists("Остатки"));
    EXPECT_FALSE(queries.exists("Склад"));

    queries.ReplaceTemporary("Остатки", "SELECT n & '!' AS n FROM Склад");
    EXPECT_EQ(queries.sql("ОСТАТКИ"), "SELECT n & '!' AS n FROM Склад");
    EXPECT_EQ(scalar(*database, "SELECT n FROM Остатки").text(), "Мука!");
    queries.Delete("остатки");
    EXPECT_EQ(queries.sql("ОСТАТКИ"), "SELECT n FROM Склад");
    EXPECT_EQ(scalar(*database, "SELECT n FROM Остатки").text(), "Мука");
}

// The same text again leaves a temporary query as it is only while it is still there as made:
// after a rollback that undid it, a delete, or a table made in its place, it is made anew.
TEST_F(DatabaseTest, ATemporaryQueryUndoneIsMadeAgainFromTheSameText) {
    auto database = create();
    database->Execute("INSERT INTO products (pname, price) VALUES ('Хлеб', 2)");
    QueryDefs& queries = database->queryDefs();
    const QString text = "SELECT pname FROM products";
    const auto undo = [&](const char* how) {
        if (QLatin1String(how) == QLatin1String("rollback")) {
            // Made inside the transaction, so the rollback does away with it.
            queries.Delete("picked");
            database->BeginTrans();
            queries.ReplaceTemporary("picked", text);
            queries.ReplaceTemporary("other", "SELECT price AS pname FROM products");
            database->Rollback();
            EXPECT_FALSE(queries.exists("picked"));
        } else if (QLatin1String(how) == QLatin1String("delete")) {
            queries.Delete("picked");
        }
    };
    for (const char* how : {"rollback", "delete", "rollback"}) {
        queries.ReplaceTemporary("picked", text);
        queries.ReplaceTemporary("other", text);
        undo(how);
        queries.ReplaceTemporary("picked", text);
        queries.ReplaceTemporary("other", text);
        EXPECT_EQ(scalar(*database, "SELECT pname FROM picked").text(), "Хлеб") << how;
        EXPECT_EQ(scalar(*database, "SELECT pname FROM other").text(), "Хлеб") << how;
    }
    queries.ReplaceTemporary("work", text);
    queries.Delete("work");
    database->tableDefs().SelectIntoTemporary("SELECT 2 AS x INTO work");
    EXPECT_EQ(ErrorNumberOf([&] { queries.ReplaceTemporary("work", text); }), kObjectExists);
}

// Replacing a query makes anew only what reads it, directly or through other queries; every
// such statement, cached or not, sees the new text, its columns and their types.
TEST_F(DatabaseTest, ReadersOfAReplacedQuerySeeItsNewText) {
    auto database = create();
    database->Execute(
        "INSERT INTO products (pname, price, ddate) VALUES ('Хлеб', 2, #03/04/2021#)");
    QueryDefs& queries = database->queryDefs();
    queries.ReplaceTemporary("picked", "SELECT pname AS shown, ddate AS d FROM products");
    queries.ReplaceTemporary("outer", "SELECT shown, d FROM picked");
    const QString direct = "SELECT shown & '|' & d FROM picked";
    const QString chained = "SELECT shown & '|' & d FROM outer";
    const QString unrelated = "SELECT count(*) FROM products WHERE price > ?";
    EXPECT_EQ(scalar(*database, direct).text(), "Хлеб|04.03.2021");
    EXPECT_EQ(scalar(*database, chained).text(), "Хлеб|04.03.2021");
    EXPECT_EQ(database->OpenRecordset(unrelated, {Value(1)}).value(0).toInt(), 1);

    // The same names over other fields: a number in place of the date is joined as a number.
    queries.ReplaceTemporary("picked", "SELECT price AS shown, id AS d FROM products");
    EXPECT_EQ(scalar(*database, direct).text(), "2|1");
    EXPECT_EQ(scalar(*database, chained).text(), "2|1");
    EXPECT_EQ(database->OpenRecordset(unrelated, {Value(1)}).value(0).toInt(), 1);
    // The same text again leaves the query as it is.
    queries.ReplaceTemporary("picked", "SELECT price AS shown, id AS d FROM products");
    EXPECT_EQ(scalar(*database, chained).text(), "2|1");
    // A reader made again from its text, described before its source changed, has the
    // source's new fields.
    queries.ReplaceTemporary("picked", "SELECT pname AS shown, ddate AS d FROM products");
    queries.ReplaceTemporary("outer", "SELECT shown, d FROM picked");
    EXPECT_EQ(scalar(*database, chained).text(), "Хлеб|04.03.2021");
    queries.ReplaceTemporary("picked", "SELECT price AS shown, id AS d FROM products");
    queries.ReplaceTemporary("outer", "SELECT shown, d FROM picked");
    EXPECT_EQ(scalar(*database, chained).text(), "2|1");

    // A work table made anew under its name is read with its new fields; a query over it made
    // again with the same text reads them too.
    database->tableDefs().SelectIntoTemporary("SELECT ddate AS d INTO work FROM products");
    queries.ReplaceTemporary("overWork", "SELECT d & '' AS t FROM work");
    EXPECT_EQ(scalar(*database, "SELECT t FROM overWork").text(), "04.03.2021");
    database->Execute("DROP TABLE work");
    database->tableDefs().SelectIntoTemporary("SELECT price AS d INTO work FROM products");
    queries.ReplaceTemporary("overWork", "SELECT d & '' AS t FROM work");
    EXPECT_EQ(scalar(*database, "SELECT t FROM overWork").text(), "2");

    // A query deleted is gone for the statements that read it.
    queries.Delete("outer");
    EXPECT_EQ(ErrorNumberOf([&] { scalar(*database, chained); }), kTableNotFound);
}

// What each stored query reads is learnt once while the schema stays as it is: one made after
// that is still known as a reader when a query it reads is replaced, with its new field types.
TEST_F(DatabaseTest, ReadersMadeAfterOthersChangedSeeTheirSourceReplaced) {
    auto database = create();
    database->Execute("INSERT INTO products (pname, ddate) VALUES ('Хлеб', #03/04/2021#)");
    QueryDefs& queries = database->queryDefs();
    queries.ReplaceTemporary("work", "SELECT pname FROM products");
    queries.Create("picked", "SELECT ddate AS d FROM products");
    queries.ReplaceTemporary("work", "SELECT id FROM products");
    queries.Create("shown", "SELECT d FROM picked");
    const QString joined = "SELECT d & '|' FROM shown";
    EXPECT_EQ(scalar(*database, joined).text(), "04.03.2021|");
    queries.Replace("picked", "SELECT id AS d FROM products");
    EXPECT_EQ(scalar(*database, joined).text(), "1|");
}

// A temporary query is no object of SQLite: rebuilding it, with other columns or under
// queries that read it, changes neither schema, and every kind of statement reads it.
TEST_F(DatabaseTest, TemporaryQueriesAreReadWithoutASchemaChange) {
    auto database = create();
    database->Execute("INSERT INTO products (pname, price) VALUES ('Хлеб', 2)");
    database->Execute("INSERT INTO products (pname, price) VALUES ('Соль', 5)");
    const auto schemaVersions = [&] {
        QStringList versions;
        for (const char* pragma : {"PRAGMA main.schema_version", "PRAGMA temp.schema_version"}) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(database->handle(), pragma, -1, &statement, nullptr);
            versions << QString::number(
                sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1);
            sqlite3_finalize(statement);
        }
        return versions;
    };
    QueryDefs& queries = database->queryDefs();
    queries.ReplaceTemporary("base", "SELECT pname, price FROM products");
    queries.ReplaceTemporary("outer", "SELECT pname FROM base WHERE price > 3");
    queries.ReplaceTemporary("top", "SELECT count(*) AS n FROM outer");
    EXPECT_EQ(scalar(*database, "SELECT n FROM top").toInt(), 1);
    const QStringList versions = schemaVersions();

    // Two columns of one name are "table.field", as in a recordset; the text reads back as given.
    const QString pairs =
        "SELECT p.pname, q.pname, p.price FROM products AS p, products AS q "
        "WHERE p.id = q.id ORDER BY p.price DESC";
    queries.ReplaceTemporary("base", pairs);
    EXPECT_EQ(queries.sql("BASE"), pairs);
    EXPECT_EQ(scalar(*database, "SELECT [q.pname] FROM base").text(), "Соль");
    queries.ReplaceTemporary("outer", "SELECT [p.pname] AS pname FROM base WHERE price < 3");
    EXPECT_EQ(scalar(*database, "SELECT pname FROM outer").text(), "Хлеб");
    EXPECT_EQ(scalar(*database, "SELECT n FROM top").toInt(), 1);
    queries.ReplaceTemporary("base",
                             "SELECT p.pname, q.pname, p.price * 10 AS price FROM products AS p, "
                             "products AS q WHERE p.id = q.id");
    EXPECT_EQ(scalar(*database, "SELECT n FROM top").toInt(), 0);
    EXPECT_EQ(queries.sql("top"), "SELECT count(*) AS n FROM outer");
    // Listed in the order last made.
    EXPECT_EQ(queries.names(), QStringList({"top", "outer", "base"}));
    EXPECT_EQ(schemaVersions(), versions);

    // An action, a crosstab and a table made from a query read it as a SELECT does.
    queries.ReplaceTemporary("base", "SELECT pname, price FROM products");
    queries.ReplaceTemporary("outer", "SELECT pname, price FROM base WHERE price > 3");
    database->Execute("INSERT INTO products (pname, price) SELECT pname & '!', price FROM outer");
    EXPECT_EQ(scalar(*database, "SELECT count(*) FROM products").toInt(), 3);
    Recordset pivot = database->OpenRecordset(
        "TRANSFORM Sum(price) SELECT 1 AS one FROM base GROUP BY 1 PIVOT pname");
    ASSERT_EQ(pivot.fieldCount(), 4);
    EXPECT_EQ(pivot["Хлеб"].toInt(), 2);
    database->tableDefs().SelectIntoTemporary("SELECT pname INTO work FROM outer");
    EXPECT_EQ(scalar(*database, "SELECT count(*) FROM work").toInt(), 2);
}

TEST_F(DatabaseTest, CrosstabHasAColumnPerPivotValue) {
    auto database = create();
    database->Execute("CREATE TABLE sales (shop STRING(20), product STRING(20), qty INTEGER)");
    const char* rows[][3] = {{"Север", "Хлеб", "2"},
                             {"Север", "Соль", "1"},
                             {"Юг", "Хлеб", "5"},
                             {"Север", "Хлеб", "3"}};
    for (const auto& row : rows) {
        database->Execute("INSERT INTO sales VALUES (?, ?, ?)",
                          {Value(row[0]), Value(row[1]), Value(QString(row[2]).toInt())});
    }
    Recordset pivot = database->OpenRecordset(
        "TRANSFORM Sum(qty) AS total SELECT shop FROM sales GROUP BY shop PIVOT product");
    ASSERT_EQ(pivot.fieldCount(), 3);
    EXPECT_EQ(pivot.fieldName(1), "Соль");
    EXPECT_EQ(pivot.fieldName(2), "Хлеб");
    EXPECT_EQ(pivot["shop"], Value("Север"));
    EXPECT_EQ(pivot["Хлеб"].toInt(), 5);
    pivot.MoveNext();
    EXPECT_TRUE(pivot["Соль"].isNull());
}

// The file's content replaced under the open connection, as a restore from a copy does: cached
// statements never read the new columns under the old names.
TEST_F(DatabaseTest, ContentReplacedUnderTheConnectionIsReadAnew) {
    {
        auto other = Database::Create(scratchPath("other.mdb"));
        other->Execute("CREATE TABLE products ([id] COUNTER, [price] DOUBLE, [pname] STRING(50))");
        other->Execute("INSERT INTO products (price, pname) VALUES (7, 'Соль')");
    }
    auto database = create();
    database->Execute("INSERT INTO products (pname, price) VALUES ('Хлеб', 2)");
    const QString sql = "SELECT * FROM products";
    EXPECT_EQ(database->OpenRecordset(sql)["pname"], Value("Хлеб"));
    const QString concat = "SELECT 'x' & ddate AS t FROM products";
    database->OpenRecordset(concat);

    const auto restore = [&] {
        sqlite3* source = nullptr;
        ASSERT_EQ(sqlite3_open_v2(scratchPath("other.mdb").toUtf8().constData(), &source,
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_backup* backup = sqlite3_backup_init(database->handle(), "main", source, "main");
        ASSERT_NE(backup, nullptr);
        EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
        sqlite3_backup_finish(backup);
        sqlite3_close(source);
    };
    restore();
    // Without being told, the cached statement refuses to read, then is prepared anew.
    EXPECT_EQ(ErrorNumberOf([&] { database->OpenRecordset(sql); }), kEngineError);
    Recordset rows = database->OpenRecordset(sql);
    EXPECT_EQ(rows["pname"], Value("Соль"));
    EXPECT_EQ(rows.value(1).toInt(), 7);

    // Told, the layer reads the new file at once; a field that is gone is reported as such.
    restore();
    database->ForgetCachedSchema();
    EXPECT_EQ(database->OpenRecordset(sql)["price"].toInt(), 7);
    EXPECT_EQ(ErrorNumberOf([&] { database->OpenRecordset(concat); }), kTooFewParameters);
}

TEST_F(DatabaseTest, SavedQueriesTranslateWithTheFieldTypes) {
    auto database = create();
    database->Execute("INSERT INTO products (pname, ddate) VALUES ('Хлеб', #03/05/2024#)");
    const QString direct = scalar(*database, "SELECT 'x' & ddate FROM products").text();
    EXPECT_EQ(direct, "x05.03.2024");
    database->queryDefs().Create("dated", "SELECT 'x' & ddate AS t FROM products");
    EXPECT_EQ(scalar(*database, "SELECT t FROM dated").text(), direct);

    // Another database's field types are not taken for this one's: the same text over a
    // number field gives the number.
    database->Close();
    auto other = Database::Create(scratchPath("other.mdb"));
    other->Execute("CREATE TABLE products ([ddate] DOUBLE)");
    other->Execute("INSERT INTO products VALUES (45356)");
    EXPECT_EQ(scalar(*other, "SELECT 'x' & ddate FROM products").text(), "x45356");
}

// Nz keeps a date a date only when the value for Null is one too.
TEST_F(DatabaseTest, NzOfANullDateGivesItsValueForNullAsItIs) {
    auto database = create();
    database->Execute("INSERT INTO products (pname) VALUES ('Хлеб')");
    const Value zero = scalar(*database, "SELECT Nz(ddate, 0) FROM products");
    EXPECT_NE(zero.type(), ValueType::Date);
    EXPECT_EQ(zero.toDouble(), 0);
    EXPECT_EQ(scalar(*database, "SELECT 'x' & Nz(ddate, 0) FROM products").text(), "x0");
    const Value first = scalar(*database, "SELECT Nz(ddate, #01/02/2024#) FROM products");
    EXPECT_EQ(first.type(), ValueType::Date);
    EXPECT_EQ(first.toDate(), QDate(2024, 1, 2));
    database->Execute("UPDATE products SET ddate = #03/05/2024#");
    EXPECT_EQ(scalar(*database, "SELECT Nz(ddate, #01/02/2024#) FROM products").toDate(),
              QDate(2024, 3, 5));
}

// A number, a yes/no or an unscoped enum value is never taken for the options.
static_assert(!std::is_convertible_v<int, ExecuteOptions>);
static_assert(!std::is_convertible_v<bool, ExecuteOptions>);
static_assert(!std::is_convertible_v<DataType, ExecuteOptions>);
static_assert(std::is_convertible_v<ExecuteOption, ExecuteOptions>);

TEST_F(DatabaseTest, ParametersWrittenInPlaceAreBoundWhateverTheirType) {
    auto database = create();
    database->Execute("INSERT INTO products (pname) VALUES ('Хлеб')");
    const int id = 1;
    const bool yes = true;
    database->Execute("UPDATE products SET price=? WHERE id=1", {2});
    database->Execute("UPDATE products SET active=? WHERE id=?", {yes, id});
    database->Execute("UPDATE products SET code=? WHERE id=?", {dbLong, id},
                      ExecuteOption::FailOnError);
    EXPECT_EQ(scalar(*database, "SELECT price FROM products").toDouble(), 2.0);
    EXPECT_EQ(scalar(*database, "SELECT active FROM products").toInt(), -1);
    EXPECT_EQ(scalar(*database, "SELECT code FROM products").toInt(), 4);
    // A "?" left without a value is refused, not run with the number taken as options.
    EXPECT_EQ(ErrorNumberOf([&] { database->Execute("UPDATE products SET price=?", {}); }),
              kTooFewParameters);
}

TEST_F(DatabaseTest, InsertSelectSkipsRefusedRowsUnlessFailOnError) {
    auto database = create();
    database->Execute("CREATE TABLE incoming ([id] INTEGER, [pname] STRING(50))");
    database->Execute("INSERT INTO products (pname) VALUES ('Хлеб')");
    for (const char* name : {"Соль", "Хлеб", "Сахар"}) {
        database->Execute("INSERT INTO incoming (pname) VALUES (?)", {Value(name)});
    }
    database->Execute("CREATE UNIQUE INDEX byName ON products (pname)");
    const QString addMissing = "INSERT INTO products (pname) SELECT pname FROM incoming";

    EXPECT_EQ(ErrorNumberOf([&] { database->Execute(addMissing, ExecuteOption::FailOnError); }),
              kDuplicateKey);
    EXPECT_EQ(scalar(*database, "SELECT count(*) FROM products").toInt(), 1);

    database->Execute(addMissing);
    EXPECT_EQ(database->RecordsAffected(), 2);
    EXPECT_EQ(scalar(*database, "SELECT count(*) FROM products").toInt(), 3);
    // A single row keeps failing loudly.
    EXPECT_EQ(
        ErrorNumberOf([&] { database->Execute("INSERT INTO products (pname) VALUES ('Соль')"); }),
        kDuplicateKey);
}

TEST_F(DatabaseTest, ByteAndIntegerFieldsKeepTheirRanges) {
    auto database = create();
    database->Execute("CREATE TABLE sizes ([b] BYTE, [i] SMALLINT, [l] LONG)");
    struct Case {
        const char* sql;
        int error;
    } cases[] = {
        {"INSERT INTO sizes (b, i, l) VALUES (255, -32768, 100000)", 0},
        {"INSERT INTO sizes (b) VALUES (256)", 3349},
        {"INSERT INTO sizes (b) VALUES (-1)", 3349},
        {"INSERT INTO sizes (i) VALUES (32768)", 3349},
        {"UPDATE sizes SET i = i - 1", 3349},
        {"INSERT INTO sizes (b, i) VALUES (Null, Null)", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorNumberOf([&] { database->Execute(c.sql); }), c.error) << c.sql;
    }
    Recordset rows = database->OpenRecordset("sizes");
    rows.AddNew();
    EXPECT_EQ(ErrorNumberOf([&] { rows.setValue("b", Value(300)); }), 3349);
}

// Every write path refuses a number its field's type cannot hold, and leaves the table as it was.
TEST_F(DatabaseTest, EveryWriteKeepsEachNumericTypeWithinItsRange) {
    auto database = create();
    database->Execute(
        "CREATE TABLE ranges ([id] COUNTER, [b] BYTE, [i] SMALLINT, [l] LONG, [c] CURRENCY, "
        "[s] SINGLE, [d] DOUBLE, [t] DATETIME)");
    database->Execute("CREATE TABLE incoming ([v] DOUBLE)");
    database->Execute("INSERT INTO incoming (v) VALUES (1)");
    struct Case {
        const char* field;
        const char* literal;
        Value bound;
        bool fits;
    };
    const double maxDouble = std::numeric_limits<double>::max();
    const Case cases[] = {
        {"b", "255", Value(255), true},
        {"b", "256", Value(256), false},
        {"b", "-1", Value(-1), false},
        {"b", "0", Value(0.4), true},
        {"i", "32767", Value(32767), true},
        {"i", "32768", Value(32768), false},
        {"i", "-32768", Value(-32768), true},
        {"i", "-32769", Value(-32769), false},
        {"i", "70000", Value("70000"), false},
        {"l", "2147483647", Value(2147483647), true},
        {"l", "2147483648", Value(std::int64_t(2147483648)), false},
        {"l", "-2147483648", Value(std::int64_t(-2147483648LL)), true},
        {"l", "-2147483649", Value(std::int64_t(-2147483649LL)), false},
        {"l", "99999999999", Value(99999999999.0), false},
        {"c", "922337203685477.5", Value(922337203685477.5), true},
        {"c", "922337203685478", Value(922337203685478.0), false},
        {"c", "-922337203685477.5", Value(-922337203685477.5), true},
        {"c", "-922337203685478", Value(-922337203685478.0), false},
        {"c", "1E+300", Value(1e300), false},
        {"s", "3.4e38", Value(3.4e38), true},
        {"s", "3.5e38", Value(3.5e38), false},
        {"s", "-3.5e38", Value(-3.5e38), false},
        {"d", "1.7976931348623157e308", Value(maxDouble), true},
        {"d", "1e309", Value(std::numeric_limits<double>::infinity()), false},
        {"d", "-1e309", Value(-std::numeric_limits<double>::infinity()), false},
        {"t", "-657434", Value::Date(QDate(100, 1, 1)), true},
        {"t", "2958465.99", Value::Date(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))), true},
        {"t", "2958466", Value::Date(2958466.0), false},
        {"t", "-657435", Value::Date(-657435.0), false},
    };
    const QString contentSql = "SELECT count(*) & '|' & Sum(Nz(b)) & '|' & Sum(Nz(i)) & '|' & "
                               "Sum(Nz(l)) & '|' & Sum(Nz(c)) & '|' & Sum(Nz(s)) & '|' & "
                               "Sum(Nz(d)) & '|' & Sum(Nz(t)) FROM ranges";
    for (const Case& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        const QString literal = QString::fromLatin1(c.literal);
        SCOPED_TRACE((field + " = " + literal).toStdString());
        database->Execute("DELETE FROM ranges");
        database->Execute("INSERT INTO ranges (id, b) VALUES (1, 1)");
        const QString before = scalar(*database, contentSql).toString();
        const int expected = c.fits ? 0 : 3349;
        const auto refusedAndUnchanged = [&](const char* path, int error) {
            EXPECT_EQ(error, expected) << path;
            if (!c.fits) {
                EXPECT_EQ(scalar(*database, contentSql).toString(), before) << path;
            }
            database->Execute("DELETE FROM ranges WHERE id > 1");
        };
        refusedAndUnchanged("literal", ErrorNumberOf([&] {
            database->Execute("INSERT INTO ranges (" + field + ") VALUES (" + literal + ")",
                              ExecuteOption::FailOnError);
        }));
        refusedAndUnchanged("bound", ErrorNumberOf([&] {
            database->Execute("INSERT INTO ranges (" + field + ") VALUES (?)", {c.bound});
        }));
        refusedAndUnchanged("update", ErrorNumberOf([&] {
            database->Execute("UPDATE ranges SET " + field + " = ? WHERE id = 1", {c.bound});
        }));
        refusedAndUnchanged("joined update", ErrorNumberOf([&] {
            database->Execute("UPDATE ranges INNER JOIN incoming ON incoming.v = ranges.b SET "
                              "ranges." + field + " = " + literal);
        }));
        refusedAndUnchanged("insert select", ErrorNumberOf([&] {
            database->Execute("INSERT INTO ranges (" + field + ") SELECT " + literal +
                                  " FROM incoming",
                              ExecuteOption::FailOnError);
        }));
        // Without a field list the value goes into its field by position.
        QStringList row(8, QStringLiteral("Null"));
        row[QStringLiteral("bilcsdt").indexOf(field) + 1] = literal;
        refusedAndUnchanged("insert without fields", ErrorNumberOf([&] {
            database->Execute("INSERT INTO ranges VALUES (" + row.join(", ") + ")",
                              ExecuteOption::FailOnError);
        }));
        refusedAndUnchanged("insert select without fields", ErrorNumberOf([&] {
            database->Execute("INSERT INTO ranges SELECT " + row.join(", ") + " FROM incoming",
                              ExecuteOption::FailOnError);
        }));
        // Not failing on errors, the refused row is left out as a repeated key would be.
        database->Execute("INSERT INTO ranges (" + field + ") SELECT " + literal + " FROM incoming");
        EXPECT_EQ(database->RecordsAffected(), c.fits ? 1 : 0);
        refusedAndUnchanged("skipping insert select", expected);
        refusedAndUnchanged("recordset", ErrorNumberOf([&] {
            Recordset rows = database->OpenRecordset("ranges");
            rows.AddNew();
            rows.setValue(field, c.bound);
            rows.Update();
        }));
    }
}

TEST_F(DatabaseTest, TimeFunctionsAndCrosstabParameters) {
    auto database = create();
    EXPECT_EQ(scalar(*database, "SELECT Hour(#03/05/2024 14:35:10#)").toInt(), 14);
    EXPECT_EQ(scalar(*database, "SELECT Minute(#03/05/2024 14:35:10#)").toInt(), 35);
    EXPECT_EQ(scalar(*database, "SELECT Second(#03/05/2024 14:35:10#)").toInt(), 10);
    EXPECT_EQ(scalar(*database, "SELECT Format(TimeSerial(25, 30, 0), 'hh:nn')").text(), "01:30");
    EXPECT_EQ(scalar(*database, "SELECT Hour(TimeSerial(8, 90, 0))").toInt(), 9);
    const double now = scalar(*database, "SELECT Time()").toDouble();
    EXPECT_TRUE(now >= 0 && now < 1) << now;

    database->Execute("CREATE TABLE sales (shop STRING(20), product STRING(20), n INTEGER)");
    const char* rows[][3] = {{"Север", "Хлеб", "2"}, {"Север", "Соль", "5"}, {"Юг", "Хлеб", "7"}};
    for (const auto& row : rows) {
        database->Execute("INSERT INTO sales VALUES (?, ?, ?)",
                          {Value(row[0]), Value(row[1]), Value(QString(row[2]).toInt())});
    }
    Recordset pivot = database->OpenRecordset(
        "TRANSFORM Sum(n * ?) SELECT shop FROM sales WHERE n > ? GROUP BY shop PIVOT product",
        {Value(10), Value(3)});
    ASSERT_EQ(pivot.fieldCount(), 3);
    EXPECT_EQ(pivot["shop"], Value("Север"));
    EXPECT_EQ(pivot["Соль"].toInt(), 50);
    EXPECT_TRUE(pivot["Хлеб"].isNull());
    pivot.MoveNext();
    EXPECT_EQ(pivot["Хлеб"].toInt(), 70);
}

}  // namespace

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>

#include "platform/jet/database.h"
#include "platform/jet/single_row_program.h"
#include "tests/support/test_environment.h"
#include "tests/support/text_printer.h"

using namespace jet;

namespace {

class SingleRowTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        database_ = Database::Create(scratchPath("nutk.mdb"));
        db().Execute(
            "CREATE TABLE products ([id] COUNTER, [pname] STRING(50), [code] STRING(5), "
            "[id_group] INTEGER)");
        db().Execute("CREATE INDEX PrimaryKey ON products (id) WITH PRIMARY");
        db().Execute("CREATE INDEX id_group ON products (id_group)");
        raw("CREATE UNIQUE INDEX products_code ON products (code)");
        const char* names[] = {"Соль", "Сахар", "Хлеб", "Ёрш"};
        int n = 0;
        for (const char* name : names) {
            ++n;
            db().Execute("INSERT INTO products (pname, code, id_group) VALUES (?, ?, ?)",
                         {Value(name), Value(QStringLiteral("c%1").arg(n)), Value(n % 2)});
        }
    }

    Database& db() { return *database_; }

    void raw(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db().handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db().handle());
    }

    // Every row of `sql` read by SQLite itself to its end, one text per row.
    QStringList rawRows(const QString& sql, int parameter) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(
            sqlite3_prepare_v2(db().handle(), sql.toUtf8().constData(), -1, &statement, nullptr),
            SQLITE_OK);
        sqlite3_bind_int(statement, 1, parameter);
        QStringList rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                fields << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
            }
            rows << fields.join('|');
        }
        sqlite3_finalize(statement);
        return rows;
    }

    QStringList layerRows(const QString& sql, int parameter) {
        Recordset recordset = db().OpenRecordset(sql, {Value(parameter)}, RecordsetType::Snapshot);
        QStringList rows;
        for (; !recordset.EOF_(); recordset.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < recordset.fieldCount(); ++i) {
                fields << recordset.value(i).toString();
            }
            rows << fields.join('|');
        }
        return rows;
    }

    bool provenSingleRow(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db().handle(), sql, -1, &statement, nullptr), SQLITE_OK)
            << sql;
        const bool proven = detail::ProvenSingleRow(db().handle(), statement);
        sqlite3_finalize(statement);
        return proven;
    }

private:
    std::unique_ptr<Database> database_;
};

// Only programs that cannot give a second row are taken for one-row programs: a lookup by a
// unique key or the rowid, a count, an expression; never a scan, a lookup by a key that repeats,
// a list of keys, a join on a repeating key or two result rows of a compound.
TEST_F(SingleRowTest, OnlyProgramsWithoutARepeatGiveOneRow) {
    const struct {
        const char* sql;
        bool oneRow;
    } cases[] = {
        {"SELECT pname FROM products WHERE id = ?", true},
        {"SELECT pname, id_group FROM products WHERE code = ?", true},
        {"SELECT count(*) FROM products", true},
        {"SELECT 1 + 2", true},
        {"SELECT pname FROM products", false},
        {"SELECT pname FROM products WHERE id_group = ?", false},
        {"SELECT pname FROM products WHERE id IN (1, 3)", false},
        {"SELECT pname FROM products WHERE id = ? UNION ALL SELECT 'x'", false},
        {"SELECT a.pname FROM products a JOIN products b ON b.id_group = a.id_group "
         "WHERE a.id = ?",
         false},
        {"SELECT max(pname) FROM products WHERE id_group = ?", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(provenSingleRow(c.sql), c.oneRow) << c.sql;
    }
}

// Run again and again (the bound is found at the second run), every query gives the rows SQLite
// gives when read to the end: found, missing and repeated keys alike.
TEST_F(SingleRowTest, RepeatedQueriesGiveEveryRowSqliteGives) {
    const struct {
        const char* sql;
        int parameter;
    } cases[] = {
        {"SELECT pname, code FROM products WHERE id = ?", 2},
        {"SELECT pname, code FROM products WHERE id = ?", 99},
        {"SELECT pname FROM products WHERE code = 'c' & ?", 3},
        {"SELECT count(*) FROM products WHERE id_group = ?", 1},
        {"SELECT pname FROM products WHERE id_group = ? ORDER BY id", 0},
        {"SELECT pname FROM products WHERE id >= ? ORDER BY id", 2},
    };
    for (const auto& c : cases) {
        const QString layerSql = QString::fromUtf8(c.sql);
        const QString sqliteSql = QString(layerSql).replace(" & ?", " || ?");
        const QStringList expected = rawRows(sqliteSql, c.parameter);
        for (int run = 0; run < 3; ++run) {
            EXPECT_EQ(layerRows(layerSql, c.parameter), expected) << c.sql << " run " << run;
        }
    }
}

// A unique index dropped under a statement that was found to give one row: SQLite prepares the
// statement again, and its rows are read to the end again.
TEST_F(SingleRowTest, AKeyNoLongerUniqueGivesEveryRowAgain) {
    const QString sql = "SELECT pname FROM products WHERE code = 'c' & ?";
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(layerRows(sql, 2), QStringList{"Сахар"});
    }
    raw("DROP INDEX products_code");
    raw("INSERT INTO products (pname, code, id_group) VALUES ('Мука', 'c2', 1)");
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(layerRows(sql, 2), (QStringList{"Сахар", "Мука"})) << "run " << run;
    }
}

}  // namespace

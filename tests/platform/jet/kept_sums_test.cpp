#include "platform/jet/kept_sums.h"

#include <sqlite3.h>

#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/jet/tabledefs.h"
#include "tests/platform/jet/error_number.h"
#include "tests/support/test_environment.h"

using namespace jet;

namespace {

const KeptSumsDefinition kSums{"__sums", "lines", "lot", "qty", "doc", "docs", "day", "ok"};

// Lines of three lots over documents: approved, not approved, without a date.
class KeptSumsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        database_ = Database::Create(scratchPath("sums.mdb"));
        for (const char* sql : {
                 "CREATE TABLE docs ([id] COUNTER, [day] DOUBLE, [ok] BIT)",
                 "CREATE TABLE lines ([id] COUNTER, [lot] INTEGER, [qty] SINGLE, [doc] INTEGER)",
                 "INSERT INTO docs (id, day, ok) VALUES (1, 100, -1)",
                 "INSERT INTO docs (id, day, ok) VALUES (2, 105.5, -1)",
                 "INSERT INTO docs (id, day, ok) VALUES (3, 103, 0)",
                 "INSERT INTO docs (id, ok) VALUES (4, -1)",
                 "INSERT INTO lines (lot, qty, doc) VALUES (1, 2, 1)",
                 "INSERT INTO lines (lot, qty, doc) VALUES (1, 0.5, 2)",
                 "INSERT INTO lines (lot, qty, doc) VALUES (2, 3, 3)",
                 "INSERT INTO lines (lot, qty, doc) VALUES (3, 4, 4)",
                 "INSERT INTO lines (lot, qty, doc) VALUES (3, 1.25, 1)",
             }) {
            db().Execute(sql);
        }
    }

    Database& db() { return *database_; }

    QStringList rows(const QString& sql) {
        QStringList all;
        for (Recordset rows = db().OpenRecordset(sql); !rows.EOF_(); rows.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rows.fieldCount(); ++i) {
                cells << (rows.value(i).isNull() ? QStringLiteral("NULL")
                                                 : rows.value(i).toString());
            }
            all << cells.join(QLatin1Char('|'));
        }
        return all;
    }

    QStringList kept() { return rows("SELECT * FROM __sums ORDER BY lot"); }

    // What the kept rows must be: the lines counted afresh.
    QStringList counted() {
        return rows(
            "SELECT l.lot, sum(l.qty), min(d.day), max(d.day) FROM lines AS l INNER JOIN docs AS "
            "d ON d.id = l.doc WHERE d.ok = -1 AND NOT d.day IS NULL AND NOT l.lot IS NULL "
            "GROUP BY l.lot ORDER BY l.lot");
    }

private:
    std::unique_ptr<Database> database_;
};

TEST_F(KeptSumsTest, EveryChangeOfLinesOrDocumentsIsCountedAtOnce) {
    EnsureKeptSums(db(), kSums);
    EXPECT_EQ(kept(), (QStringList{"1|2.5|100|105.5", "3|1.25|100|100"}));
    const char* changes[] = {
        "INSERT INTO lines (lot, qty, doc) VALUES (2, 1, 2)",
        "UPDATE docs SET ok = -1 WHERE id = 3",           // approved: lot 2 counts line 3
        "UPDATE docs SET day = 90 WHERE id = 3",           // the earliest date moves
        "UPDATE docs SET day = 101 WHERE id = 4",          // a document gets its date
        "UPDATE lines SET qty = 7 WHERE id = 1",
        "UPDATE lines SET lot = 2 WHERE id = 2",           // counted off lot 1, onto lot 2
        "UPDATE lines SET doc = 3 WHERE id = 5",           // onto another document
        "UPDATE lines SET qty = qty WHERE id = 1",         // no change
        "UPDATE docs SET ok = 0 WHERE id = 1",             // no longer approved
        "DELETE FROM lines WHERE id = 3",
        "DELETE FROM docs WHERE id = 2",                   // its lines no longer count
        "INSERT INTO docs (id, day, ok) VALUES (2, 50, -1)",  // and count again
        "UPDATE docs SET id = 9 WHERE id = 2",
        "UPDATE lines SET lot = NULL WHERE id = 6",
        "DELETE FROM lines",
    };
    for (const char* change : changes) {
        db().Execute(change);
        EXPECT_EQ(kept(), counted()) << change;
    }
    EXPECT_TRUE(kept().isEmpty());
}

TEST_F(KeptSumsTest, ARolledBackChangeLeavesTheSumsAsTheyWere) {
    EnsureKeptSums(db(), kSums);
    const QStringList before = kept();
    db().BeginTrans();
    db().Execute("UPDATE docs SET ok = -1");
    db().Execute("INSERT INTO lines (lot, qty, doc) VALUES (5, 1, 1)");
    EXPECT_EQ(kept(), counted());
    db().Rollback();
    EXPECT_EQ(kept(), before);
}

// Made once, kept; made anew when a trigger went missing (a rebuilt table drops its triggers)
// or when it differs from the definition; a failure leaves nothing behind.
TEST_F(KeptSumsTest, MadeWhereMissingOrDifferentAndOnlyThen) {
    EXPECT_FALSE(KeptSumsPresent(db(), kSums));
    EnsureKeptSums(db(), kSums);
    EXPECT_TRUE(KeptSumsPresent(db(), kSums));
    EXPECT_FALSE(db().tableDefs().names().contains("__sums", Qt::CaseInsensitive));

    // Left as it is when all is in place: a wrong row stays wrong.
    db().Execute("UPDATE __sums SET total = 99 WHERE lot = 1");
    EnsureKeptSums(db(), kSums);
    EXPECT_EQ(kept().front(), "1|99|100|105.5");

    db().Execute("ALTER TABLE lines ALTER COLUMN qty DOUBLE");
    db().Execute("INSERT INTO lines (lot, qty, doc) VALUES (1, 1, 1)");
    EXPECT_FALSE(KeptSumsPresent(db(), kSums));
    EnsureKeptSums(db(), kSums);
    EXPECT_TRUE(KeptSumsPresent(db(), kSums));
    EXPECT_EQ(kept(), counted());

    KeptSumsDefinition other = kSums;
    other.date = "id";
    EnsureKeptSums(db(), other);
    EXPECT_EQ(kept().front(), "1|3.5|1|2");

    KeptSumsDefinition missing = kSums;
    missing.table = "__missing";
    missing.lines = "nolines";
    EXPECT_NE(ErrorNumberOf([&] { EnsureKeptSums(db(), missing); }), 0);
    EXPECT_FALSE(KeptSumsPresent(db(), missing));
    sqlite3_stmt* left = nullptr;
    sqlite3_prepare_v2(db().handle(),
                       "SELECT count(*) FROM sqlite_master WHERE name LIKE '\\_\\_missing%' ESCAPE "
                       "'\\'",
                       -1, &left, nullptr);
    ASSERT_EQ(sqlite3_step(left), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(left, 0), 0);
    sqlite3_finalize(left);
}

}  // namespace

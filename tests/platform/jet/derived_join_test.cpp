/*
 * Runs joins between a table and a SELECT in FROM against a small database and compares the column
 * names, their order and the rows with literal lists. SetUp builds the same two tables for each
 * test, and read() flattens an opened recordset into "name=value" strings that EXPECT_EQ can
 * compare whole. The expected names follow one rule: a name that occurs more than once in the
 * result is prefixed with its table name or alias, and a unique name stays bare. A jet::Error from
 * a query becomes a test failure carrying its description, except where the error itself is
 * expected.
 */
#include "platform/jet/database.h"
#include "platform/jet/querydefs.h"
#include "platform/jet/recordset.h"
#include "tests/support/test_environment.h"

using namespace jet;

namespace {

// A "*" over a join with a subquery in FROM gives every column of both sides.
class DerivedJoinTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        database_ = Database::Create(scratchPath(QStringLiteral("nutk.mdb")));
        // id is the only column name the two tables share, so a join of cards and output needs a
        // prefix on id alone.
        database_->Execute("CREATE TABLE cards ([id] COUNTER, [cname] STRING(30))");
        database_->Execute("CREATE TABLE output ([id] COUNTER, [id_card] LONG, [kind] LONG, "
                           "[grams] DOUBLE)");
        // No id is given, so the counter numbers the rows in insertion order: Каша is 1 and Суп is
        // 2. The id_card values below rely on that order.
        database_->Execute("INSERT INTO cards (cname) VALUES ('Каша')");
        database_->Execute("INSERT INTO cards (cname) VALUES ('Суп')");
        // Each card gets one output row of its own kind, so a filter on kind leaves the other card
        // unmatched and a LEFT JOIN has an empty side to show.
        database_->Execute("INSERT INTO output (id_card, kind, grams) VALUES (1, 7, 150)");
        database_->Execute("INSERT INTO output (id_card, kind, grams) VALUES (2, 8, 200)");
    }

    // Field names and rows as "name=value" lists, in the recordset's order.
    static std::vector<QStringList> read(Recordset rows) {
        std::vector<QStringList> result;
        // Reading starts at the current row, with no move to the first, so pass a freshly opened
        // recordset. One without rows gives an empty list.
        for (; !rows.EOF_(); rows.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rows.fieldCount(); ++i)
                row << rows.fieldName(i) + "=" + rows.value(i).toString();
            result.push_back(row);
        }
        return result;
    }

    // googletest makes a new fixture object for each test, so changes to the data or the saved
    // queries stay within one test.
    std::unique_ptr<Database> database_;
};

TEST_F(DerivedJoinTest, StarOverAJoinWithASubqueryGivesTheColumnsOfBothSides) {
    struct Case {
        // The text is also the failure trace, and rows are compared in order, columns included.
        const char* sql;
        std::vector<QStringList> rows;
    };
    const QStringList kasha = {"cards.id=1", "cname=Каша", "q.id=1", "id_card=1", "kind=7",
                               "grams=150"};
    // The same row with the subquery on the left: columns follow the order of the sources in FROM.
    const QStringList kashaFirst = {"q.id=1", "id_card=1",  "kind=7",
                                    "grams=150", "cards.id=1", "cname=Каша"};
    // Prefixes depend on the selected columns, not on the sources: "SELECT cname, q.*" gives a
    // plain id because cards.id is not in the result, while joining cards a second time as c2 also
    // puts a prefix on cname.
    const std::vector<Case> cases = {
        {"SELECT * FROM cards INNER JOIN (SELECT * FROM output WHERE kind = 7) AS q "
         "ON cards.id = q.id_card",
         {kasha}},
        {"SELECT * FROM cards LEFT JOIN (SELECT * FROM output WHERE kind = 7) AS q "
         "ON cards.id = q.id_card ORDER BY cname",
         {kasha, {"cards.id=2", "cname=Суп", "q.id=", "id_card=", "kind=", "grams="}}},
        {"SELECT * FROM (SELECT * FROM output WHERE kind = 7) AS q INNER JOIN cards "
         "ON q.id_card = cards.id",
         {kashaFirst}},
        {"SELECT * FROM (SELECT id, id_card, kind, grams FROM output) AS q LEFT JOIN cards "
         "ON q.id_card = cards.id WHERE q.kind = 7",
         {kashaFirst}},
        {"SELECT cards.*, q.* FROM cards INNER JOIN (SELECT * FROM output) AS q "
         "ON cards.id = q.id_card WHERE q.grams > 160",
         {{"cards.id=2", "cname=Суп", "q.id=2", "id_card=2", "kind=8", "grams=200"}}},
        {"SELECT q.* FROM cards INNER JOIN (SELECT id_card, grams FROM output) AS q "
         "ON cards.id = q.id_card WHERE cname = 'Суп'",
         {{"id_card=2", "grams=200"}}},
        {"SELECT cname, q.* FROM cards INNER JOIN (SELECT * FROM output) q "
         "ON cards.id = q.id_card ORDER BY q.grams DESC",
         {{"cname=Суп", "id=2", "id_card=2", "kind=8", "grams=200"},
          {"cname=Каша", "id=1", "id_card=1", "kind=7", "grams=150"}}},
        // A subquery within the subquery, and a join in parentheses.
        {"SELECT * FROM cards INNER JOIN (SELECT * FROM (SELECT * FROM output) AS r "
         "WHERE r.kind = 7) AS q ON cards.id = q.id_card",
         {kasha}},
        {"SELECT * FROM (cards INNER JOIN (SELECT * FROM output) AS q ON cards.id = q.id_card) "
         "INNER JOIN cards AS c2 ON c2.id = q.id_card WHERE q.kind = 8",
         {{"cards.id=2", "cards.cname=Суп", "q.id=2", "id_card=2", "kind=8", "grams=200", "c2.id=2",
           "c2.cname=Суп"}}},
        // The same table twice: its columns are told apart by alias.
        {"SELECT * FROM cards AS a INNER JOIN cards AS b ON a.id = b.id WHERE a.id = 1",
         {{"a.id=1", "a.cname=Каша", "b.id=1", "b.cname=Каша"}}},
    };
    for (const Case& c : cases) {
        for (RecordsetType type : {RecordsetType::Snapshot, RecordsetType::Dynaset}) {
            SCOPED_TRACE(c.sql);
            // The catch sits inside the loops, so one failing query does not stop the remaining
            // cases.
            try {
                EXPECT_EQ(read(database_->OpenRecordset(c.sql, type)), c.rows);
            } catch (const Error& error) {
                ADD_FAILURE() << error.description().toStdString();
            }
        }
    }
}

TEST_F(DerivedJoinTest, ParametersAreStillCountedAndRequired) {
    // Values bind in the order of the question marks in the text: 8 goes to kind inside the
    // subquery, 2 to cards.id outside. Swapped, they would match no row.
    const QString sql = "SELECT * FROM cards LEFT JOIN (SELECT * FROM output WHERE kind = ?) AS q "
                        "ON cards.id = q.id_card WHERE cards.id = ?";
    try {
        EXPECT_EQ(read(database_->OpenRecordset(sql, {Value(8), Value(2)})),
                  (std::vector<QStringList>{
                      {"cards.id=2", "cname=Суп", "q.id=2", "id_card=2", "kind=8", "grams=200"}}));
    } catch (const Error& error) {
        ADD_FAILURE() << error.description().toStdString();
    }
    try {
        database_->OpenRecordset(sql, {Value(8)});
        ADD_FAILURE() << "a missing parameter was not reported";
    } catch (const Error& error) {
        // The number in the message counts the values still missing: two placeholders less one
        // value gives 1.
        EXPECT_EQ(error.description(), "Слишком мало параметров. Требуется 1.");
    }
}

TEST_F(DerivedJoinTest, SavedQueryWithTheJoinIsReadAndReadFrom) {
    // The saved text ends with a semicolon, yet the query must still work as a source inside
    // another SELECT.
    database_->queryDefs().Create(
        "cardOutput", "SELECT * FROM cards LEFT JOIN (SELECT * FROM output WHERE kind = 8) AS q "
                      "ON cards.id = q.id_card;");
    try {
        EXPECT_EQ(read(database_->OpenRecordset("cardOutput", RecordsetType::Snapshot)),
                  (std::vector<QStringList>{
                      {"cards.id=1", "cname=Каша", "q.id=", "id_card=", "kind=", "grams="},
                      {"cards.id=2", "cname=Суп", "q.id=2", "id_card=2", "kind=8", "grams=200"}}));
        // The saved query's column is itself named "q.id", so the brackets keep the dot inside one
        // name. Card 1 has no value there and drops out.
        EXPECT_EQ(read(database_->OpenRecordset(
                      "SELECT cname, grams FROM cardOutput WHERE [q.id] = 2")),
                  (std::vector<QStringList>{{"cname=Суп", "grams=200"}}));
    } catch (const Error& error) {
        ADD_FAILURE() << error.description().toStdString();
    }
}

TEST_F(DerivedJoinTest, StarOverATemporaryQueryJoinedToATableNamesSharedColumnsBySource) {
    // The stored query takes the place of the inline subquery, and the prefix comes from its alias
    // q, not from the name eights.
    database_->queryDefs().ReplaceTemporary("eights", "SELECT * FROM output WHERE kind = 8");
    try {
        EXPECT_EQ(read(database_->OpenRecordset(
                      "SELECT * FROM cards INNER JOIN eights AS q ON cards.id = q.id_card",
                      RecordsetType::Snapshot)),
                  (std::vector<QStringList>{
                      {"cards.id=2", "cname=Суп", "q.id=2", "id_card=2", "kind=8", "grams=200"}}));
    } catch (const Error& error) {
        ADD_FAILURE() << error.description().toStdString();
    }
}

}  // namespace

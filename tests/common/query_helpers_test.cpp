/*
 * Exercises the query helpers against a fresh database: lookups and counts with fallbacks, quoting
 * of names and texts, array bounds, splitting of long union queries, rebuilding of the card table
 * and cleaning of names. Most tests share a fixture that installs the database as the
 * application's current one, which the helpers then use without being given it. Results are mostly
 * read back through the same database, so a test sees what was really stored. SqlQuote and
 * SafeUBound need no database and run as plain tests.
 */
#include <QDir>
#include <QFile>
#include <vector>

#include "common/action_log.h"
#include "common/app_database.h"
#include "common/query_helpers.h"
#include "common/sql_identifier.h"
#include "platform/jet/querydefs.h"
#include "platform/jet/recordset.h"
#include "platform/settings/program_folder.h"
#include "tests/support/test_environment.h"

class QueryHelpersTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The helpers take no database argument, so the new one must be made current before the
        // tables are created through Run.
        SetAppDatabase(jet::Database::Create(scratchPath("helpers.mdb")));
        Run("CREATE TABLE products ([id] COUNTER, [pname] MEMO, [kol] SINGLE)");
        Run("CREATE TABLE card_recipes ([id] COUNTER, [cname] STRING(255))");
        Run("CREATE TABLE type_eating ([id] COUNTER, [ename] STRING(255), [shname] STRING(50))");
    }
    void TearDown() override {
        // The database file lies in a scratch path of the base fixture, so it is closed before
        // that fixture is torn down.
        CloseAppDatabase();
        ProgramFolderTest::TearDown();
    }
    // Values are bound to the question marks in order, which lets a test store quotes or line
    // breaks without escaping them.
    static void Run(const QString& sql, const std::vector<jet::Value>& values = {}) {
        AppDatabase().Execute(sql, values);
    }
    // The ids a saved query gives, in order.
    static QList<int> Ids(const QString& query) {
        QList<int> ids;
        // The text may also be a table name such as ccTable or a complete SELECT.
        jet::Recordset rows = AppDatabase().OpenRecordset(query);
        for (; !rows.EOF_(); rows.MoveNext()) {
            ids << rows.value("id").toInt();
        }
        return ids;
    }
};

TEST_F(QueryHelpersTest, LookupAndCountGiveTheirFallbackInsteadOfFailing) {
    Run("INSERT INTO products (pname) VALUES (\"Молоко\")");
    // This row leaves pname Null. A row that exists gives its Null back, while a failed lookup
    // gives an empty text.
    Run("INSERT INTO products (kol) VALUES (1)");
    EXPECT_EQ(LookupValue("select * from products where id=1", "pname").toString(), "Молоко");
    EXPECT_TRUE(LookupValue("select * from products where id=2", "pname").isNull());
    // Three ways to fail: no matching row, an unknown field, an unknown table.
    for (const auto& [sql, field] : {std::pair{"select * from products where id=99", "pname"},
                                     std::pair{"select * from products", "missing"},
                                     std::pair{"select * from nowhere", "pname"}}) {
        const jet::Value value = LookupValue(sql, field);
        // toString() alone could not tell the fallback from a Null, so the type is checked as
        // well.
        EXPECT_EQ(value.type(), jet::ValueType::Text) << sql;
        EXPECT_EQ(value.toString(), "") << sql;
    }

    for (int i = 0; i < 1000; ++i) {
        Run("INSERT INTO card_recipes (cname) VALUES (?)", {QString::number(i)});
    }
    EXPECT_EQ(CountRecords("select * from card_recipes"), 1000);
    EXPECT_EQ(CountRecords("select * from card_recipes where id < 0"), 0);
    EXPECT_EQ(CountRecords("select * from nowhere"), 0);
    // The fallbacks hide nothing from whoever reads the log.
    QFile log(settings::ProgramPath(kActionLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Two calls read from the missing table, one LookupValue and one CountRecords, and each leaves
    // one entry with this number. The unknown field and the empty result add none.
    EXPECT_EQ(
        QString::fromUtf8(log.readAll()).count(QStringLiteral("Пропущена ошибка базы данных 3078")),
        2);

    // TearDown closes the database again after this, so closing has to tolerate that nothing is
    // open.
    CloseDatabase();
    EXPECT_FALSE(HasAppDatabase());
    EXPECT_EQ(LookupValue("select * from products", "pname").toString(), "");
    EXPECT_EQ(CountRecords("select * from products"), 0);
}

TEST(SqlQuote, DoublesQuotesAndCutsBeforeTheNumberSignOnRequest) {
    struct Case {
        QString text;
        bool cut;
        QString result;
        QString textAfter;
    };
    // Cutting also drops the character before the number sign: in "Котлета №5" the sign is at
    // index 8 and seven characters remain, and "Х№5" becomes empty. A sign at index 0 cuts
    // nothing.
    const Case cases[] = {
        {"Котлета №5", true, "Котлета", "Котлета"},
        {"№5", true, "№5", "№5"},
        {"Х№5", true, "", ""},
        {"Сок \"Добрый\" №2", true, "Сок \"\"Добрый\"\"", "Сок \"Добрый\""},
        {"Сок \"Добрый\" №2", false, "Сок \"\"Добрый\"\" №2", "Сок \"Добрый\" №2"},
    };
    for (const Case& c : cases) {
        // SqlQuote shortens the variable it is given, so each case works on a copy. The variable
        // keeps its single quotes; only the returned text has them doubled.
        QString text = c.text;
        EXPECT_EQ(SqlQuote(text, c.cut), c.result) << c.text.toStdString();
        EXPECT_EQ(text, c.textAfter) << c.text.toStdString();
    }
    EXPECT_EQ(SqlQuote(QStringLiteral("a\"b")), "a\"\"b");
}

// Names and texts are always complete tokens: a name that could leave its brackets is refused,
// a text comes with its quotes.
TEST_F(QueryHelpersTest, IdentifiersAndLiteralsCannotChangeTheStatement) {
    EXPECT_EQ(SqlIdentifier(QStringLiteral("№docum")), QStringLiteral("[№docum]"));
    // The closing bracket would end the quoted name early, so the whole name is refused with an
    // exception.
    EXPECT_THROW(SqlIdentifier(QStringLiteral("id] FROM products; --")), jet::Error);
    const QString text = QStringLiteral("Сыр \"Российский\" 50%");
    // The text goes through SqlLiteral twice, once to be stored and once to be searched for, so it
    // must come back unchanged with its inner quotes.
    Run("INSERT INTO card_recipes (cname) VALUES (" + SqlLiteral(text) + ")");
    EXPECT_EQ(LookupValue("select * from card_recipes where cname=" + SqlLiteral(text), "cname")
                  .toString(),
              text);
}

TEST(SafeUBound, GivesMinusOneInsteadOfFailing) {
    EXPECT_EQ(SafeUBound(std::vector<int>{}), -1);
    EXPECT_EQ(SafeUBound(std::vector<int>{4, 5, 6}), 2);
    const std::vector<std::vector<int>> grid = {{1, 2}, {3, 4}, {5, 6}};
    // Dimensions count from 1: the outer vector has three rows, giving 2, and a row has two
    // numbers, giving 1. Dimensions 0 and 3 do not exist.
    EXPECT_EQ(SafeUBound(grid, 1), 2);
    EXPECT_EQ(SafeUBound(grid, 2), 1);
    EXPECT_EQ(SafeUBound(grid, 3), -1);
    EXPECT_EQ(SafeUBound(grid, 0), -1);
    // With no rows there is nothing to measure the second dimension on.
    EXPECT_EQ(SafeUBound(std::vector<std::vector<int>>{}, 2), -1);
    EXPECT_EQ(SafeUBound(QStringList{"ab", "cd"}, 2), -1);
}

TEST_F(QueryHelpersTest, LongUnionQueriesAreSavedInPiecesThatTogetherGiveEveryRowOnce) {
    for (int i = 0; i < 3; ++i) {
        Run("INSERT INTO card_recipes (cname) VALUES (\"x\")");
    }
    // Builds a branch of exactly the given length that yields only the given id. The stored names
    // are all "x", so the comparison with a run of "y" holds for every row and serves as padding;
    // the final minus one leaves room for the closing quote.
    auto branch = [](int id, int length) {
        QString text =
            QStringLiteral("select id from card_recipes where id = %1 and cname <> \"").arg(id);
        text += QString(length - text.size() - 1, u'y') + u'"';
        return text;
    };
    struct Case {
        const char* name;
        QStringList branches;
        QList<QList<int>> pieces;  // ids per saved query
    };
    // The separator has 11 characters: 3650 + 11 + 3639 = 7300.
    const QString exact = branch(1, 3650) + " union all " + branch(2, 3639);
    ASSERT_EQ(exact.size(), 7300);
    // The expected pieces fit a cut at the first separator past 7300 characters, not a maximum
    // length. Three branches of 4000 have separators at 4000 and 8011, so the first piece keeps
    // two branches. With 3000 + 11 + 4290 = 7301 the only separator lies at 3000, and the query
    // stays whole.
    const Case cases[] = {
        {"exactly the limit", {branch(1, 3650), branch(2, 3639)}, {{1, 2}}},
        {"first branch short", {branch(1, 3000), branch(2, 4290)}, {{1, 2}}},
        {"first branch too long", {branch(1, 7400), branch(2, 100)}, {{1}, {2}}},
        {"three long branches", {branch(1, 4000), branch(2, 4000), branch(3, 4000)}, {{1, 2}, {3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A saved query of the same name is replaced.
        AppDatabase().queryDefs().Replace("zapr1", "select id from card_recipes where id = 3");
        // The splitter reports the number of saved queries through this variable; they are named
        // zapr1, zapr2 and so on.
        int counter = 0;
        const QString sql = c.branches.join(" union all ");
        SplitUnionQuery(sql, counter);
        ASSERT_EQ(counter, c.pieces.size());
        for (int n = 1; n <= counter; ++n) {
            QList<int> ids = Ids(QStringLiteral("zapr%1").arg(n));
            // A union promises no row order, so the ids are sorted. Duplicates survive the sort
            // and would still fail the comparison.
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(ids, c.pieces[n - 1]) << n;
        }
        // The 7301-character query is also saved as one piece, but only its ids are compared.
        if (sql.size() <= 7300) {
            EXPECT_EQ(AppDatabase().queryDefs().sql("zapr1"), sql);
        }
        if (counter == 2) {
            EXPECT_FALSE(AppDatabase().queryDefs().sql("zapr2").contains("union all"));
        }
    }
}

TEST_F(QueryHelpersTest, CardTableIsRebuiltFromItsSavedQuery) {
    Run("INSERT INTO card_recipes (cname) VALUES (\"Суп\")");
    Run("INSERT INTO card_recipes (cname) VALUES (\"Каша\")");
    AppDatabase().queryDefs().Replace("cc", "select id, cname from card_recipes where id = 1");
    MaterializeCardTable();
    EXPECT_EQ(Ids("ccTable"), QList<int>{1});
    // The second build meets the ccTable left by the first and must replace its rows; adding to
    // them would list id 1 twice.
    AppDatabase().queryDefs().Replace("cc", "select id, cname from card_recipes");
    MaterializeCardTable();
    EXPECT_EQ(Ids("select * from ccTable order by id"), (QList<int>{1, 2}));
}

TEST_F(QueryHelpersTest, LineBreaksInNamesBecomeBlanks) {
    Run("INSERT INTO card_recipes (cname) VALUES (?)", {QStringLiteral("Суп\r\nмолочный")});
    Run("INSERT INTO card_recipes (cname) VALUES (?)", {QStringLiteral("Каша\nманная")});
    Run("INSERT INTO products (pname) VALUES (?)", {QStringLiteral("Молоко\r\n3,2%\r\n")});
    Run("INSERT INTO type_eating (ename, shname) VALUES (?, ?)",
        {QStringLiteral("Ясли\r\n"), QStringLiteral("я\r\nс")});
    // Only the pair \r\n is replaced, by one blank. A lone \n stays, and a pair at the end leaves
    // a trailing blank.
    StripLineBreaksFromNames();
    EXPECT_EQ(LookupValue("select * from card_recipes where id=1", "cname").toString(),
              "Суп молочный");
    EXPECT_EQ(LookupValue("select * from card_recipes where id=2", "cname").toString(),
              "Каша\nманная");
    EXPECT_EQ(LookupValue("select * from products", "pname").toString(), "Молоко 3,2% ");
    EXPECT_EQ(LookupValue("select * from type_eating", "ename").toString(), "Ясли ");
    EXPECT_EQ(LookupValue("select * from type_eating", "shname").toString(), "я с");
}

TEST_F(QueryHelpersTest, CurrentDirectoryChangesOnlyToAFolderThatExists) {
    const QString before = QDir::currentPath();
    // An empty path counts as success and leaves the directory alone.
    EXPECT_TRUE(ChangeDirectory(""));
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_FALSE(ChangeDirectory(scratchPath("нет такой")));
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(ChangeDirectory(programFolder()));
    EXPECT_EQ(QDir::currentPath(), QDir(programFolder()).canonicalPath());
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_TRUE(ChangeDirectory(before));
}

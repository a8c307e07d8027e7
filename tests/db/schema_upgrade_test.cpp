/*
 * Brings files of earlier states up to date and checks what the pass made of their rows, types,
 * indexes and planner statistics. A test makes a file, ages it through jet::Database or plain
 * SQLite, closes that handle, runs OpenAndUpgradeDatabase in Open mode and reads the result
 * through a new handle. The order matters: the pass wants the file to itself, and a fresh
 * connection reads the schema and statistics anew. Several tests also pin what a repeated open
 * must leave alone.
 */
#include <sqlite3.h>

#include <cmath>

#include "db/extra_tables.h"
#include "db/schema_passes.h"
#include "db/upgrade_items.h"
#include "tests/db/database_fixture.h"

// The values written by MakeOldLayoutFile and the numbers expected in the first test belong
// together, so a row added or changed here usually needs a matching change there.
class SchemaUpgradeTest : public DatabaseTest {
protected:
    // A file as an earlier version left it: the base tables with some fields of later versions
    // missing, some in their old types, no further table but FNORMS, and rows in them.
    QString MakeOldLayoutFile() {
        const QString path = scratchPath("old.mdb");
        // Create without a following Open leaves the base tables and the INF row but not the
        // fields of later versions. That is why those fields can be appended below in their old
        // types.
        EXPECT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Create));
        std::unique_ptr<jet::Database> database = Open(path);
        jet::TableDefs& tables = database->tableDefs();
        auto run = [&](const QString& sql, const std::vector<jet::Value>& values = {}) {
            database->Execute(sql, values);
        };

        tables.AppendField("products", {"PNAME", jet::dbText, 255, 2});
        // The names decide the season rows the pass will seed: four for the first product, two for
        // the second and none for the third. The spaces around the first name must be gone after
        // the upgrade.
        for (const char* name : {" Картофель молодой ", "Морковь", "Свёкла"}) {
            run("INSERT INTO products (PNAME) VALUES (?)", {QString::fromUtf8(name)});
        }
        tables.AppendField("storage", {"IDSS", jet::dbLong, 4, 1});
        // One row has its own IDSS and the next leaves it null. The pass must keep the 2 and put 1
        // in the other row.
        run("INSERT INTO storage (id_product, quantity, IDSS) VALUES (1, 2, 2)");
        run("INSERT INTO storage (id_product, quantity) VALUES (2, 3)");
        tables.AppendField("order_point", {"quantity", jet::dbSingle, 4, 1});
        run("INSERT INTO order_point (id_product, quantity) VALUES (1, 5)");
        run("INSERT INTO order_point (id_product, quantity) VALUES (2, 7.5)");

        // Every field of the card item but its last, and the number in its old name.
        TableDefinition cardItem;
        DefineUpgradeItem(5, cardItem);
        // Leaves the item partly applied, so the pass has to add what is missing field by field
        // and may not take the item as done because most of its fields are there.
        cardItem.DefFields.pop_back();
        for (const jet::FieldDef& field : cardItem.DefFields) {
            tables.AppendField("card_recipes", field);
        }
        tables.AppendField("card_recipes", {"number", jet::dbText, 10, 2});
        // These numbers return in other places: ca and pr_ca become the kol and kolpr of a
        // card_vitamin row, and pr_fat must remain 12 instead of receiving a first value. The
        // square brackets keep number from being read as a keyword.
        run("INSERT INTO card_recipes (cname, [number], ca, fe, pr_fat, pr_ca) "
            "VALUES (\"Компот\", \"12\", 30, 2, 12, 7)");

        tables.AppendField("INF", {"sanPin", jet::dbBoolean, 1, 1});
        tables.AppendField("INF", {"5week", jet::dbBoolean, 1, 1});
        tables.AppendField("INF", {"ImP", jet::dbText, 100, 2});
        // Version 11.0.1 is older than the program's, and the other values each have a successor
        // to reach: the Boolean 5week becomes a long with the value 1, and the text in ImP turns
        // up in ImPP.
        run("UPDATE INF SET sanPin = True, [5week] = True, appMajor = 11, appMinor = 0, "
            "appRevision = 1, [ImP] = \"Анна\"");

        tables.AppendField("receipt", {"SUM", jet::dbCurrency, 8, 1});
        run("INSERT INTO receipt ([№docum], SUM) VALUES (\"1\", 12.34)");
        // A conversion that stopped before it was done left copies behind.
        tables.AppendField("expence_docum", {"SUM", jet::dbSingle, 4, 1});
        // Here the original SUM is still present beside its copy, so the original counts: 1.5 must
        // survive and the copy holding junk must go.
        tables.AppendField("expence_docum", {"SUM2", jet::dbText, 50, 2});
        run("INSERT INTO expence_docum (SUM, SUM2) VALUES (1.5, \"junk\")");
        // The opposite case: SUM is already gone and SUM2 holds the only value, so 7320.6 has to
        // be moved back to SUM, not dropped with the leftover.
        tables.AppendField("day_menu", {"SUM2", jet::dbDouble, 8, 1});
        run("INSERT INTO day_menu (SUM2) VALUES (7320.6)");

        // The pass adds three vitamins to these three, which makes six. Five of them get marked
        // with ispCard, all but B6, which is here to show that a row the calculations do not use
        // stays unmarked.
        for (const auto& [shortName, name] :
             {std::pair{"Ca", "Кальций"}, std::pair{"C", "Витамин С"}, std::pair{"B6", "B6"}}) {
            run("INSERT INTO vitamin (shname, vname) VALUES (?, ?)",
                {QString::fromUtf8(shortName), QString::fromUtf8(name)});
        }
        for (const char* meal : {"ЗАВТРАК", "ЗАВТРАК 2", "ОБЕД", "ПОЛДНИК", "УЖИН"}) {
            run("INSERT INTO eating (ename) VALUES (?)", {QString::fromUtf8(meal)});
        }
        run("INSERT INTO type_menu (tname, status) VALUES (\"Основное\", 1)");
        // Two rows, so that a first value written to just one of them would be noticed.
        run("INSERT INTO recipes (id_card_recipes, brutto) VALUES (1, 10)");
        run("INSERT INTO recipes (id_card_recipes, brutto) VALUES (1, 20)");
        // The new field qv is the product of the two: 40 * 0.005 = 0.2.
        run("INSERT INTO vitamin_report (quantity_eatings, quantity_vita) VALUES (40, 0.005)");

        TableDefinition norms;
        DefineExtraTables(2, norms);
        // Extra table 2 exists before the pass, which must therefore use its row instead of
        // failing on a table already there. The single row has one column for each vitamin, and
        // the pass turns it into five fnorms_vit rows.
        EXPECT_TRUE(CreateFurtherTable(*database, norms));
        run("INSERT INTO FNORMS (nCa, nFe, nB1, nB2, nC) VALUES (800, 10, 0.9, 1, 45)");
        // The handle is a local and closes on return, so the caller can run the upgrade on the
        // path at once.
        return path;
    }

    static double Number(jet::Database& database, const QString& sql, const QString& field) {
        return Lookup(database, sql, field).toDouble();
    }
};

// One open has to carry the file over all the steps without a message. The checks follow the order
// fields, first values, conversions, seeds and indexes; a second open then proves that nothing is
// done twice.
TEST_F(SchemaUpgradeTest, OldFileGainsTheFieldsTablesAndValuesOfThisVersion) {
    const QString path = MakeOldLayoutFile();
    ASSERT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    EXPECT_EQ(messages(), QStringList());
    std::unique_ptr<jet::Database> database = Open(path);
    jet::Database& d = *database;

    // The old order quantity is kept under the new name and copied back into a new field.
    EXPECT_EQ(d.tableDefs().find("order_point")->field("quantity1")->type, jet::dbSingle);
    // Descending order reads the last row, so a copy that stopped after the first row would show.
    // 7.5 is exact in single and double precision, which allows comparing for equality.
    EXPECT_EQ(Number(d, "select * from order_point order by id desc", "quantity1"), 7.5);
    EXPECT_EQ(Number(d, "select * from order_point order by id desc", "quantity"), 7.5);
    // This table had no IDSS before, so both rows take the first value.
    EXPECT_EQ(Count(d, "select * from order_point where IDSS = 1"), 2);
    EXPECT_EQ(Lookup(d, "select * from card_recipes", "number1").toString(), "12");
    EXPECT_EQ(Lookup(d, "select * from card_recipes", "number").toString(), "12");

    // First values reach every row; values the file had are kept.
    EXPECT_EQ(Count(d, "select * from recipes where vih_kol = 100 and isCard = False"), 2);
    EXPECT_EQ(Count(d, "select * from storage where sum_NDS = 0"), 2);
    EXPECT_EQ(Lookup(d, "select * from storage order by id", "IDSS").toInt(), 2);
    // The row stored without IDSS gets 1, while the row before it keeps its 2: a first value fills
    // nulls and does not overwrite.
    EXPECT_EQ(Lookup(d, "select * from storage order by id desc", "IDSS").toInt(), 1);
    EXPECT_EQ(Number(d, "select * from card_recipes", "pr_fat"), 12);
    // Points to the recipe collection whose ID is 1, the one a new file is seeded with.
    EXPECT_EQ(Lookup(d, "select * from card_recipes", "id_receptur").toInt(), 1);
    EXPECT_EQ(Number(d, "select * from vitamin_report", "qv"), 0.2);

    EXPECT_EQ(Lookup(d, "select * from inf", "NewSanpin").toInt(), 1);
    EXPECT_EQ(Lookup(d, "select * from inf", "allPrint").toInt(), 1);
    EXPECT_EQ(Lookup(d, "select * from inf", "TaimOut").toInt(), 150);
    EXPECT_TRUE(Lookup(d, "select * from inf", "VestSkl").toBool());
    EXPECT_TRUE(Lookup(d, "select * from inf", "allrazd").toBool());
    EXPECT_TRUE(Lookup(d, "select * from inf", "Galka").toBool());
    EXPECT_EQ(Lookup(d, "select * from inf", "ImPP").toString(), "Анна");
    EXPECT_EQ(Lookup(d, "select * from inf", "appMajor").toInt(), 13);

    // Conversions keep the values in the new types.
    // A copy: the table definition `find` returns ends with the statement.
    const auto field = [&](const char* table, const char* name) -> std::optional<jet::FieldDef> {
        const std::optional<jet::TableDef> definition = d.tableDefs().find(table);
        const jet::FieldDef* found = definition ? definition->field(name) : nullptr;
        // An absent table and an absent field both come out as nullopt, which the checks on
        // leftover SUM2 fields rely on.
        return found ? std::optional(*found) : std::nullopt;
    };
    EXPECT_EQ(field("INF", "5week")->type, jet::dbLong);
    EXPECT_EQ(Lookup(d, "select * from inf", "5week").toInt(), 1);
    EXPECT_EQ(field("receipt", "SUM")->type, jet::dbDouble);
    // The old type was currency, and the comparison is exact, so a detour through single precision
    // would fail here: 12.34 has no exact binary form and would come back slightly off.
    EXPECT_EQ(Number(d, "select * from receipt", "SUM"), 12.34);
    EXPECT_EQ(field("expence_docum", "SUM")->type, jet::dbDouble);
    EXPECT_EQ(Number(d, "select * from expence_docum", "SUM"), 1.5);
    EXPECT_FALSE(field("expence_docum", "SUM2"));
    EXPECT_EQ(field("day_menu", "SUM")->type, jet::dbDouble);
    EXPECT_EQ(Number(d, "select * from day_menu", "SUM"), 7320.6);
    EXPECT_FALSE(field("day_menu", "SUM2"));
    EXPECT_EQ(field("products", "PNAME")->type, jet::dbMemo);
    EXPECT_EQ(Lookup(d, "select * from products order by id", "PNAME").toString(),
              "Картофель молодой");
    EXPECT_EQ(field("card_recipes", "ORGOC")->type, jet::dbMemo);

    // Seeds of the further tables the file gains, from the rows it holds.
    EXPECT_EQ(Count(d, "select * from sezon where id_product = 1"), 4);
    EXPECT_EQ(Count(d, "select * from sezon where id_product = 2"), 2);
    EXPECT_EQ(Count(d, "select * from sezon where id_product = 3"), 0);
    EXPECT_EQ(Lookup(d, "select * from sezon where id_product = 2 order by idsez", "mes_o").toInt(),
              12);
    // Read in descending order, so this is the last of the four season rows for the first product.
    EXPECT_EQ(Number(d, "select * from sezon where id_product = 1 order by idsez desc", "proz"),
              40);
    // The key is looked up by short name, so the checks below do not depend on the order in which
    // vitamins were inserted or added.
    const int calcium = Lookup(d, "select * from vitamin where shname = \"Ca\"", "id").toInt();
    // The card was stored with ca and fe alone, yet it gets five rows: a vitamin without an amount
    // has its row too.
    EXPECT_EQ(Count(d, "select * from card_vitamin where id_card_recipes = 1"), 5);
    EXPECT_EQ(Number(d, "select * from card_vitamin where id_vitamin = " + QString::number(calcium),
                     "kol"),
              30);
    EXPECT_EQ(Number(d, "select * from card_vitamin where id_vitamin = " + QString::number(calcium),
                     "kolpr"),
              7);
    EXPECT_EQ(Count(d, "select * from fnorms_vit"), 5);
    EXPECT_EQ(
        Number(d, "select * from fnorms_vit where id_vitamin = " + QString::number(calcium), "kol"),
        800);
    // The vitamins the cards need were added, and those of the calculations marked.
    EXPECT_EQ(Count(d, "select * from vitamin where ispCard = True"), 5);
    // Three stored rows plus three added ones. Ca and C were found by their short names and not
    // added a second time.
    EXPECT_EQ(Count(d, "select * from vitamin"), 6);
    EXPECT_FALSE(Lookup(d, "select * from vitamin where shname = \"B6\"", "ispCard").toBool());

    // The energy distribution went into this file, and the menu type takes its total.
    EXPECT_EQ(Count(d, "select * from rasps_call"), 5);
    // The type_menu row was stored without this total; the pass fills it in from the energy
    // distribution it has just written.
    EXPECT_EQ(Number(d, "select * from type_menu", "sumdolpotr"), 95);
    EXPECT_EQ(Lookup(d, "select * from type_menu", "sezon").toInt(), 1);
    EXPECT_TRUE(Lookup(d, "select * from type_menu", "allDays").toBool());

    // Reference fields are indexed once.
    const size_t storageIndexes = d.tableDefs().find("storage")->indexes.size();
    EXPECT_NE(d.tableDefs().find("storage")->index("id_product"), nullptr);
    // A probe for the second open: the new row has no IDSS. The first open filled such a null with
    // 1, so if this one is still null afterwards, no first values were written again.
    d.Execute("INSERT INTO storage (id_product) VALUES (3)");
    // Frees the file for the next open. The reference d dies with the object, so the checks after
    // this use database.
    database.reset();

    // A second open finds everything in place and writes nothing.
    ASSERT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    database = Open(path);
    EXPECT_TRUE(Lookup(*database, "select * from storage order by id desc", "IDSS").isNull());
    EXPECT_EQ(database->tableDefs().find("storage")->indexes.size(), storageIndexes);
    // Four rows for the first product and two for the second, as before; seeding again would have
    // raised the count.
    EXPECT_EQ(Count(*database, "select * from sezon"), 6);
}

// A new file starts with the old names, and the next open moves the values: quantity goes to
// quantity1 and is copied back into a new quantity. The same holds for number and number1, so both
// names must give the stored value afterwards.
TEST_F(SchemaUpgradeTest, QuantityOfANewFileMovesToItsNewNameAtTheSecondOpen) {
    const QString path = MakeDatabase();
    {
        std::unique_ptr<jet::Database> database = Open(path);
        // States the starting point. Were quantity1 already here, the equal values at the end
        // would not show that anything had moved.
        EXPECT_EQ(database->tableDefs().find("order_point")->field("quantity1"), nullptr);
        database->Execute("INSERT INTO order_point (quantity) VALUES (4.5)");
        database->Execute("INSERT INTO card_recipes ([number]) VALUES (\"7а\")");
    }
    ASSERT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    std::unique_ptr<jet::Database> database = Open(path);
    EXPECT_EQ(Lookup(*database, "select * from order_point", "quantity1").toDouble(), 4.5);
    EXPECT_EQ(Lookup(*database, "select * from order_point", "quantity").toDouble(), 4.5);
    EXPECT_EQ(Lookup(*database, "select * from card_recipes", "number1").toString(), "7а");
    EXPECT_EQ(Lookup(*database, "select * from card_recipes", "number").toString(), "7а");
}

// The planner's statistics are in the file after the pass, also for a file that had none or
// was analysed while empty and filled since: without them every journal reads all of history.
TEST_F(SchemaUpgradeTest, ThePassLeavesQueryStatisticsInTheFile) {
    // The first round keeps whatever statistics the empty file had, the second removes their table
    // altogether. Both must end with the same row count.
    for (const bool dropped : {false, true}) {
        const QString path =
            MakeDatabase(dropped ? QStringLiteral("dropped.mdb") : QStringLiteral("filled.mdb"));
        {
            std::unique_ptr<jet::Database> database = Open(path);
            // One transaction around the 50 inserts saves a commit to disk for each row.
            database->BeginTrans();
            for (int lot = 1; lot <= 50; ++lot) {
                database->Execute("INSERT INTO storage (id_product, quantity) VALUES (?, 1)",
                                  {lot % 7});
            }
            database->CommitTrans();
        }
        if (dropped) {
            // The table is dropped through a separate SQLite connection, which is closed before
            // the pass so that it does not hold the file.
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(raw, "DROP TABLE sqlite_stat1", nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(raw);
        }
        ASSERT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
        std::unique_ptr<jet::Database> database = Open(path);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(database->handle(),
                                     "SELECT stat FROM sqlite_stat1 WHERE tbl = 'storage'", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << dropped;
        // The first number in stat is the row count. The space after 50 demands that further
        // figures follow, as they do for an index, and rules out a count such as 500.
        EXPECT_TRUE(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
                .startsWith(QStringLiteral("50 ")));
        sqlite3_finalize(statement);
    }
}

// Statistics taken while a table held a row or two (a new file's samples) are taken again once
// the table holds years of documents: planned for one document, a lot's sum of lines would read
// every document for each of its lines.
TEST_F(SchemaUpgradeTest, ThePassRefreshesStatisticsATableHasOutgrown) {
    const QString path = MakeDatabase(QStringLiteral("outgrown.mdb"));
    // Each call opens its own connection, because SQLite loads the statistics with the schema and
    // would not notice rows edited by hand in a connection already open. The ASSERT leaves the
    // lambda, not the test.
    const auto run = [&](const char* sql) {
        std::unique_ptr<jet::Database> database = Open(path);
        ASSERT_EQ(sqlite3_exec(database->handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sql;
    };
    // The lines first: each document's trigger then sums the lines of its one lot.
    run("DELETE FROM sqlite_stat1 WHERE tbl IN ('expense', 'expence_docum')");
    // Numbers 1 to 100000 give 100000 lines spread over 20000 lots, five to a lot, and each line
    // has its own document. Lot 7, queried below, takes i = 6, 20006, 40006, 60006 and 80006. The
    // integer division i / 40 places forty documents on one date.
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO expense (id_storage, quantity, id_expence_docum) "
        "SELECT i % 20000 + 1, 1.5, i FROM n; "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO expence_docum (id, ddate, status) SELECT i, 40000 + i / 40, -1 FROM n");
    // Plants a statistic claiming that the documents table holds one row. Everything before it for
    // that table is deleted, so the planner has no other figure to go by.
    run("DELETE FROM sqlite_stat1 WHERE tbl = 'expence_docum'; "
        "INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('expence_docum', NULL, '1')");
    // Returns the planner's steps as one line. A fresh handle is opened on every call so that the
    // current statistics apply. Column 3 of EXPLAIN QUERY PLAN holds the readable text. The check
    // on prepare is an EXPECT because the lambda returns a value.
    const auto plan = [&] {
        std::unique_ptr<jet::Database> database = Open(path);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(
                      database->handle(),
                      "EXPLAIN QUERY PLAN SELECT sum(l.quantity) FROM expense AS l JOIN "
                      "expence_docum AS d ON d.id = l.id_expence_docum WHERE l.id_storage = 7 "
                      "AND d.status = -1 AND d.ddate IS NOT NULL",
                      -1, &statement, nullptr),
                  SQLITE_OK);
        QStringList steps;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            steps << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)));
        }
        sqlite3_finalize(statement);
        return steps.join(QLatin1String("; "));
    };
    // Proves that the planted figure misleads the planner into scanning the documents. Without
    // this, a good plan after the pass would say nothing about the refresh.
    ASSERT_TRUE(plan().contains(QStringLiteral("SCAN d"))) << plan().toStdString();

    ASSERT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    const QString refreshed = plan();
    // The wanted plan begins with the lot: its five lines come from the index alone, since a
    // covering index needs no visit to the table, and each then finds its document by key.
    EXPECT_TRUE(refreshed.contains(QStringLiteral("SEARCH l USING COVERING INDEX expense#balance")))
        << refreshed.toStdString();
    EXPECT_TRUE(refreshed.contains(QStringLiteral("SEARCH d USING INTEGER PRIMARY KEY")))
        << refreshed.toStdString();
    std::unique_ptr<jet::Database> database = Open(path);
    sqlite3_stmt* statement = nullptr;
    // A table can have several statistics rows, one for each index. The cast takes the leading
    // integer of the text, so a stat of 100000 1 counts as 100000. The check asks for more than
    // 10000 instead of the exact count, so an estimate passes too.
    ASSERT_EQ(sqlite3_prepare_v2(database->handle(),
                                 "SELECT max(CAST(stat AS INTEGER)) FROM sqlite_stat1 WHERE tbl = "
                                 "'expence_docum'",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_GT(sqlite3_column_int64(statement, 0), 10000);
    sqlite3_finalize(statement);
}

// The balance of every lot reads its sums from indexes of their own; a file made before them
// gets them from the pass, and its tables' definitions stay as they were.
TEST_F(SchemaUpgradeTest, ThePassMakesTheIndexesTheLotBalanceReads) {
    const QString path = MakeDatabase(QStringLiteral("older.mdb"));
    // Joins the names of the marked indexes in sorted order, so that one string comparison covers
    // both which exist and how many. They are read from sqlite_master, apart from what tableDefs
    // reports.
    const auto balanceIndexes = [&](jet::Database& database) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database.handle(),
                           "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                           "WHERE type = 'index' AND instr(name, '#balance') > 0 ORDER BY name)",
                           -1, &statement, nullptr);
        sqlite3_step(statement);
        // With no matching index group_concat gives NULL, and the result is an empty string. The
        // text belongs to the statement, so it is copied before finalize.
        const char* names = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const QString text = names != nullptr ? QString::fromUtf8(names) : QString();
        sqlite3_finalize(statement);
        return text;
    };
    std::size_t expenseIndexes = 0;
    {
        std::unique_ptr<jet::Database> database = Open(path);
        EXPECT_EQ(balanceIndexes(*database), "expense#balance spisanie_point#balance");
        // Counted while the balance indexes exist and compared once the pass has made them again,
        // so a duplicate or a newly listed index would show up. The names are quoted in the DROP
        // statements because # is not allowed in a bare SQL name.
        expenseIndexes = database->tableDefs().find("expense")->indexes.size();
        ASSERT_EQ(sqlite3_exec(database->handle(),
                               "DROP INDEX \"expense#balance\"; "
                               "DROP INDEX \"spisanie_point#balance\"",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ASSERT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    std::unique_ptr<jet::Database> database = Open(path);
    EXPECT_EQ(balanceIndexes(*database), "expense#balance spisanie_point#balance");
    EXPECT_EQ(database->tableDefs().find("expense")->indexes.size(), expenseIndexes);
}

// Opening a file a second time finds every index the pass makes already there: nothing fails,
// so nothing is logged as passed over.
TEST_F(SchemaUpgradeTest, ASecondOpenPassesOverNoFailure) {
    const QString path = MakeDatabase(QStringLiteral("twice.mdb"));
    // Static because a Qt message handler is a plain function pointer, so the lambda cannot
    // capture a local. It is cleared before use since it would keep its content if the test ran
    // again in the same process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) {
                warnings << text;
            }
        });
    const bool opened = OpenAndUpgradeDatabase(path, OpenMode::Open);
    // The former handler is put back before the first ASSERT, which could otherwise leave the test
    // with the replacement still installed.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(opened);
    // Searches for the one phrase that marks a failure passed over, so other warnings do not fail
    // the test. The file was made before the handler was installed, so warnings from its creation
    // are not counted.
    EXPECT_TRUE(warnings.filter(QStringLiteral("Пропущена ошибка")).isEmpty()) << warnings.join('\n').toStdString();
}

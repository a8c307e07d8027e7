#include <sqlite3.h>

#include "platform/jet/covering_index.h"
#include "platform/jet/database.h"
#include "platform/jet/querydefs.h"
#include "platform/jet/tabledefs.h"
#include "tests/platform/jet/error_number.h"
#include "tests/support/test_environment.h"

using namespace jet;

namespace {

struct ExpectedField {
    const char* name;
    int type;
    int size;
    int attributes;
};

void ExpectFields(const TableDef& table, const std::vector<ExpectedField>& expected) {
    ASSERT_EQ(table.fields.size(), expected.size()) << table.name.toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const FieldDef& field = table.fields[i];
        EXPECT_EQ(field.name, expected[i].name);
        EXPECT_EQ(field.type, expected[i].type) << expected[i].name;
        EXPECT_EQ(field.size, expected[i].size) << expected[i].name;
        EXPECT_EQ(field.attributes, expected[i].attributes) << expected[i].name;
    }
}

class TableDefsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        database_ = Database::Create(scratchPath("nutk.mdb"));
    }

    Database& db() { return *database_; }
    TableDef table(const QString& name) {
        std::optional<TableDef> found = db().tableDefs().find(name);
        EXPECT_TRUE(found.has_value()) << name.toStdString();
        return found.value_or(TableDef{});
    }
    QString indexFields(const QString& tableName, const QString& index) {
        const TableDef def = table(tableName);
        const IndexDef* found = def.index(index);
        return found != nullptr ? found->fields : QStringLiteral("<none>");
    }
    QStringList column(const QString& sql) {
        QStringList values;
        for (Recordset rows = db().OpenRecordset(sql); !rows.EOF_(); rows.MoveNext()) {
            values << (rows.value(0).isNull() ? QStringLiteral("NULL") : rows.value(0).toString());
        }
        return values;
    }

private:
    std::unique_ptr<Database> database_;
};

// Tables made by data-definition statements read back with the engine's type codes, widths and
// attribute bits, and the key index with its field list as text.
TEST_F(TableDefsTest, StatementsReadBackAsTheEngineReportsThem) {
    db().Execute(
        "CREATE TABLE Type_Meal ([id] COUNTER, [tname] STRING(255), [flag] BIT, [role] BYTE, "
        "[asec] SMALLINT, [ref] INTEGER, [fat] SINGLE, [total] DOUBLE, [ddate] DATETIME, "
        "[code] STRING(10), [description] MEMO, [cost] CURRENCY);");
    db().Execute("CREATE INDEX PrimaryKey ON Type_Meal (id) WITH PRIMARY;");
    db().Execute("CREATE INDEX byDate ON type_meal (ref, ddate DESC)");

    const TableDef meal = table("TYPE_MEAL");
    EXPECT_EQ(meal.name, "Type_Meal");
    ExpectFields(meal, {{"id", dbLong, 4, 17},
                        {"tname", dbText, 255, dbVariableField},
                        {"flag", dbBoolean, 1, dbFixedField},
                        {"role", dbByte, 1, dbFixedField},
                        {"asec", dbInteger, 2, dbFixedField},
                        {"ref", dbLong, 4, dbFixedField},
                        {"fat", dbSingle, 4, dbFixedField},
                        {"total", dbDouble, 8, dbFixedField},
                        {"ddate", dbDate, 8, dbFixedField},
                        {"code", dbText, 10, dbVariableField},
                        {"description", dbMemo, 0, dbVariableField},
                        {"cost", dbCurrency, 8, dbFixedField}});
    ASSERT_EQ(meal.indexes.size(), 2u);
    EXPECT_EQ(meal.indexes[0].name, "PrimaryKey");
    EXPECT_EQ(meal.indexes[0].fields, "+id");
    EXPECT_TRUE(meal.indexes[0].primary);
    EXPECT_EQ(meal.indexes[1].name, "byDate");
    EXPECT_EQ(meal.indexes[1].fields, "+ref;-ddate");
    EXPECT_FALSE(meal.indexes[1].primary);

    // The table's name keeps its letter case in the list; lookups ignore it.
    EXPECT_EQ(db().tableDefs().names(), QStringList({"Type_Meal"}));
    EXPECT_TRUE(db().tableDefs().exists("type_meal"));
    EXPECT_FALSE(db().tableDefs().find("missing").has_value());
}

TEST_F(TableDefsTest, DefinitionsAppendedThroughTheObjectModelReadBackTheSame) {
    TableDef storages;
    storages.name = "STORAGES";
    storages.fields = {{"IDSS", dbLong, 4, 17},
                       {"name", dbText, 100, 2},
                       {"5week", dbLong, 4, 1},
                       {"note", dbMemo, 0, 2}};
    storages.indexes = {{"PrimaryKey", "+IDSS", true, true}};
    db().tableDefs().Append(storages);
    TableDef inf;
    inf.name = "INF";
    inf.fields = {{"IDLU", dbLong, 4, 17}, {"appMajor", dbLong, 4, 1}};
    db().tableDefs().Append(inf);

    ExpectFields(table("storages"), {{"IDSS", dbLong, 4, 17},
                                     {"name", dbText, 100, 2},
                                     {"5week", dbLong, 4, 1},
                                     {"note", dbMemo, 0, 2}});
    EXPECT_EQ(indexFields("storages", "primarykey"), "+IDSS");
    EXPECT_TRUE(table("INF").indexes.empty());
    EXPECT_EQ(db().tableDefs().names(), QStringList({"STORAGES", "INF"}));

    EXPECT_EQ(ErrorNumberOf([&] { db().tableDefs().Append(inf); }), kTableExists);
    TableDef twoKeys;
    twoKeys.name = "twoKeys";
    twoKeys.fields = {{"a", dbLong, 4, 17}, {"b", dbLong, 4, 17}};
    EXPECT_NE(ErrorNumberOf([&] { db().tableDefs().Append(twoKeys); }), 0);
    EXPECT_FALSE(db().tableDefs().exists("twoKeys"));
}

// Index names belong to their table, so the same name on the same field of many tables works.
TEST_F(TableDefsTest, IndexNamesArePerTable) {
    db().Execute("CREATE TABLE recipes ([id] COUNTER, [id_product] INTEGER, [qty] SINGLE)");
    db().Execute("CREATE TABLE storage ([id] COUNTER, [id_product] INTEGER)");
    for (const char* tableName : {"recipes", "storage"}) {
        db().Execute(
            QStringLiteral("CREATE INDEX PrimaryKey ON %1 (id) WITH PRIMARY").arg(tableName));
        db().Execute(QStringLiteral("CREATE INDEX id_product ON %1 (id_product);").arg(tableName));
    }
    EXPECT_EQ(indexFields("recipes", "id_product"), "+id_product");
    EXPECT_EQ(indexFields("storage", "id_product"), "+id_product");
    EXPECT_EQ(table("storage").indexes.size(), 2u);

    EXPECT_EQ(ErrorNumberOf([&] { db().Execute("CREATE INDEX ID_PRODUCT ON recipes (qty)"); }),
              kIndexExists);
    EXPECT_EQ(ErrorNumberOf([&] {
                  db().tableDefs().CreateIndex("recipes", {"second", "+qty", true, false});
              }),
              3283);
    EXPECT_EQ(ErrorNumberOf([&] { db().Execute("CREATE INDEX x ON recipes (nofield)"); }),
              kItemNotFound);

    db().Execute("DROP INDEX id_product ON recipes");
    EXPECT_EQ(table("recipes").index("id_product"), nullptr);
    EXPECT_EQ(indexFields("storage", "id_product"), "+id_product");

    // A unique index refuses a second equal key; text keys compare without letter case.
    db().Execute("CREATE TABLE units ([id] COUNTER, [ename] STRING(20))");
    db().tableDefs().CreateIndex("units", {"byName", "+ename", false, true});
    db().Execute("INSERT INTO units (ename) VALUES ('кг')");
    EXPECT_EQ(ErrorNumberOf([&] { db().Execute("INSERT INTO units (ename) VALUES ('КГ')"); }),
              kDuplicateKey);
}

TEST_F(TableDefsTest, FieldChangesKeepRowsIndexesAndSavedQueries) {
    db().Execute(
        "CREATE TABLE products ([id] COUNTER, [pname] STRING(20), [price] SINGLE, [code] "
        "STRING(5), [active] BIT)");
    db().Execute("CREATE INDEX PrimaryKey ON products (id) WITH PRIMARY");
    db().Execute("CREATE INDEX byName ON products (pname DESC)");
    for (const char* name : {"Хлеб", "Соль", "Мука"}) {
        db().Execute(
            "INSERT INTO products (pname, price, code, active) VALUES (?, 1.25, '007', -1)",
            {Value(name)});
    }
    db().Execute("DELETE FROM products WHERE pname = 'Мука'");
    db().queryDefs().Create("names", "SELECT pname, code FROM products");

    // Size and type changes: text to memo, single to double, the size of a text.
    db().Execute("ALTER TABLE products ALTER COLUMN pname MEMO");
    db().tableDefs().AppendField("products", {"sum", dbDouble, 8, 0});
    db().Execute("ALTER TABLE products ALTER COLUMN price DOUBLE");
    db().tableDefs().RenameField("products", "active", "isActive");
    db().Execute("ALTER TABLE products DROP COLUMN code");

    const TableDef products = table("products");
    ExpectFields(products, {{"id", dbLong, 4, 17},
                            {"pname", dbMemo, 0, 2},
                            {"price", dbDouble, 8, 1},
                            {"isActive", dbBoolean, 1, 1},
                            {"sum", dbDouble, 8, 1}});
    EXPECT_EQ(indexFields("products", "byName"), "-pname");
    EXPECT_EQ(indexFields("products", "PrimaryKey"), "+id");
    EXPECT_EQ(column("SELECT pname & '|' & price & '|' & isActive FROM products ORDER BY id"),
              QStringList({"Хлеб|1,25|-1", "Соль|1,25|-1"}));
    // The key of the deleted last row is not given again.
    db().Execute("INSERT INTO products (pname) VALUES ('Сахар')");
    EXPECT_EQ(column("SELECT id FROM products WHERE pname = 'сахар'"), QStringList({"4"}));
    // The saved query over the table is still there; it names a field that is gone.
    EXPECT_TRUE(db().queryDefs().exists("names"));
    EXPECT_EQ(ErrorNumberOf([&] { db().OpenRecordset("names"); }), kTooFewParameters);

    EXPECT_EQ(ErrorNumberOf([&] { db().tableDefs().DropField("products", "pname"); }), 3280);
    EXPECT_EQ(ErrorNumberOf([&] { db().tableDefs().DropField("products", "nofield"); }),
              kItemNotFound);
    EXPECT_EQ(ErrorNumberOf([&] { db().tableDefs().RenameField("products", "sum", "PRICE"); }),
              kFieldExists);
}

TEST_F(TableDefsTest, ShrinkingATextBelowItsValuesFailsAndKeepsTheTable) {
    db().Execute("CREATE TABLE t ([id] COUNTER, [name] STRING(50))");
    db().Execute("INSERT INTO t (name) VALUES ('длинное название')");
    EXPECT_EQ(ErrorNumberOf([&] { db().Execute("ALTER TABLE t ALTER COLUMN name TEXT(5)"); }),
              kFieldTooSmall);
    ExpectFields(table("t"), {{"id", dbLong, 4, 17}, {"name", dbText, 50, 2}});
    EXPECT_EQ(column("SELECT name FROM t"), QStringList({"длинное название"}));
}

// A key field made in two steps, as a Long whose attributes are then set, becomes the table's
// auto-increment key with the values it had.
TEST_F(TableDefsTest, SettingAttributesMakesAnAutoIncrementKey) {
    db().Execute("CREATE TABLE orders ([idz] INTEGER, [note] STRING(10))");
    db().Execute("INSERT INTO orders VALUES (7, 'a')");
    db().Execute("INSERT INTO orders VALUES (3, 'b')");
    db().tableDefs().SetFieldAttributes("orders", "idz", dbFixedField | dbVariableField);
    EXPECT_EQ(table("orders").fields[0].attributes, dbFixedField);

    db().tableDefs().SetFieldAttributes("orders", "idz", 17);
    ExpectFields(table("orders"), {{"idz", dbLong, 4, 17}, {"note", dbText, 10, 2}});
    db().Execute("INSERT INTO orders (note) VALUES ('c')");
    EXPECT_EQ(column("SELECT idz & note FROM orders ORDER BY idz"),
              QStringList({"3b", "7a", "8c"}));

    // Adding an auto-increment field numbers the existing rows.
    db().Execute("CREATE TABLE plain ([name] STRING(10))");
    db().Execute("INSERT INTO plain VALUES ('x')");
    db().tableDefs().AppendField("plain", {"id", dbLong, 4, 17});
    EXPECT_EQ(column("SELECT id FROM plain"), QStringList({"1"}));
}

// SQLite finds rows by the counter key already: an index on it alone is read back as made but
// not built again in the file, through every change of the table.
TEST_F(TableDefsTest, AnIndexOnTheCounterKeyIsRecordedNotBuilt) {
    auto builtIndexes = [&](const char* tableName) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(
            db().handle(),
            "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1", -1,
            &statement, nullptr);
        sqlite3_bind_text(statement, 1, tableName, -1, SQLITE_STATIC);
        sqlite3_step(statement);
        const int count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return count;
    };
    db().Execute("CREATE TABLE lots ([id] COUNTER, [id_product] INTEGER, [qty] DOUBLE)");
    db().Execute("CREATE INDEX PrimaryKey ON lots (id) WITH PRIMARY");
    db().Execute("CREATE INDEX id ON lots (id DESC)");
    db().Execute("CREATE INDEX id_product ON lots (id_product)");
    db().Execute("CREATE INDEX pair ON lots (id_product, id)");
    TableDef appended;
    appended.name = "units";
    appended.fields = {{"id", dbLong, 4, 17}, {"ename", dbText, 20, 2}};
    appended.indexes = {{"PrimaryKey", "+ID", true, true}};
    db().tableDefs().Append(appended);

    auto expectIndexes = [&] {
        const TableDef lots = table("lots");
        ASSERT_EQ(lots.indexes.size(), 4u);
        EXPECT_EQ(indexFields("lots", "PrimaryKey"), "+id");
        EXPECT_TRUE(lots.index("PrimaryKey")->primary);
        EXPECT_TRUE(lots.index("PrimaryKey")->unique);
        EXPECT_EQ(indexFields("lots", "id"), "-id");
        EXPECT_FALSE(lots.index("id")->unique);
        EXPECT_EQ(indexFields("lots", "pair"), "+id_product;+id");
        EXPECT_EQ(builtIndexes("lots"), 2);
    };
    expectIndexes();
    EXPECT_EQ(indexFields("units", "PrimaryKey"), "+id");
    EXPECT_EQ(builtIndexes("units"), 0);
    EXPECT_EQ(ErrorNumberOf([&] { db().Execute("CREATE INDEX ID ON lots (qty)"); }), kIndexExists);

    db().tableDefs().AppendField("lots", {"note", dbText, 10, 0});
    db().Execute("ALTER TABLE lots ALTER COLUMN qty SINGLE");
    expectIndexes();

    db().Execute("DROP INDEX id ON lots");
    EXPECT_EQ(table("lots").index("id"), nullptr);
    db().Execute("CREATE INDEX id ON lots (id)");
    EXPECT_EQ(indexFields("lots", "id"), "+id");

    // The key made a plain field: its index is built.
    db().Execute("CREATE TABLE plain ([id] COUNTER, [x] INTEGER)");
    db().Execute("CREATE INDEX PrimaryKey ON plain (id) WITH PRIMARY");
    db().Execute("ALTER TABLE plain ALTER COLUMN id INTEGER");
    EXPECT_EQ(indexFields("plain", "PrimaryKey"), "+id");
    EXPECT_EQ(builtIndexes("plain"), 1);

    // A table made again under the name starts without the old one's indexes.
    db().tableDefs().Drop("units");
    db().Execute("CREATE TABLE units ([id] COUNTER)");
    EXPECT_TRUE(table("units").indexes.empty());
    // The layer's catalogue is no table of the database.
    EXPECT_EQ(db().tableDefs().names(), QStringList({"lots", "plain", "units"}));
}

// An index made only to read sums faster is SQLite's own: the table's definition and what it
// reads are the same with it, and the planner reads the sum from it alone.
TEST_F(TableDefsTest, ACoveringIndexStaysOutOfTheTablesDefinition) {
    db().Execute("CREATE TABLE lines ([id] COUNTER, [lot] INTEGER, [doc] INTEGER, [qty] DOUBLE)");
    db().Execute("CREATE INDEX lot ON lines (lot)");
    for (const char* values : {"(1, 10, 2.5)", "(1, 11, 1)", "(2, 10, 4)"}) {
        db().Execute(QStringLiteral("INSERT INTO lines (lot, doc, qty) VALUES %1").arg(values));
    }
    const TableDef before = table("lines");
    const QString sums = "SELECT lot, sum(qty) FROM lines WHERE doc > 0 GROUP BY lot";
    const QStringList summed = column(sums);

    for (int twice = 0; twice < 2; ++twice) {
        EnsureCoveringIndex(db(), "LINES", "sums", {"lot", "DOC", "qty"});
    }
    const TableDef after = table("lines");
    ASSERT_EQ(after.indexes.size(), before.indexes.size());
    EXPECT_EQ(after.indexes.front().fields, "+lot");
    EXPECT_EQ(column(sums), summed);
    sqlite3_stmt* plan = nullptr;
    sqlite3_prepare_v2(db().handle(),
                       "EXPLAIN QUERY PLAN SELECT lot, sum(qty) FROM lines WHERE doc > 0 GROUP "
                       "BY lot",
                       -1, &plan, nullptr);
    QString steps;
    while (sqlite3_step(plan) == SQLITE_ROW) {
        steps += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    }
    sqlite3_finalize(plan);
    EXPECT_TRUE(steps.contains("COVERING INDEX lines#sums")) << steps.toStdString();

    EXPECT_EQ(ErrorNumberOf([&] {
                  EnsureCoveringIndex(db(), "lines", "x", {"lot", "nope"});
              }),
              kItemNotFound);
    EXPECT_EQ(ErrorNumberOf([&] { EnsureCoveringIndex(db(), "nolines", "x", {"lot"}); }),
              kTableNotFound);
    // Made again after the table was rebuilt for a change of its fields.
    db().Execute("ALTER TABLE lines ALTER COLUMN qty SINGLE");
    EnsureCoveringIndex(db(), "lines", "sums", {"lot", "doc", "qty"});
    EXPECT_EQ(table("lines").indexes.size(), before.indexes.size());
}

TEST_F(TableDefsTest, DroppingTables) {
    db().Execute("CREATE TABLE ccTable ([x] INTEGER)");
    db().tableDefs().Drop("CCTABLE");
    EXPECT_FALSE(db().tableDefs().exists("ccTable"));
    EXPECT_EQ(ErrorNumberOf([&] { db().Execute("DROP TABLE ccTable"); }), 3376);
}

// A name finds its table in any letter case, Cyrillic included; of two tables whose names
// differ only in case where SQLite tells them apart (made past the layer, which refuses the
// second), the first made is found.
TEST_F(TableDefsTest, NamesFindTablesInAnyCaseTheFirstMadeFirst) {
    db().Execute("CREATE TABLE [Склад] ([x] INTEGER)");
    ASSERT_EQ(sqlite3_exec(db().handle(), "CREATE TABLE \"склад\" (y INTEGER, z INTEGER)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db().handle(), "CREATE VIEW \"Остатки\" AS SELECT x FROM \"Склад\"",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(table("СКЛАД").name, "Склад");
    EXPECT_EQ(table("склад").fields.size(), 1u);
    EXPECT_FALSE(db().tableDefs().find("остатки"));
    EXPECT_FALSE(db().tableDefs().find("Скла"));
    EXPECT_EQ(db().OpenRecordset("остатки").fieldName(0), "x");
}

// Indexes are read in the order they were made, unique or not, whoever made them and in
// whatever letter case the statement was written.
TEST_F(TableDefsTest, IndexesAreReadInTheirOrderWithWhetherTheyAreUnique) {
    db().Execute("CREATE TABLE tt ([a] INTEGER, [b] STRING(20), [c] INTEGER)");
    db().Execute("CREATE UNIQUE INDEX byB ON tt (b)");
    ASSERT_EQ(sqlite3_exec(db().handle(),
                           "create unique index \"tt$byAC\" on tt (a desc, c); CREATE INDEX "
                           "\"tt$byC\" ON tt (c)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    db().Execute("CREATE INDEX byA ON tt (a)");
    QStringList indexes;
    for (const IndexDef& index : table("tt").indexes) {
        indexes << QStringLiteral("%1 %2 %3").arg(index.name, index.fields).arg(index.unique);
    }
    EXPECT_EQ(indexes, QStringList({"byB +b 1", "byAC -a;+c 1", "byC +c 0", "byA +a 0"}));
}

// Definitions are kept between reads; whatever changes a table, by the layer or past it, or
// hides it, is seen by the next read.
TEST_F(TableDefsTest, DefinitionsFollowEveryChange) {
    db().Execute("CREATE TABLE ccTable ([x] INTEGER)");
    const auto fieldNames = [&] {
        QStringList names;
        for (const FieldDef& field : table("cctable").fields) {
            names << field.name;
        }
        return names;
    };
    EXPECT_EQ(fieldNames(), QStringList({"x"}));
    ASSERT_EQ(sqlite3_exec(db().handle(), "ALTER TABLE ccTable ADD COLUMN y INTEGER; CREATE TABLE "
                                          "ddTable (z INTEGER)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(fieldNames(), QStringList({"x", "y"}));
    EXPECT_TRUE(db().tableDefs().names().contains("ddTable"));

    db().BeginTrans();
    db().tableDefs().AppendField("ccTable", FieldDef{"w", dbLong, 4});
    EXPECT_EQ(fieldNames(), QStringList({"x", "y", "w"}));
    db().Rollback();
    EXPECT_EQ(fieldNames(), QStringList({"x", "y"}));

    // A work table of the connection hides the stored one while it lives.
    db().tableDefs().SelectIntoTemporary("SELECT 1 AS a INTO ccTable");
    EXPECT_EQ(fieldNames(), QStringList({"a"}));
    db().tableDefs().Drop("ccTable");
    EXPECT_EQ(fieldNames(), QStringList({"x", "y"}));
}

}  // namespace

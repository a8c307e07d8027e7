#include "platform/jet/database.h"
#include "platform/jet/querydefs.h"
#include "platform/jet/tabledefs.h"
#include "tests/platform/jet/error_number.h"
#include "tests/support/test_environment.h"

using namespace jet;

namespace {

class RecordsetTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        database_ = Database::Create(scratchPath("nutk.mdb"));
        db().Execute("CREATE TABLE product_group ([id] COUNTER, [pname] STRING(50))");
        db().Execute(
            "CREATE TABLE products ([id] COUNTER, [pname] STRING(50), [id_product_group] "
            "INTEGER, [price] DOUBLE, [ddate] DATETIME, [active] BIT)");
        db().Execute("CREATE INDEX PrimaryKey ON products (id) WITH PRIMARY");
        db().Execute("INSERT INTO product_group (pname) VALUES ('Бакалея')");
        const char* names[] = {"Соль", "сахар", "Хлеб", "Ёрш"};
        for (const char* name : names) {
            db().Execute(
                "INSERT INTO products (pname, id_product_group, price, ddate, active) "
                "VALUES (?, 1, 10, #01/02/2024#, True)",
                {Value(name)});
        }
    }

    Database& db() { return *database_; }
    int count(const QString& table) {
        return db().OpenRecordset("SELECT count(*) FROM " + table).value(0).toInt();
    }

private:
    std::unique_ptr<Database> database_;
};

TEST_F(RecordsetTest, FieldsByNameInAnyCaseAndByPosition) {
    Recordset rows = db().OpenRecordset(
        "SELECT products.*, product_group.* FROM products, product_group "
        "WHERE products.id_product_group = product_group.id AND products.id = 3");
    EXPECT_EQ(rows.fieldCount(), 8);
    EXPECT_EQ(rows.fieldName(0), "products.id");
    EXPECT_EQ(rows.fieldName(7), "product_group.pname");
    EXPECT_EQ(rows["PRODUCTS.PNAME"], Value("Хлеб"));
    EXPECT_EQ(rows["product_group.pname"], Value("Бакалея"));
    EXPECT_EQ(rows["Price"], Value(10.0));
    EXPECT_EQ(rows.value(1), Value("Хлеб"));
    // Declared types give dates and yes/no values.
    EXPECT_EQ(rows["ddate"], Value::Date(QDate(2024, 1, 2)));
    EXPECT_EQ(rows.fieldType(rows.fieldIndex("ddate")), dbDate);
    EXPECT_EQ(rows["active"], Value(true));
    EXPECT_EQ(rows.fieldIndex("nosuch"), -1);
    EXPECT_EQ(ErrorNumberOf([&] { rows.value("nosuch"); }), kItemNotFound);

    // With aliases the shared names are qualified by the alias, also through a subquery.
    Recordset aliased = db().OpenRecordset(
        "SELECT * FROM (SELECT id, pname FROM products WHERE id = 3) AS p, product_group AS g");
    EXPECT_EQ(aliased.fieldName(0), "p.id");
    EXPECT_EQ(aliased.fieldName(3), "g.pname");
    EXPECT_EQ(aliased["p.pname"], Value("Хлеб"));
}

// A recordset in a variable gives its fields in place; read at once from OpenRecordset's
// result, a field is a copy that outlives the recordset, whose storage the next one opened
// takes over.
TEST_F(RecordsetTest, FieldOfATemporaryRecordsetOutlivesIt) {
    const Value& byPosition = db().OpenRecordset("SELECT pname FROM products WHERE id = 3").value(0);
    const Value& byName = db().OpenRecordset("SELECT pname FROM products WHERE id = 1")["pname"];
    Recordset next = db().OpenRecordset("SELECT pname FROM products WHERE id = 2");
    EXPECT_EQ(byPosition, Value("Хлеб"));
    EXPECT_EQ(byName, Value("Соль"));
    EXPECT_EQ(next.value(0), Value("сахар"));
}

TEST_F(RecordsetTest, MovesCountAndPositions) {
    Recordset rows =
        db().OpenRecordset("SELECT pname FROM products ORDER BY pname", RecordsetType::Snapshot);
    EXPECT_FALSE(rows.BOF_());
    rows.MoveLast();
    EXPECT_EQ(rows.RecordCount(), 4);
    EXPECT_EQ(rows.AbsolutePosition(), 3);
    // Russian alphabetical order without regard to letter case, "ё" with "е".
    EXPECT_EQ(rows["pname"], Value("Хлеб"));
    rows.MovePrevious();
    EXPECT_EQ(rows["pname"], Value("Соль"));
    rows.MoveFirst();
    EXPECT_EQ(rows["pname"], Value("Ёрш"));
    rows.MovePrevious();
    EXPECT_TRUE(rows.BOF_());
    EXPECT_EQ(rows.AbsolutePosition(), -1);
    EXPECT_EQ(ErrorNumberOf([&] { rows.value(0); }), kNoCurrentRecord);
    EXPECT_EQ(ErrorNumberOf([&] { rows.MovePrevious(); }), kNoCurrentRecord);
    rows.MoveNext();
    EXPECT_EQ(rows.AbsolutePosition(), 0);
    rows.setAbsolutePosition(3);
    rows.MoveNext();
    EXPECT_TRUE(rows.EOF_());
    EXPECT_EQ(ErrorNumberOf([&] { rows.MoveNext(); }), kNoCurrentRecord);

    Recordset none = db().OpenRecordset("SELECT * FROM products WHERE id = 0");
    EXPECT_TRUE(none.EOF_());
    EXPECT_TRUE(none.BOF_());
    EXPECT_EQ(none.RecordCount(), 0);
    EXPECT_EQ(ErrorNumberOf([&] { none.MoveFirst(); }), kNoCurrentRecord);
}

// The auto-increment key of a new row is readable right after AddNew and is the one Update
// stores; a cancelled row leaves nothing, and its key is not given again.
TEST_F(RecordsetTest, AddNewGivesTheKeyBeforeUpdate) {
    Recordset rows = db().OpenRecordset("products");
    rows.AddNew();
    const Value key = rows["id"];
    EXPECT_EQ(key.toInt(), 5);
    rows.setValue("pname", Value("Мука"));
    rows.setValue("price", Value("12,5"));
    rows.setValue("ddate", Value("15.03.2024"));
    rows.Update();
    Recordset stored = db().OpenRecordset("SELECT * FROM products WHERE pname = 'мука'");
    EXPECT_EQ(stored["id"], key);
    EXPECT_EQ(stored["price"], Value(12.5));
    EXPECT_EQ(stored["ddate"], Value::Date(QDate(2024, 3, 15)));
    // The new row joins the end of the recordset; the current row stays current.
    EXPECT_EQ(rows.RecordCount(), 5);
    EXPECT_EQ(rows["pname"], Value("Соль"));

    rows.AddNew();
    EXPECT_EQ(rows["id"].toInt(), 6);
    rows.setValue("pname", Value("Отменённый"));
    rows.CancelUpdate();
    EXPECT_EQ(count("products"), 5);
    // An insert by SQL after the reservation does not take the reserved key.
    rows.AddNew();
    EXPECT_EQ(rows["id"].toInt(), 7);
    db().Execute("INSERT INTO products (pname) VALUES ('SQL')");
    rows.setValue("pname", Value("Запись"));
    rows.Update();
    EXPECT_EQ(db().OpenRecordset("SELECT id FROM products WHERE pname = 'SQL'").value(0).toInt(),
              8);
    EXPECT_EQ(db().OpenRecordset("SELECT id FROM products WHERE pname = 'Запись'").value(0).toInt(),
              7);

    EXPECT_EQ(ErrorNumberOf([&] { rows.Update(); }), kUpdateWithoutEdit);
    EXPECT_EQ(ErrorNumberOf([&] { rows.setValue("pname", Value("x")); }), kUpdateWithoutEdit);
    rows.AddNew();
    EXPECT_EQ(ErrorNumberOf([&] { rows.setValue("price", Value("много")); }), kTypeMismatch);
    rows.setValue("pname", Value(QString(51, QLatin1Char('x'))));
    EXPECT_EQ(ErrorNumberOf([&] { rows.Update(); }), kFieldTooSmall);
    rows.CancelUpdate();
    EXPECT_EQ(count("products"), 7);
}

TEST_F(RecordsetTest, EditAndDeleteWriteThroughOneTableSources) {
    db().queryDefs().Create("cheap", "SELECT * FROM products WHERE price < 100");
    const QString sources[] = {"products", "SELECT pname, price FROM products ORDER BY id",
                               "cheap"};
    for (const QString& source : sources) {
        Recordset rows = db().OpenRecordset(source);
        rows.MoveFirst();
        rows.Edit();
        rows.setValue("price", Value(rows["price"].toDouble() + 1));
        rows.Update();
        EXPECT_EQ(rows["price"].toDouble(),
                  db().OpenRecordset("SELECT price FROM products WHERE id = 1").value(0).toDouble())
            << source.toStdString();
    }
    EXPECT_EQ(db().OpenRecordset("SELECT price FROM products WHERE id = 1").value(0).toInt(), 13);

    // Deleting while walking: after a delete the next move reaches the following row.
    Recordset rows = db().OpenRecordset("SELECT * FROM cheap ORDER BY id");
    QStringList kept;
    while (!rows.EOF_()) {
        if (rows["pname"].text().startsWith(QStringLiteral("С"), Qt::CaseInsensitive)) {
            rows.Delete();
            EXPECT_EQ(ErrorNumberOf([&] { rows.value("pname"); }), 3167);
        } else {
            kept << rows["pname"].text();
        }
        rows.MoveNext();
    }
    EXPECT_EQ(kept, QStringList({"Хлеб", "Ёрш"}));
    EXPECT_EQ(count("products"), 2);
    EXPECT_EQ(rows.RecordCount(), 2);
}

TEST_F(RecordsetTest, OnlyOneTableSourcesAreWritable) {
    const QString readOnly[] = {
        "SELECT id_product_group, count(*) AS n FROM products GROUP BY id_product_group",
        "SELECT products.pname, product_group.pname FROM products, product_group",
        "SELECT DISTINCT pname FROM products"};
    for (const QString& sql : readOnly) {
        Recordset rows = db().OpenRecordset(sql);
        EXPECT_EQ(ErrorNumberOf([&] { rows.Edit(); }), kNotUpdatable) << sql.toStdString();
    }
    // Only the outer query decides: DISTINCT in a subquery or in a text leaves rows writable.
    const QString writable[] = {
        "SELECT * FROM products WHERE id_product_group IN (SELECT DISTINCT id FROM "
        "product_group)",
        "SELECT pname, price FROM products WHERE pname <> 'DISTINCT' AND pname <> 'GROUP BY'"};
    for (const QString& sql : writable) {
        Recordset rows = db().OpenRecordset(sql);
        rows.Edit();
        rows.setValue("price", Value(11));
        rows.Update();
        EXPECT_EQ(db().OpenRecordset("SELECT sum(price) FROM products").value(0).toInt(), 41)
            << sql.toStdString();
        db().Execute("UPDATE products SET price = 10");
    }

    Recordset snapshot = db().OpenRecordset("products", RecordsetType::Snapshot);
    EXPECT_EQ(ErrorNumberOf([&] { snapshot.AddNew(); }), kNotUpdatable);

    Recordset expression = db().OpenRecordset("SELECT id, price * 2 AS twice FROM products");
    expression.Edit();
    EXPECT_EQ(ErrorNumberOf([&] { expression.setValue("twice", Value(1)); }), 3164);
}

// Recordsets opened one after another, of the same statement or another, each start as a new
// one and never share rows, whatever the earlier ones did.
TEST_F(RecordsetTest, EachOpenStartsAsANewRecordset) {
    const QString sql = QStringLiteral("SELECT * FROM products ORDER BY id");
    {
        Recordset rows = db().OpenRecordset(sql);
        rows.MoveLast();
        rows.FindFirst("pname = 'перец'");
        ASSERT_TRUE(rows.NoMatch());
        rows.AddNew();
        rows.setValue("pname", Value("Перец"));
    }  // closed with the new row pending: nothing is written
    Recordset rows = db().OpenRecordset(sql);
    EXPECT_FALSE(rows.NoMatch());
    EXPECT_EQ(rows.RecordCount(), 4);
    EXPECT_EQ(rows.AbsolutePosition(), 0);
    EXPECT_EQ(rows["pname"], Value("Соль"));

    // A snapshot of the same statement next is read-only, and a writable one after it writes.
    rows = db().OpenRecordset(sql, RecordsetType::Snapshot);
    EXPECT_EQ(ErrorNumberOf([&] { rows.Edit(); }), kNotUpdatable);
    rows = db().OpenRecordset(sql);
    rows.MoveLast();
    rows.Edit();
    rows.setValue("price", Value(12.5));
    rows.Update();
    EXPECT_EQ(db().OpenRecordset("SELECT price FROM products WHERE id = 4").value(0), Value(12.5));

    // Open recordsets keep their own rows while others of the same statement come and go.
    const QString lookup = QStringLiteral("SELECT pname FROM products WHERE id = ?");
    Recordset first = db().OpenRecordset(lookup, {Value(1)}, RecordsetType::Snapshot);
    Recordset second = db().OpenRecordset(lookup, {Value(2)}, RecordsetType::Snapshot);
    first.Close();
    Recordset third = db().OpenRecordset(lookup, {Value(3)}, RecordsetType::Snapshot);
    EXPECT_EQ(second.value(0), Value("сахар"));
    EXPECT_EQ(third.value(0), Value("Хлеб"));
    Recordset groups = db().OpenRecordset("SELECT pname FROM product_group");
    EXPECT_EQ(groups.fieldCount(), 1);
    EXPECT_EQ(groups.value(0), Value("Бакалея"));

    // What an edited, searched and indexed recordset kept is gone from the next one: its
    // search results, its index, its pending edit.
    first = Recordset();
    second = Recordset();
    third = Recordset();
    groups = Recordset();
    {
        Recordset table = db().OpenRecordset("products", RecordsetType::Table);
        table.setIndex("PrimaryKey");
        table.FindFirst("pname = 'Хлеб'");
        ASSERT_EQ(table.AbsolutePosition(), 2);
        table.Edit();
        table.setValue("pname", Value("Батон"));
    }
    {
        Recordset reversed = db().OpenRecordset("SELECT * FROM products ORDER BY id DESC");
        EXPECT_EQ(reversed["pname"], Value("Ёрш"));
        reversed.FindFirst("pname = 'Хлеб'");
        EXPECT_EQ(reversed.AbsolutePosition(), 1);
    }
    Recordset table = db().OpenRecordset("products", RecordsetType::Table);
    EXPECT_EQ(ErrorNumberOf([&] { table.Seek("=", {Value(1)}); }), 3219);
}

TEST_F(RecordsetTest, HoldsNoLockOnItsTable) {
    Recordset rows = db().OpenRecordset("products");
    db().tableDefs().Drop("products");
    EXPECT_FALSE(db().tableDefs().exists("products"));
    rows.MoveLast();
    EXPECT_EQ(rows["pname"], Value("Ёрш"));
    EXPECT_NE(ErrorNumberOf([&] {
                  rows.Edit();
                  rows.setValue("pname", Value("x"));
                  rows.Update();
              }),
              0);

    // Rows read before the database closes stay readable; writing reports the closed object.
    Recordset groups = db().OpenRecordset("product_group");
    db().Close();
    EXPECT_EQ(groups["pname"], Value("Бакалея"));
    EXPECT_EQ(ErrorNumberOf([&] { groups.Edit(); }), 3420);
}

TEST_F(RecordsetTest, FindWithCriteriaOfTheEngine) {
    Recordset rows = db().OpenRecordset("SELECT * FROM products ORDER BY id");
    rows.FindFirst("pname = 'САХАР'");
    EXPECT_FALSE(rows.NoMatch());
    EXPECT_EQ(rows["id"].toInt(), 2);
    rows.FindNext("pname like 'с*' or pname like 'х*'");
    EXPECT_EQ(rows["id"].toInt(), 3);
    rows.FindNext("pname like 'с*' or pname like 'х*'");
    EXPECT_TRUE(rows.NoMatch());
    EXPECT_EQ(rows["id"].toInt(), 3);
    rows.FindPrevious("price = 10 and ddate = #01/02/2024# and active = True");
    EXPECT_EQ(rows["id"].toInt(), 2);
    rows.FindLast("id_product_group = 1");
    EXPECT_EQ(rows["id"].toInt(), 4);
    rows.FindFirst("pname = 'ерш'");
    EXPECT_TRUE(rows.NoMatch());

    // Criteria see rows changed in the recordset.
    rows.FindFirst("id = 1");
    rows.Edit();
    rows.setValue("pname", Value("Перец"));
    rows.Update();
    rows.FindFirst("pname = 'перец'");
    EXPECT_FALSE(rows.NoMatch());
    EXPECT_EQ(ErrorNumberOf([&] { rows.FindFirst("nosuch = 1"); }), kTooFewParameters);
}

TEST_F(RecordsetTest, SeekOnATableIndex) {
    db().Execute("CREATE INDEX byName ON products (pname)");
    Recordset rows = db().OpenRecordset("products", RecordsetType::Table);
    rows.setIndex("byName");
    EXPECT_EQ(rows["pname"], Value("Ёрш"));
    rows.Seek("=", {Value("ХЛЕБ")});
    EXPECT_FALSE(rows.NoMatch());
    EXPECT_EQ(rows["id"].toInt(), 3);
    rows.Seek(">=", {Value("т")});
    EXPECT_EQ(rows["pname"], Value("Хлеб"));
    rows.Seek("<", {Value("т")});
    EXPECT_EQ(rows["pname"], Value("Соль"));
    rows.Seek("=", {Value("Перец")});
    EXPECT_TRUE(rows.NoMatch());

    EXPECT_EQ(
        ErrorNumberOf([&] { db().OpenRecordset("SELECT * FROM products", RecordsetType::Table); }),
        3219);
    Recordset dynaset = db().OpenRecordset("products");
    EXPECT_EQ(ErrorNumberOf([&] { dynaset.setIndex("byName"); }), 3219);
}

}  // namespace

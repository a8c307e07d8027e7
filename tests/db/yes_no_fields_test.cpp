#include <sqlite3.h>

#include "db/lot_totals.h"
#include "platform/jet/kept_sums.h"
#include "tests/db/database_fixture.h"

namespace {

struct YesNoTable {
    QString name;
    QStringList yesNo;  // its yes/no fields
    QString other;      // a field of another type, not a counter; empty when it has none
};

// Every table of the file with yes/no fields.
std::vector<YesNoTable> YesNoTables(jet::Database& database) {
    std::vector<YesNoTable> tables;
    for (const QString& name : database.tableDefs().names()) {
        const std::optional<jet::TableDef> table = database.tableDefs().find(name);
        YesNoTable entry{name, {}, {}};
        for (const jet::FieldDef& field : table->fields) {
            if (field.type == jet::dbBoolean) {
                entry.yesNo << field.name;
            } else if (entry.other.isEmpty() && (field.attributes & jet::dbAutoIncrField) == 0) {
                entry.other = field.name;
            }
        }
        if (!entry.yesNo.isEmpty()) {
            tables.push_back(entry);
        }
    }
    return tables;
}

QString Bracketed(const QString& name) {
    return u'[' + name + u']';
}

// How many rows of `table` hold Null in `field`, and how many hold No.
std::pair<int, int> NullsAndNos(jet::Database& database, const QString& table,
                                const QString& field) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select sum(iif(%1 is null, 1, 0)) as nulls, sum(iif(%1 = 0, 1, 0)) as nos "
                       "from %2")
            .arg(Bracketed(field), Bracketed(table)),
        jet::RecordsetType::Snapshot);
    return {rows.value(0).toInt(), rows.value(1).toInt()};
}

class YesNoFieldsTest : public MadeDatabaseTest {};

// Each way of writing a row leaves out every yes/no field or writes Null into it; each must
// store No, which queries testing "= 0" then find.
TEST_F(YesNoFieldsTest, EveryYesNoFieldOfANewFileStoresNoForALeftOutOrNullValue) {
    jet::Database& database = *database_;
    const std::vector<YesNoTable> tables = YesNoTables(database);
    ASSERT_GE(tables.size(), 10u);
    const auto recipes = std::find_if(tables.begin(), tables.end(), [](const YesNoTable& t) {
        return t.name.compare("recipes", Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(recipes, tables.end());
    EXPECT_TRUE(recipes->yesNo.contains("isComment", Qt::CaseInsensitive));
    jet::TableDefs& defs = database.tableDefs();
    defs.Append({"one_row", {{"n", jet::dbLong, 4, 1}}, {}});
    database.Execute("insert into one_row (n) values (1)");

    for (const YesNoTable& table : tables) {
        SCOPED_TRACE(table.name.toStdString());
        const QString name = Bracketed(table.name);
        QStringList fields;
        QStringList nulls;
        QStringList marks;
        std::vector<jet::Value> nullValues;
        for (const QString& field : table.yesNo) {
            fields << Bracketed(field);
            nulls << "Null";
            marks << "?";
            nullValues.emplace_back();
        }
        const QString list = fields.join(", ");
        database.Execute("delete from " + name, jet::ExecuteOption::FailOnError);

        int written = 0;
        const auto check = [&](const char* road) {
            SCOPED_TRACE(road);
            for (const QString& field : table.yesNo) {
                EXPECT_EQ(NullsAndNos(database, table.name, field), std::make_pair(0, written))
                    << field.toStdString();
            }
        };
        if (!table.other.isEmpty()) {
            database.Execute("insert into " + name + " (" + Bracketed(table.other) +
                             ") values (Null)");
            ++written;
            check("a statement that leaves them out");
        }
        database.Execute("insert into " + name + " (" + list + ") values (" + nulls.join(", ") +
                         ")");
        ++written;
        check("a statement that writes Null");
        database.Execute(
            "insert into " + name + " (" + list + ") values (" + marks.join(", ") + ")",
            nullValues);
        ++written;
        check("bound Null values");
        // Without FailOnError the statement passes over refused rows: a Null is no reason.
        database.Execute("insert into " + name + " (" + list + ") select " + nulls.join(", ") +
                         " from one_row");
        ++written;
        check("rows selected with Null");

        jet::Recordset rows = database.OpenRecordset(name, jet::RecordsetType::Dynaset);
        rows.AddNew();
        for (const QString& field : table.yesNo) {
            EXPECT_EQ(rows.value(field).type(), jet::ValueType::Boolean);
            EXPECT_FALSE(rows.value(field).toBool());
        }
        rows.Update();
        ++written;
        check("a new recordset row that leaves them out");
        rows.AddNew();
        for (const QString& field : table.yesNo) {
            rows.setValue(field, jet::Value());
        }
        rows.Update();
        ++written;
        check("a new recordset row given Null");
        for (rows.MoveFirst(); !rows.EOF_(); rows.MoveNext()) {
            for (const QString& field : table.yesNo) {
                EXPECT_FALSE(rows.value(field).isNull()) << field.toStdString();
            }
        }

        database.Execute("update " + name + " set " + fields.join(" = True, ") + " = True",
                         jet::ExecuteOption::FailOnError);
        rows.MoveFirst();
        rows.Edit();
        for (const QString& field : table.yesNo) {
            rows.setValue(field, jet::Value());
        }
        rows.Update();
        for (const QString& field : table.yesNo) {
            EXPECT_FALSE(rows.value(field).isNull()) << field.toStdString();
        }
        rows.Close();
        database.Execute("update " + name + " set " + fields.join(" = Null, ") + " = Null");
        check("an update to Null");
        database.Execute("update " + name + " set " + fields.join(" = ?, ") + " = ?", nullValues);
        check("an update to bound Null values");
    }
}

// A field added to a table that holds rows gives them No, not Null.
TEST_F(YesNoFieldsTest, AYesNoFieldAddedToRowsGivesThemNo) {
    jet::Database& database = *database_;
    database.tableDefs().Append({"marks", {{"n", jet::dbLong, 4, 1}}, {}});
    database.Execute("insert into marks (n) values (1)");
    database.Execute("insert into marks (n) values (2)");
    database.tableDefs().AppendField("marks", {"done", jet::dbBoolean, 1, 1});
    EXPECT_EQ(NullsAndNos(database, "marks", "done"), std::make_pair(0, 2));
}

class YesNoUpgradeTest : public DatabaseTest {};

// A file of an earlier version: its yes/no fields take Null, and some hold it. Opening it gives
// every such field No, keeps every row and the kept lot totals, and its tables then store No
// for a left-out field as new ones do.
TEST_F(YesNoUpgradeTest, OpeningAnOlderFileTurnsItsNullsToNoAndItsFieldsToNeverNull) {
    const QString path = MakeDatabase();
    std::map<QString, int> rowCounts;
    {
        std::unique_ptr<jet::Database> database = Open(path);
        database->Execute("insert into products (id, pname) values (1, 'Соль')");
        database->Execute("insert into recipes (id_card_recipes, id_product) values (1, 1)");
        database->Execute("insert into expence_docum (id, ddate, status) values (1, Date(), -1)");
        database->Execute("insert into storage (id, id_product, quantity) values (1, 1, 5)");
        database->Execute(
            "insert into expense (id_storage, id_expence_docum, quantity) values (1, 1, 2)");
        sqlite3* raw = database->handle();
        // What the earlier layer declared: the yes/no columns without their rule.
        ASSERT_EQ(sqlite3_exec(raw,
                               "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                               "replace(sql, ' NOT NULL ON CONFLICT REPLACE DEFAULT 0', '') "
                               "WHERE type = 'table'; PRAGMA writable_schema = OFF;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    {
        std::unique_ptr<jet::Database> database = Open(path);
        sqlite3* raw = database->handle();
        ASSERT_EQ(sqlite3_exec(raw,
                               "UPDATE recipes SET isComment = NULL, isVariant = NULL; "
                               "INSERT INTO recipes (id_card_recipes, id_product) VALUES (2, 1); "
                               "UPDATE INF SET AREF = NULL",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(NullsAndNos(*database, "recipes", "isComment"), std::make_pair(2, 0));
        for (const QString& table : database->tableDefs().names()) {
            rowCounts[table] = Count(*database, "select * from " + Bracketed(table));
        }
    }

    ASSERT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    EXPECT_EQ(messages(), QStringList());

    std::unique_ptr<jet::Database> database = Open(path);
    for (const YesNoTable& table : YesNoTables(*database)) {
        SCOPED_TRACE(table.name.toStdString());
        for (const QString& field : table.yesNo) {
            EXPECT_EQ(NullsAndNos(*database, table.name, field).first, 0) << field.toStdString();
        }
    }
    for (const auto& [table, rows] : rowCounts) {
        EXPECT_EQ(Count(*database, "select * from " + Bracketed(table)), rows)
            << table.toStdString();
    }
    EXPECT_EQ(NullsAndNos(*database, "recipes", "isComment"), std::make_pair(0, 2));
    EXPECT_EQ(NullsAndNos(*database, "INF", "AREF"), std::make_pair(0, 1));
    database->Execute("insert into recipes (id_card_recipes, id_product) values (3, 1)");
    EXPECT_EQ(NullsAndNos(*database, "recipes", "isVariant"), std::make_pair(0, 3));
    EXPECT_TRUE(jet::KeptSumsPresent(*database, LotExpenseTotals()));
    EXPECT_EQ(
        Lookup(*database, "select total from " + LotExpenseTotals().table, "total").toDouble(), 2);
}

}  // namespace

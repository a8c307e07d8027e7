/*
 * Checks the database layout twice: as SQL text and definitions built in memory, and as real files
 * read back through jet::Database. The file tests change a file on disk, close their own handle,
 * and pass the path to OpenAndUpgradeDatabase. They then judge its result, the messages caught by
 * a presenter and what is left on disk. Closing first matters because the open asks for exclusive
 * access, as the last test shows with a second process. Expected layouts come from the Define
 * functions, with literal values where a finished file differs from them.
 */
#include <QFile>
#include <QProcess>
#include <array>
#include <functional>

#include "db/base_tables.h"
#include "db/extra_tables.h"
#include "db/upgrade_items.h"
#include "tests/db/database_fixture.h"

namespace {

// Uses EXPECT rather than ASSERT because a gtest ASSERT can only return from a void function. An
// absent table is therefore recorded as a failure and yields an empty definition, and the caller's
// own check on the field or index pointer is what stops the test.
jet::TableDef TableOf(jet::Database& database, const QString& name) {
    std::optional<jet::TableDef> table = database.tableDefs().find(name);
    EXPECT_TRUE(table.has_value()) << name.toStdString();
    return table.value_or(jet::TableDef{});
}

}  // namespace

// Pins the exact text of the statements, since the builders' output is compared as a whole, down
// to the spaces and the closing semicolon.
TEST(TableStatements, AreWrittenInTheEnginesDialect) {
    TableDefinition typeMeal;
    DefineBaseTable(1, typeMeal);
    EXPECT_EQ(BuildCreateTableSql(typeMeal),
              "CREATE TABLE type_meal ([id] COUNTER, [tname] STRING(255));");
    EXPECT_EQ(BuildCreateIndexSql(typeMeal, 0),
              "CREATE INDEX PrimaryKey ON type_meal (id) WITH PRIMARY;");

    TableDefinition lots;
    lots.DefTableName = "lots";
    // The key is declared as a two-byte integer and is still expected as COUNTER: the key
    // attributes outrank the type. A length is written for text alone, so code becomes STRING(50)
    // while the 8 given for day does not show in DATETIME.
    lots.DefFields = {{"key", jet::dbInteger, 2, kKeyAttributes},
                      {"code", jet::dbText, 50, 2},
                      {"notes", jet::dbMemo, 0, 2},
                      {"flag", jet::dbBoolean, 1, 1},
                      {"day", jet::dbDate, 8, 1}};
    // The two lists run in parallel, entry 0 of the names belonging to entry 0 of the fields. A
    // field list is split at semicolons, each name led by its direction: +id_product;-date gives
    // (id_product, date DESC), ascending order being left unwritten. The blank second pair stands
    // for no index.
    lots.DefIndexNames = {"byProduct", " "};
    lots.DefIndexFields = {"+id_product;-date", " "};
    EXPECT_EQ(BuildCreateTableSql(lots),
              "CREATE TABLE lots ([key] COUNTER, [code] STRING(50), [notes] MEMO, [flag] BIT, "
              "[day] DATETIME);");
    EXPECT_EQ(BuildCreateIndexSql(lots, 0),
              "CREATE INDEX byProduct ON lots (id_product, date DESC);");
    // An empty string means there is no statement to run. Blank index entries give it here, and so
    // do table 33 and a definition without name or fields below.
    EXPECT_EQ(BuildCreateIndexSql(lots, 1), "");

    TableDefinition inf;
    DefineBaseTable(33, inf);
    EXPECT_EQ(BuildCreateIndexSql(inf, 0), "");
    EXPECT_EQ(BuildCreateTableSql(TableDefinition{}), "");
}

// A number outside a list must not clear or half fill the definition passed in. Table 20 is loaded
// first, so that any write by a later call would show in its name, its three fields or its
// defaults.
TEST(TableDefinitions, NumbersOutsideTheListLeaveTheDefinitionAlone) {
    TableDefinition definition;
    DefineExtraTables(20, definition);
    EXPECT_EQ(definition.DefTableName, "RECEPTUR");
    EXPECT_EQ(definition.DefFieldDefaults, QStringList({"", "Сборник", "Сборник"}));
    // The lists are probed past their ends with different numbers: on the round for 39 the extra
    // tables get 39 and the base tables get 36. Zero and -1 go to both.
    for (int n : {0, 39, -1}) {
        DefineExtraTables(n, definition);
        DefineBaseTable(n == 39 ? 36 : n, definition);
        EXPECT_EQ(definition.DefTableName, "RECEPTUR");
        EXPECT_EQ(definition.DefFields.size(), 3u);
    }
    // Table 21 has no field defaults, so the ones left by table 20 must be removed when the same
    // definition object is filled again.
    DefineExtraTables(21, definition);
    EXPECT_TRUE(definition.DefFieldDefaults.isEmpty());
}

class SchemaTest : public DatabaseTest {};

// Compares a finished file with three sets of definitions, with strictness falling from one to the
// next: base tables in type, size and attributes, extra tables in type with one exception, upgrade
// items by field name alone. A change to a definition is followed automatically, whereas the
// literal checks after the loops must be edited by hand.
TEST_F(SchemaTest, NewFileHoldsEveryTableAsDefinedWithItsSeedRows) {
    const QString path = MakeDatabase();
    std::unique_ptr<jet::Database> database = Open(path);

    for (int n = 1; n <= kBaseTableCount; ++n) {
        TableDefinition definition;
        DefineBaseTable(n, definition);
        ASSERT_TRUE(database->tableDefs().names().contains(definition.DefTableName))
            << definition.DefTableName.toStdString();
        const jet::TableDef table = TableOf(*database, definition.DefTableName);
        // The loop runs from the definition to the file, so fields the file has beyond the
        // definition do not fail it. That is needed because upgrade items add their fields to
        // tables made earlier.
        for (const jet::FieldDef& expected : definition.DefFields) {
            const jet::FieldDef* field = table.field(expected.name);
            ASSERT_NE(field, nullptr) << expected.name.toStdString();
            EXPECT_EQ(field->type, expected.type) << expected.name.toStdString();
            EXPECT_EQ(field->size, expected.size) << expected.name.toStdString();
            EXPECT_EQ(field->attributes, expected.attributes) << expected.name.toStdString();
        }
        const QString key = definition.DefFields.front().name;
        // Table 33 gets no statement from BuildCreateIndexSql, and its key index is named after
        // its first field instead of PrimaryKey. In both cases the index must cover that first
        // field, ascending, which is written as a plus sign before the name.
        const jet::IndexDef* primary = table.index(n == 33 ? key : QStringLiteral("PrimaryKey"));
        ASSERT_NE(primary, nullptr) << definition.DefTableName.toStdString();
        EXPECT_EQ(primary->fields, u'+' + key);
    }
    for (int n = 1; n <= kExtraTableCount; ++n) {
        TableDefinition definition;
        DefineExtraTables(n, definition);
        const jet::TableDef table = TableOf(*database, definition.DefTableName);
        for (const jet::FieldDef& expected : definition.DefFields) {
            const jet::FieldDef* field = table.field(expected.name);
            ASSERT_NE(field, nullptr)
                << definition.DefTableName.toStdString() << "." << expected.name.toStdString();
            // This field is converted after its table is made, so its final type differs from the
            // definition; PLSTOIM is checked for dbDouble further down. Both spellings are listed
            // because the comparison respects letter case.
            if (expected.name != "STOIM" && expected.name != "stoim") {
                EXPECT_EQ(field->type, expected.type) << expected.name.toStdString();
            }
        }
        ASSERT_NE(table.index("PrimaryKey"), nullptr);
        EXPECT_EQ(table.index("PrimaryKey")->fields, u'+' + definition.DefFields.front().name);
        EXPECT_TRUE(table.index("PrimaryKey")->primary);
    }

    // The fields of later versions and the converted fields.
    for (int item = 1; item <= kUpgradeItemCount; ++item) {
        TableDefinition definition;
        DefineUpgradeItem(item, definition);
        const jet::TableDef table = TableOf(*database, definition.DefTableName);
        for (const jet::FieldDef& expected : definition.DefFields) {
            // The items name these two fields quantity1 and number1, but a file that has just been
            // made still holds them as quantity and number. The new names appear at the next open,
            // which the upgrade tests cover.
            const QString name = expected.name == "quantity1" ? "quantity"
                                 : expected.name == "number1" ? "number"
                                                              : expected.name;
            ASSERT_NE(table.field(name), nullptr) << name.toStdString();
        }
    }
    EXPECT_EQ(TableOf(*database, "products").field("procNe")->type, jet::dbSingle);
    EXPECT_EQ(TableOf(*database, "products").field("PNAME")->type, jet::dbMemo);
    EXPECT_EQ(TableOf(*database, "PLSTOIM").field("STOIM")->type, jet::dbDouble);
    EXPECT_EQ(TableOf(*database, "receipt").field("SUM")->type, jet::dbDouble);
    EXPECT_EQ(TableOf(*database, "INF").field("5week")->type, jet::dbLong);
    // Reference fields of tables with only their primary key are indexed.
    const jet::TableDef cards = TableOf(*database, "card_recipes");
    // The pointer leads into cards, so the definition is kept in a variable; taken from a
    // temporary it would dangle on the next line.
    const jet::IndexDef* byCategory = cards.index("id_type_meal");
    ASSERT_NE(byCategory, nullptr);
    EXPECT_EQ(byCategory->fields, "+id_type_meal");
    // The table has no reference field, so the primary key has to remain its single index.
    EXPECT_EQ(TableOf(*database, "type_meal").indexes.size(), 1u);

    // Seed rows and the stored version.
    EXPECT_EQ(Lookup(*database, "select * from receptur", "ID").toInt(), 1);
    EXPECT_EQ(Lookup(*database, "select * from receptur", "namev").toString(), "Сборник");
    EXPECT_EQ(Lookup(*database, "select * from receptur", "namesh").toString(), "Сборник");
    // The row count and the last row's nomTable, read below with descending order, must both be
    // 43. Adding a name to the seed means changing both, and the texts expected at the two ends if
    // the new row lands there.
    EXPECT_EQ(Count(*database, "select * from nametable"), 43);
    EXPECT_EQ(Lookup(*database, "select * from nametable order by idnt", "namePole").toString(),
              "Наименование");
    EXPECT_EQ(
        Lookup(*database, "select * from nametable order by idnt desc", "namePole").toString(),
        "Краткое наименование");
    EXPECT_EQ(Lookup(*database, "select * from nametable order by idnt desc", "nomTable").toInt(),
              43);
    EXPECT_EQ(Lookup(*database, "select * from valuta", "shnamev").toString(), "руб.");
    EXPECT_TRUE(Lookup(*database, "select * from valuta", "status").toBool());
    EXPECT_EQ(Lookup(*database, "select * from storages", "name").toString(), "Склад №1");
    // These tables are filled from rows a file already holds, such as its products, cards and
    // norms. A new file has none to draw on, so they must exist and be empty.
    for (const char* empty : {"sezon", "card_vitamin", "fnorms_vit", "rasps_call"}) {
        EXPECT_EQ(Count(*database, QStringLiteral("select * from ") + empty), 0) << empty;
    }
    EXPECT_EQ(Count(*database, "select * from inf"), 1);
    EXPECT_EQ(Lookup(*database, "select * from inf", "appMajor").toInt(), 13);
    EXPECT_EQ(Lookup(*database, "select * from inf", "appMinor").toInt(), 0);
    EXPECT_EQ(Lookup(*database, "select * from inf", "appRevision").toInt(), 8);
}

// A newer file is opened with advice and keeps its version, an older one is raised to 13.0.8 in
// silence, and a file without a version row neither gains one nor causes a message. The open
// succeeds in all four cases.
TEST_F(SchemaTest, VersionStoredInTheFileIsComparedWithTheProgramsOwn) {
    const QString newer = QStringLiteral(
        "Версия базы данных новее, чем версия программы. Для "
        "работы с этой базой рекомендуется обновить программу.");
    struct Case {
        const char* name;
        std::optional<std::array<int, 3>> stored;  // nothing: INF has no row
        QStringList expectedMessages;
        std::optional<std::array<int, 3>> kept;
    };
    // The numbers are chosen to catch a wrong comparison. 13.0.9 is newer by its last part alone,
    // while 12.999.999 has a larger second and third part than 13.0.8 and is older only if the
    // first part decides.
    const Case cases[] = {
        {"newer", std::array{13, 0, 9}, {newer}, std::array{13, 0, 9}},
        {"equal", std::array{13, 0, 8}, {}, std::array{13, 0, 8}},
        {"older", std::array{12, 999, 999}, {}, std::array{13, 0, 8}},
        {"no INF row", std::nullopt, {}, std::nullopt},
    };
    const QString original = MakeDatabase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = scratchPath(QString::fromLatin1(c.name) + ".mdb");
        ASSERT_TRUE(QFile::copy(original, path));
        {
            std::unique_ptr<jet::Database> database = Open(path);
            if (c.stored) {
                database->Execute("UPDATE inf SET appMajor = ?, appMinor = ?, appRevision = ?",
                                  {(*c.stored)[0], (*c.stored)[1], (*c.stored)[2]});
            } else {
                database->Execute("DELETE * FROM inf");
            }
        }
        // A new presenter for each round keeps the messages of one case out of the next, so the
        // whole list can be compared. It is declared before the scope that refers to it and so
        // outlives it.
        ui::RecordingPresenter answers;
        ui::ScopedPresenter scoped(answers);
        EXPECT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
        EXPECT_EQ(answers.texts(), c.expectedMessages);
        std::unique_ptr<jet::Database> database = Open(path);
        if (c.kept) {
            EXPECT_EQ(Lookup(*database, "select * from inf", "appMajor").toInt(), (*c.kept)[0]);
            EXPECT_EQ(Lookup(*database, "select * from inf", "appMinor").toInt(), (*c.kept)[1]);
            EXPECT_EQ(Lookup(*database, "select * from inf", "appRevision").toInt(), (*c.kept)[2]);
        } else {
            EXPECT_EQ(Count(*database, "select * from inf"), 0);
        }
    }
}

// Each case spoils one thing in a fresh copy and expects exactly one message naming the table and
// the field or index. Missing parts are told with the general prefix; wrong sizes, types and index
// parameters are told without it.
TEST_F(SchemaTest, FileThatDiffersFromTheBaseTablesIsRefusedWithItsReason) {
    const QString prefix = QStringLiteral("Обнаружены ошибки в структуре файла базы данных! ");
    const QString noGoOn = QStringLiteral(" Продолжение работы невозможно.");
    const QString noGoOnWithFile = QStringLiteral(". Продолжение работы с этим файлом невозможно.");
    auto replaceTable = [](jet::Database& database, const QString& name,
                           std::vector<jet::FieldDef> fields, const QString& keyIndex) {
        database.tableDefs().Drop("type_meal");
        jet::TableDef table{name, std::move(fields), {{"PrimaryKey", keyIndex, true, true}}};
        database.tableDefs().Append(table);
    };
    struct Case {
        const char* name;
        std::function<void(jet::Database&)> change;
        // Also decides the expected result: an empty text means the open returns true and shows
        // nothing.
        QString message;  // empty: the file passes
    };
    const Case cases[] = {
        {"missing field", [](jet::Database& d) { d.tableDefs().DropField("eating", "ename"); },
         prefix + "В таблице: eating отсутствует поле: ename" + noGoOnWithFile},
        {"wider text",
         [](jet::Database& d) {
             // The field is dropped and appended again with the same name and type, so its length
             // of 255 is what the check has to object to.
             d.tableDefs().DropField("eating", "ename");
             d.tableDefs().AppendField("eating", {"ename", jet::dbText, 255, 2});
         },
         "Размер поля ename таблицы eating не соответствует формату." + noGoOn},
        {"other type",
         [](jet::Database& d) {
             d.tableDefs().DropField("USERS", "PSSW");
             d.tableDefs().AppendField("USERS", {"PSSW", jet::dbMemo, 0, 2});
         },
         "Тип данных поля PSSW таблицы USERS не соответствует формату." + noGoOn},
        {"missing version field",
         [](jet::Database& d) { d.tableDefs().DropField("INF", "appMajor"); },
         prefix + "В таблице: INF отсутствует поле: appMajor" + noGoOnWithFile},
        {"missing table", [](jet::Database& d) { d.tableDefs().Drop("orders"); },
         prefix + "Отсутствует таблица: orders" + noGoOnWithFile},
        {"table name in other letter case",
         [&](jet::Database& d) {
             replaceTable(d, "Type_Meal",
                          {{"id", jet::dbLong, 4, 17}, {"tname", jet::dbText, 255, 2}}, "+id");
         },
         prefix + "Отсутствует таблица: type_meal" + noGoOnWithFile},
        {"key in other letter case",
         [&](jet::Database& d) {
             // The field list and the index both use ID here. The complaint expected is about the
             // index parameters, not about a missing field id, because the index's field list is
             // compared with its letter case.
             replaceTable(d, "type_meal",
                          {{"ID", jet::dbLong, 4, 17}, {"tname", jet::dbText, 255, 2}}, "+ID");
         },
         "Параметры индекса PrimaryKey таблицы type_meal не соответствует формату." + noGoOn},
        {"missing index",
         [](jet::Database& d) { d.tableDefs().DropIndex("supplier", "PrimaryKey"); },
         prefix + "В таблице: supplier отсутствует индекс: PrimaryKey" + noGoOnWithFile},
        {"one field more",
         [](jet::Database& d) {
             // Surplus fields must be accepted, otherwise a file holding more than the base layout
             // could not be opened.
             d.tableDefs().AppendField("ed_izmer", {"extra", jet::dbLong, 4, 1});
         },
         QString()},
    };
    const QString original = MakeDatabase();
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = scratchPath(QStringLiteral("case%1.mdb").arg(++number));
        ASSERT_TRUE(QFile::copy(original, path));
        // The temporary handle is closed at the end of this statement, so the change is finished
        // and the file free before the open under test.
        c.change(*Open(path));
        ui::RecordingPresenter answers;
        ui::ScopedPresenter scoped(answers);
        EXPECT_EQ(OpenAndUpgradeDatabase(path, OpenMode::Open), c.message.isEmpty());
        EXPECT_EQ(answers.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // The passing case shows no message, and front() on an empty list would be undefined.
        if (!answers.messages().empty()) {
            EXPECT_EQ(answers.messages().front().icon, ui::Icon::Critical);
        }
    }
}

// Open must not create an absent file, and Create must not overwrite one that exists. The bytes
// are read back afterwards, because a refusal that had already truncated the file would still
// return false.
TEST_F(SchemaTest, MissingFileAndFileInTheWayAreToldAndLeftAsTheyWere) {
    const QString missing = scratchPath("нет.mdb");
    EXPECT_FALSE(OpenAndUpgradeDatabase(missing, OpenMode::Open));
    EXPECT_EQ(messages(), QStringList{"Файл базы данных " + missing + " не найден!"});
    EXPECT_FALSE(QFile::exists(missing));

    const QString existing = scratchPath("занят.mdb");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }
    EXPECT_FALSE(OpenAndUpgradeDatabase(existing, OpenMode::Create));
    // The fixture's presenter gathers messages over the whole test, so the second one belongs to
    // Create. The size is asserted because index 1 is read next.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(
        messages()[1].startsWith("Произошла непредвиденная ошибка при создании файла базы "
                                 "данных: 3204 "))
        << messages()[1].toStdString();
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a database");
}

TEST_F(SchemaTest, DamagedOrEmptyFileIsToldAsSuchNotAsAFileInUse) {
    // Covers bytes that are no database and no bytes at all. SQLite accepts a zero-length file as
    // an empty database, so the second content has to be refused by more than a failing SQLite
    // open.
    for (const QByteArray& content : {QByteArray(8192, 'x'), QByteArray()}) {
        SCOPED_TRACE(content.size());
        const QString path = scratchPath(QStringLiteral("файл%1.mdb").arg(content.size()));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ui::RecordingPresenter answers;
        ui::ScopedPresenter scoped(answers);
        EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
        ASSERT_EQ(answers.messages().size(), 1u);
        // What happened, then what to do: no archive copy is kept in a fresh program folder.
        const QString text = answers.texts().front();
        // The text is checked at its start and for one later phrase, leaving out the archive
        // folder's path that stands between them.
        EXPECT_TRUE(text.startsWith("Файл " + path +
                                    " поврежден или не является базой данных. "
                                    "Продолжение работы с этим файлом невозможно.\n\nВ папке "
                                    "архивных копий "))
            << text.toStdString();
        EXPECT_TRUE(text.contains("нет ни одной копии")) << text.toStdString();
        EXPECT_EQ(answers.messages().front().icon, ui::Icon::Critical);
    }
}

TEST_F(SchemaTest, FileHeldByAnotherProcessAsksForExclusiveAccess) {
    const QString path = MakeDatabase();
    QProcess holder;
    holder.start(QStringLiteral(HOLD_DATABASE_PROGRAM), {path});
    // The holder prints a line once it has the file. Waiting for it removes the race in which the
    // open would run first and succeed.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), "holding");

    EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    EXPECT_EQ(messages(), QStringList{"Для открытия базы данных: " + path +
                                      " требуется монопольный доступ. Закройте все программы, "
                                      "использующие эту базу данных, после чего запустите "
                                      "программу \"Нутрикон\" заново."});
    EXPECT_EQ(presenter().messages().front().icon, ui::Icon::Warning);

    // The end of its input is the holder's signal to quit. Waiting for its exit before the second
    // open makes sure the file is released, and that open then shows the refusal was temporary and
    // did the file no harm.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
}

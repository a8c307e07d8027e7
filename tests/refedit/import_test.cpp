/*
 * Tests the import beneath its dialog, from a workbook on disk to rows in the database.
 * ReadImportSheet turns a sheet into rows of text in the order of the layout, CheckImportRows
 * removes the rows that would fail from the caller's list, and AppendImportRows stores what passes
 * and reports the rest. The two passes are tested apart as well as in sequence, because the import
 * pass applies the rules itself and does not rely on an earlier check. Layouts and targets are
 * built from the current database, so a test stores its currency, units and products before it
 * asks for them.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "common/ref_mode.h"
#include "common/table_registry.h"
#include "common/unseen_characters.h"
#include "platform/jet/recordset.h"
#include "platform/sheet/workbook.h"
#include "refedit/import_rows.h"
#include "refedit/import_sheet.h"
#include "tests/reference/reference_fixture.h"

namespace {

using refedit::ImportListRow;
using refedit::ImportSheet;
using sheet::CellValue;

class ImportTest : public ReferenceTest {
protected:
    // A workbook of one sheet whose cells are given row by row; a text cell stays text.
    QString Workbook(const std::vector<std::vector<CellValue>>& rows, const QString& sheetName = {},
                     const QString& name = QStringLiteral("in.xlsx")) {
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        if (!sheetName.isEmpty()) {
            // A named sheet gets a second one beside it, so the reader has to pick the right one
            // by name. The rename goes through `ws`, taken before the second sheet was added, so
            // the data stay in the first.
            book.AddSheet(QStringLiteral("Итоги"));
            ws.setName(sheetName);
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                // Cells counts rows and columns from 1, the vectors from 0.
                sheet::Range cell = ws.Cells(static_cast<int>(r) + 1, static_cast<int>(c) + 1);
                cell.setCellValue(rows[r][c]);
                // A workbook stores a date as a plain serial number; the number format is what
                // lets a reader tell it from a quantity.
                if (rows[r][c].isDate()) {
                    cell.setNumberFormat(QStringLiteral("dd.mm.yyyy"));
                }
            }
        }
        const QString path = scratchPath(name);
        EXPECT_TRUE(book.SaveAs(path)) << book.lastError().toStdString();
        return path;
    }

    static CellValue T(const char* text) { return CellValue::Text(QString::fromUtf8(text)); }
    static CellValue N(double number) { return CellValue::Number(number); }

    // The layout and the fields are looked up anew at each call. The stock test relies on this:
    // after it renames the currency, the same rows are searched for another price caption.
    static ImportSheet Read(const QString& path, int mode) {
        const refedit::ImportLayout layout = refedit::ImportLayoutOf(db(), mode);
        return refedit::ReadImportSheet(
            path, mode, layout,
            refedit::ImportFields(db(), ProgramTables().tableName[mode], layout));
    }

    // Leaves storeId and menuTypeId at their defaults; tests for stock and for planned days set
    // them before they import.
    static refedit::ImportTarget Target(int mode) {
        refedit::ImportTarget target;
        target.mode = mode;
        target.table = ProgramTables().tableName[mode];
        target.layout = refedit::ImportLayoutOf(db(), mode);
        target.fields = refedit::ImportFields(db(), target.table, target.layout);
        return target;
    }

    // No row is selected and sheetRow keeps its default, so a test that looks at refusals by row
    // has to set sheetRow itself.
    static std::vector<ImportListRow> ListRows(const std::vector<QStringList>& cells) {
        std::vector<ImportListRow> rows;
        for (const QStringList& row : cells) {
            rows.push_back({{}, row, false});
        }
        return rows;
    }

    // value() gives an empty text for a row that is too short, where an index would be out of
    // range.
    static QStringList Column(const std::vector<ImportListRow>& rows, int column) {
        QStringList texts;
        for (const ImportListRow& row : rows) {
            texts << row.cells.value(column);
        }
        return texts;
    }

    // Takes the first column of the first row, so it suits queries that give a row in any case,
    // such as count(*).
    static int Scalar(const QString& sql) {
        return db().OpenRecordset(sql, jet::RecordsetType::Snapshot).value(0).toInt();
    }
};

// Row 1 holds a title that matches no caption, so row 2 becomes the header. Its captions stand in
// another order than the layout, one has spaces around it, and Код belongs to no layout column, so
// the 7 beneath it turns up nowhere in the result.
TEST_F(ImportTest, TheHeaderRowIsTheFirstRowWithACaptionInAnyOrder) {
    const QString path = Workbook({
        {T("Список поставщиков")},
        {T("Телефон"), T("Код"), T(" Наименование "), T("адрес")},
        {T("22-33"), N(7), T("Хлебозавод")},
        {},
        {T("44-55"), N(8), T("Молокозавод")},
    });
    const ImportSheet sheet = Read(path, ref_mode::Suppliers);
    ASSERT_EQ(sheet.status, ImportSheet::Status::Read);
    ASSERT_EQ(sheet.rows.size(), 3u);
    // Наименование, Контактное лицо, Телефон, Адрес ("адрес" does not match), ...
    EXPECT_EQ(sheet.rows[0], (QStringList{"Хлебозавод", "", "22-33", "", "", ""}));
    // An empty row between two filled ones is kept as six empty texts, one for each layout column;
    // dropping it is left to the check pass.
    EXPECT_EQ(sheet.rows[1], QStringList(6));
    EXPECT_EQ(sheet.rows[2][0], QStringLiteral("Молокозавод"));
    // Контактное лицо and Адрес were not found either, yet they are not listed: a caption the
    // layout can do without is not reported. The sheet below lacks all captions and still has just
    // Наименование named.
    EXPECT_TRUE(sheet.missingCaptions.isEmpty());

    // Without any caption every used row is a row, the first included.
    const ImportSheet bare =
        Read(Workbook({{T("Хлебозавод")}, {T("Молокозавод")}}, {}, QStringLiteral("bare.xlsx")),
             ref_mode::Suppliers);
    EXPECT_EQ(bare.rows.size(), 2u);
    EXPECT_EQ(bare.missingCaptions, QStringList{QStringLiteral("Наименование")});
}

TEST_F(ImportTest, CellsGiveTheirStoredValuesCutToTheirTextField) {
    // 60 letters for a text field that takes 50, so the last ten are cut off.
    const QString longName = QString(60, QChar(u'Щ'));
    const QString path = Workbook({
        {T("Наименование"), T("Краткое наименование"), T("Стоит на довольствии")},
        {T("Сад"), CellValue::Text(longName), N(1.23456789)},
        {T("Ясли"), T("Я"), CellValue::Boolean(true)},
    });
    const ImportSheet sheet = Read(path, ref_mode::EaterTypes);
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0][1], longName.left(50));
    EXPECT_EQ(sheet.rows[0][2], QStringLiteral("1,23456789"));  // a yes/no field is not cut
    // A boolean cell gives the word TRUE, not 1 or -1.
    EXPECT_EQ(sheet.rows[1][2], QStringLiteral("TRUE"));
}

// A number cell reads as the figure a user would type: never with an exponent, however small
// or large.
TEST_F(ImportTest, NumberCellsReadWithoutAnExponent) {
    // Besides plain notation the cases fix two more rules. Figures carry 15 significant digits and
    // are filled up with zeros, so 123456789012345678 ends in 346000, and a negative zero loses
    // its sign.
    const struct {
        double number;
        const char* text;
    } cases[] = {{0.00001, "0,00001"},
                 {-0.000000125, "-0,000000125"},
                 {1e15, "1000000000000000"},
                 {123456789012345678.0, "123456789012346000"},
                 {-0.0, "0"}};
    std::vector<std::vector<CellValue>> rows{
        {T("Наименование"), T("Краткое наименование"), T("Стоит на довольствии")}};
    for (const auto& c : cases) {
        // The number goes into the yes/no column, because a text column would cut it to the length
        // of its field.
        rows.push_back({T("Сад"), T("С"), N(c.number)});
    }
    const ImportSheet sheet = Read(Workbook(rows), ref_mode::EaterTypes);
    ASSERT_EQ(sheet.rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(sheet.rows[i][2], QString::fromUtf8(cases[i].text)) << cases[i].number;
    }
}

TEST_F(ImportTest, StockReadsItsOwnSheetAndLeadingNumbers) {
    // The name of this currency becomes part of the price caption, here "Цена, руб.".
    Run({"insert into valuta (IDVAL, shnamev, status) values (1, 'руб.', -1)"});
    // The quantity column shows how a number is taken from a cell: a comma and a point both serve
    // as decimal sign, and text after the number is ignored, so "1,5 кг" gives 1,5. Text that does
    // not begin with a number, such as "кг 1,5", gives 0.
    const std::vector<std::vector<CellValue>> rows{
        {T("Продукт"), T("Ед.изм."), T("Количество"), T("Цена, руб."), T("Реализовать до"),
         T("Дата поставки")},
        {T("Молоко"), T("л"), N(1.5), N(52.456),
         CellValue::Date(sheet::DateToSerial(QDate(2026, 12, 20))), T("01.12.2026")},
        {T("Молоко"), T("л"), T("1,5")},
        {T("Молоко"), T("л"), T("1.5")},
        {T("Молоко"), T("л"), T("1,5 кг")},
        {T("Молоко"), T("л"), T("кг 1,5")},
        {T("Молоко"), T("л"), N(2.125)},
    };
    const ImportSheet sheet = Read(Workbook(rows, QStringLiteral("По приходам")), ref_mode::Stock);
    ASSERT_EQ(sheet.status, ImportSheet::Status::Read);
    ASSERT_EQ(sheet.rows.size(), 6u);
    // The date cell and the date typed as text come out in the same form, day, month and year with
    // points.
    EXPECT_EQ(sheet.rows[0],
              (QStringList{"Молоко", "л", "1,5", "52,456", "20.12.2026", "01.12.2026"}));
    QStringList quantities;
    for (const QStringList& row : sheet.rows) {
        quantities << row[2];
    }
    EXPECT_EQ(quantities, (QStringList{"1,5", "1,5", "1,5", "1,5", "0", "2,125"}));
    EXPECT_EQ(sheet.rows[1][3], QStringLiteral("0"));  // an empty price cell

    // Another currency: the price column is not found, reads empty and is named.
    Run({"update valuta set shnamev='EUR'"});
    // The same rows go into a file of another name, so the first workbook is not overwritten.
    const ImportSheet euro =
        Read(Workbook(rows, QStringLiteral("По приходам"), QStringLiteral("euro.xlsx")),
             ref_mode::Stock);
    // A column that was not found reads as empty text, whereas an empty cell in a price column
    // that was found reads as "0", as checked above. The two cases stay distinguishable.
    EXPECT_EQ(euro.rows[0][3], QString());
    EXPECT_EQ(euro.missingCaptions, QStringList{QStringLiteral("Цена, EUR")});

    // The sheet name is compared with its letter case: "по приходам" with a small first letter
    // does not count as the stock sheet.
    EXPECT_EQ(Read(Workbook(rows, QStringLiteral("по приходам"), QStringLiteral("small.xlsx")),
                   ref_mode::Stock)
                  .status,
              ImportSheet::Status::NoStockSheet);
}

TEST_F(ImportTest, LegacyWorkbooksAndUnreadableFiles) {
    const ImportSheet legacy =
        Read(SourcePath(QStringLiteral("tests/data/sheet/import.xls")), ref_mode::ProductGroups);
    ASSERT_EQ(legacy.status, ImportSheet::Status::Read);
    ASSERT_EQ(legacy.rows.size(), 1u);
    EXPECT_EQ(legacy.rows[0], QStringList{QStringLiteral("Молоко")});

    // The name ends in .xlsx but the content is plain text, so the failure comes from opening the
    // content. It is handed back as a status with an error text, and no exception reaches the
    // caller.
    QFile junk(scratchPath(QStringLiteral("junk.xlsx")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    const ImportSheet unreadable = Read(junk.fileName(), ref_mode::ProductGroups);
    EXPECT_EQ(unreadable.status, ImportSheet::Status::Unreadable);
    EXPECT_FALSE(unreadable.error.isEmpty());
}

// The check returns the number of rows left and shortens `rows` itself. Сад stays as the first of
// its name, and the name in quotation marks stays because quotes do not disturb the comparison
// with stored names. The other four fall out, each for the reason noted beside it or, for ясли,
// because of the row inserted here.
TEST_F(ImportTest, TheCheckPassDropsFailedRowsAndRepeats) {
    Run({"insert into type_eating (id, ename, shname) values (1, 'Ясли', 'Я')"});
    std::vector<ImportListRow> rows = ListRows({
        {"Сад", "С", " да "},
        {" сад ", "С2", "1"},  // repeats the first name
        {"ясли", "Я2", "1"},   // stored already, in another letter case
        {"", "", ""},          // an empty sheet row
        {"Группа \"Звездочка\"", "З", "нет"},
        {"Средняя", "  ", "true"},  // spaces only in a column of level 2
    });
    EXPECT_EQ(refedit::CheckImportRows(db(), Target(ref_mode::EaterTypes), rows), 2);
    EXPECT_EQ(Column(rows, 0), (QStringList{"Сад", "Группа \"Звездочка\""}));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from type_eating")), 1);  // nothing written
}

// Which rows the check keeps and the import stores: a row repeats a row kept before it (not
// one dropped itself) or a stored one, texts compared as the database compares them.
TEST_F(ImportTest, RepeatsAndStoredRowsAcrossCases) {
    struct Case {
        const char* name;
        std::vector<QStringList> rows;  // name and short name of eater types, status "да"
        QStringList checked;            // the names the check keeps
        QStringList stored;             // every name in the table after the import
    };
    // In the first case " САД " repeats Сад, Ясли is stored already, and " я2 " is a free short
    // name. In the second the nameless row is dropped, so its Q is free for Весна; the first Д
    // fails because its Г1 repeats г1, which leaves the name Д free for the next row. In the third
    // ЯСЛИ and the short name я match the stored pair, both spellings with ё match the stored
    // Ёлочка, and Елочка with Е passes as a different word.
    const std::vector<Case> cases = {
        {"repeats in letter case and spaces",
         {{"Сад", "С"}, {" САД ", "С2"}, {"Ясли", "С"}, {"Ясли 2", " я2 "}},
         {"Сад", "Ясли 2"},
         {"Ясли", "Сад", "Ясли 2"}},
        {"a dropped row keeps no name",
         {{"", "Q"}, {"Весна", "Q"}, {"Г", "г1"}, {"Д", "Г1"}, {"Д", "д1"}},
         {"Весна", "Г", "Д"},
         {"Ясли", "Весна", "Г", "Д"}},
        {"stored rows, with е and ё told apart",
         {{"ЯСЛИ", "z"}, {"Лес", "я"}, {"Елочка", "Е"}, {"Ёлочка", "Ё"}, {"ёлочка", "ё2"}},
         {"Елочка"},
         {"Ясли", "Елочка"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QStringList> cells = c.rows;
        for (QStringList& row : cells) {
            row << QStringLiteral("да");
        }
        // The cases share one database, so the table is emptied and the two known rows are put
        // back before each case.
        Run({"delete from type_eating",
             "insert into type_eating (ename, shname) values ('Ясли', 'Я')",
             "insert into type_eating (ename, shname) values ('Ёлочка', 'Ё')"});
        std::vector<ImportListRow> rows = ListRows(cells);
        refedit::CheckImportRows(db(), Target(ref_mode::EaterTypes), rows);
        EXPECT_EQ(Column(rows, 0), c.checked);
        // The import gets a fresh list from `cells`, not the checked one, so it has to find the
        // repeats by itself and reach the same rows as the check.
        refedit::AppendImportRows(db(), Target(ref_mode::EaterTypes), ListRows(cells));
        QStringList stored;
        // Ёлочка is stored in each case and would only repeat in the expected lists. Sorting by id
        // gives the rows in the order they were inserted.
        jet::Recordset names = db().OpenRecordset(
            QStringLiteral("select ename from type_eating where ename<>'Ёлочка' order by id"),
            jet::RecordsetType::Snapshot);
        for (; !names.EOF_(); names.MoveNext()) {
            stored << names.value(0).toString();
        }
        EXPECT_EQ(stored, c.stored);
    }
}

// A name holding a control or a bidirectional override would be stored unseen or shown turned
// around: the row is refused and named, the character echoed as U+FFFD, and nothing is stored.
TEST_F(ImportTest, NamesWithUnseenCharactersAreRefused) {
    const int before = Scalar(QStringLiteral("select count(*) from type_eating"));
    // One name each for a right-to-left override, a bell control character and a tab inside a
    // word.
    for (const QString& name : {QStringLiteral("Сад \u202E2,3%"), QStringLiteral("Ясли\u0007"),
                                QStringLiteral("Груп\tпа")}) {
        SCOPED_TRACE(name.toStdString());
        std::vector<ImportListRow> rows = ListRows({{name, "С", "да"}});
        // Set by hand, because the message further down has to name this row as "строка 4".
        rows[0].sheetRow = 4;
        const refedit::ImportOutcome outcome =
            refedit::AppendImportRows(db(), Target(ref_mode::EaterTypes), rows);
        EXPECT_EQ(outcome.stored, 0);
        ASSERT_EQ(outcome.refusedValues.size(), 1u);
        EXPECT_EQ(outcome.refusedValues[0].why,
                  QStringLiteral("содержит невидимые или управляющие символы"));
        const QString message =
            refedit::ImportRefusalsMessage(QStringLiteral("Лист1"), outcome.refusedValues);
        EXPECT_TRUE(message.contains(QStringLiteral("строка 4"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QChar(QChar::ReplacementCharacter)));
        // A message may run over several lines, so line breaks are allowed here; the refused
        // character itself must not appear.
        EXPECT_FALSE(HoldsUnseenCharacters(message, LineBreaks::Allowed));
    }
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from type_eating")), before);
}

TEST_F(ImportTest, TheImportPassStoresPassingRowsOfTheSelection) {
    // The second Сад is the repeat that fails, so three of the four rows are stored.
    std::vector<ImportListRow> rows = ListRows(
        {{"Сад", "С", "да"}, {"Сад", "С", "1"}, {"Ясли", "Я", "yes"}, {"Группа", "Г", "-1"}});
    // One selected row: every row goes; the repeat of a row stored in this pass fails.
    rows[2].selected = true;
    const refedit::ImportOutcome all =
        refedit::AppendImportRows(db(), Target(ref_mode::EaterTypes), rows);
    EXPECT_EQ(all.stored, 3);
    // Of the stored marks "да", "yes" and "-1", just "да" sets the status; the other two are
    // stored as 0 and do not stop their rows.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from type_eating where status<>0")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from type_eating where ename='Сад'")), 1);

    std::vector<ImportListRow> more =
        ListRows({{"А", "а", ""}, {"Б", "б", "да"}, {"В", "в", "да"}});
    // With two rows selected the selection counts, so А is left out although it would pass.
    more[1].selected = more[2].selected = true;
    // The database refuses one of them.
    ASSERT_EQ(sqlite3_exec(db().handle(),
                           "create temp trigger refuse_v before insert on type_eating when "
                           "new.ename='В' begin select raise(abort, 'refused'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const refedit::ImportOutcome chosen =
        refedit::AppendImportRows(db(), Target(ref_mode::EaterTypes), more);
    // Б stays stored although the database refused В. Such a refusal is counted in `refused` and
    // costs one row, unlike a value listed in refusedValues, which keeps the whole import from
    // storing anything.
    EXPECT_EQ(chosen.stored, 1);
    EXPECT_EQ(chosen.refused, 1);
    // Three rows from the first import and Б from the second.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from type_eating")), 4);
}

// The first row finds its product and unit in spite of other letter case and the quotes in the
// name. Квас is not a stored product and the third row has no price, so both are skipped without
// holding back the first.
TEST_F(ImportTest, StockRowsFindTheirProductsAndGoToTheStore) {
    Run({"insert into ed_izmer (id, ename, koef) values (5, 'л', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (7, 'Сок \"Яблочный\"', 5)",
         "insert into storages (IDSS, name) values (3, 'Основной')"});
    refedit::ImportTarget target = Target(ref_mode::Stock);
    // A stock lot belongs to a store, and the sheet has no column for it, so the store comes with
    // the target.
    target.storeId = 3;
    const std::vector<ImportListRow> rows = ListRows({
        {"сок \"яблочный\"", "Л", "2,5", "80", "20.12.2026", "01.12.26"},
        {"Квас", "л", "1", "50", "20.12.2026", "01.12.2026"},
        {"Сок \"Яблочный\"", "л", "1", "", "20.12.2026", "01.12.2026"},
    });
    const refedit::ImportOutcome outcome = refedit::AppendImportRows(db(), target, rows);
    EXPECT_EQ(outcome.stored, 1);
    jet::Recordset lot =
        db().OpenRecordset(QStringLiteral("select * from storage"), jet::RecordsetType::Snapshot);
    ASSERT_FALSE(lot.EOF_());
    // The lot holds the ids of the product and the unit, not the names given in the row.
    EXPECT_EQ(lot.value(QStringLiteral("id_product")).toInt(), 7);
    EXPECT_EQ(lot.value(QStringLiteral("id_ed_izmer")).toInt(), 5);
    EXPECT_DOUBLE_EQ(lot.value(QStringLiteral("quantity")).toDouble(), 2.5);
    // The year was given with two digits, "01.12.26", and is read as 2026.
    EXPECT_EQ(lot.value(QStringLiteral("rddate")).toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(lot.value(QStringLiteral("status")).toInt(), -1);
    EXPECT_EQ(lot.value(QStringLiteral("IDSS")).toInt(), 3);
}

// A lot keeps the quantity and price the workbook gives, fractions of a gram or a kopeck
// included, as the lot card keeps them.
TEST_F(ImportTest, StockLotsKeepTheirFiguresAsGiven) {
    Run({"insert into valuta (IDVAL, shnamev, status) values (1, 'руб.', -1)",
         "insert into ed_izmer (id, ename, koef) values (5, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (7, 'Перец', 5)",
         "insert into storages (IDSS, name) values (3, 'Основной')"});
    const ImportSheet sheet = Read(
        Workbook({{T("Продукт"), T("Ед.изм."), T("Количество"), T("Цена, руб."),
                   T("Реализовать до"), T("Дата поставки")},
                  {T("Перец"), T("кг"), N(0.125), N(812.375), T("20.12.2026"), T("01.12.2026")},
                  {T("Перец"), T("кг"), T("0,005"), T("99,999"), T("20.12.2026"), T("02.12.2026")}},
                 QStringLiteral("По приходам")),
        ref_mode::Stock);
    ASSERT_EQ(sheet.status, ImportSheet::Status::Read);
    refedit::ImportTarget target = Target(ref_mode::Stock);
    target.storeId = 3;
    std::vector<ImportListRow> rows;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        // Carries the row number of the sheet along with the cells, so that a refusal could name
        // the row as the user sees it in the workbook.
        rows.push_back({{}, sheet.rows[r], false, sheet.sheetRows[r]});
    }
    ASSERT_EQ(refedit::AppendImportRows(db(), target, rows).stored, 2);
    // The two lots have delivery dates one day apart, so sorting by rddate returns them in the
    // order of the sheet.
    jet::Recordset lots =
        db().OpenRecordset(QStringLiteral("select quantity, cost from storage order by rddate"),
                           jet::RecordsetType::Snapshot);
    const std::pair<double, double> expected[] = {{0.125, 812.375}, {0.005, 99.999}};
    for (const auto& [quantity, cost] : expected) {
        ASSERT_FALSE(lots.EOF_());
        // The tolerances leave room for the storage format but not for rounding: 812.375 rounded
        // to 812.38 would be off by 0.005, far more than 1e-4.
        EXPECT_NEAR(lots.value(QStringLiteral("quantity")).toDouble(), quantity, 1e-7);
        EXPECT_NEAR(lots.value(QStringLiteral("cost")).toDouble(), cost, 1e-4);
        lots.MoveNext();
    }
}

// A unit's factor or a day's norm outside the range of a weight is refused by row and column,
// and nothing is stored.
TEST_F(ImportTest, UnitFactorsAndDailyNormsKeepToTheRangeOfAWeight) {
    struct Case {
        int mode;
        QStringList cells;
        int column;
    };
    // A norm row begins with the name of an eater type. It is stored first, so that the figure is
    // the one thing wrong with the row.
    Run({"insert into type_eating (id, ename, shname) values (4, 'Ясли', 'ясли')"});
    // Each row has one figure out of range, above or below, and `column` gives its place in the
    // layout counted from 0. For the norms the first and the last figure are tried, columns 1 and
    // 9.
    const Case cases[] = {
        {ref_mode::Units, {"пачка", "1e20"}, 1},
        {ref_mode::Units, {"пачка", "-250"}, 1},
        {ref_mode::PhysiologicalNorms,
         {"ясли", "1e20", "50", "200", "1400", "1", "1", "45", "800", "10"},
         1},
        {ref_mode::PhysiologicalNorms,
         {"ясли", "30", "50", "200", "1400", "1", "1", "45", "800", "-10"},
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells.join(' ').toStdString());
        const refedit::ImportTarget target = Target(c.mode);
        const QString count = QStringLiteral("select count(*) from ") + target.table;
        const int before = Scalar(count);
        std::vector<ImportListRow> rows = ListRows({c.cells});
        rows[0].sheetRow = 2;
        const refedit::ImportOutcome outcome = refedit::AppendImportRows(db(), target, rows);
        EXPECT_EQ(outcome.stored, 0);
        ASSERT_EQ(outcome.refusedValues.size(), 1u);
        EXPECT_EQ(outcome.refusedValues[0].sheetRow, 2);
        // The refusal names the column by its caption, so the index of the case is translated
        // through the layout.
        EXPECT_EQ(outcome.refusedValues[0].column,
                  target.layout[static_cast<std::size_t>(c.column)].caption);
        EXPECT_EQ(outcome.refusedValues[0].why, QStringLiteral("допустимо число от 0 до 100000"));
        EXPECT_EQ(Scalar(count), before);
    }
}

// A negative price or quantity, or a date that does not read as one, is named by sheet, row and
// column; the check pass drops its row and the import pass stores nothing at all.
TEST_F(ImportTest, StockValuesTheirFieldsCannotTakeAreNamedAndNothingIsStored) {
    Run({"insert into valuta (IDVAL, shnamev, status) values (1, 'руб.', -1)",
         "insert into ed_izmer (id, ename, koef) values (5, 'л', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (7, 'Молоко', 5)",
         "insert into storages (IDSS, name) values (3, 'Основной')"});
    const ImportSheet sheet =
        Read(Workbook({{T("Продукт"), T("Ед.изм."), T("Количество"), T("Цена, руб."),
                        T("Реализовать до"), T("Дата поставки")},
                       {T("Молоко"), T("л"), N(2), N(80), T("20.12.2026"), T("01.12.2026")},
                       {T("Молоко"), T("л"), N(2), N(-3), T("20.12.2026"), T("01.12.2026")},
                       {T("Молоко"), T("л"), N(-1), N(80), T("31.02.2026"), T("вчера")}},
                      QStringLiteral("По приходам")),
             ref_mode::Stock);
    ASSERT_EQ(sheet.status, ImportSheet::Status::Read);
    EXPECT_EQ(sheet.sheetName, QStringLiteral("По приходам"));
    // Row numbers are those of the workbook, counted from 1; the header takes row 1, so the data
    // begin at 2.
    ASSERT_EQ(sheet.sheetRows, (std::vector<int>{2, 3, 4}));
    refedit::ImportTarget target = Target(ref_mode::Stock);
    target.storeId = 3;
    std::vector<ImportListRow> rows;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        rows.push_back({{}, sheet.rows[r], false, sheet.sheetRows[r]});
    }
    // Reduces refusals to short texts for comparison. Column and value go in with one call of arg,
    // so a percent sign in the caption could not be taken for a placeholder when the value is
    // filled in.
    const auto named = [](const std::vector<refedit::ImportRefusal>& refusals) {
        QStringList texts;
        for (const refedit::ImportRefusal& refusal : refusals) {
            texts << QStringLiteral("%1 %2 %3")
                         .arg(refusal.sheetRow)
                         .arg(refusal.column, refusal.value);
        }
        return texts;
    };
    // Refusals come row by row and, within a row, in column order. Row 4 gives three of them, so
    // the search does not stop at the first bad value; 31.02.2026 has the right form but is no day
    // of the calendar.
    const QStringList expected{"3 Цена, руб. -3", "4 Количество -1", "4 Реализовать до 31.02.2026",
                               "4 Дата поставки вчера"};

    // Runs before the check, while the bad rows are still in the list. Row 2 has nothing wrong
    // with it and is held back all the same.
    const refedit::ImportOutcome outcome = refedit::AppendImportRows(db(), target, rows);
    EXPECT_EQ(outcome.stored, 0);
    EXPECT_EQ(named(outcome.refusedValues), expected);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from storage")), 0);
    EXPECT_TRUE(refedit::ImportRefusalsMessage(sheet.sheetName, outcome.refusedValues)
                    .contains(QStringLiteral("лист \"По приходам\", строка 3, столбец \"Цена, "
                                             "руб.\": \"-3\"")));

    std::vector<refedit::ImportRefusal> refusals;
    // The check takes rows 3 and 4 out of `rows`, so the import after it sees just row 2 and
    // stores it.
    EXPECT_EQ(refedit::CheckImportRows(db(), target, rows, &refusals), 1);
    EXPECT_EQ(named(refusals), expected);
    EXPECT_EQ(refedit::AppendImportRows(db(), target, rows).stored, 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from storage where cost >= 0 and rddate is "
                                    "not null")),
              1);
}

// A figure or a date no lot has (1E+20 kg, a price of 1E+14, nothing at all, less than a gram
// of a kilogram or a kopeck, a delivery in 1800, a sale-by date before the delivery) is named by
// row, column, value and what it fails; the check pass drops its row and the import pass stores
// nothing at all.
TEST_F(ImportTest, AbsurdStockFiguresAndDatesAreRefusedAndNothingIsStored) {
    Run({"insert into valuta (IDVAL, shnamev, status) values (1, 'руб.', -1)",
         "insert into ed_izmer (id, ename, koef) values (5, 'л', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (7, 'Молоко', 5)",
         "insert into storages (IDSS, name) values (3, 'Основной')"});
    refedit::ImportTarget target = Target(ref_mode::Stock);
    target.storeId = 3;
    // The row each case spoils in one place: column 2 is the quantity, 3 the price, 4 the sale-by
    // date and 5 the delivery date.
    const QStringList sensible{"Молоко", "л", "2", "80", "20.12.2026", "01.12.2026"};
    const QString amount = QStringLiteral("допустимо число от 0,001 до 100000");
    const QString price = QStringLiteral("допустимо число 0 или от 0,01 до 10000000");
    const QString years = QStringLiteral("допустима дата с 01.01.1990 по 31.12.2099");
    // Each value breaks one rule, so one refusal is expected. Some lie just past a limit: 100001
    // for a quantity, 0,009 and 10000001 for a price. A quantity of 0 is refused although a price
    // of 0 is allowed. 30.11.2026 is within the permitted years but one day before the delivery on
    // 01.12.2026.
    const struct {
        int column;
        const char* value;
        QString why;
    } cases[] = {
        {2, "1E+20", amount},
        {2, "100001", amount},
        {2, "0", amount},
        {2, "-1", amount},
        {2, "0,00000000000000000001", amount},
        {3, "1E-20", price},
        {3, "0,009", price},
        {3, "1E+14", price},
        {3, "10000001", price},
        {3, "-3", price},
        {5, "01.12.1800", years},
        {4, "20.12.2100", years},
        {4, "30.11.2026", QStringLiteral("раньше даты поставки")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QStringList hostile = sensible;
        hostile[c.column] = QString::fromUtf8(c.value);
        // The sensible row goes first, so a refusal that names row 3 also proves that row 2 was
        // not blamed.
        std::vector<ImportListRow> rows = ListRows({sensible, hostile});
        rows[0].sheetRow = 2;
        rows[1].sheetRow = 3;
        const QString caption = target.layout[static_cast<std::size_t>(c.column)].caption;
        // Used for both passes, which must report the same refusal. A failed ASSERT leaves just
        // this lambda, so the rest of the case still runs.
        const auto named = [&](const std::vector<refedit::ImportRefusal>& refusals) {
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].sheetRow, 3);
            EXPECT_EQ(refusals[0].column, caption);
            // The value is echoed as it was written, so "1E+20" is not turned into a long figure.
            EXPECT_EQ(refusals[0].value, QString::fromUtf8(c.value));
            EXPECT_EQ(refusals[0].why, c.why);
        };

        const refedit::ImportOutcome outcome = refedit::AppendImportRows(db(), target, rows);
        EXPECT_EQ(outcome.stored, 0);
        named(outcome.refusedValues);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from storage")), 0);
        EXPECT_TRUE(
            refedit::ImportRefusalsMessage(QStringLiteral("По приходам"), outcome.refusedValues)
                .contains(QStringLiteral("лист \"По приходам\", строка 3, столбец \"%1\": "
                                         "\"%2\" — %3")
                              .arg(caption, QString::fromUtf8(c.value), c.why)));

        std::vector<refedit::ImportRefusal> refusals;
        EXPECT_EQ(refedit::CheckImportRows(db(), target, rows, &refusals), 1);
        named(refusals);
        // The one row left shows the sensible value in the tested column, so it was the hostile
        // row that was dropped.
        EXPECT_EQ(Column(rows, c.column), QStringList{sensible[c.column]});
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from storage")), 0);
    }
    // Stored after the loop, since each case expects an empty storage table. It also shows that
    // the refusals above were not caused by the sensible row.
    EXPECT_EQ(refedit::AppendImportRows(db(), target, ListRows({sensible})).stored, 1)
        << "the sensible row alone is stored";
}

TEST_F(ImportTest, PlannedDaysAreUniqueWithinTheirMenuType) {
    // Понедельник exists for menu type 1 while the import goes to type 2, so the name is still
    // free there and both days are stored.
    Run({"insert into days (id, dname, id_type_menu) values (1, 'Понедельник', 1)"});
    refedit::ImportTarget target = Target(ref_mode::PlanDays);
    target.menuTypeId = 2;
    std::vector<ImportListRow> rows = ListRows({{"Понедельник"}, {"Вторник"}});
    EXPECT_EQ(refedit::AppendImportRows(db(), target, rows).stored, 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from days where id_type_menu=2")), 2);
}

}  // namespace

/*
 * Times bulk deletion of products and import of stock and supplier rows, pairing the program's own
 * passes with direct SQLite code that must reach the same row counts. The benchmarks share one
 * temporary database, which Base builds at its first call and main asks for before anything is
 * timed. Its products have ids from 1001 up, so 1 to 1000 stay free for the products that are
 * added and deleted again. Tables that a pass changes are put back with the timer paused, so the
 * next pass meets the same data. Each pass compares a row count with a constant and reports an
 * error if they differ.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include "common/app_database.h"
#include "common/ref_mode.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"
#include "platform/locale/numeric_locale.h"
#include "platform/sheet/workbook.h"
#include "refedit/deletion_engine.h"
#include "refedit/import_rows.h"
#include "refedit/import_sheet.h"
#include "timed_iterations.h"

// Deleting 1,000 selected products that nothing refers to, beside 20,000 recipe lines, 20,000
// lots and 5,000 order lines of other products, and the check and import passes of 5,000
// stock rows; each through the program and through hand-written SQLite making the same
// counts, look-ups, deletes and inserts in one transaction. Reading the stock workbook is
// timed apart. Then the check and import passes of 50,000 supplier rows, every tenth a repeat
// of an earlier row and one in a hundred a supplier stored already, against hand-written
// SQLite making the same tests and inserts.

namespace {

// These products take ids 1 to 1000. The used ones start right after them, so changing this number
// moves the used ids in the set-up and in the stock rows alike.
constexpr int kDeleted = 1000;
constexpr int kUsed = 1000;  // products 1001..2000, referred to
// The used products take the lines in turn: line i goes to product 1001 + i % 1000, so 20,000
// lines give each product 20. The lots are spread the same way, and 5,000 order lines give each
// product 5.
constexpr int kRecipeLines = 20000;
constexpr int kLots = 20000;
constexpr int kOrderLines = 5000;
constexpr int kStockRows = 5000;
constexpr int kSupplierRows = 50000;
// Must stay at one per hundred supplier rows. Rows 55, 155 and so on to 49955 name stored
// suppliers 0 to 499; with fewer stored, the names beyond them would count as new. With these
// numbers 50,000 - 5,000 - 500 = 44,500 rows are left.
constexpr int kStoredSuppliers = 500;
// Rows whose name repeats an earlier row's (every tenth) or a stored supplier's (one in 100).
constexpr int kSupplierRowsLeft = kSupplierRows - kSupplierRows / 10 - kSupplierRows / 100;

// Created at first use and shared by the database, the settings and the workbook. QTemporaryDir
// deletes the directory with its contents when the static object is destroyed at exit.
QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// The static initializer runs the set-up once, at the first call; later calls only hand back the
// application's database. The other helpers reach the data through here, so none of them can see a
// half-filled database.
jet::Database& Base() {
    static const bool ready = [] {
        // The home directory and the settings path are pointed into the temporary folder before
        // the database is first opened, so that code reading them from then on finds the bench's
        // own places.
        qputenv("NUTRICON_HOME", Folder().filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder().filePath("config"));
        const QString path = Folder().filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        // One transaction around the 46,000 or so inserts; otherwise SQLite would commit after
        // each of them and the set-up would take far longer.
        db.BeginTrans();
        // The name of this unit is what the stock rows carry in their second cell, and id 9 is
        // what the products and lots refer to. Both have to match for the unit look-up to succeed.
        db.Execute(QStringLiteral("insert into ed_izmer (id, ename, koef) values (9, 'упак', 1)"));
        // Ids 1001 to 2000, with the id repeated in the name. StockRows makes the same names from
        // the same formula, which is how an import row finds its product.
        for (int p = kDeleted + 1; p <= kDeleted + kUsed; ++p) {
            db.Execute(
                QStringLiteral("insert into products (id, pname, id_ed_izmer) values (?, ?, 9)"),
                {p, QStringLiteral("Продукт %1").arg(p)});
        }
        for (int i = 0; i < kRecipeLines; ++i) {
            db.Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, iscard) "
                                      "values (?, ?, 0)"),
                       {1 + i / 10, kDeleted + 1 + i % kUsed});
        }
        // These lots have receipt ids 1 to 1000, twenty to a receipt. RemoveImportedLots relies on
        // none of them being null.
        for (int i = 0; i < kLots; ++i) {
            db.Execute(
                QStringLiteral("insert into storage (id_receipt, id_product, id_ed_izmer, "
                               "quantity, cost, status, IDSS) values (?, ?, 9, 1, 10, -1, 1)"),
                {1 + i / 20, kDeleted + 1 + i % kUsed});
        }
        for (int i = 0; i < kOrderLines; ++i) {
            db.Execute(QStringLiteral("insert into order_point (id_orders, id_product, IDSS) "
                                      "values (?, ?, 1)"),
                       {1 + i / 10, kDeleted + 1 + i % kUsed});
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

// Puts products 1 to 1000 back before a deletion pass. It inserts fixed ids, so the pass before
// must have removed them all. The transaction is committed here, so the timed deletion starts with
// none open from this step.
void AddDeletedProducts() {
    jet::Database& db = Base();
    db.BeginTrans();
    for (int p = 1; p <= kDeleted; ++p) {
        db.Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer) values (?, ?, 9)"),
                   {p, QStringLiteral("Удаляемый %1").arg(p)});
    }
    db.CommitTrans();
}

// Reads the first column of the first row, so the query has to give a row, as a plain count(*)
// does even for an empty table.
int Count(const char* sql) {
    return Base()
        .OpenRecordset(QString::fromUtf8(sql), jet::RecordsetType::Snapshot)
        .value(0)
        .toInt();
}

// The selection is made once, ahead of the loop, and reused, since ids and names are the same in
// each pass. Only the deletion loop and its run state fall inside the timed part; adding the
// products does not.
void BM_DeleteProducts_Program(benchmark::State& state) {
    std::vector<refedit::SelectedRow> rows;
    for (int p = 1; p <= kDeleted; ++p) {
        refedit::SelectedRow row;
        // Positions count from 1 and here equal the product id. Id and name repeat what
        // AddDeletedProducts stores, so the selection describes the rows really in the table.
        row.position = p;
        row.facts.id = p;
        row.facts.name = QStringLiteral("Удаляемый %1").arg(p);
        rows.push_back(row);
    }
    refedit::DeletionInput input;
    input.mode = ref_mode::Products;
    input.rule = refedit::RuleFor(input.mode);
    for (auto _ : state) {
        state.PauseTiming();
        AddDeletedProducts();
        state.ResumeTiming();
        // A new run state for each pass, so that the deleted count starts afresh and can be
        // compared with 1,000.
        refedit::DeletionRunState run;
        run.selected = kDeleted;
        refedit::RunDeletionLoop(Base(), input, rows, run);
        if (run.deleted != kDeleted) {
            state.SkipWithError("not every product was deleted");
        }
    }
}

// Owns one prepared statement from construction to destruction, so SQLite parses the text once and
// runs it for many ids. The arrays below build their elements in place; a copy would hold the same
// handle and finalize it a second time.
struct Statement {
    explicit Statement(const char* sql) {
        sqlite3_prepare_v2(Base().handle(), sql, -1, &statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(statement); }
    // Runs the statement for one id and gives the first column, or 0 when no row comes back. It
    // serves the deletes too: they finish without a row, so their result is 0 and is ignored.
    int CountFor(int id) {
        // A statement that has been stepped must be reset before SQLite accepts new bindings.
        sqlite3_reset(statement);
        // The same id goes into each parameter. That matters for the queries on replace, which
        // have two: the product may stand on either side of a replacement.
        for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
            sqlite3_bind_int(statement, i, id);
        }
        return sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    }
    sqlite3_stmt* statement = nullptr;
};

// Takes each product through six counts and then, if all are 0, six deletes, with the statements
// prepared once per pass and the whole pass in one transaction.
void BM_DeleteProducts_HandWrittenSqlite(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        AddDeletedProducts();
        state.ResumeTiming();
        sqlite3_exec(Base().handle(), "begin", nullptr, nullptr, nullptr);
        {
            // The enclosing block ends before the commit, so the statements are finalized first
            // and no count query is still standing on its row when the transaction closes.
            Statement checks[] = {
                Statement("select count(*) from recipes where id_product=?"),
                Statement("select count(*) from storage where id_product=?"),
                Statement("select count(*) from order_point where id_product=?"),
                Statement("select count(*) from norms where id_product=?"),
                Statement(
                    "select count(*) from replace where id_product=? or id_product_replace=?"),
                Statement("select count(*) from vitamin_quantity where id_product=?"),
            };
            // The order matters for the first two: the points are found through the norms rows of
            // the product, so deleting from norms first would leave nothing to find them by. The
            // product itself goes last, after the rows that refer to it.
            Statement deletes[] = {
                Statement("delete from NORMS_POINT where id_norms in (select id from norms where "
                          "id_product=?)"),
                Statement("delete from norms where id_product=?"),
                Statement("delete from replace where id_product=? or id_product_replace=?"),
                Statement("delete from vitamin_quantity where id_product=?"),
                Statement("delete from SEZON where id_product=?"),
                Statement("delete from products where id=?"),
            };
            for (int p = 1; p <= kDeleted; ++p) {
                int used = 0;
                for (Statement& check : checks) {
                    used += check.CountFor(p);
                }
                // With a sum of 0 there are no rows in norms, replace or vitamin_quantity for this
                // product, so the deletes on those tables find nothing, but they are still run and
                // timed. SEZON is cleared without having been counted.
                if (used == 0) {
                    for (Statement& del : deletes) {
                        del.CountFor(p);
                    }
                }
            }
        }
        sqlite3_exec(Base().handle(), "commit", nullptr, nullptr, nullptr);
        // Counts the whole table, so the test holds only while the 1,000 used products are the
        // only others in it.
        if (Count("select count(*) from products") != kUsed) {
            state.SkipWithError("not every product was deleted");
        }
    }
}

// Makes 5,000 rows of text cells in the order product, unit, quantity, price, sell-by date,
// delivery date. Row 0 names product 1001, row 999 product 2000 and row 1000 product 1001 again,
// so each product comes five times. The quantity has a decimal comma and the dates are day first,
// so both need converting.
std::vector<refedit::ImportListRow> StockRows() {
    std::vector<refedit::ImportListRow> rows;
    for (int i = 0; i < kStockRows; ++i) {
        rows.push_back({{},
                        {QStringLiteral("Продукт %1").arg(kDeleted + 1 + i % kUsed),
                         QStringLiteral("упак"), QStringLiteral("2,5"), QStringLiteral("80"),
                         QStringLiteral("20.12.2026"), QStringLiteral("01.12.2026")},
                        false});
    }
    return rows;
}

refedit::ImportTarget StockTarget() {
    refedit::ImportTarget target;
    target.mode = ref_mode::Stock;
    target.table = QStringLiteral("storage");
    // The layout comes first because the fields are worked out from it and the table name.
    target.layout = refedit::ImportLayoutOf(Base(), target.mode);
    target.fields = refedit::ImportFields(Base(), target.table, target.layout);
    // The same store number that the hand-written insert puts into IDSS.
    target.storeId = 1;
    return target;
}

// Tells imported lots from the set-up's by their missing receipt: the set-up's lots all have one,
// and the hand-written insert does not name that column. Giving imported lots a receipt would make
// them pile up from pass to pass.
void RemoveImportedLots() {
    Base().Execute(QStringLiteral("delete from storage where id_receipt is null"));
}

void BM_StockCheck_Program(benchmark::State& state) {
    const refedit::ImportTarget target = StockTarget();
    const std::vector<refedit::ImportListRow> loaded = StockRows();
    for (auto _ : state) {
        // The check gets its own copy in each pass, so nothing it does to the rows can reach the
        // next one. The copying is part of the measured time.
        std::vector<refedit::ImportListRow> rows = loaded;
        if (refedit::CheckImportRows(Base(), target, rows) != kStockRows) {
            state.SkipWithError("rows were dropped");
        }
    }
}

// Appends the prepared rows without running the check pass first, so the time is that of the
// append alone. The target and the rows are made once, before the loop.
void BM_StockImport_Program(benchmark::State& state) {
    const refedit::ImportTarget target = StockTarget();
    const std::vector<refedit::ImportListRow> rows = StockRows();
    for (auto _ : state) {
        if (refedit::AppendImportRows(Base(), target, rows).stored != kStockRows) {
            state.SkipWithError("rows were not stored");
        }
        state.PauseTiming();
        // Without this the table would grow by 5,000 lots a pass and later passes would work on a
        // larger table than earlier ones.
        RemoveImportedLots();
        state.ResumeTiming();
    }
}

// The same look-ups (and inserts) straight on SQLite: product and unit by name, the numbers
// and dates converted, one transaction.
int HandWrittenStock(bool insert) {
    // Works as one routine for both stock benchmarks: with insert false it does the look-ups and
    // conversions and only counts, with insert true it also stores each row that passed.
    sqlite3* handle = Base().handle();
    sqlite3_exec(handle, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* product = nullptr;
    sqlite3_stmt* unit = nullptr;
    sqlite3_stmt* add = nullptr;
    // SQLite's nocase folds only the 26 Latin letters, so the Cyrillic names must agree in case
    // with the stored ones. The generated rows do, as both sides build them from the same text.
    sqlite3_prepare_v2(handle, "select id from products where pname=? collate nocase", -1, &product,
                       nullptr);
    sqlite3_prepare_v2(handle, "select id from ed_izmer where ename=? collate nocase", -1, &unit,
                       nullptr);
    sqlite3_prepare_v2(handle,
                       "insert into storage (id_product, id_ed_izmer, quantity, cost, "
                       "date_realization, rddate, status, IDSS) values (?,?,?,?,?,?,-1,1)",
                       -1, &add, nullptr);
    int passed = 0;
    const std::vector<refedit::ImportListRow> rows = StockRows();
    for (const refedit::ImportListRow& row : rows) {
        // The bytes are kept in named variables because SQLITE_STATIC makes SQLite use them
        // without copying; they have to live until the step that reads them is done.
        const QByteArray productName = row.cells[0].trimmed().toUtf8();
        const QByteArray unitName = row.cells[1].trimmed().toUtf8();
        sqlite3_reset(product);
        sqlite3_bind_text(product, 1, productName.constData(), -1, SQLITE_STATIC);
        // 0 stands for "not found", which works because the ids in this database start above it.
        const int productId =
            sqlite3_step(product) == SQLITE_ROW ? sqlite3_column_int(product, 0) : 0;
        sqlite3_reset(unit);
        sqlite3_bind_text(unit, 1, unitName.constData(), -1, SQLITE_STATIC);
        const int unitId = sqlite3_step(unit) == SQLITE_ROW ? sqlite3_column_int(unit, 0) : 0;
        double quantity = 0;
        double cost = 0;
        double sellBy = 0;
        double delivered = 0;
        // The conversions stop at the first that fails, and the row is then skipped as a whole, so
        // a value left at 0 is never stored. For the generated rows "2,5" has to come out as 2.5
        // and "80" as 80.
        const bool converted = jet::ParseNumber(row.cells[2], &quantity) &&
                               jet::ParseNumber(row.cells[3], &cost) &&
                               jet::ParseDateText(row.cells[4], &sellBy) &&
                               jet::ParseDateText(row.cells[5], &delivered);
        if (productId == 0 || unitId == 0 || !converted) {
            continue;
        }
        // Counted before the insert, so the result is the number of rows that passed the tests in
        // both modes.
        ++passed;
        if (insert) {
            sqlite3_reset(add);
            sqlite3_bind_int(add, 1, productId);
            sqlite3_bind_int(add, 2, unitId);
            sqlite3_bind_double(add, 3, quantity);
            sqlite3_bind_double(add, 4, cost);
            sqlite3_bind_double(add, 5, sellBy);
            sqlite3_bind_double(add, 6, delivered);
            sqlite3_step(add);
        }
    }
    sqlite3_finalize(product);
    sqlite3_finalize(unit);
    sqlite3_finalize(add);
    sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
    return passed;
}

void BM_StockCheck_HandWrittenSqlite(benchmark::State& state) {
    for (auto _ : state) {
        if (HandWrittenStock(false) != kStockRows) {
            state.SkipWithError("rows were dropped");
        }
    }
}

void BM_StockImport_HandWrittenSqlite(benchmark::State& state) {
    for (auto _ : state) {
        if (HandWrittenStock(true) != kStockRows) {
            state.SkipWithError("rows were not stored");
        }
        state.PauseTiming();
        RemoveImportedLots();
        state.ResumeTiming();
    }
}

// Writes a workbook with the same 5,000 rows once, untimed, and then times reading it back. Here
// quantity, price and dates are stored as numbers and dates, not as the texts StockRows uses.
void BM_ReadStockWorkbook(benchmark::State& state) {
    const QString path = Folder().filePath(QStringLiteral("stock.xlsx"));
    {
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.setName(QStringLiteral("По приходам"));
        const QStringList captions{"Продукт", "Ед.изм.",        "Количество",
                                   "Цена, ",  "Реализовать до", "Дата поставки"};
        // Cells count from 1 and row 1 holds the captions, so data row r goes to sheet row r + 2
        // and the last one to row 5001.
        for (int c = 0; c < captions.size(); ++c) {
            ws.Cells(1, c + 1).setValue(captions[c]);
        }
        for (int r = 0; r < kStockRows; ++r) {
            ws.Cells(r + 2, 1).setValue(QStringLiteral("Продукт %1").arg(kDeleted + 1 + r % kUsed));
            ws.Cells(r + 2, 2).setValue(QStringLiteral("упак"));
            ws.Cells(r + 2, 3).setValue(2.5);
            ws.Cells(r + 2, 4).setValue(80);
            ws.Cells(r + 2, 5).setValue(QDate(2026, 12, 20));
            ws.Cells(r + 2, 6).setValue(QDate(2026, 12, 1));
        }
        book.SaveAs(path);
    }
    const refedit::ImportTarget target = StockTarget();
    for (auto _ : state) {
        const refedit::ImportSheet sheet =
            refedit::ReadImportSheet(path, target.mode, target.layout, target.fields);
        // The caption row must not be counted: 5,001 rows are filled and 5,000 are expected back.
        if (sheet.rows.size() != static_cast<std::size_t>(kStockRows)) {
            state.SkipWithError("the sheet was not read");
        }
    }
}

// Makes new names, repeats and stored names by position. Row 9 repeats row 0 with leading spaces
// and other letter case, so it is recognized only after trimming and case folding; row 155 names
// stored supplier 1. The two cases never meet, as a row ending in 55 does not end in 9, and a
// repeat always points at a row ending in 0, which has a new name.
std::vector<refedit::ImportListRow> SupplierRows() {
    std::vector<refedit::ImportListRow> rows;
    for (int i = 0; i < kSupplierRows; ++i) {
        QString name = QStringLiteral("ООО «Поставщик %1»").arg(i);
        if (i % 10 == 9) {
            name = QStringLiteral("  ооо «ПОСТАВЩИК %1»").arg(i - 9);
        } else if (i % 100 == 55) {
            name = QStringLiteral("Прежний поставщик %1").arg(i / 100);
        }
        rows.push_back({{},
                        {name, QStringLiteral("Иванова А. П."), QStringLiteral("8 (4012) 55-21-40"),
                         QStringLiteral("г. Калининград, ул. Складская, д. %1").arg(i % 90),
                         QString(), QStringLiteral("Договор %1").arg(i)},
                        false});
    }
    return rows;
}

refedit::ImportTarget SupplierTarget() {
    refedit::ImportTarget target;
    target.mode = ref_mode::Suppliers;
    target.table = QStringLiteral("supplier");
    target.layout = refedit::ImportLayoutOf(Base(), target.mode);
    target.fields = refedit::ImportFields(Base(), target.table, target.layout);
    return target;
}

// The suppliers stored before each pass.
void ResetSuppliers() {
    // The first call empties the table, whatever the new database held, and inserts the 500. Later
    // calls skip this and only run the delete below.
    static const bool made = [] {
        jet::Database& db = Base();
        db.BeginTrans();
        db.Execute(QStringLiteral("delete from supplier"));
        for (int i = 0; i < kStoredSuppliers; ++i) {
            db.Execute(QStringLiteral("insert into supplier (sname) values (?)"),
                       {QStringLiteral("Прежний поставщик %1").arg(i)});
        }
        db.CommitTrans();
        return true;
    }();
    (void)made;
    // Tells imported suppliers from stored ones by how the name starts; the star is the Jet
    // wildcard for any text. Generated rows with the stored prefix are repeats and are not to be
    // inserted, so the 500 stay as they were.
    Base().Execute(QStringLiteral("delete from supplier where not sname like 'Прежний*'"));
}

void BM_SupplierCheck_Program(benchmark::State& state) {
    ResetSuppliers();
    const refedit::ImportTarget target = SupplierTarget();
    const std::vector<refedit::ImportListRow> loaded = SupplierRows();
    for (auto _ : state) {
        std::vector<refedit::ImportListRow> rows = loaded;
        if (refedit::CheckImportRows(Base(), target, rows) != kSupplierRowsLeft) {
            state.SkipWithError("another number of rows left");
        }
    }
}

// The rows go in without a check pass before them, so the append itself is expected to leave out
// the 5,500 repeats and store 44,500.
void BM_SupplierImport_Program(benchmark::State& state) {
    ResetSuppliers();
    const refedit::ImportTarget target = SupplierTarget();
    const std::vector<refedit::ImportListRow> rows = SupplierRows();
    for (auto _ : state) {
        if (refedit::AppendImportRows(Base(), target, rows).stored != kSupplierRowsLeft) {
            state.SkipWithError("another number of rows stored");
        }
        state.PauseTiming();
        ResetSuppliers();
        state.ResumeTiming();
    }
}

// The same tests straight on SQLite: the stored names read once, a row's name tested against
// them and the rows kept before it as the database compares names, the row inserted.
int HandWrittenSuppliers(bool insert) {
    // Shared by both supplier benchmarks: insert false only counts the rows that pass, insert true
    // stores them as well.
    sqlite3* handle = Base().handle();
    sqlite3_exec(handle, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* stored = nullptr;
    sqlite3_stmt* add = nullptr;
    sqlite3_prepare_v2(handle, "select sname from supplier", -1, &stored, nullptr);
    sqlite3_prepare_v2(handle,
                       "insert into supplier (sname, contact, phone, address, notes) values "
                       "(?,?,?,?,?)",
                       -1, &add, nullptr);
    QSet<QString> names;
    // The names are folded by Qt, which also handles Cyrillic, unlike SQLite's nocase. The loop
    // runs until no row is left, so reading the table is over before anything is inserted into it.
    while (sqlite3_step(stored) == SQLITE_ROW) {
        names.insert(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stored, 0)))
                .toCaseFolded());
    }
    int passed = 0;
    const std::vector<refedit::ImportListRow> rows = SupplierRows();
    for (const refedit::ImportListRow& row : rows) {
        const QString name = row.cells[0].trimmed();
        if (name.isEmpty() || names.contains(name.toCaseFolded())) {
            continue;
        }
        // Adding each kept name makes the set cover earlier rows too. Row 0 adds its folded name,
        // and row 9, trimmed and folded, is then found in the set and skipped.
        names.insert(name.toCaseFolded());
        ++passed;
        if (insert) {
            // Holds the bytes of all five texts until the step, since SQLITE_STATIC leaves them
            // uncopied. A single buffer reused in the loop would leave the earlier parameters
            // pointing at replaced data.
            QByteArray texts[5];
            // Cell 4 is passed over: it is empty in the generated rows and the insert has no
            // column for it. Cell 5 goes to notes.
            const int columns[5] = {0, 1, 2, 3, 5};
            sqlite3_reset(add);
            for (int c = 0; c < 5; ++c) {
                texts[c] = row.cells[columns[c]].trimmed().toUtf8();
                sqlite3_bind_text(add, c + 1, texts[c].constData(), -1, SQLITE_STATIC);
            }
            sqlite3_step(add);
        }
    }
    sqlite3_finalize(stored);
    sqlite3_finalize(add);
    sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
    return passed;
}

void BM_SupplierCheck_HandWrittenSqlite(benchmark::State& state) {
    ResetSuppliers();
    for (auto _ : state) {
        if (HandWrittenSuppliers(false) != kSupplierRowsLeft) {
            state.SkipWithError("another number of rows left");
        }
    }
}

void BM_SupplierImport_HandWrittenSqlite(benchmark::State& state) {
    ResetSuppliers();
    for (auto _ : state) {
        if (HandWrittenSuppliers(true) != kSupplierRowsLeft) {
            state.SkipWithError("another number of rows stored");
        }
        state.PauseTiming();
        ResetSuppliers();
        state.ResumeTiming();
    }
}

}  // namespace

// The two deletion benchmarks get a set number of passes instead of letting the library choose one
// from the measured time, which would not count the 1,000 inserts made while the timer is paused.
BENCHMARK(BM_DeleteProducts_Program)->Unit(benchmark::kMillisecond)->Iterations(TimedIterations(3));
BENCHMARK(BM_DeleteProducts_HandWrittenSqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(TimedIterations(3));
// From here on the library picks the number of passes itself, so a benchmark must work for any
// number of them.
BENCHMARK(BM_StockCheck_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockCheck_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockImport_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockImport_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStockWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplierCheck_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplierCheck_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplierImport_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplierImport_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Comes after the application object, because on Unix its constructor switches the process to
    // the system's locale, which may write numbers with a comma.
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    // Builds the database now, so that its set-up does not fall into the first benchmark's run.
    Base();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

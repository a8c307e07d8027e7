// The store's turnover statement (every store, quantities and sums) and the accumulative
// statement of issues of the state institutions' form (a sheet per month) over one year of a
// kindergarten: 150 products, 150 opening lots, 400 receipts of 5 lots, 250 menu-requirements
// (their numbers and approval: the reports read no more of them) with their expenses of 40
// lines, a few write-offs and drafts. Program: the main menu's command with its questions
// answered, as the user waits for it: the template opened, the lots read and filled in, the
// file saved. Direct: the same figures read with hand-written SQLite statements and the same
// cells (values, number formats, merges, borders, sheets, page set-up) written with the xlsx
// writer. Before timing, both sides' files are read back and compared cell by cell. One run of
// each side, the first of its kind in the process; then the movement reader alone, warm.
// Run: build/bench/printforms_reports_bench

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <malloc.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "common/amount_in_words.h"
#include "common/app_database.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/printout_files.h"
#include "db/open_database.h"
#include "platform/jet/value.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "printforms/report_commands.h"
#include "printforms/report_questions.h"
#include "printforms/store_movement_reader.h"

#include "direct_xlsx_looks.h"
#include "hand_statement.h"
#include "statements_direct.h"
#include "xlsx_difference.h"

namespace {

using direct::Day;
using direct::Framed;
using direct::Institution;
using direct::Kilos;
using direct::Looks;
using direct::Money;
using direct::ReadInstitution;
using direct::Serial;
using direct::Statement;
using direct::Utf8;
using Look = direct::CellLook;
using Sheet = direct::StatementSheet;

// FillYear's formulas lean on these sizes. 250 requirements on the weekdays from 1 January end on
// 16 December, within the 261 weekdays of 2025, and 40 lines set three products apart span 117 of
// the 150 products, so no expense names a product twice.
constexpr int kProducts = 150;
constexpr int kSuppliers = 10;
constexpr int kReceipts = 400;
constexpr int kLotsPerReceipt = 5;
constexpr int kRequirements = 250;
constexpr int kLinesPerExpense = 40;
// Write-off w is dated in month 2w, so six is the most the year holds: a seventh would ask for
// month 14 and give an invalid date.
constexpr int kWriteOffs = 6;
// Both sides take the period from this pair. FillYear also spreads the receipts over a literal 365
// days, so a leap year or a shorter period needs that formula changed too.
const QDate kStart(2025, 1, 1);
const QDate kEnd(2025, 12, 31);

// The captions do several jobs: they pick the menu command, name the template file that Prepare
// copies and, for the turnover statement, serve as the heading of the hand-written sheet. A
// changed letter breaks the command lookup or the comparison.
const QString kTurnover = QStringLiteral("Оборотно-сальдовая ведомость");
const QString kIssues = QStringLiteral("Накопительная ведомость расхода (ОКУД 0504038)");

QString DocumentsFolder() {
    // The variable is read on each call, so Prepare must have set NUTRICON_HOME before anything
    // asks for a path.
    return QDir(qEnvironmentVariable("NUTRICON_HOME")).filePath(QStringLiteral("Документы"));
}

QString ScratchPath(const char* name) {
    return QDir(qEnvironmentVariable("NUTRICON_HOME")).filePath(QString::fromLatin1(name));
}

// ---- the year's data ----

class Insert {
public:
    // One prepared statement serves all rows of a table: the constructor compiles it, each call
    // binds and runs it, and the destructor finalizes it.
    Insert(sqlite3* handle, const char* sql) { sqlite3_prepare_v2(handle, sql, -1, &s_, nullptr); }
    ~Insert() { sqlite3_finalize(s_); }
    Insert& operator()(std::initializer_list<QVariant> values) {
        // SQLite numbers its placeholders from 1. The values must come in the order of the column
        // list, one for each placeholder, because bindings survive a reset and a value left out
        // would repeat the previous row's.
        int i = 1;
        for (const QVariant& value : values) {
            if (value.isNull()) {
                sqlite3_bind_null(s_, i);
            } else if (value.typeId() == QMetaType::Int) {
                sqlite3_bind_int(s_, i, value.toInt());
            } else if (value.typeId() == QMetaType::Double) {
                sqlite3_bind_double(s_, i, value.toDouble());
            } else {
                // The bytes live only to the end of this branch, before the statement runs, so
                // SQLITE_TRANSIENT has SQLite take its own copy.
                const QByteArray text = value.toString().toUtf8();
                sqlite3_bind_text(s_, i, text.constData(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            }
            ++i;
        }
        sqlite3_step(s_);
        // The reset ends the run and makes the statement ready for the next row; without it new
        // values could not be bound.
        sqlite3_reset(s_);
        return *this;
    }

private:
    sqlite3_stmt* s_ = nullptr;
};

void Exec(sqlite3* handle, const char* sql) {
    sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
}

// The lot of `product` in `store` that arrived last on or before `day`, by the lots' arrivals.
struct Arrival {
    int day;
    int lot;
};
// Expects the arrivals in ascending order of day, since the last entry that qualifies wins, not
// the greatest day. With arrivals on days 10, 20 and 20, day 25 gives the third lot and day 15 the
// first. The result is 0 if nothing had arrived by then.
int LatestLot(const std::vector<Arrival>& arrivals, int day) {
    int lot = 0;
    for (const Arrival& arrival : arrivals) {
        if (arrival.day <= day) {
            lot = arrival.lot;
        }
    }
    return lot;
}

void FillYear(sqlite3* h) {
    // One transaction holds the whole year. Outside it SQLite would commit each of the more than
    // ten thousand inserts by itself, which is far slower.
    Exec(h, "begin");
    Exec(h,
         "update INF set naim='Детский сад №5 «Солнышко»', famK='Кузнецова', ImK='Ольга', "
         "OtchK='Петровна', famB='Белова', ImB='Анна', OtchB='Игоревна', famMat='Маркова', "
         "ImMat='Инна', OtchMat='Юрьевна', okpo='12345678', struktur='Пищеблок'");
    // This is an update, as for INF above, so it relies on the freshly created database already
    // holding the row; on an empty table it would change nothing.
    Exec(h, "update storages set name='Основной' where IDSS=1");
    Exec(h, "insert into storages (IDSS, name) values (2, 'Овощной')");
    // Units 1 to 3 are what n % 3 + 1 yields below. Products and their lots use the same formula,
    // so each product is counted in a single unit and takes one line in the statement.
    Exec(h, "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)");
    Exec(h, "insert into ed_izmer (id, ename, koef) values (2, 'шт', 1)");
    Exec(h, "insert into ed_izmer (id, ename, koef) values (3, 'л', 1000)");
    Insert product(h, "insert into products (id, pname, id_ed_izmer, schif) values (?, ?, ?, ?)");
    Insert supplier(h, "insert into supplier (id, sname) values (?, ?)");
    Insert receipt(h,
                   "insert into receipt (id, rdate, status, \"№docum\", id_supplier) "
                   "values (?, ?, ?, ?, ?)");
    Insert lot(h,
               "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
               "status, IDSS) values (?, ?, ?, ?, ?, ?, ?, ?)");
    Insert expense(h,
                   "insert into expence_docum (id, ddate, status, \"№docum\") values (?, ?, ?, ?)");
    Insert expenseLine(h,
                       "insert into expense (id_storage, quantity, id_expence_docum) "
                       "values (?, ?, ?)");
    Insert requirement(h,
                       "insert into menutr (IDM, \"date\", status, id_ex, nom_m) "
                       "values (?, ?, ?, ?, ?)");
    Insert writeOff(h, "insert into spisanie (id, wdate, status, \"№docum\") values (?, ?, ?, ?)");
    Insert writeOffLine(h,
                        "insert into spisanie_point (id_spisanie, id_storage, quantity, why) "
                        "values (?, ?, ?, ?)");

    // Quantities in tenths and prices in ten-kopeck steps, so that every sum holds whole
    // kopecks and both sides round the same figures.
    std::vector<std::vector<Arrival>> mainLots(kProducts + 1);
    // The second store keeps one list for all products together, so a lookup here finds its newest
    // lot whatever the product is.
    std::vector<Arrival> secondLots;
    for (int n = 1; n <= kProducts; ++n) {
        // Even numbers get a capital letter and odd ones a small one, so the two sides agree only
        // if both sort names without regard to case; a plain code point order would put all the
        // capitals first.
        product({n,
                 (n % 2 == 0 ? QStringLiteral("Продукт %1") : QStringLiteral("продукт %1"))
                     .arg(n, 3, 10, QLatin1Char('0')),
                 n % 3 + 1, QStringLiteral("0%1").arg(1000 + n)});
        // An opening lot has status -1 and no receipt, and counts by its own status. Product 1
        // gets 51.5 units at 26.3.
        lot({n, n, 50 + n % 20 + 0.5, 25 + n % 40 + 0.3, n % 3 + 1, 0, -1, 1});
        // The 1990 entry stands first in every product's list, so a lookup in the main store for
        // any day of the year finds a lot.
        mainLots[n].push_back({Serial(QDate(1990, 1, 1)), n});
    }
    for (int n = 1; n <= kSuppliers; ++n) {
        supplier({n, QStringLiteral("Поставщик %1").arg(n)});
    }
    // Lot ids 1 to 150 belong to the opening lots, so the receipts' lots start at 151.
    int lotId = kProducts;
    for (int k = 0; k < kReceipts; ++k) {
        // Integer division spreads the receipts evenly and in ascending order, as LatestLot needs:
        // k = 0 falls on 1 January and k = 399 on day 364, 31 December. Some neighbouring receipts
        // share a day.
        const int day = Serial(kStart.addDays(k * 365 / kReceipts));
        // Every fiftieth receipt is a draft, 8 in all. Each of them also meets the store condition
        // below, so the drafts lie in store 2, which keeps 32 approved receipts.
        const bool approved = k % 50 != 49;
        const int store = k % 10 == 9 ? 2 : 1;
        receipt(
            {k + 1, day, approved ? -1 : 0, QStringLiteral("П-%1").arg(k + 1), k % kSuppliers + 1});
        for (int j = 0; j < kLotsPerReceipt; ++j) {
            // 7 has no common factor with 150, so any 150 consecutive lots cover each product
            // once. The store pattern repeats every 50 lots, which divides 150, so the same 15
            // products always go to store 2 and are issued from the main store out of their
            // opening lots alone.
            const int p = (k * kLotsPerReceipt + j) * 7 % kProducts + 1;
            const double quantity = 10 + (k * 3 + j * 11) % 41 + ((k + j) % 10) / 10.0;
            const double cost = 30 + (k * 13 + j * 29) % 250 + ((k * 7 + j) % 10) / 10.0;
            // Status 0 leaves it to the receipt's approval whether the lot counts.
            lot({++lotId, p, quantity, cost, p % 3 + 1, k + 1, 0, store});
            // Lots of a draft receipt are stored but not listed here, so no expense or write-off
            // draws on them.
            if (approved) {
                (store == 1 ? mainLots[p] : secondLots).push_back({day, lotId});
            }
        }
    }
    int expenseId = 0;
    // The number of expenses ends the loop, not the date; weekends are passed over without using
    // up a number.
    for (QDate day = kStart; expenseId < kRequirements; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5) {
            continue;
        }
        // From here d is the zero-based index that drives the patterns, while expenseId is already
        // the one-based id of the row being written.
        const int d = expenseId++;
        const int serial = Serial(day);
        expense({expenseId, serial, -1, QStringLiteral("Р-%1").arg(expenseId)});
        for (int i = 0; i < kLinesPerExpense; ++i) {
            const int p = (d * 37 + i * 3) % kProducts + 1;
            // Gives 0.2 to 1.4 in steps of a tenth. For d = 0 and i = 1 it is (2 + 7) / 10 = 0.9.
            const double quantity = (2 + (d * 5 + i * 7) % 13) / 10.0;
            expenseLine({LatestLot(mainLots[p], serial), quantity, expenseId});
        }
        if (d % 10 == 5) {
            expenseLine({LatestLot(secondLots, serial), 1.5, expenseId});
        }
        // A few requirements not approved: their expenses keep their own numbers.
        requirement(
            {expenseId, serial, d % 25 == 24 ? 0 : -1, expenseId, QString::number(expenseId)});
    }
    // Drafts, which count nowhere.
    expense({expenseId + 1, Serial(QDate(2025, 6, 2)), 0, QStringLiteral("Р-черновик")});
    expenseLine({LatestLot(mainLots[1], Serial(QDate(2025, 6, 2))), 5.0, expenseId + 1});
    for (int w = 1; w <= kWriteOffs; ++w) {
        const int serial = Serial(QDate(2025, 2 * w, 15));
        writeOff({w, serial, -1, QStringLiteral("С-%1").arg(w)});
        // At w = 6 these are products 66 and 102, still within the 150; more write-offs or fewer
        // products could index past mainLots.
        for (int p : {w * 11, w * 17}) {
            writeOffLine({w, LatestLot(mainLots[p], serial), 0.5, QStringLiteral("Порча")});
        }
    }
    Exec(h, "commit");
}

void Prepare(QTemporaryDir& folder) {
    // The paths used by the copying below and by the reports depend on this variable, so it comes
    // first. Settings are redirected as well, so that the user's own configuration does not affect
    // the run.
    qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
    QDir(folder.path()).mkpath(QStringLiteral("home/Шаблоны"));
    QDir(folder.path()).mkpath(QStringLiteral("home/Документы"));
    for (const QString& caption : {kTurnover, kIssues}) {
        const QString name = caption + QStringLiteral(" (шаблон)");
        // TEMPLATE_FOLDER comes from the build and must be a string literal, because
        // QStringLiteral accepts nothing else.
        QFile::copy(
            QStringLiteral(TEMPLATE_FOLDER) + QLatin1Char('/') + name + QStringLiteral(".xltx"),
            TemplatePath(name));
    }
    shell::SetDesktopOpeningEnabled(false);
    const QString path = folder.filePath(QStringLiteral("year.mdb"));
    OpenAndUpgradeDatabase(path, OpenMode::Create);
    OpenAndUpgradeDatabase(path, OpenMode::Open);
    // FillYear and the hand-written side reach the data through AppDatabase, so it must be set
    // before either runs.
    SetAppDatabase(jet::Database::Open(path));
    FillYear(AppDatabase().handle());

    RegisterReportCommands();
    // Fixed answers stand in for the questions. They must name the same period and store as the
    // hand-written side, or the comparison in main fails.
    ReportDialogs().askStatement = [] {
        return std::optional<StatementAnswer>({kStart, kEnd, 0, true, true});
    };
    ReportDialogs().askStoreProduct = [] {
        return std::optional<StoreProductAnswer>({kStart, kEnd, 1, 0});
    };
}

// ---- the program's side ----

void ClearDocuments() {
    // Removes every file it finds, so it may run only after Prepare has pointed NUTRICON_HOME at
    // the temporary folder.
    QDir documents(DocumentsFolder());
    for (const QString& file : documents.entryList(QDir::Files)) {
        documents.remove(file);
    }
}

// Runs the main menu's command in an empty documents folder; the path of the one file it
// saved, or empty.
QString RunReport(const QString& caption) {
    const QDir documents(DocumentsFolder());
    RunMenuCommand(caption);
    const QStringList saved = documents.entryList(QDir::Files);
    // Emptying the folder is left to the caller. With a leftover file beside the new one the count
    // is 2, and the result is empty just as if nothing had been saved.
    return saved.size() == 1 ? documents.filePath(saved.front()) : QString();
}

// ---- the same by hand ----

struct TurnoverLine {
    QString name, unit;
    int productId = 0, unitId = 0;
    double quantities[4] = {};  // opening, receipts, issues, closing
    // Each lot's quantity is multiplied by that lot's own cost before adding, so a sum cannot be
    // worked out again from the line's total quantity.
    double sums[4] = {};
};

// The query yields one row per lot, with its issues split in two. An issue counts against the
// opening balance only if both it and the lot's arrival precede the period; otherwise it belongs
// to the period, so an issue dated before its lot arrived is not lost. UNION ALL keeps equal lines
// of different documents apart, and total() gives 0 instead of null for a lot without issues.
std::vector<TurnoverLine> ReadTurnover(sqlite3* h) {
    // Per counting lot: its arrival before the period, its issues before the period (from
    // a lot that had arrived by then) and in it.
    Statement lots(
        h,
        "with lots as (select s.id, s.id_product, s.id_ed_izmer, s.cost, s.quantity, "
        "cast(case when s.status = -1 then coalesce(s.rddate, 32874) else r.rdate end as "
        "integer) as day from storage s left join receipt r on r.id = s.id_receipt "
        "where s.status = -1 or r.status = -1), "
        "issues as (select x.id_storage as lot, d.ddate as day, x.quantity as q "
        "from expense x join expence_docum d on d.id = x.id_expence_docum "
        "where d.status = -1 and d.ddate < ?2 "
        "union all select x.id_storage, d.wdate, x.quantity from spisanie_point x "
        "join spisanie d on d.id = x.id_spisanie where d.status = -1 and d.wdate < ?2) "
        "select l.id_product, l.id_ed_izmer, p.pname, e.ename, l.cost, l.quantity, "
        "l.day < ?1, total(case when i.day < ?1 and l.day < ?1 then i.q end), "
        "total(case when i.day >= ?1 or l.day >= ?1 then i.q end) "
        "from lots l left join issues i on i.lot = l.id "
        "left join products p on p.id = l.id_product left join ed_izmer e on e.id = l.id_ed_izmer "
        "where l.day < ?2 group by l.id order by l.id_product, l.id_ed_izmer, l.cost, l.id");
    // The end is bound as the following day and compared with "less than", so the whole last day
    // counts even if a date carries a time.
    lots.bind(1, Serial(kStart)).bind(2, Serial(kEnd) + 1);
    std::map<std::pair<int, int>, TurnoverLine> byProduct;
    while (lots.step()) {
        // The key holds the unit as well, so quantities of one product in different units are
        // never added together.
        TurnoverLine& line = byProduct[{lots.integer(0), lots.integer(1)}];
        line.productId = lots.integer(0);
        line.unitId = lots.integer(1);
        line.name = lots.text(2);
        line.unit = lots.text(3);
        const double cost = lots.number(4);
        const bool before = lots.integer(6) != 0;
        // A lot of 50 from before the period with 10 issued before it and 5 in it gives 40, 0, 5,
        // 35. A lot of 20 received in the period with 3 issued gives 0, 20, 3, 17.
        const double opening = (before ? lots.number(5) : 0) - lots.number(7);
        const double received = before ? 0 : lots.number(5);
        const double issued = lots.number(8);
        const double moves[4] = {opening, received, issued, opening + received - issued};
        for (int i = 0; i < 4; ++i) {
            line.quantities[i] += moves[i];
            line.sums[i] += moves[i] * cost;
        }
    }
    std::vector<TurnoverLine> lines;
    for (auto& [key, line] : byProduct) {
        // A line is dropped only if all four figures are zero; a product received and used up
        // within the period stays, though its opening and closing are zero.
        if (line.quantities[0] != 0 || line.quantities[1] != 0 || line.quantities[2] != 0 ||
            line.quantities[3] != 0) {
            lines.push_back(std::move(line));
        }
    }
    std::sort(lines.begin(), lines.end(), [](const TurnoverLine& a, const TurnoverLine& b) {
        const int byName = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        if (byName != 0) {
            return byName < 0;
        }
        // Product and unit ids together are unique, so no two lines compare equal and the order is
        // fixed even though std::sort is not stable.
        return std::tuple(a.unit, a.productId, a.unitId) <
               std::tuple(b.unit, b.productId, b.unitId);
    });
    return lines;
}

bool WriteTurnoverByHand(const QString& path) {
    sqlite3* h = AppDatabase().handle();
    const Institution who = ReadInstitution(h);
    const std::vector<TurnoverLine> lines = ReadTurnover(h);
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    Looks looks(book);
    Sheet ws{workbook_add_worksheet(book, "Лист1"), looks};
    constexpr int kLast = 11;
    const double widths[] = {5, 32, 7, 11, 11, 11, 11, 11, 11, 11, 11};
    for (int c = 1; c <= kLast; ++c) {
        ws.width(c, widths[c - 1]);
    }
    ws.heading(kLast, kTurnover, who.name,
               QStringLiteral("с ") + Day(kStart) + QStringLiteral(" по ") + Day(kEnd) +
                   QStringLiteral(", все склады"));
    // The table takes rows 5 and 6 for its heads and starts its lines at row 7: 150 lines fill
    // rows 7 to 156 and the total stands in 157. The frames need this row before any cell is
    // written.
    const int bottom = 7 + static_cast<int>(lines.size());  // the total row
    const Look head{9, true, "", LXW_ALIGN_CENTER, LXW_ALIGN_VERTICAL_CENTER, true};
    const auto headAt = [&](int row, int column) {
        return Framed(head, row, column, 5, 1, bottom, kLast);
    };
    const QString pairs[] = {QStringLiteral("Остаток на ") + Day(kStart.addDays(-1)),
                             QStringLiteral("Приход"), QStringLiteral("Расход"),
                             QStringLiteral("Остаток на ") + Day(kEnd)};
    const QString firstHeads[] = {QStringLiteral("№"), QStringLiteral("Наименование"),
                                  QStringLiteral("Ед. изм.")};
    for (int c = 1; c <= 3; ++c) {
        ws.merge(5, c, 6, c, firstHeads[c - 1], headAt(5, c));
        // The look depends on the cell's place in the table, so the covered cell of a merge is
        // written separately with its own frame, after the merge.
        ws.blank(6, c, headAt(6, c));
    }
    for (int i = 0; i < 4; ++i) {
        // The four pairs start at columns 4, 6, 8 and 10, which is why the last column is 11.
        const int c = 4 + 2 * i;
        ws.merge(5, c, 5, c + 1, pairs[i], headAt(5, c));
        ws.blank(5, c + 1, headAt(5, c + 1));
        ws.text(6, c, QStringLiteral("Количество"), headAt(6, c));
        ws.text(6, c + 1, QStringLiteral("Сумма, руб."), headAt(6, c + 1));
    }
    const Look cell{10, false, "", LXW_ALIGN_CENTER, LXW_ALIGN_VERTICAL_CENTER, true};
    Look numberLook = cell, nameLook = cell, quantityLook = cell, moneyLook = cell;
    numberLook.numberFormat = "0";
    nameLook.horizontal = LXW_ALIGN_LEFT;
    quantityLook.horizontal = moneyLook.horizontal = LXW_ALIGN_RIGHT;
    quantityLook.numberFormat = "0.000";
    moneyLook.numberFormat = "0.00";
    double totals[4] = {};
    // Runs one step past the lines; that extra step writes the total row, which is therefore there
    // even without any lines.
    for (std::size_t n = 0; n <= lines.size(); ++n) {
        const int r = 7 + static_cast<int>(n);
        const bool total = n == lines.size();
        const auto at = [&](Look look, int column) {
            // The look arrives by value, so bold type for the total row does not leak into the
            // shared looks.
            look.bold = total;
            return Framed(look, r, column, 5, 1, bottom, kLast);
        };
        if (total) {
            ws.blank(r, 1, at(numberLook, 1));
            ws.text(r, 2, QStringLiteral("Итого"), at(nameLook, 2));
            ws.blank(r, 3, at(cell, 3));
            for (int i = 0; i < 4; ++i) {
                // The lines are in kilograms, pieces and litres, so a total quantity would have no
                // unit; only the money is added up.
                ws.blank(r, 4 + 2 * i, at(quantityLook, 4 + 2 * i));
                ws.number(r, 5 + 2 * i, Money(totals[i]), at(moneyLook, 5 + 2 * i));
            }
            continue;
        }
        const TurnoverLine& line = lines[n];
        ws.number(r, 1, static_cast<double>(n + 1), at(numberLook, 1));
        ws.text(r, 2, line.name, at(nameLook, 2));
        ws.text(r, 3, line.unit, at(cell, 3));
        for (int i = 0; i < 4; ++i) {
            ws.number(r, 4 + 2 * i, Kilos(line.quantities[i]), at(quantityLook, 4 + 2 * i));
            ws.number(r, 5 + 2 * i, Money(line.sums[i]), at(moneyLook, 5 + 2 * i));
            totals[i] += Money(line.sums[i]);  // the sums as printed
        }
    }
    ws.signatures(bottom + 2, who, 1, kLast);
    ws.page(false, 5, 6);
    // One page across and, through the 0, as many down as the lines need.
    worksheet_fit_to_pages(ws.ws, 1, 0);
    // Only closing writes the file, and it frees the book too, so nothing may use the book or its
    // sheet afterwards.
    return workbook_close(book) == LXW_NO_ERROR;
}

bool WriteIssuesOfTheYear(const QString& path) {
    // The store number and its printed name are given separately and must agree with the name
    // FillYear gives store 1.
    return direct::WriteIssuesByHand(AppDatabase().handle(),
                                     {kStart, kEnd, 1, QStringLiteral("склад «Основной»")}, path);
}

// ---- the runs ----

void Cold() {
    ClearDocuments();
    // A cold run gets no pages another run has touched.
    malloc_trim(0);
}

void BM_TurnoverProgram(benchmark::State& state) {
    Cold();
    for (auto _ : state) {
        if (RunReport(kTurnover).isEmpty()) {
            state.SkipWithError("no file saved");
            // SkipWithError only marks the run as failed; the function has to leave the loop
            // itself.
            return;
        }
    }
}
void BM_TurnoverDirect(benchmark::State& state) {
    Cold();
    for (auto _ : state) {
        if (!WriteTurnoverByHand(ScratchPath("turnover-direct.xlsx"))) {
            state.SkipWithError("saving failed");
            return;
        }
    }
}
void BM_IssuesProgram(benchmark::State& state) {
    Cold();
    for (auto _ : state) {
        if (RunReport(kIssues).isEmpty()) {
            state.SkipWithError("no file saved");
            return;
        }
    }
}
void BM_IssuesDirect(benchmark::State& state) {
    Cold();
    for (auto _ : state) {
        if (!WriteIssuesOfTheYear(ScratchPath("issues-direct.xlsx"))) {
            state.SkipWithError("saving failed");
            return;
        }
    }
}

// The year's lots of every store as the statements read them, warm.
void BM_Movements(benchmark::State& state) {
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from discarding a result that nothing else uses.
        benchmark::DoNotOptimize(ReadStoreMovements(AppDatabase(), {kStart, kEnd, {}, {}}));
    }
}

}  // namespace

// Cold runs once per call, not per iteration, so the count is fixed at 1; left to itself the
// library would repeat the body in a folder that already holds a report.
BENCHMARK(BM_TurnoverProgram)
    ->Name("Turnover/Program")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnoverDirect)->Name("Turnover/Direct")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssuesProgram)
    ->Name("Issues0504038/Program")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssuesDirect)
    ->Name("Issues0504038/Direct")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Movements)->Name("Warm/Movements")->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    Prepare(folder);
    ui::RecordingPresenter presenter;
    // Lives until main returns, so it covers the checks as well as the timed runs.
    ui::ScopedPresenter scoped(presenter);
    const struct {
        const QString& caption;
        bool (*write)(const QString&);
        const char* hand;
        bool layout;
    } checks[] = {{kTurnover, WriteTurnoverByHand, "turnover-checked.xlsx", true},
                  // The page set-up of a month in strips (pages across and down, row breaks) is
                  // the program's reckoning on its own sheet; the hand-written side writes the
                  // same cells and compares them, as the ten-year benchmark does.
                  {kIssues, WriteIssuesOfTheYear, "issues-checked.xlsx", false}};
    for (const auto& check : checks) {
        // RunReport recognises its result by its being alone in the folder, so the previous
        // check's report has to go first.
        ClearDocuments();
        const QString program = RunReport(check.caption);
        // Yields, for example, turnover-checked-program.xlsx. The copy lies outside the documents
        // folder, where the next clearing would delete it.
        const QString kept = ScratchPath(check.hand)
                                 .replace(QStringLiteral(".xlsx"), QStringLiteral("-program.xlsx"));
        // QFile::copy refuses to overwrite an existing file.
        QFile::remove(kept);
        QFile::copy(program, kept);
        if (!check.write(ScratchPath(check.hand))) {
            std::fprintf(stderr, "saving failed\n");
            return 1;
        }
        // An empty text means that the files agree. Any difference ends the program before timing,
        // so times are reported only for two sides that produce the same cells.
        if (const QString difference = XlsxDifference(
                kept, ScratchPath(check.hand),
                {.valuesUnderMerges = false, .wholeLooks = false, .layout = check.layout});
            !difference.isEmpty()) {
            std::fprintf(stderr, "%s: the program and the hand-written side differ: %s\n",
                         qPrintable(check.caption), qPrintable(difference));
            if (qEnvironmentVariableIsSet("KEEP_FILES")) {
                // The temporary folder normally disappears with its object; with KEEP_FILES set
                // both workbooks stay for inspection.
                folder.setAutoRemove(false);
                std::fprintf(stderr, "files in %s\n", qPrintable(folder.path()));
            }
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

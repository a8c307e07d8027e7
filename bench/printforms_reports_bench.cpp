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
#include "xlsx_difference.h"

namespace {

using direct::Statement;

constexpr int kProducts = 150;
constexpr int kSuppliers = 10;
constexpr int kReceipts = 400;
constexpr int kLotsPerReceipt = 5;
constexpr int kRequirements = 250;
constexpr int kLinesPerExpense = 40;
constexpr int kWriteOffs = 6;
const QDate kStart(2025, 1, 1);
const QDate kEnd(2025, 12, 31);

const QString kTurnover = QStringLiteral("Оборотно-сальдовая ведомость");
const QString kIssues = QStringLiteral("Накопительная ведомость расхода (ОКУД 0504038)");

int Serial(const QDate& day) {
    return static_cast<int>(QDate(1899, 12, 30).daysTo(day));
}

QString DocumentsFolder() {
    return QDir(qEnvironmentVariable("NUTRICON_HOME")).filePath(QStringLiteral("Документы"));
}

QString ScratchPath(const char* name) {
    return QDir(qEnvironmentVariable("NUTRICON_HOME")).filePath(QString::fromLatin1(name));
}

// ---- the year's data ----

class Insert {
public:
    Insert(sqlite3* handle, const char* sql) { sqlite3_prepare_v2(handle, sql, -1, &s_, nullptr); }
    ~Insert() { sqlite3_finalize(s_); }
    Insert& operator()(std::initializer_list<QVariant> values) {
        int i = 1;
        for (const QVariant& value : values) {
            if (value.isNull()) {
                sqlite3_bind_null(s_, i);
            } else if (value.typeId() == QMetaType::Int) {
                sqlite3_bind_int(s_, i, value.toInt());
            } else if (value.typeId() == QMetaType::Double) {
                sqlite3_bind_double(s_, i, value.toDouble());
            } else {
                const QByteArray text = value.toString().toUtf8();
                sqlite3_bind_text(s_, i, text.constData(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            }
            ++i;
        }
        sqlite3_step(s_);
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
    Exec(h, "begin");
    Exec(h,
         "update INF set naim='Детский сад №5 «Солнышко»', famK='Кузнецова', ImK='Ольга', "
         "OtchK='Петровна', famB='Белова', ImB='Анна', OtchB='Игоревна', famMat='Маркова', "
         "ImMat='Инна', OtchMat='Юрьевна', okpo='12345678', struktur='Пищеблок'");
    Exec(h, "update storages set name='Основной' where IDSS=1");
    Exec(h, "insert into storages (IDSS, name) values (2, 'Овощной')");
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
    std::vector<Arrival> secondLots;
    for (int n = 1; n <= kProducts; ++n) {
        product({n,
                 (n % 2 == 0 ? QStringLiteral("Продукт %1") : QStringLiteral("продукт %1"))
                     .arg(n, 3, 10, QLatin1Char('0')),
                 n % 3 + 1, QStringLiteral("0%1").arg(1000 + n)});
        lot({n, n, 50 + n % 20 + 0.5, 25 + n % 40 + 0.3, n % 3 + 1, 0, -1, 1});
        mainLots[n].push_back({Serial(QDate(1990, 1, 1)), n});
    }
    for (int n = 1; n <= kSuppliers; ++n) {
        supplier({n, QStringLiteral("Поставщик %1").arg(n)});
    }
    int lotId = kProducts;
    for (int k = 0; k < kReceipts; ++k) {
        const int day = Serial(kStart.addDays(k * 365 / kReceipts));
        const bool approved = k % 50 != 49;
        const int store = k % 10 == 9 ? 2 : 1;
        receipt(
            {k + 1, day, approved ? -1 : 0, QStringLiteral("П-%1").arg(k + 1), k % kSuppliers + 1});
        for (int j = 0; j < kLotsPerReceipt; ++j) {
            const int p = (k * kLotsPerReceipt + j) * 7 % kProducts + 1;
            const double quantity = 10 + (k * 3 + j * 11) % 41 + ((k + j) % 10) / 10.0;
            const double cost = 30 + (k * 13 + j * 29) % 250 + ((k * 7 + j) % 10) / 10.0;
            lot({++lotId, p, quantity, cost, p % 3 + 1, k + 1, 0, store});
            if (approved) {
                (store == 1 ? mainLots[p] : secondLots).push_back({day, lotId});
            }
        }
    }
    int expenseId = 0;
    for (QDate day = kStart; expenseId < kRequirements; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5) {
            continue;
        }
        const int d = expenseId++;
        const int serial = Serial(day);
        expense({expenseId, serial, -1, QStringLiteral("Р-%1").arg(expenseId)});
        for (int i = 0; i < kLinesPerExpense; ++i) {
            const int p = (d * 37 + i * 3) % kProducts + 1;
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
        for (int p : {w * 11, w * 17}) {
            writeOffLine({w, LatestLot(mainLots[p], serial), 0.5, QStringLiteral("Порча")});
        }
    }
    Exec(h, "commit");
}

void Prepare(QTemporaryDir& folder) {
    qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
    QDir(folder.path()).mkpath(QStringLiteral("home/Шаблоны"));
    QDir(folder.path()).mkpath(QStringLiteral("home/Документы"));
    for (const QString& caption : {kTurnover, kIssues}) {
        const QString name = caption + QStringLiteral(" (шаблон)");
        QFile::copy(
            QStringLiteral(TEMPLATE_FOLDER) + QLatin1Char('/') + name + QStringLiteral(".xltx"),
            TemplatePath(name));
    }
    shell::SetDesktopOpeningEnabled(false);
    const QString path = folder.filePath(QStringLiteral("year.mdb"));
    OpenAndUpgradeDatabase(path, OpenMode::Create);
    OpenAndUpgradeDatabase(path, OpenMode::Open);
    SetAppDatabase(jet::Database::Open(path));
    FillYear(AppDatabase().handle());

    RegisterReportCommands();
    ReportDialogs().askStatement = [] {
        return std::optional<StatementAnswer>({kStart, kEnd, 0, true, true});
    };
    ReportDialogs().askStoreProduct = [] {
        return std::optional<StoreProductAnswer>({kStart, kEnd, 1, 0});
    };
}

// ---- the program's side ----

void ClearDocuments() {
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
    return saved.size() == 1 ? documents.filePath(saved.front()) : QString();
}

// ---- the same by hand ----

double Money(double value) {
    return jet::RoundHalfEven(value, 2);
}
double Kilos(double value) {
    return jet::RoundHalfEven(value, 3);
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

QString Day(const QDate& day) {
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

struct Institution {
    QString name, unit, okpo, storekeeper, accountant, responsible;
};

QString ShortName(Statement& inf, int column) {
    return inf.text(column) + QLatin1Char(' ') + inf.text(column + 1).left(1) +
           QStringLiteral(". ") + inf.text(column + 2).left(1) + QLatin1Char('.');
}

Institution ReadInstitution(sqlite3* h) {
    Statement inf(h,
                  "select naim, struktur, okpo, famK, ImK, OtchK, famB, ImB, OtchB, famMat, "
                  "ImMat, OtchMat from INF");
    Institution result;
    if (inf.step()) {
        result = {inf.text(0),       inf.text(1),       inf.text(2),
                  ShortName(inf, 3), ShortName(inf, 6), ShortName(inf, 9)};
    }
    return result;
}

using direct::Looks;
using Look = direct::CellLook;

// A table's lines on `look` at (row, column): medium round the table, thin inside.
Look Framed(Look look, int row, int column, int top, int left, int bottom, int right) {
    look.left = column == left ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    look.right = column == right ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    look.top = row == top ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    look.bottom = row == bottom ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    return look;
}

// One sheet written with one-based rows and columns.
struct Sheet {
    lxw_worksheet* ws;
    Looks& looks;
    void text(int row, int column, const QString& value, const Look& look) {
        worksheet_write_string(ws, row - 1, column - 1, Utf8(value).c_str(), looks(look));
    }
    void number(int row, int column, double value, const Look& look) {
        worksheet_write_number(ws, row - 1, column - 1, value, looks(look));
    }
    void date(int row, int column, const QDate& day, const Look& look) {
        lxw_datetime when = {day.year(),
                             static_cast<std::uint8_t>(day.month()),
                             static_cast<std::uint8_t>(day.day()),
                             0,
                             0,
                             0};
        worksheet_write_datetime(ws, row - 1, column - 1, &when, looks(look));
    }
    void blank(int row, int column, const Look& look) {
        worksheet_write_blank(ws, row - 1, column - 1, looks(look));
    }
    void merge(int row1, int column1, int row2, int column2, const QString& value,
               const Look& look) {
        worksheet_merge_range(ws, row1 - 1, column1 - 1, row2 - 1, column2 - 1, Utf8(value).c_str(),
                              looks(look));
    }
    void width(int column, double characters) {
        worksheet_set_column(ws, column - 1, column - 1, characters, nullptr);
    }
    // The forms' page: A4, 20 mm margins, "Лист &P из &N", heading rows on every page.
    void page(bool landscape, int firstRepeated, int lastRepeated) {
        if (landscape) {
            worksheet_set_landscape(ws);
        }
        worksheet_set_paper(ws, 9);
        worksheet_set_margins(ws, 0.8, 0.4, 0.8, 0.8);
        lxw_header_footer_options footer{};
        footer.margin = 0.3;
        worksheet_set_footer_opt(ws, "&CЛист &P из &N", &footer);
        worksheet_repeat_rows(ws, firstRepeated - 1, lastRepeated - 1);
    }
    // Rows 1–3: title, institution, parameters, each merged over the form's width.
    void heading(int lastColumn, const QString& title, const QString& institution,
                 const QString& parameters) {
        worksheet_set_row(ws, 0, 32, nullptr);
        const Look centred{10, false, "", LXW_ALIGN_CENTER, LXW_ALIGN_VERTICAL_CENTER, true};
        Look big = centred;
        big.size = 12;
        big.bold = true;
        merge(1, 1, 1, lastColumn, title, big);
        merge(2, 1, 2, lastColumn, institution, centred);
        merge(3, 1, 3, lastColumn, parameters, centred);
    }
    void signatures(int row, const Institution& who) {
        text(row, 1, QStringLiteral("Кладовщик ________ ") + who.storekeeper, {});
        text(row + 2, 1, QStringLiteral("Бухгалтер ________ ") + who.accountant, {});
    }
};

struct TurnoverLine {
    QString name, unit;
    int productId = 0, unitId = 0;
    double quantities[4] = {};  // opening, receipts, issues, closing
    double sums[4] = {};
};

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
    lots.bind(1, Serial(kStart)).bind(2, Serial(kEnd) + 1);
    std::map<std::pair<int, int>, TurnoverLine> byProduct;
    while (lots.step()) {
        TurnoverLine& line = byProduct[{lots.integer(0), lots.integer(1)}];
        line.productId = lots.integer(0);
        line.unitId = lots.integer(1);
        line.name = lots.text(2);
        line.unit = lots.text(3);
        const double cost = lots.number(4);
        const bool before = lots.integer(6) != 0;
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
        ws.blank(6, c, headAt(6, c));
    }
    for (int i = 0; i < 4; ++i) {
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
    for (std::size_t n = 0; n <= lines.size(); ++n) {
        const int r = 7 + static_cast<int>(n);
        const bool total = n == lines.size();
        const auto at = [&](Look look, int column) {
            look.bold = total;
            return Framed(look, r, column, 5, 1, bottom, kLast);
        };
        if (total) {
            ws.blank(r, 1, at(numberLook, 1));
            ws.text(r, 2, QStringLiteral("Итого"), at(nameLook, 2));
            ws.blank(r, 3, at(cell, 3));
            for (int i = 0; i < 4; ++i) {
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
            totals[i] += line.sums[i];
        }
    }
    ws.signatures(bottom + 2, who);
    ws.page(false, 5, 6);
    worksheet_fit_to_pages(ws.ws, 1, 0);
    return workbook_close(book) == LXW_NO_ERROR;
}

// The accumulative statement's month: its products (columns) and documents (rows).
struct ProductKey {
    QString sortName;
    int productId, unitId;
    bool operator<(const ProductKey& other) const {
        return std::tie(sortName, productId, unitId) <
               std::tie(other.sortName, other.productId, other.unitId);
    }
};
struct IssuedProduct {
    QString name, code, unit;
    double quantity = 0, sum = 0;
};
struct IssueDocument {
    QString number;
    std::map<ProductKey, double> quantities;
};
struct IssueMonth {
    std::map<ProductKey, IssuedProduct> products;
    std::map<std::pair<int, int>, IssueDocument> documents;  // by day and document
};

std::map<QDate, IssueMonth> ReadIssues(sqlite3* h) {
    Statement lines(
        h,
        "select cast(d.ddate as integer), d.id, d.\"№docum\", (select m.nom_m from menutr m "
        "where m.id_ex = d.id and m.status = -1 order by m.IDM limit 1), s.id_product, p.pname, "
        "p.schif, s.id_ed_izmer, e.ename, s.cost, x.quantity "
        "from expense x join expence_docum d on d.id = x.id_expence_docum "
        "join storage s on s.id = x.id_storage left join receipt r on r.id = s.id_receipt "
        "left join products p on p.id = s.id_product left join ed_izmer e on e.id = s.id_ed_izmer "
        "where d.status = -1 and d.ddate >= ?1 and d.ddate < ?2 and s.IDSS = 1 "
        "and (s.status = -1 or r.status = -1) "
        "and case when s.status = -1 then coalesce(s.rddate, 32874) else r.rdate end < ?2 "
        "order by s.id_product, s.id_ed_izmer, s.cost, s.id, d.ddate, d.id");
    lines.bind(1, Serial(kStart)).bind(2, Serial(kEnd) + 1);
    std::map<QDate, IssueMonth> months;
    while (lines.step()) {
        const QDate day = QDate(1899, 12, 30).addDays(lines.integer(0));
        IssueMonth& month = months[QDate(day.year(), day.month(), 1)];
        const ProductKey key{lines.text(5).toLower(), lines.integer(4), lines.integer(7)};
        IssuedProduct& product = month.products[key];
        product.name = lines.text(5);
        product.code = lines.text(6);
        product.unit = lines.text(8);
        const double quantity = lines.number(10);
        product.quantity += quantity;
        product.sum += quantity * lines.number(9);
        IssueDocument& document = month.documents[{lines.integer(0), lines.integer(1)}];
        const QString requirement = lines.null(3) ? QString() : lines.text(3);
        document.number = requirement.isEmpty() ? lines.text(2) : requirement;
        document.quantities[key] += quantity;
    }
    return months;
}

const char* const kMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                               "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

void WriteIssueMonth(Sheet& ws, const QDate& month, const IssueMonth& data,
                     const Institution& who) {
    const int count = static_cast<int>(data.products.size());
    const int last = 2 + count;
    const int firstSummary = 14 + static_cast<int>(data.documents.size());
    const int bottom = firstSummary + 2;
    // The template's widths, the product columns as its first.
    const double widths[] = {11, 16, 12, 12, 12, 12, 12, 14, 12};
    for (int c = 1; c <= std::max(last, 9); ++c) {
        ws.width(c, c <= 2 ? widths[c - 1] : c <= last ? 12 : widths[c - 1]);
    }
    ws.heading(9, kIssues, who.name,
               QStringLiteral("с ") + Day(kStart) + QStringLiteral(" по ") + Day(kEnd) +
                   QStringLiteral(", склад «Основной»"));
    // The codes box and the institution's lines.
    Look box{10, false, "", LXW_ALIGN_CENTER};
    box.left = box.right = box.top = box.bottom = LXW_BORDER_MEDIUM;
    ws.text(4, 9, QStringLiteral("Коды"), box);
    const Look right{10, false, "", LXW_ALIGN_RIGHT};
    ws.text(5, 8, QStringLiteral("Форма по ОКУД"), right);
    ws.text(6, 8, QStringLiteral("Дата"), right);
    ws.text(7, 8, QStringLiteral("по ОКПО"), right);
    Look code{10, false, "@", LXW_ALIGN_CENTER};
    code.left = code.right = LXW_BORDER_MEDIUM;
    Look first = code, middle = code, lastCode = code;
    first.top = LXW_BORDER_MEDIUM;
    first.bottom = middle.top = middle.bottom = lastCode.top = LXW_BORDER_THIN;
    lastCode.bottom = LXW_BORDER_MEDIUM;
    ws.text(5, 9, QStringLiteral("0504038"), first);
    middle.numberFormat = "dd.mm.yyyy";
    const QDate monthEnd = month.addMonths(1).addDays(-1);
    ws.date(6, 9, std::min(monthEnd, kEnd), middle);
    ws.text(7, 9, who.okpo, lastCode);
    const Look label{8, false, "", LXW_ALIGN_NONE, LXW_ALIGN_NONE, true};
    Look line{10, false, "", LXW_ALIGN_NONE, LXW_ALIGN_NONE, true};
    line.bottom = LXW_BORDER_THIN;
    const QString labels[] = {QStringLiteral("Учреждение"),
                              QStringLiteral("Структурное подразделение"),
                              QStringLiteral("Материально ответственное лицо")};
    const QString values[] = {who.name, who.unit, who.responsible};
    for (int i = 0; i < 3; ++i) {
        ws.text(5 + i, 1, labels[i], label);
        ws.merge(5 + i, 2, 5 + i, 6, values[i], line);
        for (int c = 3; c <= 6; ++c) {
            ws.blank(5 + i, c, line);
        }
    }
    ws.merge(8, 1, 8, 9,
             QStringLiteral("за ") + QString::fromUtf8(kMonths[month.month() - 1]) +
                 QLatin1Char(' ') + QString::number(month.year()),
             {10, true, "", LXW_ALIGN_CENTER});
    // The headings: a column per product.
    const Look head{9, true, "", LXW_ALIGN_CENTER, LXW_ALIGN_VERTICAL_CENTER, true};
    const auto at = [&](Look look, int row, int column) {
        return Framed(look, row, column, 10, 1, bottom, last);
    };
    Look headRight = head;
    headRight.horizontal = LXW_ALIGN_RIGHT;
    const QString names[] = {QStringLiteral("Наименование"), QStringLiteral("Код"),
                             QStringLiteral("Ед. изм.")};
    for (int i = 0; i < 3; ++i) {
        ws.merge(10 + i, 1, 10 + i, 2, names[i], at(headRight, 10 + i, 1));
        ws.blank(10 + i, 2, at(headRight, 10 + i, 2));
    }
    ws.text(13, 1, QStringLiteral("Дата"), at(head, 13, 1));
    ws.text(13, 2, QStringLiteral("Номер документа"), at(head, 13, 2));
    Look headCode = head;
    headCode.numberFormat = "@";
    int column = 3;
    for (const auto& [key, product] : data.products) {
        ws.text(10, column, product.name, at(head, 10, column));
        ws.text(11, column, product.code, at(headCode, 11, column));
        ws.text(12, column, product.unit, at(head, 12, column));
        ws.text(13, column, QStringLiteral("Количество"), at(head, 13, column));
        ++column;
    }
    // A row per document.
    const Look dateLook{10, false, "dd.mm.yyyy", LXW_ALIGN_CENTER, LXW_ALIGN_VERTICAL_CENTER};
    const Look numberLook{10, false, "@", LXW_ALIGN_CENTER, LXW_ALIGN_VERTICAL_CENTER, true};
    const Look quantityLook{10, false, "0.000", LXW_ALIGN_RIGHT, LXW_ALIGN_VERTICAL_CENTER};
    int r = 14;
    for (const auto& [key, document] : data.documents) {
        ws.date(r, 1, QDate(1899, 12, 30).addDays(key.first), at(dateLook, r, 1));
        ws.text(r, 2, document.number, at(numberLook, r, 2));
        column = 3;
        for (const auto& [product, unused] : data.products) {
            const auto found = document.quantities.find(product);
            if (found == document.quantities.end()) {
                ws.blank(r, column, at(quantityLook, r, column));
            } else {
                ws.number(r, column, Kilos(found->second), at(quantityLook, r, column));
            }
            ++column;
        }
        ++r;
    }
    // The total quantity, price and sum of each product.
    const QString captions[] = {QStringLiteral("Итого"), QStringLiteral("Цена, руб."),
                                QStringLiteral("Сумма, руб.")};
    double total = 0;
    for (int i = 0; i < 3; ++i, ++r) {
        Look caption = dateLook;
        caption.horizontal = LXW_ALIGN_RIGHT;
        caption.bold = true;
        Look captionNumber = numberLook;
        captionNumber.bold = true;
        captionNumber.horizontal = LXW_ALIGN_RIGHT;
        ws.merge(r, 1, r, 2, captions[i], at(caption, r, 1));
        ws.blank(r, 2, at(captionNumber, r, 2));
        Look figure = quantityLook;
        figure.bold = true;
        figure.numberFormat = i == 0 ? "0.000" : "0.00";
        column = 3;
        for (const auto& [key, product] : data.products) {
            const double value =
                i == 0   ? Kilos(product.quantity)
                : i == 1 ? Money(product.quantity != 0 ? product.sum / product.quantity : 0)
                         : Money(product.sum);
            ws.number(r, column, value, at(figure, r, column));
            if (i == 2) {
                total += product.sum;
            }
            ++column;
        }
    }
    // A row left free under the table.
    ws.text(r + 1, 1, QStringLiteral("Всего на сумму"), {10, true, ""});
    ws.number(r + 1, 2, Money(total), {10, true, "0.00"});
    ws.text(r + 1, 3, AmountInWords(total, true), {});
    ws.signatures(r + 3, who);
    ws.page(true, 10, 13);
    worksheet_repeat_columns(ws.ws, 0, 1);
}

bool WriteIssuesByHand(const QString& path) {
    sqlite3* h = AppDatabase().handle();
    const Institution who = ReadInstitution(h);
    const std::map<QDate, IssueMonth> months = ReadIssues(h);
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    Looks looks(book);
    for (const auto& [month, data] : months) {
        Sheet ws{
            workbook_add_worksheet(book, Utf8(month.toString(QStringLiteral("MM.yyyy"))).c_str()),
            looks};
        WriteIssueMonth(ws, month, data, who);
    }
    return workbook_close(book) == LXW_NO_ERROR;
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
        if (!WriteIssuesByHand(ScratchPath("issues-direct.xlsx"))) {
            state.SkipWithError("saving failed");
            return;
        }
    }
}

// The year's lots of every store as the statements read them, warm.
void BM_Movements(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadStoreMovements(AppDatabase(), {kStart, kEnd, {}, {}}));
    }
}

}  // namespace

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
    ui::ScopedPresenter scoped(presenter);
    const struct {
        const QString& caption;
        bool (*write)(const QString&);
        const char* hand;
    } checks[] = {{kTurnover, WriteTurnoverByHand, "turnover-checked.xlsx"},
                  {kIssues, WriteIssuesByHand, "issues-checked.xlsx"}};
    for (const auto& check : checks) {
        ClearDocuments();
        const QString program = RunReport(check.caption);
        const QString kept = ScratchPath(check.hand)
                                 .replace(QStringLiteral(".xlsx"), QStringLiteral("-program.xlsx"));
        QFile::remove(kept);
        QFile::copy(program, kept);
        if (!check.write(ScratchPath(check.hand))) {
            std::fprintf(stderr, "saving failed\n");
            return 1;
        }
        if (const QString difference = XlsxDifference(kept, ScratchPath(check.hand), {.valuesUnderMerges = false, .wholeLooks = false});
            !difference.isEmpty()) {
            std::fprintf(stderr, "%s: the program and the hand-written side differ: %s\n",
                         qPrintable(check.caption), qPrintable(difference));
            if (qEnvironmentVariableIsSet("KEEP_FILES")) {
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

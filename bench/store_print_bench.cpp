// The printed form of a receipt of 2,000 lines. Fill: the rows filled through the workbook
// layer into the receipt's template (header cells, inserted, merged and bordered rows,
// totals, the sum in words) and saved; Direct: the same cells written with the xlsx writer
// directly (the template's own captions left out). Both take the same rows, read once; before
// timing, their files are read back and compared row by row, which also leaves no one-time
// start-up of either library in the cold runs. Rows: the reading and grouping of the lines;
// Printout: the whole command, reading included. Cold: one run, the first of its side; warm:
// the average of repeated runs.
// Run: build/bench/store_print_bench

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <malloc.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <string>

#include "common/amount_in_words.h"
#include "common/app_database.h"
#include "common/figure_text.h"
#include "common/printout_files.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/query_helpers.h"
#include "db/open_database.h"
#include "platform/settings/settings.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "store/document_layouts.h"
#include "store/document_printout.h"
#include "store/document_printout_rows.h"
#include "store/document_printout_sheet.h"
#include "store/document_rows.h"

namespace {

// Main refuses to time anything unless reading and grouping give exactly this many rows, so each
// inserted line has to stay a printed row of its own.
constexpr int kLines = 2000;
constexpr int kReceiptKind = 24;
constexpr int kTop = 34;  // the receipt template's last row above the table
constexpr int kLastColumn = 49;
// One-based, inclusive column ranges, one merged cell each in every table row. They follow one
// another without gaps from column 2 to 49, so the outline and the inner lines are unbroken.
constexpr int kSpans[][2] = {{2, 13},  {14, 15}, {16, 18}, {19, 22}, {23, 25},         {26, 29},
                             {30, 33}, {34, 37}, {38, 41}, {42, 45}, {46, kLastColumn}};

void Exec(sqlite3* handle, const std::string& sql) {
    sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
}

// Builds the whole environment on the first call and hands out the same database afterwards.
// ScratchPath depends on it too, through the variable set here.
jet::Database& Store() {
    // Static, so the directory with the template, the database and the output files lasts until
    // the program ends and is then removed.
    static QTemporaryDir folder;
    static const bool ready = [] {
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        // QSettings applies a new path only to objects created later, so this comes before the
        // first setting is written.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        // QFile::copy does not create missing directories, so they have to exist before the
        // template is copied.
        QDir(folder.path()).mkpath(QStringLiteral("home/Шаблоны"));
        QDir(folder.path()).mkpath(QStringLiteral("home/Документы"));
        QFile::copy(QStringLiteral(RECEIPT_TEMPLATE),
                    TemplatePath(QStringLiteral("Документ Приход")));
        shell::SetDesktopOpeningEnabled(false);
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        settings::WriteSetting(settings::kSettingsSection, QStringLiteral("tochOkrugl"),
                               QStringLiteral("2"));
        sqlite3* h = AppDatabase().handle();
        // One transaction for all the inserts; otherwise SQLite would commit each of the more than
        // 4,000 statements separately.
        Exec(h, "begin");
        Exec(h,
             "update INF set naim='Детский сад №5', famdir='Петрова', imdir='Анна', "
             "otchdir='Сергеевна'");
        Exec(h, "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)");
        Exec(h, "insert into supplier (id, sname) values (1, 'Молочный двор')");
        // Receipt 1 is the one every storage line below refers to, and the one ReadRows and
        // BM_Printout ask for.
        Exec(h,
             "insert into receipt (id, rdate, status, \"№docum\", id_supplier) values "
             "(1, 45000, 0, '15', 1)");
        // Every line gets its own product. The numbers in the names run from 10001 to 12000, all
        // five digits, so sorting by name gives the same order as sorting by id.
        for (int n = 1; n <= kLines; ++n) {
            const std::string id = std::to_string(n);
            Exec(h, "insert into products (id, pname, id_ed_izmer, rule_okr) values (" + id +
                        ", 'Продукт для печатной формы " + std::to_string(10000 + n) + "', 1, " +
                        std::to_string(n % 5) + ")");
            Exec(h,
                 "insert into storage (id, id_product, quantity, cost, id_ed_izmer, "
                 "id_receipt, status, IDSS) values (" +
                     id + ", " + id + ", " + std::to_string(1.25 + n % 40) + ", " +
                     std::to_string(40.5 + n % 37) + ", 1, 1, 0, 1)");
        }
        Exec(h, "commit");
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

// Queries the database on every call, which is what BM_Rows measures; the writers get the copy
// kept by Rows. The layout serves twice, for listing the lines and for finding the sum column that
// the grouping needs.
std::vector<DocumentPrintedRow> ReadRows(jet::Database& db) {
    const StoreDocumentLayout layout =
        DocumentLayout(kReceiptKind, {MainCurrencyShortName(db), 0, {}});
    const int digits = StoredRoundingDigits();
    const DocumentRows listed =
        ListDocumentRows(db, layout, {1, CostBasis::PlanCardCost, {}}, digits);
    return GroupListRows(db, listed.rows, layout.ColumnOfRole(ColumnRole::Sum));
}

// The looks of the table's cells as the printout leaves them: the column numbers' row
// inherited (Arial 9, centred, wrapped, thin lines), a medium outline round the table, the
// name aligned left, column 30 kept as text.
class TableFormats {
public:
    // The row count is needed to recognise the last row, which carries the bottom outline. The
    // formats belong to the workbook and are freed with it, so this object is of no use after
    // workbook_close.
    TableFormats(lxw_workbook* workbook, int rows) : workbook_(workbook), rows_(rows) {}

    // Takes a zero-based table row and a one-based sheet column. Equal positions in the look give
    // the same pointer, which lets WriteDirectly compare formats by address.
    lxw_format* at(int n, int column, bool wrap) {
        // Two bits: 1 for the first row, 2 for the last. A table of one row gets 3 and so both
        // medium lines.
        const int rowKind = (n == 0 ? 1 : 0) | (n == rows_ - 1 ? 2 : 0);
        const int columnKind = column == 2 ? 1 : column == 30 ? 2 : column == kLastColumn ? 3 : 0;
        // The reference lets the new format be stored straight into its slot. Last row, column 49,
        // no wrap gives (2 * 4 + 3) * 2 + 0 = 22; the highest index is (3 * 4 + 3) * 2 + 1 = 31,
        // the end of the array.
        lxw_format*& format = formats_[(rowKind * 4 + columnKind) * 2 + (wrap ? 1 : 0)];
        if (format == nullptr) {
            format = workbook_add_format(workbook_);
            format_set_font_name(format, "Arial");
            format_set_font_size(format, 9);
            format_set_align(format, columnKind == 1 ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER);
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            format_set_text_wrap(format);
            format_set_left(format, columnKind == 1 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            format_set_right(format, columnKind == 3 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            format_set_top(format, (rowKind & 1) != 0 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            format_set_bottom(format, (rowKind & 2) != 0 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            if (columnKind == 2) {
                format_set_num_format(format, "@");
            }
        }
        return format;
    }

private:
    lxw_workbook* workbook_;
    int rows_;
    // Must start as null pointers: null is how at() knows that a format has not been created yet.
    std::array<lxw_format*, 32> formats_{};
};

// The writer counts rows and columns from zero, while kSpans, TableFormats and Difference count
// columns from one, hence the "- 1" on columns below.
bool WriteDirectly(const std::vector<DocumentPrintedRow>& rows, const QString& path) {
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(workbook, "Лист1");
    const int count = static_cast<int>(rows.size());
    TableFormats formats(workbook, count);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd.mm.yyyy");
    // These header cells repeat the values FillThroughWorkbook puts into its PrintedHeader.
    // Difference starts below row 34, so a mismatch here would not be reported; change both
    // together.
    worksheet_write_string(ws, 9, 1, "Детский сад №5", nullptr);
    worksheet_write_string(ws, 2, 29, "Петрова А.С.", nullptr);
    worksheet_write_string(ws, 17, 20, "15", nullptr);
    lxw_datetime day = {2023, 3, 15, 0, 0, 0};
    // A date is stored as a number; only the format makes it show as a date.
    worksheet_write_datetime(ws, 17, 30, &day, date);
    worksheet_write_string(ws, 19, 8, "Молочный двор", nullptr);
    double sum = 0;
    double quantity = 0;
    for (int n = 0; n < count; ++n) {
        const DocumentPrintedRow& row = rows[n];
        const lxw_row_t r = kTop + n;  // zero-based: the sheet's row kTop + n + 1
        const bool wrap = n + 1 < count;
        // Heights are in points and Difference compares them. The names made in Store have 32
        // characters, so every row here takes 24.
        worksheet_set_row(ws, r, row.name.size() >= 13 ? 24 : 12, nullptr);
        for (const auto& span : kSpans) {
            lxw_format* first = formats.at(n, span[0], false);
            // Merging writes all cells of the range with the first one's format, the top left one
            // included, so it has to come before the values are written.
            worksheet_merge_range(ws, r, span[0] - 1, r, span[1] - 1, "", first);
            for (int c = span[0] + 1; c <= span[1]; ++c) {
                // Restores the cells whose look differs from the first of their span: columns 3 to
                // 13 (no medium left line), 31 to 33 (not text) and 49 (medium right line), 15
                // cells a row.
                if (lxw_format* format = formats.at(n, c, false); format != first) {
                    worksheet_write_blank(ws, r, c - 1, format);
                }
            }
        }
        // A merged range shows its top left cell, so each value goes to the first column of its
        // span; the other spans stay blank.
        worksheet_write_string(ws, r, 1, row.name.toUtf8().constData(), formats.at(n, 2, false));
        worksheet_write_string(ws, r, 18, row.unit.toUtf8().constData(), formats.at(n, 19, wrap));
        worksheet_write_number(ws, r, 33, row.quantity, formats.at(n, 34, wrap));
        worksheet_write_number(ws, r, 41, row.price, formats.at(n, 42, wrap));
        worksheet_write_number(ws, r, 45, row.sum, formats.at(n, 46, wrap));
        sum += row.sum;
        quantity += row.quantity;
    }
    // The totals as the printout writes them: without the binary residue of their sums, and a
    // quantity only where the rows count in one unit.
    sum = jet::RoundHalfEven(sum, kMoneyDecimals);
    quantity = jet::RoundHalfEven(quantity, kMostQuantityDecimals);
    // Units are compared with the first row's, ignoring case and outer spaces. With no rows the
    // loop is skipped and front() is never called.
    bool oneUnit = true;
    for (const DocumentPrintedRow& row : rows) {
        oneUnit = oneUnit &&
                  row.unit.trimmed().compare(rows.front().unit.trimmed(), Qt::CaseInsensitive) == 0;
    }
    // Zero-based again: 34 + 2000 - 1 = 2033, the sheet's row 2034. The totals then fall on rows
    // 2035 and 2036 and the sum in words on row 2043.
    const lxw_row_t last = kTop + count - 1;
    const char* captions[] = {"Итого", "Всего"};
    for (lxw_row_t r : {last + 1, last + 2}) {
        worksheet_write_string(ws, r, 1, captions[r - last - 1], nullptr);
        worksheet_write_number(ws, r, 45, sum, nullptr);
        if (oneUnit) {
            worksheet_write_number(ws, r, 33, quantity, nullptr);
        }
    }
    worksheet_write_string(ws, last + 9, 1, "Сумма прописью:", nullptr);
    // Uses the rounded sum, so the words agree with the number in the totals. The bytes are kept
    // in a variable because the writer is given a bare pointer to them.
    const QByteArray words = AmountInWords(sum, true, QStringLiteral("руб.")).toUtf8();
    worksheet_write_string(ws, last + 9, 6, words.constData(), nullptr);
    // Closing is what writes the file; it also frees the workbook with its sheet and formats, so
    // no pointer from above may be used afterwards.
    return workbook_close(workbook) == LXW_NO_ERROR;
}

const std::vector<DocumentPrintedRow>& Rows() {
    static const std::vector<DocumentPrintedRow> rows = ReadRows(Store());
    return rows;
}

// Opens the template anew on each run, so its loading is part of the measured time, and saves
// under another path, so each run starts from the unfilled template.
bool FillThroughWorkbook(const std::vector<DocumentPrintedRow>& rows, const QString& path) {
    sheet::Workbook book;
    if (!book.open(TemplatePath(QStringLiteral("Документ Приход")))) {
        return false;
    }
    const PrintedHeader header{QStringLiteral("Детский сад №5"), QStringLiteral("Петрова А.С."),
                               QStringLiteral("15"), QDate(2023, 3, 15),
                               QStringLiteral("Молочный двор")};
    FillDocumentSheet(book, kReceiptKind, header, rows, QStringLiteral("руб."));
    return book.SaveAs(path);
}

// The first difference between the printed rows and totals of the two files; empty when
// they agree in values, merges and heights.
QString Difference(const QString& filledPath, const QString& directPath, int count) {
    sheet::Workbook filled;
    sheet::Workbook direct;
    if (!filled.open(filledPath) || !direct.open(directPath)) {
        return QStringLiteral("a file does not read back");
    }
    const sheet::Worksheet a = filled.ActiveSheet();
    const sheet::Worksheet b = direct.ActiveSheet();
    // Merges are compared only within the table, since the direct writer merges nothing in the
    // totals; below the table only values count.
    const auto differs = [&](int r, int c) {
        return !(a.Cells(r, c).value() == b.Cells(r, c).value()) ||
               (r <= kTop + count &&
                a.Cells(r, c).MergeArea().rect() != b.Cells(r, c).MergeArea().rect());
    };
    for (int r = kTop + 1; r <= kTop + count; ++r) {
        if (a.Rows(r).rowHeight() != b.Rows(r).rowHeight()) {
            return QStringLiteral("height of row %1").arg(r);
        }
        // First columns of eight of the spans. Columns 14, 30 and 38 are left blank by the direct
        // writer, so they check that the filled form has no value there either.
        for (int c : {2, 14, 19, 30, 34, 38, 42, 46}) {
            if (differs(r, c)) {
                return a.Cells(r, c).address();
            }
        }
    }
    const int last = kTop + count;
    for (const auto& [r, c] : {std::pair{last + 1, 2},
                               {last + 1, 34},
                               {last + 1, 46},
                               {last + 2, 2},
                               {last + 2, 34},
                               {last + 2, 46},
                               {last + 9, 2},
                               {last + 9, 7}}) {
        if (differs(r, c)) {
            return a.Cells(r, c).address();
        }
    }
    return QString();
}

// Valid only after Store has set NUTRICON_HOME; main sees to that by calling Rows first.
QString ScratchPath(const char* name) {
    return QDir(qEnvironmentVariable("NUTRICON_HOME")).filePath(QString::fromLatin1(name));
}

// The writer is a template argument, so both sides run through the same loop. Path and rows are
// obtained before the loop and stay out of the time; each run overwrites the file of the one
// before.
template <bool (*Write)(const std::vector<DocumentPrintedRow>&, const QString&)>
void Run(benchmark::State& state, const char* name) {
    const QString path = ScratchPath(name);
    const std::vector<DocumentPrintedRow>& rows = Rows();
    // True for the cold benchmarks through Iterations(1). A trial run of a warm one may also have
    // a single iteration, but the trimming is outside the timed loop.
    if (state.max_iterations == 1) {
        malloc_trim(0);  // a cold run finds no memory the other side freed
    }
    for (auto _ : state) {
        if (!Write(rows, path)) {
            // SkipWithError only marks the run as failed; the return is what leaves the function.
            state.SkipWithError("saving failed");
            return;
        }
    }
}

void BM_Fill(benchmark::State& state) {
    Run<FillThroughWorkbook>(state, "filled.xlsx");
}

void BM_Direct(benchmark::State& state) {
    Run<WriteDirectly>(state, "direct.xlsx");
}

void BM_Rows(benchmark::State& state) {
    jet::Database& db = Store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadRows(db));
    }
}

// Reads the rows again inside each run, unlike Run, which gets them ready-made.
void BM_Printout(benchmark::State& state) {
    jet::Database& db = Store();
    ui::RecordingPresenter presenter;
    for (auto _ : state) {
        const StorePrintResult result = PrintStoreDocument(db, kReceiptKind, 1, presenter);
        if (result.outcome != StorePrintOutcome::Saved) {
            state.SkipWithError("the printout was not saved");
            return;
        }
        // Deleting the saved file is kept out of the time, and the files do not pile up over the
        // repeated runs.
        state.PauseTiming();
        QFile::remove(result.path);
        state.ResumeTiming();
    }
}

}  // namespace

// Benchmarks run in the order of registration, so the cold pair comes before the warm runs have
// used the heap. The same functions serve both; only the iteration and warm-up settings differ.
BENCHMARK(BM_Fill)->Name("Cold/Fill")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct)->Name("Cold/Direct")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill)->Name("Warm/Fill")->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct)->Name("Warm/Direct")->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rows)->Name("Warm/Rows")->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Printout)->Name("Warm/Printout")->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Takes the library's own switches out of the arguments.
    benchmark::Initialize(&argc, argv);
    // Has to precede ScratchPath: the first call builds the store and sets the directory. It also
    // keeps the reading out of the first timed run.
    const std::vector<DocumentPrintedRow>& rows = Rows();
    const QString filled = ScratchPath("checked-filled.xlsx");
    const QString direct = ScratchPath("checked-direct.xlsx");
    if (static_cast<int>(rows.size()) != kLines || !FillThroughWorkbook(rows, filled) ||
        !WriteDirectly(rows, direct)) {
        std::fprintf(stderr, "reading or saving failed\n");
        return 1;
    }
    // Times are comparable only if both sides produce the same table, so any difference ends the
    // program before a benchmark starts.
    if (const QString difference = Difference(filled, direct, kLines); !difference.isEmpty()) {
        std::fprintf(stderr, "the two files differ: %s\n", qPrintable(difference));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A store document printout of 2,000 and 10,000 rows filled through the workbook model and
// saved, against the same workbook written with the xlsx writer directly. Cold: one run in a
// fresh workbook, the first of its size in the process (as a user's one printout); warm: the
// average of repeated runs. Before timing, both sides' files are read back and compared on a
// short table, which also leaves no one-time start-up of either library in the cold runs.
// Run: build/bench/sheet_bench

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstdio>

#include "platform/sheet/workbook.h"

namespace {

constexpr int kFirstRow = 35;  // the template's last row above the table is 34
constexpr int kLastColumn = 49;
constexpr int kCheckedRows = 40;

// The merged column ranges of one printed row (B:M, N:O, ..., AT:AW).
constexpr int kSpans[][2] = {{2, 13},  {14, 15}, {16, 18}, {19, 22}, {23, 25},         {26, 29},
                             {30, 33}, {34, 37}, {38, 41}, {42, 45}, {46, kLastColumn}};

QString ProductName(int row) {
    return QStringLiteral("Продукт номер %1 для печатной формы").arg(row);
}

double Quantity(int n) {
    return 1.5 + n;
}

constexpr double kPrice = 99.9;

bool FillThroughModel(int rows, const QString& path) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Cells(10, 2).setValue(QStringLiteral("Детский сад №1"));
    for (int n = 0; n < rows; ++n) {
        // As the printout does it: a new row is inserted under the ones already printed.
        const int r = kFirstRow + n;
        ws.Cells(r, 2).Select();
        book.Selection().EntireRow().Insert();
        for (const auto& span : kSpans) {
            ws.Range(r, span[0], r, span[1]).Merge();
        }
        ws.Cells(r, 2).setValue(ProductName(n));
        ws.Cells(r, 2).setHorizontalAlignment(sheet::HAlign::Left);
        ws.Cells(r, 2).setVerticalAlignment(sheet::VAlign::Center);
        ws.Rows(r).setRowHeight(24);
        ws.Cells(r, 30).setNumberFormat(QStringLiteral("@"));
        ws.Cells(r, 19).setValue(QStringLiteral("кг"));
        ws.Cells(r, 34).setValue(Quantity(n));
        ws.Cells(r, 42).setValue(kPrice);
        ws.Cells(r, 46).setValue(Quantity(n) * kPrice);
    }
    const sheet::Range table = ws.Range(kFirstRow, 2, kFirstRow + rows - 1, kLastColumn);
    for (auto index : {sheet::BorderIndex::EdgeLeft, sheet::BorderIndex::EdgeTop,
                       sheet::BorderIndex::EdgeBottom, sheet::BorderIndex::EdgeRight}) {
        table.Borders(index).setWeight(sheet::BorderWeight::Medium);
    }
    table.Borders(sheet::BorderIndex::InsideVertical).setWeight(sheet::BorderWeight::Thin);
    table.Borders(sheet::BorderIndex::InsideHorizontal).setWeight(sheet::BorderWeight::Thin);
    ws.Cells(kFirstRow + rows, 46)
        .setFormulaLocal(
            QStringLiteral("=СУММ(R%1C46:R%2C46)").arg(kFirstRow).arg(kFirstRow + rows - 1));
    return book.SaveAs(path);
}

// The looks of the table's cells, made once each: medium lines round the table, thin lines
// inside, the product name aligned left and centred, column 30 kept as text.
class TableFormats {
public:
    TableFormats(lxw_workbook* workbook, int rows) : workbook_(workbook), rows_(rows) {}

    lxw_format* at(int n, int column) {
        const int rowKind = (n == 0 ? 1 : 0) | (n == rows_ - 1 ? 2 : 0);
        const int columnKind = column == 2 ? 1 : column == 30 ? 2 : column == kLastColumn ? 3 : 0;
        lxw_format*& format = formats_[rowKind * 4 + columnKind];
        if (format == nullptr) {
            format = workbook_add_format(workbook_);
            format_set_font_name(format, "Calibri");
            format_set_font_size(format, 11);
            format_set_left(format, columnKind == 1 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            format_set_right(format, columnKind == 3 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            format_set_top(format, (rowKind & 1) != 0 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            format_set_bottom(format, (rowKind & 2) != 0 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            if (columnKind == 1) {
                format_set_align(format, LXW_ALIGN_LEFT);
                format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            }
            if (columnKind == 2) {
                format_set_num_format(format, "@");
            }
        }
        return format;
    }

private:
    lxw_workbook* workbook_;
    int rows_;
    std::array<lxw_format*, 16> formats_{};
};

bool WriteDirectly(int rows, const QString& path) {
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(workbook, "Лист1");
    TableFormats formats(workbook, rows);
    worksheet_write_string(ws, 9, 1, "Детский сад №1", nullptr);
    double total = 0.0;
    for (int n = 0; n < rows; ++n) {
        const lxw_row_t r = kFirstRow + n - 1;
        worksheet_set_row(ws, r, 24, nullptr);
        for (const auto& span : kSpans) {
            lxw_format* first = formats.at(n, span[0]);
            worksheet_merge_range(ws, r, span[0] - 1, r, span[1] - 1, "", first);
            for (int c = span[0] + 1; c <= span[1]; ++c) {
                if (lxw_format* format = formats.at(n, c); format != first) {
                    worksheet_write_blank(ws, r, c - 1, format);
                }
            }
        }
        worksheet_write_string(ws, r, 1, ProductName(n).toUtf8().constData(), formats.at(n, 2));
        worksheet_write_string(ws, r, 18, "кг", formats.at(n, 19));
        worksheet_write_number(ws, r, 33, Quantity(n), formats.at(n, 34));
        worksheet_write_number(ws, r, 41, kPrice, formats.at(n, 42));
        worksheet_write_number(ws, r, 45, Quantity(n) * kPrice, formats.at(n, 46));
        total += Quantity(n) * kPrice;
    }
    const QByteArray sum =
        QStringLiteral("=SUM($AT$%1:$AT$%2)").arg(kFirstRow).arg(kFirstRow + rows - 1).toLatin1();
    worksheet_write_formula_num(ws, kFirstRow + rows - 1, 45, sum.constData(), nullptr, total);
    return workbook_close(workbook) == LXW_NO_ERROR;
}

// The first difference between the two files as they read back; empty when they hold the
// same values, formulas, looks, merges and sizes.
QString Difference(const QString& modelPath, const QString& directPath) {
    sheet::Workbook model;
    sheet::Workbook direct;
    if (!model.open(modelPath) || !direct.open(directPath)) {
        return QStringLiteral("a file does not read back");
    }
    const sheet::Worksheet a = model.ActiveSheet();
    const sheet::Worksheet b = direct.ActiveSheet();
    const sheet::Range last = a.LastCell();
    if (model.sheetCount() != direct.sheetCount() || a.name() != b.name() ||
        last.rect() != b.LastCell().rect()) {
        return QStringLiteral("sheets or extent");
    }
    for (int r = 1; r <= last.row(); ++r) {
        if (a.Rows(r).rowHeight() != b.Rows(r).rowHeight()) {
            return QStringLiteral("height of row %1").arg(r);
        }
        for (int c = 1; c <= last.column(); ++c) {
            const sheet::Range x = a.Cells(r, c);
            const sheet::Range y = b.Cells(r, c);
            if (!(x.value() == y.value())) {
                return QStringLiteral("value of %1").arg(x.address());
            }
            if (x.formulaLocal() != y.formulaLocal()) {
                return QStringLiteral("formula of %1").arg(x.address());
            }
            if (!(x.style() == y.style())) {
                return QStringLiteral("look of %1").arg(x.address());
            }
            if (x.MergeArea().rect() != y.MergeArea().rect()) {
                return QStringLiteral("merge at %1").arg(x.address());
            }
        }
    }
    for (int c = 1; c <= last.column(); ++c) {
        if (a.Columns(c).columnWidth() != b.Columns(c).columnWidth()) {
            return QStringLiteral("width of column %1").arg(c);
        }
    }
    return QString();
}

QTemporaryDir& Scratch() {
    static QTemporaryDir folder;
    return folder;
}

template <bool (*Write)(int, const QString&)>
void Run(benchmark::State& state, const char* name) {
    const QString path = Scratch().filePath(QString::fromLatin1(name));
    const int rows = static_cast<int>(state.range(0));
    if (state.max_iterations == 1) {
        // A cold run gets no pages another run has touched: what the process freed goes back
        // to the system first, else the side run second would find its memory ready.
        malloc_trim(0);
    }
    for (auto _ : state) {
        if (!Write(rows, path)) {
            state.SkipWithError("saving failed");
            return;
        }
    }
    state.counters["rows"] = rows;
}

void BM_Model(benchmark::State& state) {
    Run<FillThroughModel>(state, "model.xlsx");
}

void BM_Direct(benchmark::State& state) {
    Run<WriteDirectly>(state, "direct.xlsx");
}

}  // namespace

// The cold runs come first, each the first of its size.
BENCHMARK(BM_Model)->Name("Cold/Model")->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct)->Name("Cold/Direct")->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Model)->Name("Cold/Model")->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct)->Name("Cold/Direct")->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Model)
    ->Name("Warm/Model")
    ->Arg(2000)
    ->Arg(10000)
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct)
    ->Name("Warm/Direct")
    ->Arg(2000)
    ->Arg(10000)
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QString model = Scratch().filePath(QStringLiteral("checked-model.xlsx"));
    const QString direct = Scratch().filePath(QStringLiteral("checked-direct.xlsx"));
    if (!FillThroughModel(kCheckedRows, model) || !WriteDirectly(kCheckedRows, direct)) {
        std::fprintf(stderr, "saving failed\n");
        return 1;
    }
    if (const QString difference = Difference(model, direct); !difference.isEmpty()) {
        std::fprintf(stderr, "the model and the writer differ: %s\n", qPrintable(difference));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

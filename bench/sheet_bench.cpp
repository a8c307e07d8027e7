// A 2,000-row store document printout filled through the workbook model and saved, against
// the same cells written with the xlsx writer directly. Run: build/bench/sheet_bench

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/sheet/workbook.h"

namespace {

constexpr int kRows = 2000;
constexpr int kFirstRow = 35;  // the template's last row above the table is 34

// The merged column ranges of one printed row (B:M, N:O, ..., AT:AW).
constexpr int kSpans[][2] = {{2, 13},  {14, 15}, {16, 18}, {19, 22}, {23, 25}, {26, 29},
                             {30, 33}, {34, 37}, {38, 41}, {42, 45}, {46, 49}};

QString ProductName(int row) {
    return QStringLiteral("Продукт номер %1 для печатной формы").arg(row);
}

void BM_FillThroughModelAndSave(benchmark::State& state) {
    QTemporaryDir folder;
    for (auto _ : state) {
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Cells(10, 2).setValue(QStringLiteral("Детский сад №1"));
        for (int n = 0; n < kRows; ++n) {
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
            ws.Cells(r, 34).setValue(1.5 + n);
            ws.Cells(r, 42).setValue(99.9);
            ws.Cells(r, 46).setValue((1.5 + n) * 99.9);
        }
        const sheet::Range table = ws.Range(kFirstRow, 2, kFirstRow + kRows - 1, 49);
        for (auto index : {sheet::BorderIndex::EdgeLeft, sheet::BorderIndex::EdgeTop,
                           sheet::BorderIndex::EdgeBottom, sheet::BorderIndex::EdgeRight}) {
            table.Borders(index).setWeight(sheet::BorderWeight::Medium);
        }
        table.Borders(sheet::BorderIndex::InsideVertical).setWeight(sheet::BorderWeight::Thin);
        table.Borders(sheet::BorderIndex::InsideHorizontal).setWeight(sheet::BorderWeight::Thin);
        ws.Cells(kFirstRow + kRows, 46)
            .setFormulaLocal(
                QStringLiteral("=СУММ(R%1C46:R%2C46)").arg(kFirstRow).arg(kFirstRow + kRows - 1));
        if (!book.SaveAs(folder.filePath(QStringLiteral("model.xlsx")))) {
            state.SkipWithError("saving failed");
        }
    }
}
BENCHMARK(BM_FillThroughModelAndSave)->Unit(benchmark::kMillisecond);

void BM_WriteDirectly(benchmark::State& state) {
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("direct.xlsx")));
    for (auto _ : state) {
        lxw_workbook* workbook = workbook_new(path.constData());
        lxw_worksheet* ws = workbook_add_worksheet(workbook, "Лист1");
        const auto bordered = [workbook](bool name, bool text) {
            lxw_format* format = workbook_add_format(workbook);
            format_set_border(format, LXW_BORDER_THIN);
            if (name) {
                format_set_align(format, LXW_ALIGN_LEFT);
                format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            }
            if (text) {
                format_set_num_format(format, "@");
            }
            return format;
        };
        lxw_format* nameFormat = bordered(true, false);
        lxw_format* textFormat = bordered(false, true);
        lxw_format* cellFormat = bordered(false, false);
        worksheet_write_string(ws, 9, 1, "Детский сад №1", nullptr);
        for (int n = 0; n < kRows; ++n) {
            const lxw_row_t r = kFirstRow + n - 1;
            worksheet_set_row(ws, r, 24, nullptr);
            for (const auto& span : kSpans) {
                lxw_format* format = span[0] == 2    ? nameFormat
                                     : span[0] == 30 ? textFormat
                                                     : cellFormat;
                worksheet_merge_range(ws, r, span[0] - 1, r, span[1] - 1, "", format);
            }
            worksheet_write_string(ws, r, 1, ProductName(n).toUtf8().constData(), nameFormat);
            worksheet_write_string(ws, r, 18, "кг", cellFormat);
            worksheet_write_number(ws, r, 33, 1.5 + n, cellFormat);
            worksheet_write_number(ws, r, 41, 99.9, cellFormat);
            worksheet_write_number(ws, r, 45, (1.5 + n) * 99.9, cellFormat);
        }
        worksheet_write_formula(ws, kFirstRow + kRows - 1, 45, "=SUM(AT35:AT2034)", nullptr);
        if (workbook_close(workbook) != LXW_NO_ERROR) {
            state.SkipWithError("saving failed");
        }
    }
}
BENCHMARK(BM_WriteDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

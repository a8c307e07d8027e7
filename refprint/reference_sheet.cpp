#include "refprint/reference_sheet.h"

#include <QRegularExpression>

#include "calc/vitamin_columns.h"
#include "common/program_switches.h"
#include "common/ref_mode.h"
#include "common/sheet_helpers.h"
#include "common/table_registry.h"
#include "platform/paper/page_fit.h"
#include "platform/settings/settings.h"
#include "platform/sheet/workbook.h"

namespace {

constexpr int kFirstDataRow = 4;

// The list's texts keep their line breaks; a cell shows one line.
QString OneLine(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

QStringList VitaminHeadings(jet::Database& database) {
    VitaminColumnLists lists;
    VitaminColumnCaptions(database, lists, 0, false, false, 0);
    return lists[0].split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Removes the sheet columns of the list columns the choice leaves out; returns how many.
int DeleteLeftOutColumns(sheet::Worksheet& ws, int mode, int lastColumn, int numbered) {
    if (lastColumn < 4) {
        return 0;
    }
    const QString choice = PrintColumnChoice(mode, lastColumn);
    int removed = 0;
    for (int i = 1; i <= lastColumn - 1; ++i) {
        const QChar c = choice.at(i - 1);
        if (!c.isDigit() || c.digitValue() == 0) {
            ws.Columns(i + numbered - removed).Delete();
            ++removed;
        }
    }
    return removed;
}

void WriteTitle(sheet::Worksheet& ws, int mode) {
    const QString title =
        mode == ref_mode::VitaminContents
            ? QStringLiteral("Содержание витаминов и минералов")
            : QString(ProgramTables().windowCaption[mode]).remove(QLatin1Char(':'));
    sheet::Range cell = ws.Cells(1, 1);
    cell.setValue(QStringLiteral("'") + title);
    cell.font().setBold(true);
    cell.font().setSize(14);
    ws.Rows(1).setRowHeight(50);
    switch (mode) {
        case ref_mode::CulinaryKinds:
        case ref_mode::PlanCosts:
        case ref_mode::FryingFats:
        case ref_mode::FryingEquipment:
            ws.Range(1, 1, 1, 5).Merge();
            ws.Rows(1).setVerticalAlignment(sheet::VAlign::Center);
            ws.Rows(1).setHorizontalAlignment(sheet::HAlign::Left);
            if (mode == ref_mode::PlanCosts) {
                cell.font().setSize(11);
            }
            break;
        default:
            ws.Rows(1).setVerticalAlignment(sheet::VAlign::Center);
            ws.Rows(1).setHorizontalAlignment(sheet::HAlign::Center);
            break;
    }
}

void Frame(sheet::Workbook& book, sheet::Range range) {
    range.Select();
    SetExcelBorders(book, false);
}

}  // namespace

int CountSelection(const std::vector<PrintedRow>& rows) {
    int count = 0;
    for (const PrintedRow& row : rows) {
        if (row.selected && ++count == 2) {
            break;
        }
    }
    return count;
}

bool IsNumericText(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    return number.match(text.trimmed()).hasMatch();
}

void WriteByNumberRule(sheet::Range cell, const QString& text) {
    if (IsNumericText(text)) {
        // The figure keeps the decimals the list shows it with.
        const QString figure = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        const qsizetype point = figure.indexOf(QLatin1Char('.'));
        cell.setFigure(figure.toDouble(), point < 0 ? 0 : int(figure.size() - point - 1));
    } else {
        WriteByTextRule(cell, text);
    }
}

void WriteByTextRule(sheet::Range cell, const QString& text) {
    if (text.trimmed().isEmpty()) {
        return;
    }
    const bool numeric = IsNumericText(text);
    const bool keepAsText = !numeric || text.trimmed().startsWith(QLatin1Char('0'));
    cell.setValue(keepAsText ? QStringLiteral("'") + OneLine(text) : text.trimmed());
}

QString PrintColumnChoice(int mode, int lastColumn) {
    const int size = std::max(lastColumn - 1, 0);
    QString choice = settings::ReadSettingText(settings::kUserSection,
                                               QString::number(mode) + QStringLiteral("Spr"),
                                               QString(size, QLatin1Char('1')))
                         .trimmed();
    return choice.leftJustified(size, QLatin1Char('1'), true);
}

int FillReferenceSheet(jet::Database& database, sheet::Workbook& book,
                       const PrintContext& context) {
    sheet::Worksheet ws = book.ActiveSheet();
    const int mode = context.entry.mode;
    const int numbered = context.entry.numbered;
    int columns = context.entry.columnCount;
    QStringList vitamins;
    if (mode == ref_mode::PhysiologicalNorms) {
        vitamins = VitaminHeadings(database);
        if (vitamins.isEmpty()) {
            ws.Columns(7).Delete();
        }
        columns += static_cast<int>(vitamins.size());
        // Every vitamin heading looks as the template's one heading does.
        for (int c = 8; c <= columns + 1; ++c) {
            ws.Cells(3, 7).CopyTo(ws.Cells(3, c));
        }
    }
    const bool fatsTemplate = mode == ref_mode::FryingFatUse && !context.withoutTemplate;
    const int firstRow = fatsTemplate ? kFirstDataRow + 2 : kFirstDataRow;

    int copied = 0;
    for (const PrintedRow& row : context.rows) {
        if (context.selectionCount == 0 || (context.selectionCount == 2 && !row.selected)) {
            continue;
        }
        ++copied;
        const int r = firstRow + copied - 1;
        if (numbered == 1) {
            ws.Cells(r, 1).setValue(copied);
        }
        for (int k = 1; k <= columns; ++k) {
            const QString text = k < row.cells.size() ? row.cells.at(k) : QString();
            if (mode == ref_mode::PhysiologicalNorms && k >= 6) {
                ws.Cells(3, k + 1).setCellValue(sheet::CellValue::Text(vitamins.at(k - 6)));
            }
            if (mode == ref_mode::EnergyDistribution) {
                const int column = k == 1 ? 2 : k + 2;
                ws.Range(r, column, r, column + 1).Merge();
                WriteByTextRule(ws.Cells(r, column), text);
                if (k > 1) {
                    // A range such as "20-25" stays text: it stands where the numbers stand.
                    ws.Cells(r, column).setHorizontalAlignment(sheet::HAlign::Right);
                }
            } else if (fatsTemplate) {
                WriteByTextRule(ws.Cells(r, k), text);
            } else {
                WriteByNumberRule(ws.Cells(r, k + numbered), text);
            }
        }
    }

    if (mode == ref_mode::PhysiologicalNorms && !vitamins.isEmpty()) {
        ws.Range(2, 7, 2, columns + 1).Merge();
    }
    const int removed = DeleteLeftOutColumns(ws, mode, context.lastColumn, numbered);
    const int last = columns - removed + numbered;
    ws.Range(1, 1, 1, last).Merge();
    // The line under the title (the chosen product, type of eaters or period) spans the table
    // and wraps, so that a long product name stays on the sheet.
    if (!ws.Cells(2, 1).text().isEmpty()) {
        ws.Range(2, 1, 2, last).Merge();
        ws.Cells(2, 1).setWrapText(true);
    }
    if (fatsTemplate) {
        for (int c = 1; c <= context.lastColumn - 1 - removed; ++c) {
            ws.Cells(5, c).setValue(c);
        }
    }
    if (copied > 0) {
        const int lastRow = firstRow + copied - 1;
        Frame(book, ws.Range(firstRow, 1, lastRow,
                             mode == ref_mode::EnergyDistribution ? columns + 2 + numbered : last));
        if (mode == ref_mode::PhysiologicalNorms) {
            ws.Columns(2).AutoFit();
            ws.Columns(7, last).AutoFit();
        } else {
            ws.Columns(2, last).AutoFit();
        }
    }
    Frame(book, ws.Range(3, 1, 3, last));
    ws.Cells(1, 1).Select();
    if (!IsDocumentJournal(mode)) {
        WriteTitle(ws, mode);
        paper::WidenToLongestWord(ws.Cells(1, 1).MergeArea());
    }
    if (mode == ref_mode::Expenses || mode == ref_mode::Receipts || mode == ref_mode::WriteOffs ||
        mode == ref_mode::Orders) {
        WriteJournalTotals(book, mode, copied, last);
    }
    return copied;
}

void WriteJournalTotals(sheet::Workbook& book, int mode, int copied, int lastTableColumn) {
    sheet::Worksheet ws = book.ActiveSheet();
    const int total = kFirstDataRow + copied;
    const int sum = mode == ref_mode::Orders ? 6 : 5;
    ws.Range(total, 1, total, sum - 1).Merge();
    sheet::Range caption = ws.Cells(total, 1);
    caption.setValue(QStringLiteral("ИТОГО"));
    caption.setHorizontalAlignment(sheet::HAlign::Right);
    caption.setVerticalAlignment(sheet::VAlign::Center);
    caption.font().setBold(true);
    // A store journal's sums are money: kopecks, as the journal and its documents show them.
    ws.Range(kFirstDataRow, sum, total, sum).setNumberFormat(QStringLiteral("#0.00"));
    sheet::Range cell = ws.Cells(total, sum);
    if (copied > 0) {
        cell.setFormulaLocal(QStringLiteral("= СУММ(R4C%1:R%2C%1)").arg(sum).arg(total - 1));
    } else {
        cell.setValue(0);
    }
    cell.font().setBold(true);
    Frame(book, ws.Range(total, 1, total, lastTableColumn));
    // The sums now show their decimals and the total stands below them: their column fits
    // them again, or a spreadsheet program shows "###".
    ws.Columns(sum).AutoFit();
}

#pragma once

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/sheet/number_format.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace printout_fit {

// Whether unwrapped text of the cell at `row`, `column` may run on into the cell there, as
// the spreadsheet programs let it run into an empty, unmerged neighbour.
inline bool FreeToRunInto(const sheet::Worksheet& ws, int row, int column) {
    const sheet::Range cell = ws.Cells(row, column);
    return cell.text().isEmpty() && !cell.hasFormula() && cell.MergeArea().rect().isSingleCell();
}

// Pixels of empty neighbours an unwrapped text of the single cell at `row`, `column` may run
// on into, stepping by `step` (+1 right, -1 left) up to `edge` (inclusive).
inline double FreePixels(const sheet::Worksheet& ws, int row, int column, int step, int edge) {
    double pixels = 0.0;
    for (int c = column + step; c >= 1 && (step > 0 ? c <= edge : c >= edge); c += step) {
        if (!FreeToRunInto(ws, row, c)) {
            break;
        }
        if (!ws.Columns(c).hidden()) {
            pixels += sheet::ColumnPixels(ws.Columns(c).columnWidth());
        }
    }
    return pixels;
}

}  // namespace printout_fit

// What of a printed workbook cannot be read whole, measured with the fonts this machine
// shows the workbook with: a text wider than its cell or merged area (where it does not
// wrap) and the empty neighbours it may run on into, a wrapped text with more lines than its
// rows are high or a word wider than its cell, and a number or date wider than its column,
// which the spreadsheet program shows as "###", or a figure with a fraction whose format fixes
// no decimals, which it may round to fit its column. One line per fault: "sheet!B7 «text»: why".
inline QStringList PrintoutFitFaults(const sheet::Workbook& book) {
    QStringList faults;
    for (int s = 1; s <= book.sheetCount(); ++s) {
        const sheet::Worksheet ws = book.Worksheets(s);
        const sheet::Range last = ws.LastCell();
        const std::optional<sheet::CellRect> printArea = ws.pageSetup().printArea;
        const int firstColumn = printArea ? printArea->left : 1;
        const int lastColumn = printArea ? printArea->right : last.column();
        for (int r = 1; r <= last.row(); ++r) {
            if (ws.Rows(r).hidden()) {
                continue;
            }
            for (int c = 1; c <= last.column(); ++c) {
                const sheet::Range cell = ws.Cells(r, c);
                const QString text = cell.text();
                const sheet::CellRect area = cell.MergeArea().rect();
                if (text.isEmpty() || area.top != r || area.left != c || ws.Columns(c).hidden()) {
                    continue;
                }
                double pixels = 0.0;
                for (int column = area.left; column <= area.right; ++column) {
                    if (!ws.Columns(column).hidden()) {
                        pixels += sheet::ColumnPixels(ws.Columns(column).columnWidth());
                    }
                }
                double points = 0.0;
                for (int row = area.top; row <= area.bottom; ++row) {
                    if (!ws.Rows(row).hidden()) {
                        points += ws.Rows(row).rowHeight();
                    }
                }
                const sheet::CellStyle style = cell.style();
                const auto fault = [&](const QString& why) {
                    faults << QStringLiteral("%1!%2 «%3»: %4")
                                  .arg(ws.name(), cell.address(), text.left(60), why);
                };
                const bool upright = std::abs(style.rotation) == 90;
                if (style.rotation != 0 && !upright) {
                    continue;
                }
                // Upright text reads along the row's height.
                const double along = upright ? points / 0.75 : pixels;
                const double room = sheet::TextRoom(along);
                const std::optional<double> width = sheet::TextPixels(text, style);
                const std::optional<double> word = sheet::LongestWordPixels(text, style);
                const std::optional<int> lines = sheet::WrappedLineCount(text, style, along);
                if (!width || !word || !lines) {
                    faults << QStringLiteral("no font to measure with");
                    return faults;
                }
                const auto measure = [](double have, double need) {
                    return QStringLiteral(" (needs %1, has %2)")
                        .arg(std::ceil(need))
                        .arg(std::floor(have));
                };
                if (cell.value().isNumber()) {
                    if (*width > room) {
                        fault(QStringLiteral("shows ###") + measure(room, *width));
                    }
                    const double number = cell.value().number();
                    if (!cell.value().isDate() && number != std::trunc(number) &&
                        !sheet::FixesDecimals(style.numberFormat)) {
                        fault(QStringLiteral("a figure under the format «%1», which an office "
                                             "program rounds to fit its column")
                                  .arg(style.numberFormat));
                    }
                    continue;
                }
                if (!style.wrapText && *width > room) {
                    // Text of a single cell runs on over empty neighbours on the side its
                    // alignment points to; centred text over both sides alike.
                    double across = 0.0;
                    if (area.isSingleCell() && !upright) {
                        const double right = printout_fit::FreePixels(ws, r, c, 1, lastColumn);
                        const double left = printout_fit::FreePixels(ws, r, c, -1, firstColumn);
                        switch (style.horizontal) {
                            case sheet::HAlign::General:
                            case sheet::HAlign::Left:
                                across = right;
                                break;
                            case sheet::HAlign::Right:
                                across = left;
                                break;
                            case sheet::HAlign::Center:
                                across = 2 * std::min(left, right);
                                break;
                            default:
                                break;
                        }
                    }
                    const double shown = sheet::TextRoom(pixels + across);
                    if (*width > shown) {
                        fault(QStringLiteral("wider than its cell") + measure(shown, *width));
                        continue;
                    }
                }
                if (style.wrapText && *word > room) {
                    fault(QStringLiteral("a word wider than its cell") + measure(room, *word));
                    continue;
                }
                const int shown = style.wrapText ? *lines : 1;
                const std::optional<double> height = sheet::RowHeightForLines(style, shown);
                const double across = upright ? pixels * 0.75 : points;
                if (height && *height > across + 0.01) {
                    fault(QStringLiteral("%1 lines cut").arg(shown) + measure(across, *height));
                }
            }
        }
    }
    return faults;
}

#include "platform/sheet/row_fit.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/sheet/formula_evaluator.h"
#include "platform/sheet/number_format.h"
#include "platform/sheet/sheet_data.h"
#include "platform/sheet/text_width.h"

namespace sheet {
namespace {

constexpr double kPointsPerScreenPixel = 0.75;  // at 96 dots per inch
// The office program draws a text turned upright up to about a hundredth longer than it measures
// here: a row fitted to the measure exactly prints the text's last letters over its top line.
constexpr double kUprightSlack = 1.01;

double AreaPixels(const SheetData& sheet, const CellRect& area) {
    double pixels = 0.0;
    for (int c = area.left; c <= area.right; ++c) {
        const bool hidden =
            c <= static_cast<int>(sheet.columns.size()) && sheet.columns[c - 1].hidden;
        if (!hidden) {
            pixels += ColumnPixels(sheet.columnWidth(c));
        }
    }
    return pixels;
}

bool RowHidden(const SheetData& sheet, int row) {
    return row <= static_cast<int>(sheet.rows.size()) && sheet.rows[row - 1].hidden;
}

// Points of height that upright text needs: its length, or with wrapping the least length
// whose lines stand side by side within the area's width.
std::optional<double> UprightHeight(const QString& text, const CellStyle& style,
                                    double areaPixels) {
    const std::optional<double> full = TextPixels(text, style);
    if (!full) {
        return std::nullopt;
    }
    double length = *full;
    if (style.wrapText) {
        const std::optional<double> word = LongestWordPixels(text, style);
        double low = std::ceil(word.value_or(0.0));
        double high = std::ceil(*full);
        while (low < high) {
            const double middle = std::floor((low + high) / 2.0);
            const std::optional<int> lines = WrappedLineCount(text, style, CellPixelsFor(middle));
            const std::optional<double> across =
                lines ? UprightLinesPixels(style, *lines) : std::nullopt;
            if (!across) {
                return std::nullopt;
            }
            if (*across <= areaPixels) {
                high = middle;
            } else {
                low = middle + 1.0;
            }
        }
        length = low;
    }
    return CellPixelsFor(length * kUprightSlack) * kPointsPerScreenPixel;
}

// Points of height `text` needs in `style` across `areaPixels`; nothing when no font can be
// measured.
std::optional<double> MeasuredHeight(const QString& text, const CellStyle& style,
                                     double areaPixels) {
    if (std::abs(style.rotation) == 90) {
        return UprightHeight(text, style, areaPixels);
    }
    if (style.rotation != 0) {
        return 0.0;
    }
    int lines = 1;
    if (style.wrapText) {
        const std::optional<int> wrapped = WrappedLineCount(text, style, areaPixels);
        if (!wrapped) {
            return std::nullopt;
        }
        lines = *wrapped;
    }
    return RowHeightForLines(style, lines);
}

// Whether each style shows every number as some text, found once per style.
class NumberLooks {
public:
    explicit NumberLooks(const StyleTable& styles) : styles_(styles) {}
    bool showsEveryNumber(std::uint32_t style) {
        const auto found = known_.find(style);
        if (found != known_.end()) {
            return found->second;
        }
        return known_[style] = ShowsEveryNumber(styles_.at(style).numberFormat);
    }

private:
    const StyleTable& styles_;
    std::unordered_map<std::uint32_t, bool> known_;
};

// Points of height the cell's text needs; nothing when no font can be measured.
std::optional<double> NeededHeight(SheetData& sheet, int row, int column, const CellRect& area,
                                   NumberLooks& looks, FormulaEvaluator& evaluator) {
    // A number on one level line needs its font's height whatever it reads: its text is not
    // made (most of a printout's cells are such numbers or totals, and it is fitted several
    // times).
    const std::uint32_t styleId = sheet.styleOf(row, column);
    const CellStyle& look = sheet.styles().at(styleId);
    if (!look.wrapText && look.rotation == 0) {
        const Cell* cell = sheet.cell(row, column);
        const bool number =
            cell != nullptr &&
            (cell->formula ? evaluator.cellValue(row, column).isNumber() : cell->value.isNumber());
        if (number && looks.showsEveryNumber(styleId)) {
            return RowHeightForLines(look, 1);
        }
    }
    const QString text = sheet.textOf(row, column, evaluator);
    if (text.isEmpty()) {
        return 0.0;
    }
    const double areaPixels = AreaPixels(sheet, area);
    if (const std::optional<double> known = sheet.textHeights.find(text, styleId, areaPixels)) {
        return known;
    }
    const std::optional<double> need = MeasuredHeight(text, sheet.styles().at(styleId), areaPixels);
    if (need) {
        sheet.textHeights.keep(text, styleId, areaPixels, *need);
    }
    return need;
}

}  // namespace

std::optional<double> TextHeights::find(const QString& text, std::uint32_t style,
                                        double pixels) const {
    const auto found = heights_.find({text, style, pixels});
    return found == heights_.end() ? std::nullopt : std::optional<double>(found->second);
}

void TextHeights::keep(const QString& text, std::uint32_t style, double pixels, double points) {
    heights_.insert_or_assign({text, style, pixels}, points);
}

std::size_t TextHeights::KeyHash::operator()(const Key& key) const {
    return qHash(key.text) ^ (std::hash<std::uint32_t>()(key.style) * 31U) ^
           (std::hash<double>()(key.pixels) * 131U);
}

std::optional<double> TextHeightOf(SheetData& sheet, const CellRect& area) {
    NumberLooks looks(sheet.styles());
    FormulaEvaluator evaluator(sheet);
    return NeededHeight(sheet, area.top, area.left, area, looks, evaluator);
}

bool FitRowsToText(SheetData& sheet) {
    NumberLooks looks(sheet.styles());
    // Only heights change as the rows are fitted: what the formulas give stays the same.
    FormulaEvaluator evaluator(sheet);
    for (int r = 1; r <= static_cast<int>(sheet.rows.size()); ++r) {
        if (sheet.rows[r - 1].cells.empty()) {
            continue;
        }
        // The heights are set after the row is read: growing rows touches the row store.
        std::vector<std::pair<CellRect, double>> needs;
        std::vector<std::pair<CellRect, double>> uprightNeeds;
        for (const CellLine::Entry& entry : sheet.rows[r - 1].cells) {
            if (!entry.cell.hasContent()) {
                continue;
            }
            const CellRect area =
                sheet.mergeAt(r, entry.column).value_or(CellRect::Cell(r, entry.column));
            if (area.top != r || area.left != entry.column) {
                continue;
            }
            const std::optional<double> need =
                NeededHeight(sheet, r, entry.column, area, looks, evaluator);
            if (!need) {
                return false;
            }
            // An upright text over several rows, which reads along them, grows their last one
            // by what they lack once this row has grown to its own texts, not for height the
            // row then has anyway.
            const bool upright =
                area.bottom > area.top &&
                std::abs(sheet.styles().at(sheet.styleOf(r, entry.column)).rotation) == 90;
            if (upright) {
                uprightNeeds.emplace_back(area, *need);
            } else {
                needs.emplace_back(area, *need);
            }
        }
        needs.insert(needs.end(), uprightNeeds.begin(), uprightNeeds.end());
        for (const auto& [area, need] : needs) {
            double have = 0.0;
            int last = 0;
            for (int row = area.top; row <= area.bottom; ++row) {
                if (!RowHidden(sheet, row)) {
                    have += sheet.rowHeight(row);
                    last = row;
                }
            }
            if (last == 0 || need <= have + 0.01) {
                continue;
            }
            const double grown = sheet.rowHeight(last) + need - have;
            const double height = std::min(
                kMaxRowHeight, std::ceil(grown / kPointsPerScreenPixel) * kPointsPerScreenPixel);
            if (static_cast<int>(sheet.rows.size()) < last) {
                sheet.rows.resize(last);
            }
            sheet.rows.ensure(last - 1).height = height;
        }
    }
    return true;
}

}  // namespace sheet

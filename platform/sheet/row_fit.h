#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace sheet {

class SheetData;

// The heights a sheet's texts were found to need, by text, style and the pixels across they
// stand in: a printout's sheet is fitted several times as it is laid out (and once more as it
// is saved), and most of its texts are the same each time. Styles are never renumbered, so a
// height once found stays right (but for a new workbook's standard font, which clears it).
class TextHeights {
public:
    std::optional<double> find(const QString& text, std::uint32_t style, double pixels) const;
    void keep(const QString& text, std::uint32_t style, double pixels, double points);
    void clear() { heights_.clear(); }

private:
    struct Key {
        QString text;
        std::uint32_t style;
        double pixels;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    std::unordered_map<Key, double, KeyHash> heights_;
};

// Makes every row tall enough for the text its cells show: a wrapped text gets the lines it
// takes at its font and its cell's (or merged area's) width, a text turned upright the length
// it reads, any text the height of its font. A merged area that falls short grows by its last
// shown row. Rows are never made lower, hidden rows stay as they are. False, the sheet
// unchanged from the row it could not measure on, when no font can be measured.
bool FitRowsToText(SheetData& sheet);

// Points of height the text of the cell at `area`'s top left needs across `area` (its merged
// area), as FitRowsToText reckons it; nothing when no font can measure it.
std::optional<double> TextHeightOf(SheetData& sheet, const CellRect& area);

}  // namespace sheet

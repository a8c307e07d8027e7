#pragma once

#include <optional>
#include <vector>

#include "platform/sheet/workbook.h"

// The rules every page-fitting step of a sheet goes by, each in one place: a page's room, a
// column's printed width, the scale a sheet prints at, the slack a strip keeps and when printed
// text reads.
namespace paper {

// Printed text reads at about this size or more (PrintsReadably)...
inline constexpr double kReadablePoints = 6.0;
// ...and a sheet too wide for a page prints at no less than this share of its size where its own
// smaller text would have to be raised to that size (ReadableAt).
inline constexpr double kReadableScale = 0.75;

// A row's height goes by whole screen pixels (at 96 dots per inch) in the office program.
inline constexpr double kPointsPerPixel = 0.75;

// The share of what the office program prints whole on a strip (OfficeStripPixels, exact to the
// twip) that a strip of a sheet fitted to pages across, its pages down left open, is laid out on
// (StripRoom): the office program prints such a sheet up to 2 % smaller than the scale that fits
// where that saves a page down, and its text then smaller than the fitted scale has it.
inline constexpr double kOfficeStripSlack = 0.98;

// A scale lowered so that a block of rows fits a page fills no more than this share of its
// height: captions raised at that scale grow their rows a little.
inline constexpr double kRowsSlack = 0.95;

// Pixels across a page between its side margins, upright or turned, at its own size: the paper
// and the margins in whole twips, as the office program reads them.
double PagePixelsAcross(const sheet::PageSetup& page, bool landscape);
double PagePixelsAcross(const sheet::PageSetup& page);

// Points down a page of `page` that its rows printed at `scale` take (RowsPoints times `scale`):
// the paper and the margins in whole twips, and the room of a header or a footer in the
// workbook's `standard` font, as the office program reads them, at the whole per cent it prints
// `scale` at.
double PageHeightPoints(const sheet::PageSetup& page, double scale,
                        const sheet::CellStyle& standard);
// The font a cell nothing was written to has: the workbook's standard one.
sheet::CellStyle StandardStyle(const sheet::Worksheet& ws);

// Points of rows `first` to `last` at their own height, each as the office program reads it
// from the saved file, in whole pixels with a part of one cut off: a hidden row takes none.
double RowsPoints(const sheet::Worksheet& ws, int first, int last);
// Points of the heading rows repeated on every page of `page` (none without them).
double RepeatedRowsPoints(const sheet::Worksheet& ws, const sheet::PageSetup& page);

// The printed widths of a sheet's columns 1 to `last`, read once: a hidden column takes none.
class PrintedColumns {
public:
    PrintedColumns(const sheet::Worksheet& ws, int last);
    // Columns 1 to `last` as the office program prints them (OfficeColumnPixels), a few per cent
    // wider than the stored widths count.
    static PrintedColumns AsTheOfficeProgramPrints(const sheet::Worksheet& ws, int last);

    int last() const { return static_cast<int>(pixels_.size()); }
    // Column `c`'s pixels at its own size (0 past the last).
    double at(int c) const;
    // Columns `left` to `right`, their own size.
    double sum(int left, int right) const;
    // The columns repeated on every strip of `page` (none without them).
    double repeated(const sheet::PageSetup& page) const;
    // The pixels a column `characters` wide takes by the same rule.
    double of(double characters) const;
    // Column `c` (1 to the last) reckoned `characters` wide by the same rule: a width tried before
    // the sheet takes it.
    void setWidth(int c, double characters);

private:
    PrintedColumns() = default;
    // The workbook's standard style, where the columns are reckoned as the office program prints.
    std::optional<sheet::CellStyle> standard_;
    std::vector<double> pixels_;
};

// The pixels a column `characters` wide prints at its own size when the office program reads the
// saved file: its stored width (in digits, the cell padding included) times the widest digit of
// the workbook's `standard` font in whole twips, rounded to a whole twip (15 to a pixel); without
// a font to measure, the 7-pixel digit the stored widths count in.
double OfficeColumnPixels(double characters, const sheet::CellStyle& standard);

// Pixels of columns, reckoned as the office program prints them, that it prints whole on a strip
// of `page` at `scale`: the page between its margins at the whole per cent it prints `scale` at,
// in whole twips as it reckons them, each side's edge scaled and cut to a whole twip.
double OfficeStripPixels(const sheet::PageSetup& page, double scale);

// The pixels a strip of `page` printed at `scale` is laid out on: OfficeStripPixels, less the
// slack kOfficeStripSlack keeps on a sheet fitted to pages across with its pages down left open.
double StripRoom(const sheet::PageSetup& page, double scale);

// The largest scale, in whole per cent from 10 to 100, at which `size` at its own size (pixels
// of columns across, points of rows down) fits `room` of a page.
int LargestFittingPercent(double room, double size);

// The like for a strip of `page` `pixels` wide as the office program prints its columns: the
// largest scale whose columns fit the strip's room.
int PercentFittingStrip(const sheet::PageSetup& page, double pixels);

// Pixels of the widest strip the written column breaks of `page` make of the columns `widths`
// holds, each after the first beginning with the repeated columns.
double WidestWrittenStrip(const PrintedColumns& widths, const sheet::PageSetup& page);

// A run of columns that prints whole on one strip: its first column and its pixels.
struct ColumnBlock {
    int first = 1;
    double pixels = 0.0;
};

// Strips of pages across as a spreadsheet program lays them: each filled with whole blocks as far
// as `across` pixels go, each after the first beginning with `repeated` pixels of the columns
// repeated on it. `breaks`: the first columns of the second and later strips; `fits`: no strip
// holds more than `across` (no block is wider than a page).
struct StripLayout {
    std::vector<int> breaks;
    bool fits = true;
};
StripLayout LayStrips(const std::vector<ColumnBlock>& blocks, double across, double repeated);

// The narrowest pixels across, to a pixel, searched between `low` and `high`, on which LayStrips
// lays `blocks` in no more than `strips` strips, none wider than that.
double NarrowestStripAcross(const std::vector<ColumnBlock>& blocks, double repeated, int strips,
                            double low, double high);

// Each of columns `first` to `last` a block of its own.
std::vector<ColumnBlock> SingleColumns(const PrintedColumns& widths, int first, int last);

// Columns 1 to `last` in the blocks a strip may end after: each merged area of row `row` whole,
// any other column alone.
std::vector<ColumnBlock> MergedAreaBlocks(const sheet::Worksheet& ws, const PrintedColumns& widths,
                                          int row, int last);

// The share of their size a sheet's columns print at: the page's own scale, or what fits the
// columns of the print area (or 1 to `lastColumn`, as far as the office program prints) onto its
// pages across, each after the first beginning with the repeated columns again.
double PrintScale(const sheet::Worksheet& ws, const sheet::PageSetup& page, int lastColumn);

// Whether the cell shows anything: a value or a formula (cheaper than its text, which reckons a
// formula's result).
bool HoldsSomething(const sheet::Range& cell);

// The size in points of the smallest text in columns 1 to `lastColumn` (of rows `firstRow` to
// `lastRow`, to the last for 0); 0 for none there.
double SmallestTextPoints(const sheet::Worksheet& ws, int lastColumn, int firstRow = 1,
                          int lastRow = 0);

// The rule by which printed text reads, which every step reckons by: text of `points` printed at
// `scale` reads at about kReadablePoints (half a point less) or more. The sizes the user chose
// are held to it; a sheet's own text that falls short is raised to print at kReadablePoints
// (RaiseTextBelowReadable).
bool PrintsReadably(double points, double scale);

// The smallest scale, in whole per cent, at which text of `points` prints readably as
// PrintsReadably has it, at most 100 (its own size, the largest a sheet fitted to pages prints
// it); 0 where there is no text (`points` 0), which any scale prints.
int PercentPrintingReadably(double points);

// The size in points that prints at about kReadablePoints at `scale`: the least whole number of
// `step`s of a point (the sizes the text can take) that does.
double PointsPrintingReadably(double scale, double step);

// Whether a sheet reads at `scale` by that rule: the text of the sizes the user chose (`chosen`
// points, 0 for none) prints readably, or at its own size; and the sheet prints at
// kReadableScale or more, where its own smaller text is raised, or smaller only while that text
// (its smallest `smallest` points, 0 for none) still prints at kReadablePoints, the half point
// kept for the steps after the scale is chosen.
bool ReadableAt(double scale, double smallest, double chosen = 0.0);

// The smallest scale, in whole per cent, at which ReadableAt has a sheet read.
int SmallestReadablePercent(double smallest, double chosen = 0.0);

// The least whole per cent a sheet printing at `scale` may shrink to, the rule every step that
// prints a sheet smaller asks: where ReadableAt has it read, its text that prints readably at
// `scale` (its smallest `smallest` points) held to that as the sizes the user chose (`chosen`)
// are. Above `scale` where the sheet does not read there. Never above `shrinksTo`, the scale a
// later step is known to shrink the sheet to where the user's sizes take that much room (its own
// text raised there to read): what is laid out before that step is laid out for that scale.
int PercentShrinkingReadably(double scale, double smallest, double chosen = 0.0,
                             int shrinksTo = 100);

}  // namespace paper

#pragma once

#include <QString>
#include <optional>

#include "platform/sheet/cell_style.h"

namespace sheet {

// Column width in characters that shows `text` (one or more lines) in `style` without
// cutting it, measured with the font at 96 dots per inch as the spreadsheet program lays
// out a sheet. Nothing when no font can be measured (no GUI application object).
std::optional<double> ColumnWidthForText(const QString& text, const CellStyle& style);

// Pixels across a column `characters` wide, as the spreadsheet program draws it.
double ColumnPixels(double characters);

// The width a saved file keeps for a column `characters` wide: its pixels (the cell padding
// included) in digits of 7 pixels, in 256ths of one as it is written.
double StoredColumnWidth(double characters);
// The characters of a column a saved file keeps `stored` digits wide (the cell padding
// included), to a hundredth: StoredColumnWidth read back.
double ColumnCharactersOfStored(double stored);

// The widest digit of `style`'s font in whole twips (1/20 point), as an office program measures
// it when it reads a file: a column prints that many twips times its stored width. Nothing when
// no font can be measured.
std::optional<int> DigitTwips(const CellStyle& style);

// Pixels of text a cell `cellPixels` across shows on one line, clear of its edges.
double TextRoom(double cellPixels);
// Pixels of a cell that shows `textPixels` of text on one line: TextRoom's inverse.
double CellPixelsFor(double textPixels);

// Pixels the widest line of `text` takes in `style`, and the pixels of its longest word
// (the least a wrapping cell needs across). Nothing when no font can be measured.
std::optional<double> TextPixels(const QString& text, const CellStyle& style);
std::optional<double> LongestWordPixels(const QString& text, const CellStyle& style);

// The lines `text` takes when wrapped in a cell `cellPixels` wide, breaking after spaces and
// hyphens and inside a word only when the word alone is wider than the cell, as the
// spreadsheet program wraps. Nothing when no font can be measured.
std::optional<int> WrappedLineCount(const QString& text, const CellStyle& style, double cellPixels);

// Points of row height that show `lines` lines in `style`. Nothing when no font can be
// measured.
std::optional<double> RowHeightForLines(const CellStyle& style, int lines);
// Pixels across that `lines` lines of text in `style` take turned upright: a row's height of them
// on its side.
std::optional<double> UprightLinesPixels(const CellStyle& style, int lines);

}  // namespace sheet

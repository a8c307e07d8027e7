#pragma once

#include <QByteArray>
#include <QString>

namespace sheet {

class Workbook;

// Builds a workbook from the readable description of a printout template (JSON), the
// source from which the build makes the program's templates:
//
//   {"font": "Arial", "size": 10,
//    "sheets": [{
//      "name": "Лист1",
//      "columns": [{"columns": "A", "width": 6}, {"columns": "B:C", "width": 30}],
//      "rows": [{"rows": "1", "height": 50}],
//      "cells": [
//        {"range": "A1:C1", "merge": true, "value": "Заголовок", "bold": true, "size": 14,
//         "horizontal": "center", "vertical": "center"},
//        {"range": "A3:C3", "borders": {"outline": "medium", "inside": "thin"}},
//        {"range": "C5", "format": "0.00", "formula": "=СУММ(R4C3:R4C3)"}],
//      "page": {"orientation": "landscape", "paper": 9, "fitToWidth": 1, "fitToHeight": 0,
//               "margins": {"left": 0.5, "right": 0.5, "top": 0.5, "bottom": 0.5},
//               "centerHorizontally": true, "repeatRows": "3:3", "printArea": "A1:C40"}}],
//    "activeSheet": "Лист1"}
//
// "font" and "size" name the workbook's standard font, which every cell without a font of its
// own shows (10 points when no size is given).
// Cell entries apply in their order; within one entry the number format and the looks
// come first, then the merge, the value or formula and the borders. Keys of a cell entry:
// range, value (text or number), formula (local language, R1C1), merge, format, font,
// size, bold, italic, underline, horizontal (general, left, center, right, fill, justify,
// centerAcross, distributed), vertical (top, center, bottom, justify, distributed), wrap,
// rotation, borders (outline, inside, left, top, bottom, right, insideVertical,
// insideHorizontal, diagonalDown, diagonalUp: none, thin, medium, thick, hair, dashed,
// dotted, double, mediumDashed, dashDot, mediumDashDot, dashDotDot, mediumDashDotDot,
// slantDashDot). An unknown key or value is an error, so a mistyped template fails the
// build instead of printing wrongly.
bool BuildFromDescription(const QByteArray& json, Workbook* workbook, QString* error);

}  // namespace sheet

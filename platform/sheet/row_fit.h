#pragma once

namespace sheet {

class SheetData;

// Makes every row tall enough for the text its cells show: a wrapped text gets the lines it
// takes at its font and its cell's (or merged area's) width, a text turned upright the length
// it reads, any text the height of its font. A merged area that falls short grows by its last
// shown row. Rows are never made lower, hidden rows stay as they are. False, the sheet
// unchanged from the row it could not measure on, when no font can be measured.
bool FitRowsToText(SheetData& sheet);

}  // namespace sheet

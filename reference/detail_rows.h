#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "common/list_column_layout.h"
#include "common/list_view_helpers.h"
#include "reference/composition_rows.h"

// Look of a detail-list cell; the window turns it into its palette's colours.
enum class DetailColour {
    Default,
    Red,         // 255: headers of a type of eater, the shown record
    Caption,     // the palette's highlight: output rows and group rows
    WindowText,  // black: a repainted, unmarked master row
    DarkShadow,  // variants and comments
};

struct DetailCell {
    QString text;
    bool bold = false;
    DetailColour colour = DetailColour::Default;
};

// One row of a detail list: cells[0] is the main text, cells[i] the column at layout
// position i; there are as many cells as the layout has positions.
struct DetailRow {
    std::vector<DetailCell> cells;
    CompositionLine kind = CompositionLine::None;

    explicit DetailRow(std::size_t positions) : cells(positions) {}
};

using DetailRows = std::vector<DetailRow>;

// The rows of a detail list with the query that gave them, kept as the window's detail source.
struct DetailFill {
    DetailRows rows;
    QString query;
};

// Text put into a list cell: each CR LF pair becomes one blank.
QString DetailText(QString text);

// A hidden id as the lists hold it: "0" + the text read as a 32-bit integer, 0 when it is
// no such number.
std::int32_t HiddenId(const QString& text);

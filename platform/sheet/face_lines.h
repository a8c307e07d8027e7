#pragma once

#include <optional>

#include "platform/sheet/cell_style.h"

namespace sheet {

// A line of text in a face, in ems: how far it reaches above its baseline and below.
struct FaceLine {
    double ascent = 0.0;
    double descent = 0.0;
};

// A line of text in `style`'s face as an office program lays out the text of a page's header or
// footer: the face's ascent and descent from its horizontal header, or from its typographic
// metrics where the face asks for those, over its units per em. Faces that share Arial's widths
// differ here (Liberation Sans about 1.12 ems in all, URW's Nimbus Sans 1.00). Nothing when no
// font can be measured (no GUI application object, or a face without those tables).
std::optional<FaceLine> OfficeFaceLine(const CellStyle& style);

}  // namespace sheet

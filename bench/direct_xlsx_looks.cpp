/*
 * Turns a description of a cell's look into a writer format, making each distinct look once per
 * workbook. The look is packed into a 64-bit key, with its number format replaced by that text's
 * position in a list, and the key finds the format already made or an empty slot to fill. A1 is
 * separate and only names cells.
 */
#include "direct_xlsx_looks.h"

namespace direct {

lxw_format* Looks::operator()(const CellLook& look) {
    // One number per look: a cell's format is found without building a text.
    std::size_t formatIndex = 0;
    // A linear search, quick while the list is short; the empty format takes a place like any
    // other. Positions go into keys, so the list may only grow at its end.
    while (formatIndex < numberFormats_.size() &&
           numberFormats_[formatIndex] != look.numberFormat) {
        ++formatIndex;
    }
    if (formatIndex == numberFormats_.size()) {
        numberFormats_.push_back(look.numberFormat);
    }
    // Each field has its own bits, and a value too wide would spill into the next. Size is kept in
    // quarter points, so 10.5 becomes 42, and has 11 bits. Rotation is shifted by 90 so that -90
    // becomes 0. Borders have 4 bits each, and the format's position has the top 10, enough for
    // 1,024 formats.
    const std::uint64_t key = (static_cast<std::uint64_t>(look.bold) << 0) |
                              (static_cast<std::uint64_t>(look.size * 4) << 1) |
                              (static_cast<std::uint64_t>(look.horizontal) << 12) |
                              (static_cast<std::uint64_t>(look.vertical) << 20) |
                              (static_cast<std::uint64_t>(look.wrap) << 28) |
                              (static_cast<std::uint64_t>(look.rotation + 90) << 29) |
                              (static_cast<std::uint64_t>(look.left) << 38) |
                              (static_cast<std::uint64_t>(look.right) << 42) |
                              (static_cast<std::uint64_t>(look.top) << 46) |
                              (static_cast<std::uint64_t>(look.bottom) << 50) |
                              (static_cast<std::uint64_t>(formatIndex) << 54);
    // A new key inserts a null pointer, and the reference lets the code below fill that slot
    // directly. The workbook owns the format, and every cell of the same look shares it.
    lxw_format*& format = formats_[key];
    if (format == nullptr) {
        format = workbook_add_format(book_);
        format_set_font_name(format, "Arial");
        format_set_font_size(format, look.size);
        if (look.bold) {
            format_set_bold(format);
        }
        if (look.horizontal != LXW_ALIGN_NONE) {
            format_set_align(format, look.horizontal);
        }
        if (look.vertical != LXW_ALIGN_NONE) {
            format_set_align(format, look.vertical);
        }
        if (look.wrap) {
            format_set_text_wrap(format);
        }
        if (look.rotation != 0) {
            format_set_rotation(format, static_cast<int16_t>(look.rotation));
        }
        if (!look.numberFormat.empty()) {
            format_set_num_format(format, look.numberFormat.c_str());
        }
        format_set_left(format, look.left);
        format_set_right(format, look.right);
        format_set_top(format, look.top);
        format_set_bottom(format, look.bottom);
    }
    return format;
}

std::string A1(int row, int column) {
    char name[16];
    // The writer counts rows and columns from 0: row 12, column 2 goes in as 11 and 1.
    lxw_rowcol_to_cell(name, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1));
    return name;
}

}  // namespace direct

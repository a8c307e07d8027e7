#pragma once

// The hand-written side of the menu-requirement printouts' benchmark: a worksheet of the xlsx
// writer with the looks it needs made once each, the template's fixed captions as constant data,
// and the table borders drawn as the printouts draw them. Rows and columns count from 1.

#include <xlsxwriter.h>

#include "direct_xlsx_looks.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace direct {

enum Line : uint8_t { kNone = 0, kThin = LXW_BORDER_THIN, kMedium = LXW_BORDER_MEDIUM };

// The printouts' cells are 8 points unless a template says otherwise.
struct Look : CellLook {
    Look() { size = 8; }

    Look& boxed() {
        left = right = top = bottom = kThin;
        return *this;
    }
};

struct Rect {
    int top, left, bottom, right;
    bool contains(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
};

// One fixed caption of a template: its cells, text (empty for a look only) and look.
struct Caption {
    Rect cells;
    QByteArray text;
    std::optional<double> number;  // a text that reads as a number is one
    bool merge = false;
    Look look;
    Line outline = kNone;
    Line inside = kNone;
    Line bottom = kNone;
};

struct Template {
    std::vector<Caption> captions;
    std::vector<std::pair<Rect, double>> columnWidths;  // columns only
    std::vector<std::pair<Rect, double>> rowHeights;    // rows only
};

// Reads a template's description (outside the timing: the hand-written side would hold these
// captions as constants).
Template LoadTemplate(const QString& path);

class Sheet {
public:
    Sheet(lxw_workbook* book, const char* name);

    lxw_worksheet* ws() const { return ws_; }
    lxw_format* format(const Look& look);
    // The look with thin lines all round when the cell lies in a drawn table.
    Look inTable(int row, int column, Look look) const;

    // A table's cells all get thin lines; its blank cells are written with them at once, the
    // cells written later keep the lines through inTable.
    void table(int top, int left, int bottom, int right);
    void text(int row, int column, const QByteArray& text, const Look& look = {});
    void number(int row, int column, double value, const Look& look = {});
    void formula(int row, int column, const std::string& formula, double value,
                 const Look& look = {});
    // The same text or number in every cell of the area, merged.
    void mergedText(const Rect& area, const QByteArray& text, const Look& look = {});
    void mergedNumber(const Rect& area, double value, const Look& look = {});
    void merge(const Rect& area, const Look& look = {});
    // A caption moved by `place` (a cell dropped when place gives row 0).
    void caption(const Caption& caption, const std::function<Rect(const Rect&)>& place);
    void page(bool fitToWidth);

private:
    lxw_worksheet* ws_;
    Looks looks_;
    std::vector<Rect> tables_;
};

}  // namespace direct

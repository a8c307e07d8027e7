#pragma once

#include "platform/sheet/workbook.h"
#include "requirement_printouts/form_cells.h"
#include "requirement_printouts/print_form_options.h"

// What both menu-requirement layouts' writers start from: the workbook's active sheet and the
// cells at the ordinary font size.
class FormSheetWriter {
protected:
    FormSheetWriter(sheet::Workbook& book, const PrintFormOptions& options)
        : book_(book), ws_(book.ActiveSheet()), options_(options) {}

    sheet::Range Cell(int row, int column) const { return ws_.Cells(row, column); }
    sheet::Range Area(int row1, int column1, int row2, int column2) const {
        return ws_.Range(row1, column1, row2, column2);
    }
    // A cell with the ordinary font size.
    sheet::Range Sized(int row, int column) const {
        sheet::Range cell = Cell(row, column);
        SetFontSize(cell, options_.fontSize);
        return cell;
    }

    sheet::Workbook& book_;
    sheet::Worksheet ws_;
    const PrintFormOptions& options_;
};

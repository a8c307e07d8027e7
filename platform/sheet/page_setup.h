#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "platform/sheet/cell_rect.h"

namespace sheet {

// Page set-up as the file keeps it; printouts leave it as the template has it.
struct PageSetup {
    bool landscape = false;
    int paperSize = 0;        // 0: the printer's default, 9: A4
    double marginLeft = 0.7;  // inches
    double marginRight = 0.7;
    double marginTop = 0.75;
    double marginBottom = 0.75;
    double marginHeader = 0.3;
    double marginFooter = 0.3;
    int scale = 100;
    bool fitToPages = false;
    int fitWidth = 1;   // pages across, 0 = as many as needed
    int fitHeight = 1;  // pages down, 0 = as many as needed
    bool centerHorizontally = false;
    bool centerVertically = false;
    bool printGridlines = false;
    QString header;
    QString footer;
    std::optional<CellRect> printArea;
    std::optional<CellRect> repeatRows;     // whole rows printed on every page
    std::optional<CellRect> repeatColumns;  // whole columns printed on every page
    std::vector<int> rowBreaks;             // rows that start a new page
    std::vector<int> columnBreaks;          // columns that start a new page
};

}  // namespace sheet

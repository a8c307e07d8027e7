#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/sheet/workbook.h"
#include "requirement_printouts/print_data.h"
#include "requirement_printouts/print_frame.h"
#include "requirement_printouts/print_settings.h"

// The cook's layout in its two stages, both on "Лист2", the document's sheet: the table under
// the heading "Лист1" holds (filled before the frame's "100%"), then the document around it.
class CookWriter {
public:
    CookWriter(RequirementPrintRun& run, bool printBrut);

    // Dish columns, product rows, quantities and totals.
    void FillTable();
    // The title, the signatures and the paper; "Лист1" goes.
    void FinishDocument(RequirementPrintRun& run);

private:
    static constexpr int kFirstDishColumn = 10;  // columns 1 to 9 name the products
    // The table's rows where it prints: its heading (the dishes' caption, the groups', the
    // dishes' and the types' names), the columns' numbers, the portions and the outputs, then a
    // pair of rows per product.
    static constexpr int kCaptionRow = 5;
    static constexpr int kGroupRow = 6;
    static constexpr int kDishRow = 7;   // to 9
    static constexpr int kTypeRow = 10;  // to 12
    static constexpr int kLastHeadingRow = 12;
    static constexpr int kNumberRow = 13;
    static constexpr int kPortionsRow = 14;
    static constexpr int kOutputRow = 15;
    static constexpr int kFirstProductRow = 16;

    // A column of the dish area: a dish for one type of eaters, or a dish's total.
    struct DishColumn {
        int column = 0;
        bool total = false;
        std::size_t row = 0;  // the dish row of a type's column
    };

    // A size the settings give, read once for all the cells it sizes: none where it is no size
    // (the cells keep the template's).
    using Points = std::optional<double>;
    void Sized(sheet::Range cell, Points size) const {
        if (size) {
            cell.font().setSize(*size);
        }
    }
    void Sized(int row, int column) const { Sized(ws_.Cells(row, column), general_); }
    // The look of quantities and totals, set in one pass over the cells: their size (where the
    // settings give one), bold where asked, to the right.
    void Figure(sheet::Range cells, Points size, bool bold) const;
    void Border(int top, int left, int bottom, int right) const;
    int NextNumber() { return ++number_; }
    void NoteAllPortionsSize(const sheet::Range& cell) {
        if (allPortionsPoints_ == 0.0) {
            allPortionsPoints_ = cell.style().fontSize;
        }
    }

    void WriteDishColumns();
    void WriteTypeColumn(std::size_t row, int c);
    void WriteTotalColumn(std::size_t lastRow, int c, bool bold);
    void WriteGroupName(std::size_t row, int first, int last, bool bold);
    void WriteDishName(std::size_t row, int first, int last);
    void WriteCategoryHeading();
    void WriteProductRows();
    void WriteQuantities();
    void WriteTotals();

    RequirementPrintRun& run_;
    LayoutSettings settings_;
    Points general_;
    Points totals_;
    Points allPortions_;
    sheet::Worksheet ws_;  // the document's sheet
    bool byCategory_;
    std::vector<PrintDishRow> rows_;
    std::vector<PrintCategory> categories_;
    std::vector<PrintProduct> products_;
    PrintQuantities quantities_;
    std::vector<DishColumn> columns_;
    // The table heading's texts over the dish and total columns, read whole once the
    // document's columns have their widths.
    std::vector<sheet::CellRect> headings_;
    std::vector<int> dishStarts_;  // the first column of each dish, in order
    int number_ = 0;               // the last column number of row 23
    int codeColumn_ = 0;
    int lastColumn_ = 0;
    int lastProductRow_ = 0;
    // The size the quantities for all portions print in (their setting, or the template's
    // where it is empty); 0 before any is written.
    double allPortionsPoints_ = 0.0;
};

#pragma once

// The cell looks the benchmarks' hand-written sides write with the xlsx writer, each made into
// a writer format once per workbook.

#include <xlsxwriter.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace direct {

// Arial of `size`; an empty number format and LXW_ALIGN_NONE leave the writer's defaults.
struct CellLook {
    double size = 10;
    bool bold = false;
    std::string numberFormat;
    std::uint8_t horizontal = LXW_ALIGN_NONE;
    std::uint8_t vertical = LXW_ALIGN_NONE;
    bool wrap = false;
    int rotation = 0;
    std::uint8_t left = 0, right = 0, top = 0, bottom = 0;
};

class Looks {
public:
    explicit Looks(lxw_workbook* book) : book_(book) {}
    lxw_format* operator()(const CellLook& look);

private:
    lxw_workbook* book_;
    std::unordered_map<std::uint64_t, lxw_format*> formats_;
    std::vector<std::string> numberFormats_;
};

// "B12" for 1-based `row` and `column`.
std::string A1(int row, int column);

}  // namespace direct

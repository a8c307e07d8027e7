#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"

namespace paper {

std::vector<int> StripStarts(const sheet::Worksheet& ws, int lastColumn, const StripParts& parts,
                             double chosenPoints, int shrinksTo) {
    if (parts.starts.empty()) {
        return {};
    }
    // The pixels of columns a strip holds at the smallest scale at which the text prints
    // readably unraised, the columns as the office program prints them. Not the scale a sheet
    // may shrink to (PercentShrinkingReadably), which keeps three quarters, or half a point more,
    // for a raise and the steps after: the first strip holds two of the head's blocks wherever
    // its text reads so, else at a large size the blocks wrapped in tiers make page 1 taller
    // than a page.
    const sheet::PageSetup page = ws.pageSetup();
    const PrintedColumns widths = PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn);
    const int percent =
        std::min(shrinksTo, std::max(PercentPrintingReadably(SmallestTextPoints(ws, lastColumn)),
                                     PercentPrintingReadably(chosenPoints)));
    const double strip = StripRoom(page, percent / 100.0);
    std::vector<int> starts = parts.starts;
    const bool lastParts =
        widths.repeated(page) + widths.sum(parts.starts.back(), lastColumn) > strip;
    starts.insert(starts.end(), parts.withinLast.begin(), parts.withinLast.end());
    // A strip of `room` pixels (`leavingMore`: one that leaves columns to a second strip): the
    // column after the part of the head's table it holds, and the second strip's first column
    // (0s where it holds no block).
    const StripParts::HeadTable& head = parts.head;
    const auto firstStrip = [&](double room, bool leavingMore) {
        std::pair<int, int> part{0, 0};
        if (!page.repeatColumns || head.columns <= 0) {
            return part;
        }
        const int tableLeft = page.repeatColumns->right + 1;
        for (int end = tableLeft + head.columns - 1;
             part.first == 0 && end >= tableLeft + head.captionColumns + head.blockColumns - 1;
             end -= head.blockColumns) {
            const auto next = std::find_if(starts.begin(), starts.end(),
                                           [end](int start) { return start > end; });
            const int stripEnd = next == starts.end() ? lastColumn : *next - 1;
            if (widths.sum(1, stripEnd) <= room && (!leavingMore || stripEnd < lastColumn)) {
                part = {end + 1, stripEnd + 1};
            }
        }
        return part;
    };
    auto [firstStart, secondStrip] = firstStrip(
        std::min(strip, StripRoom(page, std::min(kReadableScale, shrinksTo / 100.0))), false);
    // Blocks in three tiers make a head at a large size taller than a page: the first strip
    // holds two where it does at a readable scale.
    if (page.repeatColumns && head.columns > 0 &&
        firstStart <= page.repeatColumns->right + head.captionColumns + 2 * head.blockColumns) {
        const std::pair<int, int> wider = firstStrip(strip, true);
        if (wider.first > firstStart) {
            std::tie(firstStart, secondStrip) = wider;
        }
    }
    // A last block that a strip holds whole parts only where the first strip must end within it.
    const int first = parts.starts.front();
    const std::vector<int>& within = parts.withinLast;
    std::erase_if(starts, [&, firstStart = firstStart, secondStrip = secondStrip](int start) {
        const bool parted = lastParts || start == secondStrip;
        return (start != first && start < std::max(firstStart, first + parts.firstWhole)) ||
               (!parted && std::find(within.begin(), within.end(), start) != within.end());
    });
    return starts;
}

}  // namespace paper

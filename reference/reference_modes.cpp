#include "reference/reference_modes.h"

#include <algorithm>
#include <array>

bool IsReferenceMode(int mode) {
    static constexpr std::array kModes{0,  1,  2,  3,  4,  5,  7,  8,  10, 11, 12, 13, 14, 15,
                                       16, 19, 22, 24, 25, 28, 29, 30, 31, 32, 35, 36, 37, 38,
                                       42, 43, 44, 52, 55, 57, 59, 62, 63, 64, 65, 66, 68};
    return std::ranges::find(kModes, mode) != kModes.end();
}

bool IsMasterDetailMode(int mode) {
    return mode == 2 || mode == 4 || mode == 5 || mode == 14 || mode == 15 || mode == 19;
}

bool FollowsMasterRow(int mode) {
    return IsMasterDetailMode(mode) || mode == ref_mode::Norms;
}

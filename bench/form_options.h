#pragma once

#include "requirement_printouts/print_form_options.h"

// The print settings both sides of the menu-requirement form pairs print with: money in kopecks,
// the heading repeated on every page.
inline PrintFormOptions BenchFormOptions() {
    PrintFormOptions options;
    options.roundingDigits = 2;
    options.repeatHeader = true;
    return options;
}

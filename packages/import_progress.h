#pragma once

#include <functional>

// The progress of a new database's fill: the importers advance FillProgressStep and tell the
// progress window through the listener the fill gave them (none: nothing is shown).
namespace packages {

using ProgressListener = std::function<void(int step)>;

// Adds 1 to FillProgressStep and tells the listener.
void AdvanceFillProgress(const ProgressListener& listener);

}  // namespace packages

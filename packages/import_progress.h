#pragma once

#include <functional>

// The progress of a new database's fill: each importer tells the listener the fill gave it
// (none: nothing is shown) when one more of its steps is done; the fill counts them.
namespace packages {

using ProgressListener = std::function<void()>;

// Tells the listener that one more step is done.
void AdvanceFillProgress(const ProgressListener& listener);

}  // namespace packages

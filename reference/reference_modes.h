#pragma once

#include "common/ref_mode.h"

// Whether the window serves `mode`; the window factory makes no window for any other.
bool IsReferenceMode(int mode);
// Modes whose detail list shows the rows of the selected master row.
bool IsMasterDetailMode(int mode);
// Modes whose refresh fills the detail list for the selected master row (the norms list too).
bool FollowsMasterRow(int mode);

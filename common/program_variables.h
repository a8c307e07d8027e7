#pragma once

// The answer of the last modal dialog: the caller sets it to 0, shows the dialog, and reads -1
// when the dialog was confirmed.
inline int DialogConfirmed = 0;

#pragma once

#include <QString>

#include "platform/jet/value.h"

namespace jet {

// The runtime's Format(value, pattern) as a Russian user sees it: numbers with a decimal
// comma and blanks between thousands, dates with Russian month and day names ("/" in a
// pattern is the date separator "."; "\/" a literal slash).
// Date patterns: "dd.mm.yyyy", "MM\/dd\/yyyy", "H:mm", "dd MMMM yyyy" (the month in the
// genitive after a day); m after h or before s means minutes; hours are always 0-23.
// Number patterns: "0.00", "#,##0.0", "0%", sections "positive;negative;zero"; halves are
// rounded away from zero. Named patterns: "General Number", "Fixed", "Standard", "Percent",
// "General Date", "Long Date", "Short Date", "Long Time", "Short Time". An empty pattern
// gives the value's general form. Text that does not read as the pattern's kind comes back
// unchanged; Null gives "".
QString FormatValue(const Value& value, const QString& pattern = {});

}  // namespace jet

#pragma once

#include <QString>

#include "platform/jet/value.h"

namespace jet {

// The runtime's Format(value, pattern) as a Russian user sees it: numbers with a decimal
// comma and blanks between thousands, dates with Russian month and day names ("/" in a
// pattern is the date separator "."; "\/" a literal slash).
// Patterns: date ones ("dd.mm.yyyy", "MM\/dd\/yyyy", "H:mm", "dd MMMM yyyy" with the month
// in the genitive after a day) with m after h meaning minutes; number ones ("0.00",
// "#,##0.0", "0%", sections "positive;negative;zero") rounding halves away from zero; the named
// "General Number", "Fixed", "Standard", "Percent", "General Date", "Long Date", "Short Date",
// "Long Time", "Short Time"; an empty pattern gives the value's general form. Text that does not
// read as the pattern's kind comes back unchanged; Null gives "".
QString FormatValue(const Value& value, const QString& pattern = {});

}  // namespace jet

#pragma once

#include <QString>

#include "platform/sheet/cell_value.h"

namespace sheet {

// The text a cell shows for `value` under the number format `format`, as a Russian user's
// spreadsheet program shows it: a decimal comma, a blank between thousands, dates as the
// format spells them ("dd.mm.yyyy" gives 01.09.2023). Handles "General", "@", digit
// patterns with 0 # ? . , % and E+00, quoted and escaped literals, up to four sections
// (positive; negative; zero; text), and date and time patterns.
QString FormatCellValue(const CellValue& value, const QString& format);

// True when the format shows a number as a date or a time.
bool IsDateFormat(const QString& format);

// True when every number shows some text under the format: one section, no date, and either
// the general form or a digit that always prints ("0", "#0,00"). False where that is not
// certain (a section for zero may show nothing).
bool ShowsEveryNumber(const QString& format);

// The format of a figure with `decimals` fixed decimals ("0.000" for 3, "0" for none). Under it
// the office program prints the figure whole, or "###" where its column is too narrow; under
// the general format it would round the figure to fit and nothing would warn the reader.
QString FixedFormat(int decimals);

// True when the format fixes the decimals a number shows: neither the general format nor "@".
bool FixesDecimals(const QString& format);

// The format a date gets when it is written into a cell that has none.
inline QString DefaultDateFormat() {
    return QStringLiteral("dd.mm.yyyy");
}

}  // namespace sheet

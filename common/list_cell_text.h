#pragma once

#include <QString>

#include "platform/jet/value.h"

// The texts of list cells, written from stored values and read back as numbers. Lists, the
// logic that fills their rows and the printouts read from them share these, so a figure reads
// back as it was shown.

// A list cell's text read back as a number: a decimal comma counts as a point, no number
// gives 0.
double CellNumber(const QString& text);

// Cell text of a value: numbers with a decimal comma, CR LF pairs become one blank.
QString CellText(const jet::Value& value);

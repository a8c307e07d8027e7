#pragma once

#include <QString>

#include "platform/jet/database.h"

// The program-wide switches and numbers of the INF row and the settings store, each read by
// one rule wherever the program needs it.

// A yes/no field of the INF row ("VestSkl", "norms", "Sezonnost", ...): true for any value
// other than 0, Null or an empty text, whether stored as -1 or 1. False when the row cannot
// be read. The first form reads the working database and is false while none is open.
bool InfSwitch(const QString& field);
bool InfSwitch(jet::Database& database, const QString& field);

// A whole-number field of the INF row ("5week", "NewSanpin", "schab"): the stored number
// rounded half to even, or `fallback` when the row, the field or a number cannot be read.
int InfNumber(const QString& field, int fallback);
int InfNumber(jet::Database& database, const QString& field, int fallback);

// Decimals to which computed quantities and totals are rounded (Settings/tochOkrugl): the
// leading number of the stored text ("," read as "."), rounded half to even; 3 when it is
// missing, does not start with a number or lies outside 0..10. A hand-edited "4.5" gives 4
// and "abc" gives 3 wherever it is read.
inline constexpr int kDefaultRoundingDigits = 3;
int StoredRoundingDigits();

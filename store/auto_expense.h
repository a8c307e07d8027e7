#pragma once

#include <QDate>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"

// Stores the header of an expense that the program writes without the user, through the header
// save: the next number of the year of `date` (that year's largest, increased), dated `date` at
// the current time of day, sum 0, a draft. It runs inside the caller's open transaction when
// there is one, so a caller that rolls back leaves no header. The new header's id, or nothing
// when it could not be written: the failure is logged, nothing of it is left, and the caller
// stops. A failure of the file or the disk under it (jet::Error::Cause::Storage) is thrown.
std::optional<std::int32_t> WriteAutoExpenseHeader(jet::Database& database, const QDate& date);

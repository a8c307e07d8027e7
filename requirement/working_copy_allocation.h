#pragma once

#include <QDate>
#include <cstdint>

#include "platform/jet/database.h"

// The header of a new working copy, as the routine that fills the copy gives it; the cost and
// the number are written as read, empty ones included.
struct WorkingCopyHeader {
    QDate date;
    jet::Value cost;
    bool approved = false;
    std::int32_t expenseDocumentId = 0;
    QDate requirementDate;
    jet::Value number;
};

// Adds a working copy's header (numbered one above the highest copy number in use, 1 for the
// first) and its link to `dayMenuId` with store `storeId`, and returns the header's key, taken
// from the insertion. The caller holds the transaction; errors are thrown.
std::int32_t AllocateWorkingCopy(jet::Database& database, const WorkingCopyHeader& header,
                                 std::int32_t dayMenuId, std::int32_t storeId);

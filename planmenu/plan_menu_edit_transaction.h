#pragma once

#include <QString>
#include <functional>

#include "platform/jet/database.h"

// Runs `change` in one transaction. A database failure rolls everything back and shows
// "Произошла непредвиденная ошибка: " with the error's number and description, followed by
// `failureTail` when given; false then.
bool RunPlanMenuChange(jet::Database& database, const std::function<void()>& change,
                       const QString& failureTail = {});

enum class PlanMenuChange {
    Committed,
    Withdrawn,  // the change found a row it needs gone and took back what it had written
    Failed,     // rolled back and shown
};

// As RunPlanMenuChange, for a change that checks the rows its statements reach: when `change`
// returns false, everything it wrote is rolled back without a message.
PlanMenuChange RunCheckedPlanMenuChange(jet::Database& database,
                                        const std::function<bool()>& change,
                                        const QString& failureTail = {});

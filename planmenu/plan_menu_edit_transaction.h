#pragma once

#include <QString>
#include <functional>

#include "platform/jet/database.h"

// Runs `change` in one transaction. A database failure rolls everything back and shows
// "Произошла непредвиденная ошибка: " with the error's number and description, followed by
// `failureTail` when given; false then.
bool RunPlanMenuChange(jet::Database& database, const std::function<void()>& change,
                       const QString& failureTail = {});

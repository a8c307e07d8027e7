#pragma once

#include <QString>

#include "platform/jet/error.h"

// The layer's own errors: each number with its Russian description.
namespace jet::detail {

// Numbers the layer raises that callers do not test for by name.
inline constexpr int kInvalidOperation = 3219;
inline constexpr int kCannotExecuteSelect = 3065;
inline constexpr int kFieldInIndex = 3280;
inline constexpr int kFieldNotUpdatable = 3164;
inline constexpr int kObjectClosed = 3420;
inline constexpr int kRecordDeleted = 3167;
inline constexpr int kNoFields = 3264;
inline constexpr int kPrimaryKeyExists = 3283;
inline constexpr int kTableDoesNotExist = 3376;
inline constexpr int kInvalidPath = 3044;
inline constexpr int kNumericFieldOverflow = 3349;

// The error of that number; `name` fills the description where it names a table, field, file
// or index.
Error MakeError(int number, const QString& name = {});

}  // namespace jet::detail

#pragma once

#include <cstdint>
#include <optional>

#include "planmenu/picker_save.h"

class QWidget;

// Shows the dish picker modally for `request`. The plan-menu row saved, or nothing when the
// picker was cancelled or the row to change had vanished.
std::optional<std::int32_t> ShowDishPicker(jet::Database& database,
                                           const DishPickerRequest& request, QWidget* parent);

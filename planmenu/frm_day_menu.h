#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace jet {
class Database;
}

// Shows the dialog "Создание меню на день" modally: the user ticks plan menus of one grouping
// and a planned day of each. After OK the (menu type, day) pairs in the order of the list
// (empty: none ticked); nothing after Отмена or the close box.
std::optional<std::vector<std::pair<std::int32_t, std::int32_t>>> ShowDayMenuDialog(
    jet::Database& database, QWidget* parent);

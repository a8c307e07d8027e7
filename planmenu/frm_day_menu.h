#pragma once

class QWidget;

namespace jet {
class Database;
}

// Shows the dialog "Создание меню на день" modally: the user ticks plan menus of one grouping
// and a planned day of each. After OK DialogConfirmed is -1 and ChosenPlanDays holds the
// (menu type, day) pairs in the order of the list (empty: none ticked); true then. After
// Отмена or the close box false, and DialogConfirmed and ChosenPlanDays are left as they were.
bool ShowDayMenuDialog(jet::Database& database, QWidget* parent);

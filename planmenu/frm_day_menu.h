#pragma once

class QWidget;

namespace jet {
class Database;
}

// Shows the dialog "Создание меню на день" modally: the user ticks plan menus of one grouping
// and a planned day of each. After OK DialogConfirmed is -1 and ChosenPlanDays holds the
// (menu type, day) pairs in the order of the list (empty: none ticked); true then. Отмена sets
// DialogConfirmed to 0; the close box leaves it and ChosenPlanDays as they were; false then.
bool ShowDayMenuDialog(jet::Database& database, QWidget* parent);

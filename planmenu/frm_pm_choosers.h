#pragma once

#include "planmenu/plan_menu_edit.h"

// The two choice dialogs of the day copy (the plan menu, then its day). The program installs
// them at start-up; an empty one ends the copy before anything is written.
struct PlanMenuDayCopyChoosers {
    PlanMenuChooser chooseMenu;
    PlanMenuChooser chooseDay;
};

PlanMenuDayCopyChoosers& DayCopyChoosers();

#pragma once

// Gives the plan-menu window's day copy its two choice dialogs (the plan menu, then its day).
void InstallPlanMenuDayCopyChoosers();

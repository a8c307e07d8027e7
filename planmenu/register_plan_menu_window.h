#pragma once

// Makes the plan-menu window the window of its mode ("План-меню").
void RegisterPlanMenuWindow();

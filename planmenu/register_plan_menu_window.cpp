#include "planmenu/register_plan_menu_window.h"

#include "common/window_opener.h"
#include "planmenu/frm_pm.h"

void RegisterPlanMenuWindow() {
    RegisterWindowClass(6, []() -> QWidget* { return new frmPM; });
}

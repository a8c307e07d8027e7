#include "planmenu/register_plan_menu_window.h"

#include "common/ref_mode.h"
#include "common/window_opener.h"
#include "planmenu/frm_pm.h"

void RegisterPlanMenuWindow() {
    RegisterWindowClass(ref_mode::PlanMenus, []() -> QWidget* { return new frmPM; });
}

#include "planmenu/tablet_edit_lock.h"

#include "platform/jet/value.h"
#include "platform/settings/settings.h"

bool PlanMenuEditLocked() {
    const QString text = settings::ReadSettingText(settings::kUserSection, "zapretPlM", "0");
    return jet::ValLocal(QLatin1Char('0') + text) == 1;
}

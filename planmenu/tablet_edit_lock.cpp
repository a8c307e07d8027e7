#include "planmenu/tablet_edit_lock.h"

#include "common/setting_number.h"
#include "platform/settings/settings.h"

bool PlanMenuEditLocked() {
    const QString text = settings::ReadSettingText(settings::kUserSection, "zapretPlM", "0");
    return SettingNumber(QLatin1Char('0') + QString(text).replace(QLatin1Char(','), QLatin1Char('.')))
               .value_or(0) == 1;
}

#include "common/update_service.h"

#include "platform/settings/settings.h"

QString UpdateServiceAddress() {
    return settings::ReadSettingText(QString::fromLatin1(settings::kSettingsSection),
                                     QString::fromLatin1(kUpdateServiceKey))
        .trimmed();
}

#pragma once

#include <QString>
#include <QVariant>

// The per-user settings store that stands in for the registry: an INI file under the
// application's name with the sections "Settings" and "User". Section and key names are
// compared without regard to letter case, as the registry does.
namespace settings {

inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kUserSection = "User";

// The application's name that keys the store ("nutricon").
QString ApplicationKey();

QVariant ReadSetting(const QString& section, const QString& key, const QVariant& defaultValue = {});
QString ReadSettingText(const QString& section, const QString& key,
                        const QString& defaultValue = {});
int ReadSettingInt(const QString& section, const QString& key, int defaultValue);

void WriteSetting(const QString& section, const QString& key, const QVariant& value);
void DeleteSetting(const QString& section, const QString& key);

// Path of the INI file, for messages and tests.
QString SettingsFilePath();

}  // namespace settings

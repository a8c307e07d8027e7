#pragma once

#include <QString>
#include <QVariant>

// The per-user settings store that stands in for the registry: an INI file with the sections
// "Settings" and "User". Section and key names are compared without regard to letter case, as
// the registry does.
namespace settings {

inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kUserSection = "User";

// The application's name that keys the store ("nutricon").
QString ApplicationKey();

QVariant ReadSetting(const QString& section, const QString& key, const QVariant& defaultValue = {});
QString ReadSettingText(const QString& section, const QString& key,
                        const QString& defaultValue = {});
int ReadSettingInt(const QString& section, const QString& key, int defaultValue);

// Both return false when the file could not be written; the value is then not stored.
bool WriteSetting(const QString& section, const QString& key, const QVariant& value);
bool DeleteSetting(const QString& section, const QString& key);

// Path of the INI file: "nutricon.ini" inside $NUTRICON_HOME when it is set, so each program
// folder keeps its own settings; otherwise in the user's configuration folder
// ($XDG_CONFIG_HOME/nutricon, ~/.config/nutricon). Made readable by its owner only.
QString SettingsFilePath();

}  // namespace settings

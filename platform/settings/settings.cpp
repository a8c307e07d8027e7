#include "platform/settings/settings.h"

#include <QSettings>

namespace settings {
namespace {

QSettings OpenStore() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, ApplicationKey(),
                     ApplicationKey());
}

// One spelling per section, whatever case the caller wrote: the two known sections keep
// their own spelling, any other section is kept in lower case.
QString CanonicalSection(const QString& section) {
    const QString trimmed = section.trimmed();
    for (const char* known : {kSettingsSection, kUserSection}) {
        if (trimmed.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(known);
        }
    }
    return trimmed.toLower();
}

// The key as already stored, when one differs from `key` only in letter case.
QString StoredKey(QSettings& store, const QString& key) {
    if (store.contains(key)) {
        return key;
    }
    for (const QString& existing : store.childKeys()) {
        if (existing.compare(key, Qt::CaseInsensitive) == 0) {
            return existing;
        }
    }
    return key;
}

}  // namespace

QString ApplicationKey() { return QStringLiteral("nutricon"); }

QVariant ReadSetting(const QString& section, const QString& key, const QVariant& defaultValue) {
    QSettings store = OpenStore();
    store.beginGroup(CanonicalSection(section));
    return store.value(StoredKey(store, key), defaultValue);
}

QString ReadSettingText(const QString& section, const QString& key, const QString& defaultValue) {
    return ReadSetting(section, key, defaultValue).toString();
}

int ReadSettingInt(const QString& section, const QString& key, int defaultValue) {
    bool ok = false;
    const int value = ReadSetting(section, key, defaultValue).toInt(&ok);
    return ok ? value : defaultValue;
}

void WriteSetting(const QString& section, const QString& key, const QVariant& value) {
    QSettings store = OpenStore();
    store.beginGroup(CanonicalSection(section));
    store.setValue(StoredKey(store, key), value);
}

void DeleteSetting(const QString& section, const QString& key) {
    QSettings store = OpenStore();
    store.beginGroup(CanonicalSection(section));
    store.remove(StoredKey(store, key));
}

QString SettingsFilePath() { return OpenStore().fileName(); }

}  // namespace settings

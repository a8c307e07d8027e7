#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace settings {
namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthers =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QSettings OpenStore() {
    // A program folder named by NUTRICON_HOME holds its own settings, so a second folder never
    // sees the first one's database path or credentials.
    const QString home = qEnvironmentVariable("NUTRICON_HOME");
    if (!home.isEmpty()) {
        return QSettings(QDir::cleanPath(home) + QLatin1Char('/') + ApplicationKey() +
                             QStringLiteral(".ini"),
                         QSettings::IniFormat);
    }
    return QSettings(QSettings::IniFormat, QSettings::UserScope, ApplicationKey(),
                     ApplicationKey());
}

// The store holds the sealed web-service credentials: it is made readable by its owner only
// before the first value goes in. QSettings replaces the file through a copy that keeps the
// permissions of the file it replaces.
void RestrictStore(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).path());
        if (!file.open(QIODevice::WriteOnly)) {
            return;  // the write that follows fails and says so
        }
        file.close();
    }
    if (file.permissions() & kOthers) {
        file.setPermissions(kOwnerOnly);
    }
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

bool WriteSetting(const QString& section, const QString& key, const QVariant& value) {
    QSettings store = OpenStore();
    RestrictStore(store.fileName());
    store.beginGroup(CanonicalSection(section));
    store.setValue(StoredKey(store, key), value);
    store.sync();
    return store.status() == QSettings::NoError;
}

bool DeleteSetting(const QString& section, const QString& key) {
    QSettings store = OpenStore();
    store.beginGroup(CanonicalSection(section));
    store.remove(StoredKey(store, key));
    store.sync();
    return store.status() == QSettings::NoError;
}

QString SettingsFilePath() { return OpenStore().fileName(); }

}  // namespace settings

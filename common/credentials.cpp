#include "common/credentials.h"

#include "common/action_log.h"
#include "platform/crypto/credential_crypto.h"
#include "platform/crypto/secret_store.h"
#include "platform/settings/settings.h"

namespace {

QString CredentialPassPhrase() {
    return settings::ReadSettingText(settings::kSettingsSection,
                                     QStringLiteral("CredentialPassPhrase"),
                                     QStringLiteral("tqzh8pn41bxrju529sycmg"));
}

QString SealedValue(const QString& key) {
    return settings::ReadSettingText(settings::kSettingsSection, key);
}

// Said once a run: the passwords then lie sealed in the settings file, not in a secret store.
void LogStoreAbsence() {
    static bool said = false;
    if (said) {
        return;
    }
    said = true;
    const QString text = QStringLiteral(
                             "Хранилище секретов рабочего стола недоступно (%1): пароли внешних "
                             "служб хранятся в файле настроек в зашифрованном виде.")
                             .arg(secrets::StoreAbsenceReason());
    qWarning("%s", qUtf8Printable(text));
    LogAction(text);
}

// The secret store's copy of the settings' sealed value; the settings keep it when the store
// does not take it.
void MoveIntoStore(const QString& key, const QString& clear) {
    const bool kept =
        clear.isEmpty() ? secrets::RemoveSecret(key) : secrets::WriteSecret(key, clear);
    if (kept) {
        settings::DeleteSetting(settings::kSettingsSection, key);
    } else {
        LogStoreAbsence();
    }
}

}  // namespace

QString ReadCredential(const QString& key) {
    const QString sealed = SealedValue(key);
    if (const std::optional<QString> kept = secrets::ReadSecret(key)) {
        if (sealed.isEmpty()) {
            return *kept;
        }
        // A sealed value is newer than the store's: written while the store was absent.
        const QString clear = DecryptCredential(sealed);
        MoveIntoStore(key, clear);
        return clear;
    }
    LogStoreAbsence();
    return DecryptCredential(sealed);
}

bool WriteCredential(const QString& key, const QString& clear) {
    if (secrets::StoreAvailable()) {
        const bool kept =
            clear.isEmpty() ? secrets::RemoveSecret(key) : secrets::WriteSecret(key, clear);
        if (kept) {
            return SealedValue(key).isEmpty() ||
                   settings::DeleteSetting(settings::kSettingsSection, key);
        }
    }
    LogStoreAbsence();
    const std::optional<QString> sealed = EncryptCredential(clear);
    return sealed && settings::WriteSetting(settings::kSettingsSection, key, *sealed);
}

std::optional<QString> EncryptCredential(const QString& clear) {
    return crypto::Encrypt(clear, CredentialPassPhrase());
}

QString DecryptCredential(const QString& stored) {
    return crypto::Decrypt(stored, CredentialPassPhrase()).value_or(QString());
}

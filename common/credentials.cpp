#include "common/credentials.h"

#include "platform/crypto/credential_crypto.h"
#include "platform/settings/settings.h"

QString CredentialPassPhrase() {
    return settings::ReadSettingText(settings::kSettingsSection,
                                     QStringLiteral("CredentialPassPhrase"),
                                     QStringLiteral("tqzh8pn41bxrju529sycmg"));
}

std::optional<QString> EncryptCredential(const QString& clear) {
    return crypto::Encrypt(clear, CredentialPassPhrase());
}

QString DecryptCredential(const QString& stored) {
    return crypto::Decrypt(stored, CredentialPassPhrase()).value_or(QString());
}

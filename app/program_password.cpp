#include "app/program_password.h"

#include <sodium.h>

#include <stdexcept>

#include "platform/settings/settings.h"

namespace {

const QString kPasswordKey = QStringLiteral("Passw");

void InitialiseSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

QString StoredPassword() {
    return settings::ReadSettingText(settings::kUserSection, kPasswordKey);
}

}  // namespace

bool IsProgramPasswordSet() {
    return !StoredPassword().isEmpty();
}

bool IsPasswordHash(const QString& stored) {
    return stored.startsWith(QStringLiteral(crypto_pwhash_STRPREFIX));
}

QString HashPassword(const QString& password) {
    InitialiseSodium();
    const QByteArray utf8 = password.trimmed().toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("out of memory while hashing the password");
    }
    return QString::fromLatin1(hash);
}

bool PasswordMatches(const QString& stored, const QString& typed) {
    const QString password = typed.trimmed();
    if (!IsPasswordHash(stored)) {
        return stored == password;
    }
    InitialiseSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool CheckProgramPassword(const QString& typed) {
    const QString stored = StoredPassword();
    if (!PasswordMatches(stored, typed)) {
        return false;
    }
    if (!stored.isEmpty() && !IsPasswordHash(stored)) {
        SetProgramPassword(typed);
    }
    return true;
}

void SetProgramPassword(const QString& password) {
    const QString trimmed = password.trimmed();
    settings::WriteSetting(settings::kUserSection, kPasswordKey,
                           trimmed.isEmpty() ? QString() : HashPassword(trimmed));
}

#include "app/program_password.h"

#include "platform/crypto/password_hash.h"
#include "platform/settings/settings.h"

using crypto::HashPassword;
using crypto::IsPasswordHash;
using crypto::PasswordMatches;

namespace {

const QString kPasswordKey = QStringLiteral("Passw");

QString StoredPassword() {
    return settings::ReadSettingText(settings::kUserSection, kPasswordKey);
}

}  // namespace

bool IsProgramPasswordSet() {
    return !StoredPassword().isEmpty();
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

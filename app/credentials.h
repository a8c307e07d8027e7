#pragma once

#include <QString>
#include <optional>

// The web-service password kept encrypted in the settings (Settings/Пароль). The key comes
// from a pass phrase kept in the settings too (Settings/CredentialPassPhrase), so a site can
// change it; the program's own phrase is the default.

QString CredentialPassPhrase();
// The stored form of `clear`; nullopt when it could not be encrypted.
std::optional<QString> EncryptCredential(const QString& clear);
// The password; empty when the stored form is empty, damaged or sealed under another phrase.
QString DecryptCredential(const QString& stored);

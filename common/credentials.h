#pragma once

#include <QString>
#include <optional>

// Passwords of outside services kept encrypted in the settings (the web service's
// Settings/Пароль, the mail sender's Settings/SenderPassword). The key comes from a pass phrase
// kept in the settings too (Settings/CredentialPassPhrase), so a site can change it; the
// program's own phrase is the default.

QString CredentialPassPhrase();
// The stored form of `clear`; nullopt when it could not be encrypted.
std::optional<QString> EncryptCredential(const QString& clear);
// The password; empty when the stored form is empty, damaged or sealed under another phrase.
QString DecryptCredential(const QString& stored);

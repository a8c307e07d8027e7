#pragma once

#include <QString>
#include <optional>

// Passwords of outside services (the web service's Settings/Пароль, the mail sender's
// Settings/SenderPassword), kept in the desktop's secret store under their settings key. Where
// no secret store answers (a bare session), they are kept in the settings instead, sealed under
// a pass phrase (Settings/CredentialPassPhrase, the program's own phrase by default), which
// keeps them from a casual look only; the log says so once a run. A sealed value left in the
// settings moves into the store at its first read.

// The password under `key`; empty when there is none, or its sealed form is damaged.
QString ReadCredential(const QString& key);
// False when it could be kept nowhere. An empty password removes the kept one.
bool WriteCredential(const QString& key, const QString& clear);

// The sealed form kept in the settings, and its opening.
std::optional<QString> EncryptCredential(const QString& clear);
// The password; empty when the stored form is empty, damaged or sealed under another phrase.
QString DecryptCredential(const QString& stored);

#pragma once

#include <QString>
#include <optional>

// The desktop's secret store (the Secret Service through QtKeychain), under the application's
// name. The store's jobs run in a local event loop with a time limit, so a session without a
// secret service (no D-Bus session, no keyring) never hangs the caller; after the first such
// failure the store is taken as absent for the rest of the run. The environment variable
// NUTRICON_SECRET_STORE=settings keeps the store unasked from the start (sessions known to have
// none, and the tests).
namespace secrets {

// Whether the store may be asked: not switched off, and no earlier job failed.
bool StoreAvailable();

// The secret kept under `key`: an empty text when there is none; nullopt when the store could
// not be asked.
std::optional<QString> ReadSecret(const QString& key);
// False when the store could not keep it.
bool WriteSecret(const QString& key, const QString& secret);
// False when the store could not be asked; a missing secret counts as removed.
bool RemoveSecret(const QString& key);

// Why the store was last found absent, for the caller's log; empty while it is available.
QString StoreAbsenceReason();

}  // namespace secrets

#pragma once

#include <QString>
#include <optional>

// The address of the update web service ("https://…/webservices/update/"), kept in the settings
// (section Settings): the program has no built-in host. Empty when none is configured.
inline constexpr const char* kUpdateServiceKey = "UpdateService";
QString UpdateServiceAddress();

// The service's answer to a request of `mode` for this program ("mode" and "prog" added to the
// address); nothing when it did not answer or answered other than 200 within the time.
std::optional<QString> AskUpdateService(const QString& serviceAddress, const QString& mode,
                                        int timeoutSeconds);

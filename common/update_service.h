#pragma once

#include <QString>

// The address of the update web service ("https://…/webservices/update/"), kept in the settings
// (section Settings): the program has no built-in host. Empty when none is configured.
inline constexpr const char* kUpdateServiceKey = "UpdateService";
QString UpdateServiceAddress();

#pragma once

#include <QString>
#include <optional>

namespace services {

// The list of program changes from the update service ("mode=getChanges", "prog" the program's
// title); nothing, told to the user, when no service is set or it gives no list.
std::optional<QString> FetchProgramChanges();

}  // namespace services

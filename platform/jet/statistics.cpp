#include "platform/jet/statistics.h"

#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/database_impl.h"

namespace jet {

void UpdateStatistics(Database& database) {
    database.impl().live().UpdateStatistics();
}

}  // namespace jet

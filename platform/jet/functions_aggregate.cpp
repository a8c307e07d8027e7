#include "platform/jet/functions_sqlite.h"

// The engine's First and Last aggregates: the value of the first or last row in the order the
// rows reach the group, a Null kept as Null.
namespace jet::detail {

namespace {

struct Kept {
    sqlite3_value* value;
    bool seen;
};

Kept* KeptOf(sqlite3_context* context, bool create) {
    return static_cast<Kept*>(sqlite3_aggregate_context(context, create ? sizeof(Kept) : 0));
}

void FirstStep(sqlite3_context* context, int, sqlite3_value** arguments) {
    Kept* kept = KeptOf(context, true);
    if (kept != nullptr && !kept->seen) {
        kept->value = sqlite3_value_dup(arguments[0]);
        kept->seen = true;
    }
}

void LastStep(sqlite3_context* context, int, sqlite3_value** arguments) {
    Kept* kept = KeptOf(context, true);
    if (kept != nullptr) {
        sqlite3_value_free(kept->value);
        kept->value = sqlite3_value_dup(arguments[0]);
        kept->seen = true;
    }
}

void Final(sqlite3_context* context) {
    Kept* kept = KeptOf(context, false);
    if (kept == nullptr || kept->value == nullptr) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_value(context, kept->value);
    sqlite3_value_free(kept->value);
    kept->value = nullptr;
}

}  // namespace

void RegisterAggregateFunctions(sqlite3* connection) {
    sqlite3_create_function_v2(connection, "first", 1, kFunctionFlags, nullptr, nullptr, FirstStep,
                               Final, nullptr);
    sqlite3_create_function_v2(connection, "last", 1, kFunctionFlags, nullptr, nullptr, LastStep,
                               Final, nullptr);
}

}  // namespace jet::detail

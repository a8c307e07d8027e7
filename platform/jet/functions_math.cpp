/*
 * Computes the numeric functions on Values and lists them in a table that RegisterMathFunctions
 * hands to the shared registration. Round also has a direct form on SQLite's own values, which
 * must give the same results as RoundFunction and declines what it does not handle.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/jet/functions_sqlite.h"

// The engine's numeric functions: Int, Fix, Round (halves to even), Abs, Sgn. Whole numbers
// stay whole numbers; text is read as a number.
namespace jet::detail {

namespace {

Value IntFunction(const Value* arguments, int) {
    const Value& value = arguments[0];
    if (value.type() == ValueType::Integer) {
        return value;
    }
    // Rounds down, so -2.5 gives -3, where FixFunction cuts towards zero and gives -2.
    return Value(std::floor(value.cdbl()));
}

Value FixFunction(const Value* arguments, int) {
    const Value& value = arguments[0];
    if (value.type() == ValueType::Integer) {
        return value;
    }
    return Value(std::trunc(value.cdbl()));
}

Value RoundFunction(const Value* arguments, int count) {
    const Value& value = arguments[0];
    int digits = count > 1 ? arguments[1].clng() : 0;
    // Negative places round to the left of the decimal point, which can change a whole number too,
    // so those go through RoundHalfEven.
    if (value.type() == ValueType::Integer && digits >= 0) {
        return value;
    }
    return Value(RoundHalfEven(value.cdbl(), digits));
}

// Round of a number by a whole number of places, as RoundFunction gives it.
bool RoundNumber(sqlite3_context* context, int count, sqlite3_value** arguments) {
    const int type = sqlite3_value_type(arguments[0]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        // False means no result has been set; RoundFunction then takes the call, text included.
        return false;
    }
    int digits = 0;
    if (count > 1) {
        if (sqlite3_value_type(arguments[1]) != SQLITE_INTEGER) {
            return false;
        }
        const sqlite3_int64 places = sqlite3_value_int64(arguments[1]);
        // Checked before narrowing, since the cast to int would otherwise turn a huge count of
        // places into an unrelated one.
        if (places < std::numeric_limits<std::int32_t>::min() ||
            places > std::numeric_limits<std::int32_t>::max()) {
            return false;  // the overflow is the general path's to report
        }
        digits = static_cast<int>(places);
    }
    if (type == SQLITE_INTEGER && digits >= 0) {
        sqlite3_result_value(context, arguments[0]);
    } else {
        sqlite3_result_double(context, RoundHalfEven(sqlite3_value_double(arguments[0]), digits));
    }
    return true;
}

Value AbsFunction(const Value* arguments, int) {
    const Value& value = arguments[0];
    if (value.type() == ValueType::Integer) {
        return Value(value.integer() < 0 ? -value.integer() : value.integer());
    }
    return Value(std::fabs(value.cdbl()));
}

Value SgnFunction(const Value* arguments, int) {
    double number = arguments[0].cdbl();
    return Value(number > 0 ? 1 : (number < 0 ? -1 : 0));
}

// Null arguments do not reach these functions, as nullGivesNull keeps its default. The two "true"
// values of "round" only repeat defaults to get to the direct form behind them.
const FunctionEntry kMathFunctions[] = {
    {"int", 1, 1, IntFunction},
    {"fix", 1, 1, FixFunction},
    {"round", 1, 2, RoundFunction, true, true, RoundNumber},
    {"abs", 1, 1, AbsFunction},
    {"sgn", 1, 1, SgnFunction},
};

}  // namespace

void RegisterMathFunctions(sqlite3* connection) {
    RegisterValueFunctions(connection, kMathFunctions);
}

}  // namespace jet::detail

#include "platform/jet/field_ranges.h"

#include <cfloat>
#include <cmath>

#include "platform/jet/error_texts.h"
#include "platform/jet/functions_sqlite.h"
#include "platform/jet/types.h"

namespace jet::detail {
namespace {

// ±922337203685477.5807: the largest double within it, as a Currency is a scaled 64-bit number.
constexpr double kCurrencyLimit = 922337203685477.5;
// Serials of 1 January 100 and of the day after 31 December 9999.
constexpr double kFirstDateSerial = -657434;
constexpr double kDayAfterLastDateSerial = 2958466;

bool WholeWithin(double number, double low, double high) {
    const double rounded = std::nearbyint(number);  // the default rounding: half to even
    return rounded >= low && rounded <= high;
}

// The number an SQLite value stands for as a numeric field would store it; false for Null and
// for text that is no number.
bool NumberOf(sqlite3_value* value, double* number) {
    switch (sqlite3_value_numeric_type(value)) {
        case SQLITE_INTEGER:
            *number = static_cast<double>(sqlite3_value_int64(value));
            return true;
        case SQLITE_FLOAT:
            *number = sqlite3_value_double(value);
            return true;
        default:
            return false;
    }
}

void Fit(sqlite3_context* context, int, sqlite3_value** arguments) {
    double number = 0;
    if (NumberOf(arguments[0], &number) && !FitsFieldType(number, sqlite3_value_int(arguments[1]))) {
        SetError(context, MakeError(kNumericFieldOverflow));
        return;
    }
    sqlite3_result_value(context, arguments[0]);
}

void Fits(sqlite3_context* context, int, sqlite3_value** arguments) {
    double number = 0;
    sqlite3_result_int(context, !NumberOf(arguments[0], &number) ||
                                    FitsFieldType(number, sqlite3_value_int(arguments[1])));
}

}  // namespace

bool HasRange(int dataType) {
    switch (dataType) {
        case dbByte:
        case dbInteger:
        case dbLong:
        case dbCurrency:
        case dbSingle:
        case dbDouble:
        case dbDate:
            return true;
        default:
            return false;
    }
}

bool FitsFieldType(double number, int dataType) {
    switch (dataType) {
        case dbByte:
            return WholeWithin(number, 0, 255);
        case dbInteger:
            return WholeWithin(number, -32768, 32767);
        case dbLong:
            return WholeWithin(number, -2147483648.0, 2147483647.0);
        case dbCurrency:
            return std::fabs(number) <= kCurrencyLimit;
        case dbSingle:
            return std::fabs(number) <= FLT_MAX;
        case dbDouble:
            return std::isfinite(number);
        case dbDate:
            // A negative serial counts its time of day away from zero.
            return number > kFirstDateSerial - 1 && number < kDayAfterLastDateSerial;
        default:
            return true;
    }
}

void RequireFits(const Value& value, int dataType) {
    if (value.isNumeric() && !FitsFieldType(value.number(), dataType)) {
        throw MakeError(kNumericFieldOverflow);
    }
}

std::string FittedSql(const std::string& valueSql, int dataType) {
    if (!HasRange(dataType)) {
        return StoredSql(valueSql, dataType);
    }
    return "jet_fit(" + valueSql + ", " + std::to_string(dataType) + ")";
}

std::string StoredSql(const std::string& valueSql, int dataType) {
    return dataType == dbBoolean ? "coalesce(" + valueSql + ", 0)" : valueSql;
}

bool IsFitted(int dataType) {
    return HasRange(dataType) || dataType == dbBoolean;
}

std::string FitsSql(const std::string& valueSql, int dataType) {
    return "jet_fits(" + valueSql + ", " + std::to_string(dataType) + ")";
}

void RegisterFieldRangeFunctions(sqlite3* connection) {
    RegisterScalar(connection, "jet_fit", 2, Fit);
    RegisterScalar(connection, "jet_fits", 2, Fits);
}

}  // namespace jet::detail

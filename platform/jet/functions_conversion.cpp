#include <charconv>
#include <cmath>

#include "platform/jet/error_texts.h"
#include "platform/jet/functions_sqlite.h"

// The engine's conversion functions: Val, Str, CStr, CLng, CInt, CDbl, CSng, CDate.
namespace jet::detail {

namespace {

Value ValFunction(const Value* arguments, int) {
    const Value& value = arguments[0];
    return Value(value.type() == ValueType::Text ? Val(value.text()) : value.number());
}

// Str puts a blank where a positive number has no sign.
Value StrFunction(const Value* arguments, int) {
    double number = arguments[0].cdbl();
    QString text = NumberToText(number);
    return Value(number < 0 ? text : u' ' + text);
}

Value CStrFunction(const Value* arguments, int) {
    return Value(arguments[0].toString());
}

Value CLngFunction(const Value* arguments, int) {
    return Value(arguments[0].clng());
}

Value CIntFunction(const Value* arguments, int) {
    double rounded = RoundHalfEven(arguments[0].cdbl());
    if (!(rounded >= -32768 && rounded <= 32767)) {
        throw MakeError(kOverflow);
    }
    return Value(static_cast<int>(rounded));
}

Value CDblFunction(const Value* arguments, int) {
    return Value(arguments[0].cdbl());
}

// A single-precision number, held as the double of its shortest decimal form so that 0.1
// stays 0.1 and not 0.100000001490116.
Value CSngFunction(const Value* arguments, int) {
    double number = arguments[0].cdbl();
    if (!(std::fabs(number) <= 3.4028234663852886e38)) {
        throw MakeError(kOverflow);
    }
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(number)).ptr;
    double result = 0;
    std::from_chars(buffer, end, result);
    return Value(result);
}

Value CDateFunction(const Value* arguments, int) {
    return Value::Date(DateOperand(arguments[0]));
}

const FunctionEntry kConversionFunctions[] = {
    {"val", 1, 1, ValFunction},   {"str", 1, 1, StrFunction},     {"cstr", 1, 1, CStrFunction},
    {"clng", 1, 1, CLngFunction}, {"cint", 1, 1, CIntFunction},   {"cdbl", 1, 1, CDblFunction},
    {"csng", 1, 1, CSngFunction}, {"cdate", 1, 1, CDateFunction},
};

}  // namespace

void RegisterConversionFunctions(sqlite3* connection) {
    RegisterValueFunctions(connection, kConversionFunctions);
}

}  // namespace jet::detail

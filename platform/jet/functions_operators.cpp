#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/jet/error_texts.h"
#include "platform/jet/functions_sqlite.h"
#include "platform/jet/value_bytes.h"

// The operators the translated SQL calls as functions, and the engine's IIf, Nz and IsNull.
namespace jet::detail {

namespace {

bool AnyNull(int count, sqlite3_value** arguments) {
    for (int i = 0; i < count; ++i) {
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL) {
            return true;
        }
    }
    return false;
}

// An operand of arithmetic: numbers as they are, text read as a number (or a type mismatch).
double Operand(sqlite3_value* argument) {
    return ArgumentValue(argument).cdbl();
}

// Operands of \ and Mod are rounded to whole numbers first, halves to even.
std::int64_t WholeOperand(sqlite3_value* argument) {
    double number = RoundHalfEven(Operand(argument));
    if (!(std::fabs(number) < 9.2e18)) {
        throw MakeError(kOverflow);
    }
    return static_cast<std::int64_t>(number);
}

// The text an operand of & contributes: Null counts as "", a fraction shows with the decimal
// comma as the engine writes numbers for a Russian user ("1250 г (1,25 кг)"). Date fields
// reach here already formatted by the translator; any other day serial is joined as a number.
QString ConcatOperand(sqlite3_value* argument) {
    const QString text = ArgumentValue(argument).toString();
    if (sqlite3_value_type(argument) == SQLITE_FLOAT) {
        return QString(text).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return text;
}

// Null, text and finite numbers join as the bytes ConcatOperand would give them: the
// captions list queries build row by row need no trip through QString. False for any other
// operand.
bool AppendPlainOperand(sqlite3_value* argument, std::string& joined) {
    switch (sqlite3_value_type(argument)) {
        case SQLITE_NULL:
            return true;
        case SQLITE_INTEGER:
            joined += std::to_string(sqlite3_value_int64(argument));
            return true;
        case SQLITE_TEXT:
            joined.append(reinterpret_cast<const char*>(sqlite3_value_text(argument)),
                          static_cast<std::size_t>(sqlite3_value_bytes(argument)));
            return true;
        case SQLITE_FLOAT: {
            const double number = sqlite3_value_double(argument);
            if (!std::isfinite(number)) {
                return false;
            }
            std::string text = FiniteNumberText(number);
            std::replace(text.begin(), text.end(), '.', ',');
            joined += text;
            return true;
        }
        default:
            return false;
    }
}

// The pieces of a chain of &; only all of them Null give Null.
void Concat(sqlite3_context* context, int count, sqlite3_value** arguments) {
    std::string joined;
    joined.reserve(128);
    bool allNull = true;
    for (int i = 0; i < count; ++i) {
        allNull = allNull && sqlite3_value_type(arguments[i]) == SQLITE_NULL;
        // Any other operand (a blob, an infinite number) takes the general form.
        if (!AppendPlainOperand(arguments[i], joined)) {
            joined += ConcatOperand(arguments[i]).toStdString();
        }
    }
    if (allNull) {
        sqlite3_result_null(context);
        return;
    }
    SetTextResult(context, joined.data(), joined.size());
}

void Divide(sqlite3_context* context, int count, sqlite3_value** arguments) {
    Evaluate(context, [&] {
        if (AnyNull(count, arguments)) {
            return Value();
        }
        double divisor = Operand(arguments[1]);
        if (divisor == 0) {
            return Value();
        }
        return Value(Operand(arguments[0]) / divisor);
    });
}

// \ and Mod: whole-number operands, Null on a Null operand or a zero divisor.
template <typename Operation>
void WholeNumberOperator(sqlite3_context* context, sqlite3_value** arguments, Operation operation) {
    Evaluate(context, [&] {
        if (AnyNull(2, arguments)) {
            return Value();
        }
        std::int64_t divisor = WholeOperand(arguments[1]);
        if (divisor == 0) {
            return Value();
        }
        return Value(operation(WholeOperand(arguments[0]), divisor));
    });
}

void IntegerDivide(sqlite3_context* context, int, sqlite3_value** arguments) {
    WholeNumberOperator(context, arguments, std::divides<std::int64_t>());
}

// Mod keeps the sign of the dividend, as C++'s % does.
void Modulo(sqlite3_context* context, int, sqlite3_value** arguments) {
    WholeNumberOperator(context, arguments, std::modulus<std::int64_t>());
}

// IIf(condition, whenTrue[, whenFalse]): a Null condition counts as false; without the third
// argument a false condition gives Null.
void ImmediateIf(sqlite3_context* context, int count, sqlite3_value** arguments) {
    try {
        Value condition = ArgumentValue(arguments[0]);
        bool truth = !condition.isNull() && condition.cdbl() != 0;
        if (truth) {
            sqlite3_result_value(context, arguments[1]);
        } else if (count > 2) {
            sqlite3_result_value(context, arguments[2]);
        } else {
            sqlite3_result_null(context);
        }
    } catch (const Error& error) {
        SetError(context, error);
    }
}

// Nz(value[, valueIfNull]): without the second argument a Null gives 0.
void NullToZero(sqlite3_context* context, int count, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) != SQLITE_NULL) {
        sqlite3_result_value(context, arguments[0]);
    } else if (count > 1) {
        sqlite3_result_value(context, arguments[1]);
    } else {
        sqlite3_result_int(context, 0);
    }
}

void IsNull(sqlite3_context* context, int, sqlite3_value** arguments) {
    sqlite3_result_int(context, sqlite3_value_type(arguments[0]) == SQLITE_NULL ? -1 : 0);
}

}  // namespace

void RegisterOperatorFunctions(sqlite3* connection) {
    RegisterScalar(connection, "jet_concat", -1, Concat);
    RegisterScalar(connection, "jet_div", 2, Divide);
    RegisterScalar(connection, "jet_intdiv", 2, IntegerDivide);
    RegisterScalar(connection, "jet_mod", 2, Modulo);
    RegisterScalar(connection, "iif", 2, ImmediateIf);
    RegisterScalar(connection, "iif", 3, ImmediateIf);
    RegisterScalar(connection, "nz", 1, NullToZero);
    RegisterScalar(connection, "nz", 2, NullToZero);
    RegisterScalar(connection, "isnull", 1, IsNull);
}

}  // namespace jet::detail

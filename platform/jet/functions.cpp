#include "platform/jet/functions.h"

#include <QByteArray>
#include <cassert>
#include <cstring>

#include "platform/jet/error_texts.h"
#include "platform/jet/field_ranges.h"
#include "platform/jet/functions_sqlite.h"
#include "platform/jet/utf8_text.h"

namespace jet::detail {

Value ArgumentValue(sqlite3_value* argument) {
    switch (sqlite3_value_type(argument)) {
        case SQLITE_INTEGER:
            return Value(static_cast<std::int64_t>(sqlite3_value_int64(argument)));
        case SQLITE_FLOAT:
            return Value(sqlite3_value_double(argument));
        case SQLITE_NULL:
            return Value();
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argument));
            return Value(TextFromUtf8(text, sqlite3_value_bytes(argument)));
        }
    }
}

void SetResult(sqlite3_context* context, const Value& value) {
    switch (value.type()) {
        case ValueType::Null:
            sqlite3_result_null(context);
            break;
        case ValueType::Boolean:
        case ValueType::Integer:
            sqlite3_result_int64(context, value.integer());
            break;
        case ValueType::Double:
        case ValueType::Date:
            sqlite3_result_double(context, value.number());
            break;
        case ValueType::Text: {
            const QByteArray utf8 = value.text().toUtf8();
            SetTextResult(context, utf8.constData(), static_cast<std::size_t>(utf8.size()));
            break;
        }
    }
}

void SetTextResult(sqlite3_context* context, const char* text, std::size_t size) {
    // Told the text ends in a NUL (a length of -1), SQLite keeps the NUL with its copy;
    // otherwise every later read of the result as text copies it again to add one.
    const bool terminated = text[size] == '\0' && std::memchr(text, '\0', size) == nullptr;
    sqlite3_result_text(context, text, terminated ? -1 : static_cast<int>(size), SQLITE_TRANSIENT);
}

void SetError(sqlite3_context* context, const Error& error) {
    QByteArray message =
        QStringLiteral("#%1 %2").arg(error.number()).arg(error.description()).toUtf8();
    sqlite3_result_error(context, message.constData(), static_cast<int>(message.size()));
}

void RegisterScalar(sqlite3* connection, const char* name, int arity,
                    void (*function)(sqlite3_context*, int, sqlite3_value**), bool deterministic) {
    int flags = kFunctionFlags | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(connection, name, arity, flags, nullptr, function, nullptr, nullptr,
                               nullptr);
}

namespace {

constexpr int kMaxArguments = 8;

void CallValueFunction(sqlite3_context* context, int count, sqlite3_value** arguments) {
    const auto* entry = static_cast<const FunctionEntry*>(sqlite3_user_data(context));
    if (entry->direct != nullptr && entry->direct(context, count, arguments)) {
        return;
    }
    Value values[kMaxArguments];
    for (int i = 0; i < count; ++i) {
        values[i] = ArgumentValue(arguments[i]);
        if (entry->nullGivesNull && values[i].isNull()) {
            sqlite3_result_null(context);
            return;
        }
    }
    Evaluate(context, [&] { return entry->function(values, count); });
}

}  // namespace

void RegisterValueFunctions(sqlite3* connection, const FunctionEntry* entries, int count) {
    for (int i = 0; i < count; ++i) {
        const FunctionEntry& entry = entries[i];
        assert(entry.maxArguments <= kMaxArguments);
        int flags = kFunctionFlags | (entry.deterministic ? SQLITE_DETERMINISTIC : 0);
        for (int arity = entry.minArguments; arity <= entry.maxArguments; ++arity) {
            sqlite3_create_function_v2(connection, entry.name, arity, flags,
                                       const_cast<FunctionEntry*>(&entry), CallValueFunction,
                                       nullptr, nullptr, nullptr);
        }
    }
}

double DateOperand(const Value& value) {
    if (value.type() != ValueType::Text) {
        return value.number();
    }
    double serial = 0;
    if (ParseDateText(value.text(), &serial) || ParseNumber(value.text(), &serial)) {
        return serial;
    }
    throw MakeError(kTypeMismatch);
}

void ThrowInvalidArgument() {
    throw MakeError(kInvalidProcedureCall);
}

void RegisterJetFunctions(sqlite3* connection) {
    RegisterTextCollation(connection);
    RegisterLike(connection);
    RegisterOperatorFunctions(connection);
    RegisterConversionFunctions(connection);
    RegisterMathFunctions(connection);
    RegisterTextFunctions(connection);
    RegisterDateFunctions(connection);
    RegisterFormatFunction(connection);
    RegisterAggregateFunctions(connection);
    RegisterFieldRangeFunctions(connection);
}

std::optional<Error> FunctionErrorFromMessage(const char* message) {
    if (message == nullptr || message[0] != '#') {
        return std::nullopt;
    }
    const char* p = message + 1;
    int number = 0;
    while (*p >= '0' && *p <= '9') {
        number = number * 10 + (*p++ - '0');
    }
    if (p == message + 1 || *p != ' ') {
        return std::nullopt;
    }
    return Error(number, QString::fromUtf8(p + 1));
}

}  // namespace jet::detail

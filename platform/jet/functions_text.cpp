#include "platform/jet/functions_sqlite.h"

// The engine's text functions. Positions count from 1; numbers are taken as their text.
// InStr compares ignoring letter case, as the engine's text comparisons do; Replace compares
// exactly unless asked otherwise, as the runtime's Replace does.
namespace jet::detail {

namespace {

// A length or count argument: a whole number, not negative.
qsizetype Count(const Value& value) {
    std::int32_t count = value.clng();
    if (count < 0) {
        ThrowInvalidArgument();
    }
    return count;
}

// A start position: a whole number from 1.
qsizetype Start(const Value& value) {
    std::int32_t start = value.clng();
    if (start < 1) {
        ThrowInvalidArgument();
    }
    return start;
}

Value MidFunction(const Value* arguments, int count) {
    QString text = arguments[0].toString();
    qsizetype start = Start(arguments[1]);
    qsizetype length = count > 2 ? Count(arguments[2]) : text.size();
    return Value(text.mid(start - 1, length));
}

Value LeftFunction(const Value* arguments, int) {
    return Value(arguments[0].toString().left(Count(arguments[1])));
}

Value RightFunction(const Value* arguments, int) {
    return Value(arguments[0].toString().right(Count(arguments[1])));
}

Qt::CaseSensitivity Comparison(const Value& compare) {
    return compare.clng() == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// InStr([start,] text, sought[, compare]): the position of `sought`, 0 when absent.
Value InStrFunction(const Value* arguments, int count) {
    bool hasStart = count > 2;
    qsizetype start = hasStart ? Start(arguments[0]) : 1;
    QString text = arguments[hasStart ? 1 : 0].toString();
    QString sought = arguments[hasStart ? 2 : 1].toString();
    Qt::CaseSensitivity sensitivity = count > 3 ? Comparison(arguments[3]) : Qt::CaseInsensitive;
    if (start > text.size()) {
        return Value(0);
    }
    return Value(static_cast<std::int64_t>(text.indexOf(sought, start - 1, sensitivity) + 1));
}

Value LenFunction(const Value* arguments, int) {
    return Value(static_cast<std::int64_t>(arguments[0].toString().size()));
}

// Trim, LTrim and RTrim remove blanks only, not tabs or line breaks.
Value TrimText(const Value& value, bool left, bool right) {
    QString text = value.toString();
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (left && begin < end && text[begin] == u' ') {
        ++begin;
    }
    while (right && end > begin && text[end - 1] == u' ') {
        --end;
    }
    return Value(text.mid(begin, end - begin));
}

// The same on a text's UTF-8 bytes, where a blank is the one byte 0x20.
bool TrimTextBytes(sqlite3_context* context, sqlite3_value* argument, bool left, bool right) {
    if (sqlite3_value_type(argument) != SQLITE_TEXT) {
        return false;
    }
    const auto* begin = reinterpret_cast<const char*>(sqlite3_value_text(argument));
    const char* end = begin + sqlite3_value_bytes(argument);
    while (left && begin < end && *begin == ' ') {
        ++begin;
    }
    while (right && end > begin && end[-1] == ' ') {
        --end;
    }
    SetTextResult(context, begin, static_cast<std::size_t>(end - begin));
    return true;
}

bool TrimBytes(sqlite3_context* context, int, sqlite3_value** arguments) {
    return TrimTextBytes(context, arguments[0], true, true);
}
bool LTrimBytes(sqlite3_context* context, int, sqlite3_value** arguments) {
    return TrimTextBytes(context, arguments[0], true, false);
}
bool RTrimBytes(sqlite3_context* context, int, sqlite3_value** arguments) {
    return TrimTextBytes(context, arguments[0], false, true);
}

Value TrimFunction(const Value* arguments, int) {
    return TrimText(arguments[0], true, true);
}
Value LTrimFunction(const Value* arguments, int) {
    return TrimText(arguments[0], true, false);
}
Value RTrimFunction(const Value* arguments, int) {
    return TrimText(arguments[0], false, true);
}

Value UCaseFunction(const Value* arguments, int) {
    return Value(arguments[0].toString().toUpper());
}

Value LCaseFunction(const Value* arguments, int) {
    return Value(arguments[0].toString().toLower());
}

// Replace(text, find, with[, start[, count[, compare]]]): the text from `start` on with
// at most `count` (-1: every) occurrences replaced.
Value ReplaceFunction(const Value* arguments, int count) {
    QString text = arguments[0].toString();
    QString find = arguments[1].toString();
    QString with = arguments[2].toString();
    qsizetype start = count > 3 ? Start(arguments[3]) : 1;
    std::int32_t limit = count > 4 ? arguments[4].clng() : -1;
    Qt::CaseSensitivity sensitivity = count > 5 ? Comparison(arguments[5]) : Qt::CaseSensitive;
    if (limit < -1) {
        ThrowInvalidArgument();
    }
    text = text.mid(start - 1);
    if (find.isEmpty() || limit == 0) {
        return Value(text);
    }
    QString result;
    qsizetype from = 0;
    for (int replaced = 0; limit < 0 || replaced < limit; ++replaced) {
        qsizetype found = text.indexOf(find, from, sensitivity);
        if (found < 0) {
            break;
        }
        result += QStringView(text).mid(from, found - from);
        result += with;
        from = found + find.size();
    }
    result += QStringView(text).mid(from);
    return Value(result);
}

const FunctionEntry kTextFunctions[] = {
    {"mid", 2, 3, MidFunction},
    {"left", 2, 2, LeftFunction},
    {"right", 2, 2, RightFunction},
    {"instr", 2, 4, InStrFunction},
    {"len", 1, 1, LenFunction},
    {"trim", 1, 1, TrimFunction, true, true, TrimBytes},
    {"ltrim", 1, 1, LTrimFunction, true, true, LTrimBytes},
    {"rtrim", 1, 1, RTrimFunction, true, true, RTrimBytes},
    {"ucase", 1, 1, UCaseFunction},
    {"lcase", 1, 1, LCaseFunction},
    {"replace", 3, 6, ReplaceFunction},
};

}  // namespace

void RegisterTextFunctions(sqlite3* connection) {
    RegisterValueFunctions(connection, kTextFunctions);
}

}  // namespace jet::detail

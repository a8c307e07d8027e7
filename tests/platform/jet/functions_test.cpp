/*
 * Exercises the SQL functions, text collation and LIKE matching that RegisterJetFunctions adds to
 * SQLite, on a fresh in-memory connection for each test. Expressions run through the raw SQLite
 * API: column() steps a statement and turns its first column into Values, while texts() and eval()
 * build on it. failure() covers expressions that must fail and reads the error back from the
 * connection's message. Several tests also call the C++ functions directly and require the SQL
 * route to give the same result. A last test outside the fixture covers wildcard matching without
 * SQL.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QStringList>
#include <cmath>
#include <string>
#include <type_traits>

#include "platform/jet/functions.h"
#include "platform/jet/functions_format.h"
#include "platform/jet/like_pattern.h"
#include "platform/jet/value.h"

namespace jet {
namespace {

// A connection with the engine's functions, and helpers that run SQL on it.
class FunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here makes GoogleTest skip the test body, so no test runs on a
        // connection that did not open.
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        // SQLite keeps functions and collations per connection, so each new connection has to be
        // given them again.
        detail::RegisterJetFunctions(db_);
    }
    // sqlite3_close refuses to close a connection that still has open statements, which is why the
    // helpers finalize theirs on all paths.
    void TearDown() override { sqlite3_close(db_); }

    void exec(const char* sql) {
        char* message = nullptr;
        // A failure ends this helper but not the test that called it. `message` is streamed just
        // on failure, when SQLite has filled it in.
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
    }

    // The first column of every row; the statement must succeed.
    std::vector<Value> column(const QString& sql) {
        std::vector<Value> values;
        sqlite3_stmt* statement = nullptr;
        // Kept in a variable because the pointer from constData() is used in several calls and
        // must not outlive its bytes.
        QByteArray utf8 = sql.toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(db_, utf8.constData(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_) << " in " << utf8.constData();
        int rc = SQLITE_ROW;
        // A failed prepare leaves the statement null: the loop is skipped, rc keeps SQLITE_ROW,
        // and the SQLITE_DONE check below fails as well.
        while (statement != nullptr && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
            // The type is asked before the value is read, since reading a column in another form
            // may convert it and change what SQLite reports.
            switch (sqlite3_column_type(statement, 0)) {
                case SQLITE_INTEGER:
                    values.emplace_back(
                        static_cast<std::int64_t>(sqlite3_column_int64(statement, 0)));
                    break;
                case SQLITE_FLOAT:
                    values.emplace_back(sqlite3_column_double(statement, 0));
                    break;
                case SQLITE_NULL:
                    values.emplace_back();
                    break;
                // Text, and blobs too. Without a length the reading stops at the first NUL, so
                // tests of texts holding a NUL wrap them in hex().
                default:
                    values.emplace_back(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
            }
        }
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db_) << " in " << utf8.constData();
        // Does nothing for the null statement that a failed prepare leaves.
        sqlite3_finalize(statement);
        return values;
    }

    // Null has no mark of its own here; queries that may give Null put coalesce(..., '<null>')
    // around the value.
    QStringList texts(const QString& sql) {
        QStringList out;
        for (const Value& value : column(sql)) {
            out << value.toString();
        }
        return out;
    }

    // The text simply follows SELECT, so it may bring its own FROM clause, as "first(v) FROM t
    // WHERE 0" does below.
    Value eval(const QString& expression) {
        std::vector<Value> values = column(QStringLiteral("SELECT ") + expression);
        // The placeholder turns a missing row into a readable mismatch; front() on an empty vector
        // would be undefined behaviour.
        return values.empty() ? Value(QStringLiteral("<no row>")) : values.front();
    }

    // The error a statement fails with, as the layer reads it back.
    std::optional<Error> failure(const QString& expression) {
        QByteArray utf8 = (QStringLiteral("SELECT ") + expression).toUtf8();
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, utf8.constData(), -1, &statement, nullptr);
        // An error may show up as early as prepare or when the row is computed; both end in the
        // same check of rc.
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
        }
        std::optional<Error> error;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            // The message belongs to the connection and later calls can overwrite it, so it is
            // read before the statement is finalized. The result is empty both when the statement
            // succeeds and when the message is not one of the functions' own.
            error = detail::FunctionErrorFromMessage(sqlite3_errmsg(db_));
        }
        sqlite3_finalize(statement);
        return error;
    }

    sqlite3* db_ = nullptr;
};

// Each case: an expression and the text of its value ("<null>" for Null).
struct Case {
    const char* expression;
    // Compared with the value's text, so it does not tell an integer 2 from a double 2.0; where
    // the type matters, a separate check asks for it.
    const char* expected;
};

// Keeps Null apart from an empty text, which stays "".
QString Shown(const Value& value) {
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

// Calls the fixture's eval(), so it works inside a FunctionsTest body only. Being a macro, it
// reports failures at the line of the test that uses it, with the expression added.
#define EXPECT_CASES(cases)                                                                    \
    for (const Case& c : cases) {                                                              \
        EXPECT_EQ(Shown(eval(QString::fromUtf8(c.expression))), QString::fromUtf8(c.expected)) \
            << c.expression;                                                                   \
    }

TEST_F(FunctionsTest, OperatorsAndNullHandling) {
    // Joining gives Null only when all parts are Null, and numbers are joined with a decimal
    // comma. 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not pass
    // through one. Division by zero gives Null. jet_mod rounds its operands as jet_intdiv does, so
    // 5.5 mod 2 becomes 6 mod 2, which is 0, and the sign follows the dividend: -7 mod 3 is -1.
    const Case cases[] = {
        {"jet_concat('a', NULL)", "a"},
        {"jet_concat(NULL, NULL)", "<null>"},
        {"jet_concat(55.5, ' г')", "55,5 г"},
        {"jet_concat('(', 1.25)", "(1,25"},
        {"jet_concat(2.0, '')", "2"},
        {"jet_concat(0, 5)", "05"},
        {"jet_concat('Блюдо №', -12)", "Блюдо №-12"},
        {"jet_concat(9007199254740993, 'х')", "9007199254740993х"},
        {"jet_concat(NULL, 'ё')", "ё"},
        {"jet_concat('', '')", ""},
        {"jet_concat(NULL, NULL, NULL)", "<null>"},
        {"jet_concat('Мука ', NULL, 7.75, ' кг по ', 30, ' руб.')", "Мука 7,75 кг по 30 руб."},
        {"jet_div(7, 2)", "3.5"},
        {"jet_div(1, 0)", "<null>"},
        {"jet_div(NULL, 2)", "<null>"},
        {"jet_div('3', 2)", "1.5"},
        {"jet_intdiv(7, 2)", "3"},
        {"jet_intdiv(-7, 2)", "-3"},
        {"jet_intdiv(7.5, 2.5)", "4"},  // 8 \ 2: operands round half to even first
        {"jet_mod(7, 3)", "1"},
        {"jet_mod(-7, 3)", "-1"},
        {"jet_mod(5.5, 2)", "0"},
        {"jet_mod(5, 0)", "<null>"},
        {"iif(1 > 0, 'yes', 'no')", "yes"},
        {"iif(NULL, 'yes', 'no')", "no"},
        {"iif(0, 'yes')", "<null>"},
        {"iif(-1, 5)", "5"},
        {"nz(NULL, 5)", "5"},
        {"nz(NULL)", "0"},
        {"nz('x', 5)", "x"},
        {"\"isnull\"(NULL)", "-1"},  // LEFT, RIGHT and ISNULL are SQLite keywords:
        {"\"isnull\"(0)", "0"},      // the translated SQL quotes those names
    };
    EXPECT_CASES(cases);
    // The chosen branch keeps its own type, even though the other one is text.
    EXPECT_EQ(eval("iif(1, 2, 'b')").type(), ValueType::Integer);
}

TEST_F(FunctionsTest, ConversionAndNumberFunctions) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding follows the decimal
    // digits as written: 2.675 lies slightly below the half in binary, yet gives 2.68 because 7 is
    // odd, while 2.345 gives 2.34 because 4 is even. int goes down and fix towards zero, so -2.5
    // gives -3 and -2. str keeps a leading place for the sign, and val reads a decimal point where
    // cdbl and clng take a comma.
    const Case cases[] = {
        {"val('12abc')", "12"},
        {"val(' 1.5')", "1.5"},
        {"val('&H1F')", "31"},
        {"val('')", "0"},
        {"val(NULL)", "<null>"},
        {"str(5)", " 5"},
        {"str(-5.5)", "-5.5"},
        {"cstr(1.5)", "1.5"},
        {"cstr(3)", "3"},
        {"clng(2.5)", "2"},
        {"clng(3.5)", "4"},
        {"clng(-2.5)", "-2"},
        {"clng('7,5')", "8"},
        {"cint(4.5)", "4"},
        {"cint('12')", "12"},
        {"cdbl('1,25')", "1.25"},
        {"csng(0.1)", "0.1"},
        {"cdate('31.12.2026')", "46387"},
        {"int(-2.5)", "-3"},
        {"fix(-2.5)", "-2"},
        {"int(7)", "7"},
        {"round(2.5)", "2"},
        {"round(3.5)", "4"},
        {"round(2.675, 2)", "2.68"},
        {"round(2.345, 2)", "2.34"},
        {"round(-1.5)", "-2"},
        {"round(NULL, 2)", "<null>"},
        {"round(1234.5, -2)", "1200"},
        {"abs(-3)", "3"},
        {"abs('-2.5')", "2.5"},
        {"sgn(-0.1)", "-1"},
        {"sgn(0)", "0"},
        {"sgn(4)", "1"},
    };
    EXPECT_CASES(cases);
    // The text "2" in the table would look the same for a double, so the type is checked apart.
    EXPECT_EQ(eval("clng(2.5)").type(), ValueType::Integer);
}

TEST_F(FunctionsTest, ConversionErrorsCarryTheEngineNumbers) {
    struct ErrorCase {
        const char* expression;
        int number;
    } cases[] = {
        {"cdbl('abc')", kTypeMismatch},
        {"clng(3e10)", kOverflow},
        {"cint(40000)", kOverflow},
        {"jet_div('x', 1)", kTypeMismatch},
        {"mid('abc', 0)", kInvalidProcedureCall},
        {"\"left\"('abc', -1)", kInvalidProcedureCall},
        {"dateadd('x', 1, 0)", kInvalidProcedureCall},
        {"cdate('yesterday')", kTypeMismatch},
    };
    for (const ErrorCase& c : cases) {
        std::optional<Error> error = failure(QString::fromUtf8(c.expression));
        // Ends the test if there is no error, since the next line would read an empty optional.
        ASSERT_TRUE(error.has_value()) << c.expression;
        EXPECT_EQ(error->number(), c.number) << c.expression;
    }
    // A message of SQLite's own must not be taken for a function's error.
    EXPECT_FALSE(detail::FunctionErrorFromMessage("no such table: x").has_value());
}

TEST_F(FunctionsTest, TextFunctions) {
    // Positions and lengths count letters, not UTF-8 bytes. instr ignores case unless its last
    // argument is 0, while replace heeds case unless its last argument is 1. A start position does
    // not shift what instr returns: searching 'abcabc' from 4 finds 'b' at 5, counted from the
    // first letter. With replace, it cuts the result: 'a-b-c' from 3 gives "b+c". Blanks are
    // trimmed, tabs are not.
    const Case cases[] = {
        {"mid('Молоко', 2, 3)", "оло"},
        {"mid('Молоко', 4)", "око"},
        {"mid('abc', 5)", ""},
        {"\"left\"('Молоко', 3)", "Мол"},
        {"\"right\"('Молоко', 2)", "ко"},
        {"\"left\"(12345, 2)", "12"},
        {"instr('Молоко', 'ЛОК')", "3"},
        {"instr(4, 'abcabc', 'b')", "5"},
        {"instr('abc', 'x')", "0"},
        {"instr(10, 'abc', 'a')", "0"},
        {"instr('abc', '')", "1"},
        {"instr(1, 'abc', 'B', 0)", "0"},
        {"instr(NULL, 'a')", "<null>"},
        {"len('Ёжик')", "4"},
        {"len(NULL)", "<null>"},
        {"len(1.5)", "3"},
        {"trim('  а б  ')", "а б"},
        {"ltrim('  x ')", "x "},
        {"rtrim(' x  ')", " x"},
        {"trim(char(9) || 'x')", "\tx"},
        {"ucase('ёлка Tree')", "ЁЛКА TREE"},
        {"lcase('МОЛОКО')", "молоко"},
        {"replace('a-b-c', '-', '+')", "a+b+c"},
        {"replace('aAa', 'a', 'x')", "xAx"},
        {"replace('aAa', 'a', 'x', 1, -1, 1)", "xxx"},
        {"replace('a-b-c', '-', '', 1, 1)", "ab-c"},
        {"replace('a-b-c', '-', '+', 3)", "b+c"},
        {"replace(NULL, 'a', 'b')", "<null>"},
    };
    EXPECT_CASES(cases);
}

// Dates are day numbers counted from 30.12.1899, with the time of day as the fraction. datediff
// counts boundaries crossed, not time elapsed: 46387.99 to 46388.01 is one day, and 31.12.2026 to
// 01.01.2027 one year. The exception is 'w', which counts whole weeks, so 13 days give 1. dateadd
// keeps to the last day of a shorter month.
TEST_F(FunctionsTest, DateFunctions) {
    // 46387 is 31.12.2026 (a Thursday); 46387.75 the same day at 18:00.
    const Case cases[] = {
        {"year(46387)", "2026"},
        {"month(46387.75)", "12"},
        {"day('31.12.2026')", "31"},
        {"year(-36522)", "1800"},
        {"weekday(46387)", "5"},
        {"weekday(46387, 2)", "4"},
        {"weekday(46387, 0)", "4"},
        {"dateadd('d', 1, 46387.75)", "46388.75"},
        {"dateadd('m', 1, 46053)", "46081"},      // 31.01.2026 + 1 month = 28.02.2026
        {"dateadd('m', 1, 46418)", "46446"},      // 31.01.2027 -> 28.02.2027
        {"dateadd('yyyy', -1, 46387)", "46022"},  // 31.12.2025
        {"dateadd('q', 1, 46387)", "46477"},      // 31.03.2027
        {"dateadd('ww', 2, 46387)", "46401"},
        {"dateadd('h', 6, 46387.75)", "46388"},
        {"dateadd('n', -90, 46387)", "46386.9375"},
        {"dateadd('s', 30, 0)", "0.00034722222222222224"},
        {"datediff('d', 46387.99, 46388.01)", "1"},
        {"datediff('yyyy', 46387, 46388)", "1"},
        {"datediff('m', 46388, 46387)", "-1"},
        {"datediff('m', '15.01.2026', '14.03.2026')", "2"},
        {"datediff('q', '31.03.2026', '01.04.2026')", "1"},
        {"datediff('w', 46387, 46400)", "1"},
        {"datediff('ww', 46387, 46390)", "1"},     // Thursday to Sunday crosses a Sunday
        {"datediff('ww', 46387, 46390, 2)", "0"},  // but no Monday
        {"datediff('h', 46387.75, 46388)", "6"},
        {"datediff('n', 46387, 46387.5)", "720"},
        {"datediff('s', 0, 1)", "86400"},
        {"datepart('yyyy', 46387)", "2026"},
        {"datepart('q', 46387)", "4"},
        {"datepart('y', 46387)", "365"},
        {"datepart('w', 46387)", "5"},
        {"datepart('ww', '01.01.2026')", "1"},
        {"datepart('ww', '04.01.2026')", "2"},  // the first Sunday starts week 2
        {"datepart('ww', '01.01.2021', 2, 2)", "53"},
        {"datepart('h', 46387.75)", "18"},
        {"datevalue(46387.75)", "46387"},
        {"datevalue('31.12.2026 18:00')", "46387"},
        {"timevalue('8:00:00')", "0.3333333333333333"},
        {"timevalue(46387.75)", "0.75"},
        {"timevalue(-1.5)", "0.5"},
        {"dateserial(2026, 12, 31)", "46387"},
        {"dateserial(2026, 13, 1)", "46388"},
        {"dateserial(2026, 3, 0)", "46081"},
        {"dateserial(26, 12, 31)", "46387"},
        {"year(NULL)", "<null>"},
    };
    EXPECT_CASES(cases);

    double today = DateToSerial(QDate::currentDate());
    EXPECT_DOUBLE_EQ(eval("date()").number(), today);
    // Read after `today`, so the lower bound holds even if midnight passes in between; the upper
    // bound allows a full day and about 8.6 seconds more.
    double now = eval("now()").number();
    EXPECT_GE(now, today);
    EXPECT_LT(now, today + 1.0001);
}

// In date patterns "mm" is the month, but minutes after an hour: 'hh:mm' at ten o'clock gives
// "10:00". "/" turns into the date separator "." unless a backslash keeps it. A month name takes
// the genitive beside a day, "06 марта", and the nominative without one, "март". 'General Date'
// leaves out the date for a serial below one day: 0.3125 * 24 is 7.5 hours, "7:30:00".
TEST_F(FunctionsTest, FormatAsARussianUserSeesIt) {
    // Number patterns round halves away from zero, unlike round(): 2.5 gives "3" and -2.5 gives
    // "-3". A result that rounds to zero loses its minus, so -0.0004 under '0.000' is "0,000",
    // while -0.0005 still reaches "-0,001". Thousands are parted by a no-break space, U+00A0, not
    // a plain one. Sections split by ";" serve positive, negative and zero values, and a text that
    // is not a number passes unchanged.
    const Case cases[] = {
        {"format(46387, 'dd.mm.yyyy')", "31.12.2026"},
        {"format(46087, 'MM\\/dd\\/yyyy')", "03/06/2026"},
        {"format(46087, 'dd/mm/yy')", "06.03.26"},
        {"format(46087, 'd.m.yyyy')", "6.3.2026"},
        {"format(46087, 'dd MMMM yyyy')", "06 марта 2026"},
        {"format(46087, 'mmmm yyyy')", "март 2026"},
        {"format(46087, 'dddd')", "пятница"},
        {"format(46087, 'yyyy')", "2026"},
        {"format(46087, 'Short Date')", "06.03.2026"},
        {"format(46087, 'Long Date')", "6 марта 2026 г."},
        {"format(timevalue('8:05:00'), 'H:mm')", "8:05"},
        {"format(0.5, 'hh:nn:ss')", "12:00:00"},
        {"format(46087 + 10.0/24, 'hh:mm')", "10:00"},
        {"format('31.12.2026', 'dd.mm.yyyy')", "31.12.2026"},
        {"format(46387.3125, 'General Date')", "31.12.2026 07:30:00"},
        {"format(0.3125, 'General Date')", "7:30:00"},
        {"format(2.675, '0.00')", "2,68"},
        {"format(2.5, '0')", "3"},
        {"format(1234567.891, '#,##0.00')", "1\u00A0234\u00A0567,89"},
        {"format(999.5, '#,##0')", "1\u00A0000"},
        {"format(100, '#,##0')", "100"},
        {"format(123456, '#,##0')", "123\u00A0456"},
        {"format(1e20, '#,##0')", "100\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000"},
        {"format(-1234.5, '#,##0.0')", "-1\u00A0234,5"},
        {"format(5, '#,##0.00')", "5,00"},
        {"format(1234567, '000000000')", "001234567"},
        {"format(0, '#.##')", ","},
        {"format(0.004, '0.00#')", "0,004"},
        {"format(0.1, '0.0##')", "0,1"},
        {"format(0.5, '#.##')", ",5"},
        {"format(5, '0.000')", "5,000"},
        {"format(-0.001, '0.00')", "0,00"},
        {"format(-2.5, '0')", "-3"},
        {"format(-0.0005, '0.000')", "-0,001"},
        {"format(-0.0004, '0.000')", "0,000"},
        {"format(0.125, '0%')", "13%"},
        {"format(100.0 + 1.0 / 7, '0.000')", "100,143"},
        {"format(-3.14159, '0.0')", "-3,1"},
        {"format(-3, '0;(0)')", "(3)"},
        {"format(0, '0.0;-0.0;ноль')", "ноль"},
        {"format(0.256, '0.0%')", "25,6%"},
        {"format(12.5, '0.00 руб')", "12,50 руб"},
        {"format(1234.5, 'Standard')", "1\u00A0234,50"},
        {"format(1.5)", "1,5"},
        {"format('text', '0.00')", "text"},
        {"format(NULL, '0.00')", "<null>"},
    };
    EXPECT_CASES(cases);
    // A typed date formats without going through SQL or a serial number.
    EXPECT_EQ(FormatValue(Value::Date(QDate(2026, 1, 5)), "dd MMMM yyyy"), "05 января 2026");
    // Called directly, a Null gives an empty text, whereas the SQL function above returns Null.
    EXPECT_EQ(FormatValue(Value(), "0.00"), "");
}

// One query formats row after row, the pattern changing between rows or the number falling in
// another section of the same pattern: each row gets its own pattern's text.
TEST_F(FunctionsTest, FormatRowByRowFollowsEachRowsPattern) {
    // Rows 1 and 4 use the same pattern with two others between them, and row 5 gives the same -3
    // another pattern, so anything kept from an earlier row would show. Row 3 has no section for
    // zero and falls back to the first, giving "0". Rows 6 and 7 read 46387 as a date and then as
    // a number. ORDER BY n fixes the order in which the results are compared.
    const QStringList shown = texts(QStringLiteral(
        "WITH t(n, v, p) AS (VALUES (1, -3, '0;(0)'), (2, 0, '0.0;-0.0;ноль'), (3, 0, '0;(0)'), "
        "(4, -3, '0;(0)'), (5, -3, '0.0;-0.0;ноль'), (6, 46387, 'dd.mm.yyyy'), (7, 46387, "
        "'0.00'), (8, 1234.5, 'Standard'), (9, 1234.5, '0.00 руб'), (10, 0.256, '0.0%'), "
        "(11, 2.675, '0.00'), (12, 2.675, '0.000'), (13, 46387.3125, 'General Date'), "
        "(14, 12.5, '0.00 руб')) SELECT format(v, p) FROM t ORDER BY n"));
    EXPECT_EQ(shown, (QStringList{"(3)", "ноль", "0", "(3)", "-3,0", "31.12.2026", "46387,00",
                                  "1\u00A0234,50", "1234,50 руб", "25,6%", "2,68", "2,675",
                                  "31.12.2026 07:30:00", "12,50 руб"}));
}

// List queries call format, round, trim and & row after row with numbers and plain texts,
// which take a shorter road than other arguments; each gives what the general one does.
TEST_F(FunctionsTest, RowByRowArgumentsGiveTheGeneralResult) {
    // Binds the number as a parameter, so the function receives exactly this integer or double and
    // not a literal parsed from SQL text.
    const auto bound = [this](const char* sql, auto number) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
        // The C++ type of the argument decides the SQL type: a std::int64_t is bound as an integer
        // and a double stays a double even when it is whole.
        if constexpr (std::is_integral_v<decltype(number)>) {
            sqlite3_bind_int64(statement, 1, number);
        } else {
            sqlite3_bind_double(statement, 1, number);
        }
        EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW) << sqlite3_errmsg(db_);
        // Stays Null if the column is of none of the three types below.
        Value value;
        switch (sqlite3_column_type(statement, 0)) {
            case SQLITE_INTEGER:
                value = Value(static_cast<std::int64_t>(sqlite3_column_int64(statement, 0)));
                break;
            case SQLITE_FLOAT:
                value = Value(sqlite3_column_double(statement, 0));
                break;
            case SQLITE_TEXT:
                // The length is passed along, so a text with a NUL inside arrives whole, unlike in
                // column().
                value = Value(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                    sqlite3_column_bytes(statement, 0)));
                break;
        }
        sqlite3_finalize(statement);
        return value;
    };
    // Days: the zero date, before 1900, the first and last days the text form holds and
    // beyond, halves and times of day, serials past any date.
    const double days[] = {
        0,       1,       -1,      -0.5,  0.5, 36526,   46387,    46387.5,        -693593,
        -693594, 2958465, 2958466, -1e-9, 3e6, 3000001, -3000001, 46387.99999999, 1e300};
    // The list steps over both ends of the calendar: -693593 is 01.01.0001 and 2958465 is
    // 31.12.9999, each followed by its neighbour outside.
    for (const double day : days) {
        const QString general = FormatValue(Value(day), QStringLiteral("General Date"));
        EXPECT_EQ(bound("SELECT format(?, 'General Date')", day).toString(), general) << day;
        // The name of a format is matched without regard to case.
        EXPECT_EQ(bound("SELECT format(?, 'general date')", day).toString(), general) << day;
        // Whole days bound as integers too; 1e300 has no integer form.
        if (std::trunc(day) == day && std::abs(day) < 1e15) {
            // Converting a double beyond the integer's range is undefined behaviour, so the
            // condition above must come first.
            const auto whole = static_cast<std::int64_t>(day);
            EXPECT_EQ(bound("SELECT format(?, 'General Date')", whole).toString(), general) << day;
        }
    }
    // Numbers joined by &: fractions with the decimal comma, exponents, negative zero.
    const double numbers[] = {0.1,
                              -2.5,
                              1.0 / 3,
                              1e-5,
                              0.0001,
                              1e15,
                              123456789012345.6,
                              -1.5e300,
                              100.0,
                              -0.0,
                              5e-324,
                              0.30000000000000004};
    for (const double number : numbers) {
        // NumberToText writes a decimal point and joining writes a comma, so 0.1 is expected as
        // "[0,1]".
        const QString general = NumberToText(number).replace(u'.', u',');
        EXPECT_EQ(bound("SELECT jet_concat('[', ?, ']')", number).toString(), u'[' + general + u']')
            << number;
    }
    // Round: halves to even either way, whole numbers kept whole, places past the number.
    const double rounded[] = {2.5,  -2.5, 0.5,  -0.5,  1.005, 2.675,  -2.675,
                              99.0, -0.0, 1e20, 125.0, 0.125, -0.125, 123456789.125};
    for (const double number : rounded) {
        for (const int digits : {0, 2, 3, -1}) {
            // The digits are written into the SQL as a literal; the number itself is still bound.
            const std::string sql = "SELECT round(?, " + std::to_string(digits) + ")";
            const Value value = bound(sql.c_str(), number);
            // A double stays a double even when the result is whole, as with 99.0.
            EXPECT_EQ(value.type(), ValueType::Double) << number;
            // Compared exactly, without a tolerance: both ways must arrive at the same double.
            // Positive and negative zero count as equal here.
            EXPECT_EQ(value.number(), RoundHalfEven(number, digits)) << number << " to " << digits;
        }
    }
    // An integer stays an integer even when decimal places are asked for.
    EXPECT_EQ(bound("SELECT round(?, 2)", std::int64_t{-7}).type(), ValueType::Integer);
    // To tens, 125 lies halfway between 120 and 130 and goes to 120, whose tens digit is even.
    EXPECT_EQ(bound("SELECT round(?, -1)", std::int64_t{125}).number(), 120.0);
    EXPECT_EQ(bound("SELECT round(?)", std::int64_t{-7}).integer(), -7);
    // Digits past a whole 32-bit number are the general road's overflow.
    EXPECT_EQ(failure("round(2.5, 4294967296)")->number(), 6);
    // Format: number patterns on halves, signed zeros and the edges of the digits; patterns of
    // other kinds and Null pass through as well.
    const double formatted[] = {2.5,    -2.5,   -0.0005, -0.0004, -0.0,  0.125, 2.675,
                                1e20,   -1e300, 5e-324,  0,       1e15 + 0.5,   123456789.1235,
                                -2.0005, 100.0 + 1.0 / 7, 46387.5};
    // The patterns mix number formats, named formats, a date format and an empty one, so each
    // number meets both the short way and the general one.
    for (const char* pattern : {"0.000", "#,##0.00", "0%", "0.0;(0.0);ноль", "Standard", "0",
                                "General Number", "dd.mm.yyyy", ""}) {
        // The pattern goes between single quotes as it is, so a pattern added to the list must not
        // contain one.
        const std::string sql = std::string("SELECT format(?, '") + pattern + "')";
        for (const double number : formatted) {
            EXPECT_EQ(bound(sql.c_str(), number),
                      Value(FormatValue(Value(number), QString::fromUtf8(pattern))))
                << number << " as " << pattern;
        }
        // A negative integer, to cover the integer binding and the negative section of the
        // patterns.
        EXPECT_EQ(bound(sql.c_str(), std::int64_t{-1234567}),
                  Value(FormatValue(Value(std::int64_t{-1234567}), QString::fromUtf8(pattern))))
            << pattern;
    }
    EXPECT_TRUE(eval("format(NULL, '0.00')").isNull());
}

// Blanks only, on every text; the result keeps texts with a NUL whole.
TEST_F(FunctionsTest, TrimAndJoinKeepEveryByteOfPlainTexts) {
    // Only the plain space is trimmed. A line feed at the end shields the space before it, and the
    // no-break space char(160) stays in front.
    const Case cases[] = {
        {"trim('')", ""},
        {"trim('   ')", ""},
        {"ltrim('   ')", ""},
        {"trim(' Ёлка  зимняя ')", "Ёлка  зимняя"},
        {"rtrim(char(13) || 'x ' || char(10))", "\rx \n"},
        {"ltrim(' ' || char(160) || 'x')", "\u00A0x"},
        {"trim(NULL)", "<null>"},
        {"trim(-1.5)", "-1.5"},
    };
    EXPECT_CASES(cases);
    // hex() makes the bytes after the NUL visible: 61 00 62 joined with 'c', which is 63.
    EXPECT_EQ(eval("hex(jet_concat(CAST(x'610062' AS TEXT), 'c'))").toString(), "61006263");
    // 20 61 00 20 20 loses the blanks on both sides and keeps the NUL, leaving 61 00.
    EXPECT_EQ(eval("hex(trim(CAST(x'2061002020' AS TEXT)))").toString(), "6100");
    // Shows that the result ends with the last digit of the year, with no stray bytes behind it.
    EXPECT_EQ(eval("hex(format(46387, 'General Date'))").toString(),
              QString::fromLatin1(QByteArray("31.12.2026").toHex().toUpper()));
}

TEST_F(FunctionsTest, FirstAndLastFollowTheInputOrder) {
    exec("CREATE TABLE t (g INTEGER, v TEXT, n INTEGER)");
    // Group 1 begins with a Null and group 2 ends with one, because first and last take a Null row
    // as it comes instead of skipping it.
    exec("INSERT INTO t VALUES (1, NULL, 1), (1, 'b', 2), (1, 'c', 3), (2, 'x', 4), (2, NULL, 5)");
    EXPECT_EQ(texts("SELECT coalesce(first(v), '<null>') FROM t GROUP BY g ORDER BY g"),
              QStringList({"<null>", "x"}));
    EXPECT_EQ(texts("SELECT coalesce(last(v), '<null>') FROM t GROUP BY g ORDER BY g"),
              QStringList({"c", "<null>"}));
    // The subquery hands over the rows in descending order, so the first one seen is 5.
    EXPECT_EQ(texts("SELECT first(n) FROM (SELECT n FROM t ORDER BY n DESC)"), QStringList({"5"}));
    // An aggregate without GROUP BY gives one row even over no input, so this is a real Null and
    // not the "<no row>" placeholder.
    EXPECT_TRUE(eval("first(v) FROM t WHERE 0").isNull());
}

TEST_F(FunctionsTest, TextColumnsSortAndCompareInRussianOrderIgnoringCase) {
    // The collation is set on the column, so sorting, comparing, DISTINCT and GROUP BY on it take
    // it up without naming it.
    exec("CREATE TABLE words (w TEXT COLLATE JETTEXT)");
    exec(
        "INSERT INTO words VALUES ('Ёж'), ('ель'), ('Елка'), ('жук'), ('Абрикос'), ('apple'), "
        "('Яблоко'), ('Banana'), ('ель'), ('ЕЛЬ'), ('12'), ('ёлка')");
    // The three spellings of "ель" are equal to the collation, so rowid decides between them and
    // keeps their insertion order.
    EXPECT_EQ(texts("SELECT w FROM words ORDER BY w, rowid"),
              QStringList({"12", "apple", "Banana", "Абрикос", "Ёж", "Елка", "ёлка", "ель", "ель",
                           "ЕЛЬ", "жук", "Яблоко"}));
    EXPECT_EQ(texts("SELECT count(*) FROM words WHERE w = 'ЕЛЬ'"), QStringList({"3"}));
    // The six are Ёж, Елка, ёлка and the three forms of "ель".
    EXPECT_EQ(texts("SELECT count(*) FROM words WHERE w < 'ж' AND w > 'Ё'"), QStringList({"6"}));
    // Twelve rows were inserted, and the three equal ones count once.
    EXPECT_EQ(texts("SELECT count(DISTINCT w) FROM words"), QStringList({"10"}));
    EXPECT_EQ(texts("SELECT count(*) FROM words GROUP BY w ORDER BY 1 DESC LIMIT 1"),
              QStringList({"3"}));
    // "ё" sorts with "е" but is not equal to it.
    EXPECT_EQ(texts("SELECT count(*) FROM words WHERE w = 'елка'"), QStringList({"1"}));

    // The index behind the primary key uses the column's collation, so lookup and uniqueness
    // ignore case as well.
    exec("CREATE TABLE milk (name TEXT COLLATE JETTEXT PRIMARY KEY)");
    exec("INSERT INTO milk VALUES ('молоко')");
    EXPECT_EQ(texts("SELECT count(*) FROM milk WHERE name = 'МОЛОКО'"), QStringList({"1"}));
    char* message = nullptr;
    // Differs from the stored 'молоко' in case alone, so the insert must be refused as a
    // duplicate.
    EXPECT_NE(sqlite3_exec(db_, "INSERT INTO milk VALUES ('Молоко')", nullptr, nullptr, &message),
              SQLITE_OK);
    // sqlite3_exec allocates the error text and leaves it to the caller to release.
    sqlite3_free(message);
}

// Texts that share a start, parting inside a letter, at a letter's case or "ё", or where one
// ends; broken byte sequences too.
TEST_F(FunctionsTest, TextsSharingAStartCompareByWhereTheyPart) {
    // Column `a` carries the collation and `b` does not. SQLite takes the collation of the left
    // operand when both are columns, so `a` has to stay on the left in the comparisons below.
    exec("CREATE TABLE pairs (a TEXT COLLATE JETTEXT, b TEXT, sign INTEGER)");
    // The letters take two bytes each in UTF-8, and я and Я differ already in the first, so a
    // comparison by bytes could not see them as equal. The CAST rows hold "п" followed by an
    // incomplete or stray byte.
    exec(
        "INSERT INTO pairs VALUES ('Продукт 00001', 'Продукт 00002', -1), ('Продукт а', "
        "'Продукт б', -1), ('Продукт б', 'Продукт А', 1), ('Продукт я', 'Продукт Я', 0), "
        "('Продукт Я', 'Продукт я', 0), ('Продукт е', 'Продукт ё', -1), ('ёлка', 'Елка', 1), "
        "('Продукт', 'Продукт 1', -1), ('Продукт 1', 'Продукт', 1), ('Продукт', 'Продукт', 0), "
        "('Продукт', 'ПРОДУКТ', 0), ('Сок ж', 'Сок Жук', -1), ('Сок Ж', 'Сок з', -1), "
        "(CAST(X'D0BFD0' AS TEXT), CAST(X'D0BFD1' AS TEXT), -1), "
        "(CAST(X'D0BF80' AS TEXT), CAST(X'D0BF81' AS TEXT), -1)");
    // Puts one result per pair into a single line of text, in rowid order, so that a mismatch
    // shows which pair went wrong.
    const auto joined = [&](const char* column) {
        return texts(QStringLiteral("SELECT group_concat(%1, ' ') FROM (SELECT * FROM pairs "
                                    "ORDER BY rowid)")
                         .arg(QLatin1String(column)))
            .join(QLatin1Char('|'))
            .toStdString();
    };
    // The signs worked out by the collation must match the stored ones, pair by pair.
    EXPECT_EQ(joined("CASE WHEN a < b THEN -1 WHEN a > b THEN 1 ELSE 0 END"), joined("sign"));
}

TEST_F(FunctionsTest, LikeWithTheEnginePatterns) {
    struct LikeCase {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Молоко", "мол*", true},
        {"молоко", "МОЛ*", true},
        {"Milk", "mil*", true},
        {"Молоко", "*ОКО", true},
        {"Молоко", "М?л?к?", true},
        {"Молоко", "М?л?к", false},
        {"Молоко", "*л*к*", true},
        {"Молоко", "мол", false},
        {"", "*", true},
        {"", "?", false},
        {"a1b", "a#b", true},
        {"axb", "a#b", false},
        {"б", "[а-в]", true},
        {"ё", "[а-я]", true},
        {"Г", "[а-в]", false},
        {"Г", "[!а-в]", true},
        {"б", "[!а-в]", false},
        {"x", "[abcx]", true},
        {"a*c", "a[*]c", true},
        {"abc", "a[*]c", false},
        {"50%", "50%", true},
        {"5_", "5_", true},
        {"51", "5_", false},
        {"a[b", "a[b", true},
        {"компот из яблок", "* компот *", false},
        {"суп и компот из яблок", "* компот *", true},
        {"ёж", "е*", false},
        {"Ёжик", "ё*", true},
    };
    for (const LikeCase& c : cases) {
        // Both texts are filled in by one arg() call, so a "%" inside the first cannot be taken
        // for a placeholder when the second goes in.
        QString sql = QStringLiteral("'%1' LIKE '%2'")
                          .arg(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern));
        EXPECT_EQ(eval(sql).integer(), c.matches ? 1 : 0) << c.text << " LIKE " << c.pattern;
    }
    EXPECT_TRUE(eval("NULL LIKE 'a'").isNull());
    // Called as a function, like() takes the pattern first and the text second, the reverse of the
    // operator.
    EXPECT_EQ(eval("like('мол*', 'МОЛОКО')").integer(), 1);
    // After the escape character the star is a plain one, so 'a*b' matches and 'axb' on the next
    // line does not.
    EXPECT_EQ(eval("'a*b' LIKE 'a!*b' ESCAPE '!'").integer(), 1);
    EXPECT_EQ(eval("'axb' LIKE 'a!*b' ESCAPE '!'").integer(), 0);
}

}  // namespace
// The program's own wildcard matching shares the SQL LIKE's patterns but keeps letter case.
TEST(LikePattern, ProgramMatchingKeepsLetterCaseUnlessAskedNot) {
    // The star takes "око ", each "#" one digit, and the brackets hold a literal percent sign.
    EXPECT_TRUE(MatchesLikePattern("Молоко 3,2%", "Мол*#,#[%]"));
    EXPECT_FALSE(MatchesLikePattern("молоко", "Мол*"));
    EXPECT_TRUE(MatchesLikePattern("молоко", "Мол*", LetterCase::Ignore));
    EXPECT_TRUE(MatchesLikePattern("nutk2.mdb", "nutk?.mdb"));
    // "?" needs exactly one character, so a name with nothing in that place does not match.
    EXPECT_FALSE(MatchesLikePattern("nutk.mdb", "nutk?.mdb"));
    EXPECT_TRUE(MatchesLikePattern("a[b", "a[b"));
}

}  // namespace jet

/*
 * Checks how document numbers are continued, first on bare text and then against a working
 * database. IncrementNumberText is tried alone; the next-number functions are then asked for a
 * number after rows have been inserted into the tables they read. Order of insertion matters as
 * much as the numbers, because the last created row of the current year sets the starting point.
 * Dates are therefore built relative to today's year, and rows from last year must have no effect.
 */
#include "common/document_numbering.h"

#include <gtest/gtest.h>

#include <QDate>

#include "tests/common/working_database_fixture.h"

namespace {

// The function gives two results: the next number as its return value and the old leading digits
// in the argument. "009" returns "010" and leaves "009". A text without leading digits counts as
// 0, so "Н-4" returns "1Н-4" and leaves "0".
TEST(IncrementNumberText, KeepsTheFormAndLeavesTheLeadingDigitsInTheCallersText) {
    struct Case {
        const char* text;
        const char* next;
        const char* lead;
    };
    const Case cases[] = {
        {"7", "8", "7"},      {"009", "010", "009"},    {"099", "100", "099"},
        {"99", "100", "99"},  {"1909", "1910", "1909"}, {"0099", "0100", "0099"},
        {"15а", "16а", "15"}, {"12/3", "13/3", "12"},   {"12-А", "13-А", "12"},
        {"Н-4", "1Н-4", "0"}, {"", "1", "0"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, because the call overwrites it.
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(IncrementNumberText(text), QString::fromUtf8(c.next)) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.lead)) << c.text;
    }
}

class DocumentNumberingTest : public WorkingDatabaseTest {
protected:
    // The table starts empty for each test, so its counter ids follow that test's inserts.
    void SetUp() override {
        WorkingDatabaseTest::SetUp();
        Run(
            {QStringLiteral("CREATE TABLE day_menu (id COUNTER, nom TEXT(50), "
                            "ddate DATETIME)")});
    }

    // Day menus in the order of creation: number and date.
    static void AddDayMenus(std::initializer_list<std::pair<QString, QDateTime>> rows) {
        // One INSERT per row turns the order of the list into the order of creation, whatever the
        // dates say.
        for (const auto& [number, date] : rows) {
            AppDatabase().Execute(QStringLiteral("INSERT INTO day_menu (nom, ddate) VALUES (?, ?)"),
                                  {jet::Value(number), jet::Value::Date(date)});
        }
    }

    static QDateTime ThisYear(int month, int day, int hour = 0) {
        return QDateTime(QDate(QDate::currentDate().year(), month, day), QTime(hour, 0));
    }
    static QDateTime LastYear(int month, int day) {
        return QDateTime(QDate(QDate::currentDate().year() - 1, month, day), QTime(0, 0));
    }
};

TEST_F(DocumentNumberingTest, DayMenusFollowTheLastCreatedNumberOfTheYear) {
    EXPECT_EQ(NextDayMenuNumber(), "1");

    // Earlier years do not count: numbering restarts every year.
    AddDayMenus({{"249", LastYear(12, 30)}, {"250", LastYear(12, 31)}});
    // Only last year's rows exist so far, so the count starts at 1 and not at 251.
    EXPECT_EQ(NextDayMenuNumber(), "1");

    // The last created number (not the highest) is increased, past the numbers taken.
    AddDayMenus({{"3", ThisYear(1, 10)}, {"1", ThisYear(1, 11)}, {"2", ThisYear(1, 12)}});
    // The last row holds 2; its successor 3 is taken, so the search goes on to 4.
    EXPECT_EQ(NextDayMenuNumber(), "4");

    // Leading zeros and a suffix are kept.
    AddDayMenus({{"009-К", ThisYear(2, 1)}});
    EXPECT_EQ(NextDayMenuNumber(), "010-К");
}

TEST_F(DocumentNumberingTest, CountsTheWholeLastDayOfTheYear) {
    // A period ending at midnight at the start of 31 December would miss this 15:00 row and give
    // 1.
    AddDayMenus({{"7", ThisYear(12, 31, 15)}});
    EXPECT_EQ(NextDayMenuNumber(), "8");
}

TEST_F(DocumentNumberingTest, ContinuesPastAThousandTakenNumbers) {
    // One transaction takes in the thousand-odd inserts and is committed before the number is
    // asked for.
    jet::Transaction transaction(AppDatabase());
    AddDayMenus({{"1", ThisYear(1, 2)}});
    // Takes every number from 2 to 1002. The row added after the loop is the last created and
    // holds 1, so the search has to pass 1001 taken numbers before it reaches 1003.
    for (int number = 1002; number >= 2; --number) {
        AddDayMenus({{QString::number(number), ThisYear(1, 1)}});
    }
    AddDayMenus({{"1", ThisYear(1, 3)}});
    transaction.Commit();
    EXPECT_EQ(NextDayMenuNumber(), "1003");
}

TEST_F(DocumentNumberingTest, NumbersWithQuotesAreLookedUpSafely) {
    // The quote is part of the suffix and so of each number looked up: 1" leads to 2", which is
    // taken, and then to 3".
    AddDayMenus({{"1\"", ThisYear(1, 1)}, {"2\"", ThisYear(1, 2)}, {"1\"", ThisYear(1, 3)}});
    EXPECT_EQ(NextDayMenuNumber(), "3\"");
}

TEST_F(DocumentNumberingTest, StoreDocumentsUseTheirOwnTableAndDate) {
    // An expense (22) is numbered in its header's table.
    const struct {
        int kind;
        const char* table;
        const char* dateField;
    } kinds[] = {
        {22, "expence_docum", "ddate"},
        {24, "receipt", "rdate"},
        {25, "spisanie", "wdate"},
        {28, "orders", "odate"},
    };
    for (const auto& k : kinds) {
        const QString table = QString::fromUtf8(k.table);
        const QString date = QString::fromUtf8(k.dateField);
        // "wdate" beside the kind's own date field, which the kind must not read.
        const QString other =
            date == QLatin1String("wdate") ? QStringLiteral("odate") : QStringLiteral("wdate");
        Run({QStringLiteral("CREATE TABLE ") + table +
             QStringLiteral(" (id COUNTER, [№docum] TEXT(50), ") + date +
             QStringLiteral(" DATETIME, ") + other + QStringLiteral(" DATETIME)")});
        const QString insert = QStringLiteral("INSERT INTO ") + table +
                               QStringLiteral(" ([№docum], ") + date + QStringLiteral(", ") +
                               other + QStringLiteral(") VALUES (?, ?, ?)");
        // Number 12 has its own date in this year; 900, created later, has only the other date in
        // it. Reading the wrong date field, or no date at all, would start from 900 and give 901
        // instead of 13.
        AppDatabase().Execute(insert, {jet::Value("12"), jet::Value::Date(ThisYear(3, 1)),
                                       jet::Value::Date(LastYear(3, 1))});
        AppDatabase().Execute(insert, {jet::Value("900"), jet::Value::Date(LastYear(3, 1)),
                                       jet::Value::Date(ThisYear(3, 1))});
    }
    for (const auto& k : kinds) {
        EXPECT_EQ(NextDocumentNumber(k.kind), "13") << k.kind;
    }
}

}  // namespace

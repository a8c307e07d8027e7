#include "store/auto_expense.h"
#include "tests/store/day_menu_fixture.h"

namespace {

class AutoExpenseTest : public CalcTest {};

TEST_F(AutoExpenseTest, HeaderTakesTheNextNumberAndTheGivenDate) {
    Run({"insert into expence_docum (ddate, [№docum], status) values (" + Day(0) + ", '007', -1)"});
    // Another day of this year, so that the year's numbering holds on 1 and 2 January too.
    const QDate today = QDate::currentDate();
    const QDate date = today.dayOfYear() > 2 ? today.addDays(-2) : today.addDays(2);

    const std::optional<std::int32_t> id = WriteAutoExpenseHeader(db(), date);

    ASSERT_TRUE(id);
    const QString row = "select * from expence_docum where id=" + QString::number(*id);
    EXPECT_EQ(Value(row, "№docum").toString(), "008");
    EXPECT_EQ(Value(row, "ddate").toDate(), date);
    EXPECT_EQ(Number(row, "sum"), 0);
    EXPECT_EQ(Value(row, "status").toInt(), 0);
    EXPECT_FALSE(Value(row, "dtime").isNull());
}

// An expense dated in another year is numbered among that year's documents, whatever this
// year holds.
TEST_F(AutoExpenseTest, HeaderIsNumberedWithinTheYearOfItsDate) {
    struct Case {
        const char* name;
        std::vector<const char*> thisYear;  // numbers dated today
        const char* expected;
    };
    const Case cases[] = {
        {"this year has none", {}, "2"},
        {"this year is further on", {"1", "2", "5"}, "2"},
    };
    const int pastYear = QDate::currentDate().year() - 1;
    const QDate date(pastYear, 1, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run({"delete from expence_docum",
             QStringLiteral("insert into expence_docum (ddate, [№docum], status) values "
                            "(#01/05/%1#, '1', -1)")
                 .arg(pastYear)});
        for (const char* number : c.thisYear) {
            Run({"insert into expence_docum (ddate, [№docum], status) values (" + Day(0) + ", '" +
                 number + "', -1)"});
        }
        const std::optional<std::int32_t> id = WriteAutoExpenseHeader(db(), date);
        ASSERT_TRUE(id);
        const QString row = "select * from expence_docum where id=" + QString::number(*id);
        EXPECT_EQ(Value(row, "№docum").toString(), c.expected);
        EXPECT_EQ(Value(row, "ddate").toDate(), date);
    }
}

// The caller's failure after the header leaves no header behind.
TEST_F(AutoExpenseTest, HeaderJoinsTheCallersTransaction) {
    {
        jet::Transaction caller(db());
        ASSERT_TRUE(WriteAutoExpenseHeader(db(), QDate::currentDate()));
        EXPECT_EQ(Count("select * from expence_docum"), 1);
    }
    EXPECT_EQ(Count("select * from expence_docum"), 0);
}

TEST_F(AutoExpenseTest, FailedWriteGivesNoIdAndNoHeader) {
    InstallRefusal(
        "create trigger refuse before insert on expence_docum begin select raise(abort, "
        "'refused'); end");
    EXPECT_FALSE(WriteAutoExpenseHeader(db(), QDate::currentDate()));
    EXPECT_EQ(Count("select * from expence_docum"), 0);
    EXPECT_EQ(messages(), QStringList());
}

}  // namespace

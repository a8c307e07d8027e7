#include "store/auto_expense.h"
#include "tests/store/day_menu_fixture.h"

namespace {

class AutoExpenseTest : public CalcTest {};

TEST_F(AutoExpenseTest, HeaderTakesTheNextNumberAndTheGivenDate) {
    Run({"insert into expence_docum (ddate, [№docum], status) values (" + Day(0) + ", '007', -1)"});
    const QDate date = QDate::currentDate().addDays(-2);

    const std::optional<std::int32_t> id = WriteAutoExpenseHeader(db(), date);

    ASSERT_TRUE(id);
    const QString row = "select * from expence_docum where id=" + QString::number(*id);
    EXPECT_EQ(Value(row, "№docum").toString(), "008");
    EXPECT_EQ(Value(row, "ddate").toDate(), date);
    EXPECT_EQ(Number(row, "sum"), 0);
    EXPECT_EQ(Value(row, "status").toInt(), 0);
    EXPECT_FALSE(Value(row, "dtime").isNull());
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

#include "tests/printforms/report_fixture.h"

namespace {

// The small store with lot prices whose sums end in half a kopeck: buckwheat's 2 kg issued at
// 50,0625 make 100,125, milk's 8 kg at 80,015625 and 4 kg at 90 make 1000,125. Each prints
// rounded half to even (100,12 and 1000,12), so the month's issues print 1100,24, where the
// unrounded sum would print 1100,25.
class PrintedTotalsTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        for (const char* caption :
             {"Накопительная ведомость", "Накопительная ведомость расхода (ОКУД 0504038)",
              "Оборотно-сальдовая ведомость", "Оборотно-сальдовая ведомость (ОКУД 0504035)"}) {
            InstallTemplate(QString::fromUtf8(caption));
        }
        Run({"update storage set cost=50.0625 where id=1",
             "update storage set cost=80.015625 where id=2"});
        ReportDialogs().askStoreProduct = [] {
            return std::optional<StoreProductAnswer>({QDate(2024, 3, 1), QDate(2024, 3, 31), 1, 0});
        };
        ReportDialogs().askStatement = [] {
            return std::optional<StatementAnswer>(
                {QDate(2024, 3, 5), QDate(2024, 3, 31), 1, true, true});
        };
    }
};

TEST_F(PrintedTotalsTest, EveryMoneyTotalIsTheSumOfTheAmountsPrintedAboveIt) {
    struct Column {
        int column;
        double total;  // as printed
    };
    const struct {
        const char* caption;
        int argument;
        int firstRow, totalRow;
        std::vector<Column> columns;
    } cases[] = {
        {"Накопительная ведомость", menu_argument::kExpense, 6, 8, {{8, 1100.24}}},
        // Rows of buckwheat, milk and eggs; the opening balances, receipts, issues and closing
        // balances in pairs of a quantity and a sum.
        {"Оборотно-сальдовая ведомость",
         0,
         7,
         10,
         {{5, 3000.93}, {7, 900}, {9, 1190.24}, {11, 2710.69}}},
        // By lot price: buckwheat, milk at 80,015625 and at 90, eggs.
        {"Оборотно-сальдовая ведомость (ОКУД 0504035)",
         0,
         11,
         15,
         {{6, 3000.93}, {8, 900}, {10, 1190.24}, {12, 2710.69}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const sheet::Workbook book = PrintAndRead(QString::fromUtf8(c.caption), c.argument);
        const sheet::Worksheet ws = book.Worksheets(1);
        for (const Column& column : c.columns) {
            double printed = 0;
            for (int r = c.firstRow; r < c.totalRow; ++r) {
                printed += Num(ws, r, column.column);
            }
            EXPECT_NEAR(Num(ws, c.totalRow, column.column), printed, 1e-6) << column.column;
            EXPECT_DOUBLE_EQ(Num(ws, c.totalRow, column.column), column.total) << column.column;
        }
    }
}

TEST_F(PrintedTotalsTest, TheAccumulativeStatementSaysTheSumOfItsProductsSumsInWords) {
    const sheet::Workbook book =
        PrintAndRead(QStringLiteral("Накопительная ведомость расхода (ОКУД 0504038)"));
    const sheet::Worksheet ws = book.Worksheets(1);
    EXPECT_EQ(Text(ws, 18, 1), QStringLiteral("Сумма, руб."));
    EXPECT_DOUBLE_EQ(Num(ws, 18, 3), 100.12);
    EXPECT_DOUBLE_EQ(Num(ws, 18, 4), 1000.12);
    EXPECT_EQ(Text(ws, 20, 1), QStringLiteral("Всего на сумму"));
    EXPECT_DOUBLE_EQ(Num(ws, 20, 2), 1100.24);
    EXPECT_TRUE(Text(ws, 20, 3).startsWith(QStringLiteral("Одна тысяча сто руб. 24 коп.")))
        << Text(ws, 20, 3).toStdString();
}

}  // namespace

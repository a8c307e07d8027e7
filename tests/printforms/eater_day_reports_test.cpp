/*
 * Runs two reports on eater days through their menu commands and reads the printed workbooks back.
 * SetUp installs both templates and replaces the period dialog with a fixed answer of March 2024;
 * a test that needs another period replaces that answer before it runs the command. The
 * requirements come from the base fixture and fall on 5 and 6 March, which gives the rows their
 * order and the totals their values.
 */
#include "requirement/requirement_cost.h"
#include "tests/printforms/requirement_fixture.h"

namespace {

// The same string names the template to install and the menu command to run, so the two have to
// stay equal.
const QString kEaterDays = QStringLiteral("Отчет по детодням");
const QString kDeviation =
    QStringLiteral("Анализ отклонения фактической себестоимости детодня от плана");

class EaterDayReportsTest : public RequirementReportTest {
protected:
    void SetUp() override {
        RequirementReportTest::SetUp();
        InstallTemplate(kEaterDays);
        InstallTemplate(kDeviation);
        // The answer is given by code, so no dialog has to be shown. It must be set before a
        // command runs.
        ReportDialogs().askPeriod = [] {
            return std::optional<PeriodAnswer>({QDate(2024, 3, 1), QDate(2024, 3, 31)});
        };
    }
};

TEST_F(EaterDayReportsTest, ChildrenDaysPerDateAndTypeWithoutStaffOrDrafts) {
    const sheet::Workbook book = PrintAndRead(kEaterDays);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Text(ws, 3, 1), QStringLiteral("с 01.03.2024 по 31.03.2024"));
    EXPECT_EQ(Text(ws, 5, 2), QStringLiteral("Я"));
    EXPECT_EQ(Text(ws, 5, 3), QStringLiteral("С"));
    EXPECT_EQ(Text(ws, 5, 4), QStringLiteral("Итого"));
    // Rows are 5 March, 6 March and the total; columns are the two types and their sum. For
    // example 12 + 20 = 32 across and 12 + 11 = 23 down.
    const double expected[3][3] = {{12, 20, 32}, {11, 22, 33}, {23, 42, 65}};
    EXPECT_EQ(ws.Cells(6, 1).value().toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(ws.Cells(7, 1).value().toDate(), QDate(2024, 3, 6));
    EXPECT_EQ(Text(ws, 8, 1), QStringLiteral("Итого детодней"));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_DOUBLE_EQ(Num(ws, 6 + r, 2 + c), expected[r][c]) << r << ":" << c;
        }
    }
    // The total is the last row, with nothing written below it.
    EXPECT_TRUE(ws.Cells(9, 1).value().isEmpty());
    EXPECT_EQ(ws.Cells(8, 4).style().border(sheet::CellEdge::Right), sheet::BorderLine::Medium);
}

// The nursery has plans from 1 January (100), 6 March (110) and 1 April (500). So 5 March takes
// 100, 6 March takes 110 because a plan counts from its own date, and 500 lies after both days.
TEST_F(EaterDayReportsTest, DeviationUsesTheNewestPlanOnOrBeforeEachDayAndTellsWhatItCannotCost) {
    // Day menu 100 is costed at the lot prices; day menu 101 has no cost method.
    Run({"update INF set VestSkl=-1", "update day_menu set filtr=0 where id=100",
         "insert into menutr_point (IDM, id_type_eating, id_eating, id_card, id_product, kol, "
         "kolv, kolN, kolNv) values (1, 1, 1, 10, 3, 60, 0.72, 50, 0.6)",
         "insert into PLSTOIM (id_type_eating, pldate, stoim) values (1, #01/01/2024#, 100)",
         "insert into PLSTOIM (id_type_eating, pldate, stoim) values (1, #03/06/2024#, 110)",
         "insert into PLSTOIM (id_type_eating, pldate, stoim) values (1, #04/01/2024#, 500)",
         "insert into PLSTOIM (id_type_eating, pldate, stoim) values (2, #01/01/2024#, 120)"});
    const sheet::Workbook book = PrintAndRead(kDeviation);
    const sheet::Worksheet ws = book.ActiveSheet();
    // The expected costs come from the same calculation the program offers, so this test checks
    // how the report picks, rounds and totals them, not the cost arithmetic itself.
    const RequirementCost nursery = CalcEaterCost(db(), 100, 1, QDate(2024, 3, 5), 1, 0);
    const RequirementCost garden = CalcEaterCost(db(), 100, 2, QDate(2024, 3, 5), 1, 0);
    // Both values are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(nursery.value && garden.value);
    EXPECT_GT(*nursery.value, 0);
    struct Row {
        const char* label;
        const char* type;
        double eaters, plan;
        std::optional<double> fact;
    };
    // Rows go by type and then by date, with a total after each type. Where some days are costed,
    // the total covers those days alone: the nursery shows 12 eaters at 100. Counting 6 March too
    // would give 23 eaters at a weighted plan of about 104.78.
    const Row rows[] = {{"", "Ясли", 12, 100, nursery.value},
                        {"", "Ясли", 11, 110, std::nullopt},
                        {"Итого за период", "Ясли", 12, 100, nursery.value},
                        {"", "Сад", 20, 120, garden.value},
                        {"", "Сад", 22, 120, std::nullopt},
                        {"Итого за период", "Сад", 20, 120, garden.value}};
    for (int i = 0; i < 6; ++i) {
        const int r = 6 + i;
        const Row& row = rows[i];
        // An empty label means that column 1 is not checked for this row.
        if (*row.label) {
            EXPECT_EQ(Text(ws, r, 1), QString::fromUtf8(row.label));
            EXPECT_TRUE(ws.Cells(r, 1).style().bold);
        }
        EXPECT_EQ(Text(ws, r, 2), QString::fromUtf8(row.type)) << r;
        EXPECT_DOUBLE_EQ(Num(ws, r, 3), row.eaters) << r;
        EXPECT_DOUBLE_EQ(Num(ws, r, 4), row.plan) << r;
        if (row.fact) {
            EXPECT_DOUBLE_EQ(Num(ws, r, 5), jet::RoundHalfEven(*row.fact, 2)) << r;
            // The deviation is fact minus plan, and the next column is its share of the plan in
            // percent: a fact of 126 against 120 gives 6 and 5. The tolerance leaves room for
            // rounding to two decimals, which shifts a value by up to 0.005.
            EXPECT_NEAR(Num(ws, r, 6), *row.fact - row.plan, 0.006) << r;
            EXPECT_NEAR(Num(ws, r, 7), (*row.fact - row.plan) / row.plan * 100, 0.006) << r;
        } else {
            // A day that cannot be costed carries its reason in the cost column, and the deviation
            // stays empty rather than zero.
            EXPECT_TRUE(Text(ws, r, 5).startsWith(QStringLiteral("не рассчитана: "))) << r;
            EXPECT_TRUE(ws.Cells(r, 6).value().isEmpty());
        }
    }

    // A period whose every day cannot be costed totals its eaters and plan all the same.
    ReportDialogs().askPeriod = [] {
        return std::optional<PeriodAnswer>({QDate(2024, 3, 6), QDate(2024, 3, 6)});
    };
    const sheet::Workbook second = PrintAndRead(kDeviation);
    const sheet::Worksheet uncosted = second.ActiveSheet();
    // Each type has one day row and then its total, so the totals fall on rows 7 and 9. The
    // nursery plan is 110 because the period holds only 6 March.
    for (const auto& [r, eaters, plan] : {std::tuple{7, 11.0, 110.0}, std::tuple{9, 22.0, 120.0}}) {
        EXPECT_EQ(Text(uncosted, r, 1), QStringLiteral("Итого за период")) << r;
        EXPECT_DOUBLE_EQ(Num(uncosted, r, 3), eaters) << r;
        EXPECT_DOUBLE_EQ(Num(uncosted, r, 4), plan) << r;
        EXPECT_TRUE(Text(uncosted, r, 5).startsWith(QStringLiteral("не рассчитана: "))) << r;
        EXPECT_TRUE(uncosted.Cells(r, 6).value().isEmpty()) << r;
    }
}

TEST_F(EaterDayReportsTest, APeriodWithoutApprovedRequirementsPrintsNothing) {
    ReportDialogs().askPeriod = [] {
        // The period starts one day after the last requirement in the data.
        return std::optional<PeriodAnswer>({QDate(2024, 3, 7), QDate(2024, 3, 31)});
    };
    // The command returns true although nothing is printed, so the outcome has to be read from the
    // files and messages.
    EXPECT_TRUE(RunMenuCommand(kEaterDays));
    EXPECT_TRUE(RunMenuCommand(kDeviation));
    EXPECT_EQ(Files(), QStringList());
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Нет данных для печати."),
                                       QStringLiteral("Нет данных для печати.")}));
}

}  // namespace

#include "tests/printforms/requirement_fixture.h"

namespace {

const QString kDishes = QStringLiteral("Бракераж готовой продукции");
const QString kProducts = QStringLiteral("Бракераж пищевых продуктов");

class SanitaryJournalsTest : public RequirementReportTest {
protected:
    void SetUp() override {
        RequirementReportTest::SetUp();
        InstallTemplate(kDishes);
        InstallTemplate(kProducts);
        InstallTemplateNamed(kProducts + QStringLiteral(" СанПиН 2.4.1.3049-13 (шаблон)"));
        ReportDialogs().askPeriod = [] {
            return std::optional<PeriodAnswer>({QDate(2024, 3, 1), QDate(2024, 3, 31)});
        };
    }
};

TEST_F(SanitaryJournalsTest, FinishedDishesOfApprovedRequirementsByDateMealAndName) {
    const sheet::Workbook book = PrintAndRead(kDishes);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Text(ws, 1, 1), QStringLiteral("Журнал бракеража готовой пищевой продукции"));
    // Day menu 100: breakfast of buckwheat and omelette, lunch of soup; day menu 101: buckwheat;
    // the draft of 07.03 is left out.
    const struct {
        QDateTime made;
        const char* dish;
    } rows[] = {{QDateTime(QDate(2024, 3, 5), QTime(8, 30)), "Каша гречневая"},
                {QDateTime(QDate(2024, 3, 5), QTime(8, 30)), "Омлет"},
                {QDateTime(QDate(2024, 3, 5), QTime(12, 0)), "Суп"},
                {QDateTime(QDate(2024, 3, 6), QTime(8, 30)), "Каша гречневая"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ws.Cells(6 + i, 1).value().toDateTime(), rows[i].made) << i;
        EXPECT_EQ(Text(ws, 6 + i, 3), QString::fromUtf8(rows[i].dish));
        EXPECT_TRUE(ws.Cells(6 + i, 4).value().isEmpty());
    }
    EXPECT_EQ(Text(ws, 6, 1), QStringLiteral("05.03.2024 08:30"));
    EXPECT_TRUE(ws.Cells(10, 3).value().isEmpty());
    EXPECT_TRUE(ws.pageSetup().landscape);
}

TEST_F(SanitaryJournalsTest, PerishableProductsJournalFollowsTheNormsEdition) {
    Run({"update storage set date_izg=#02/28/2024#, izg='Молокозавод', nom_sert='ДС-1', "
         "OrgOc='Без замечаний', date_realization=#03/08/2024# where id=2"});
    const sheet::Workbook recent = PrintAndRead(kProducts, menu_argument::kRecentNorms);
    const sheet::Worksheet ws = recent.ActiveSheet();
    EXPECT_EQ(Text(ws, 1, 1), QStringLiteral("Журнал бракеража скоропортящейся пищевой продукции"));
    // Lots of approved receipts only: not the opening lot, not the draft.
    EXPECT_EQ(Text(ws, 6, 2), QStringLiteral("Молоко"));
    EXPECT_EQ(ws.Cells(6, 4).value().toDate(), QDate(2024, 2, 28));
    EXPECT_EQ(Text(ws, 6, 5), QStringLiteral("Молокозавод"));
    EXPECT_EQ(Text(ws, 6, 6), QStringLiteral("Молочный двор"));
    EXPECT_EQ(Text(ws, 6, 7), QStringLiteral("20 кг"));
    EXPECT_EQ(Text(ws, 6, 8), QStringLiteral("ДС-1"));
    EXPECT_EQ(Text(ws, 6, 9), QStringLiteral("Без замечаний"));
    EXPECT_EQ(ws.Cells(6, 10).value().toDate(), QDate(2024, 3, 8));
    EXPECT_EQ(Text(ws, 7, 2), QStringLiteral("Яйцо"));
    EXPECT_EQ(ws.Cells(8, 1).value().toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(9, 30)));
    EXPECT_EQ(Text(ws, 8, 2), QStringLiteral("Гречка"));
    EXPECT_EQ(Text(ws, 9, 2), QStringLiteral("Молоко"));
    EXPECT_TRUE(ws.Cells(10, 2).value().isEmpty());
    EXPECT_EQ(Text(ws, 5, 13), QStringLiteral("Примечание"));

    const sheet::Workbook earlier = PrintAndRead(kProducts, 0);
    const sheet::Worksheet old = earlier.ActiveSheet();
    EXPECT_EQ(Text(old, 1, 1), QStringLiteral("Журнал бракеража скоропортящихся пищевых продуктов, "
                                              "поступающих на пищеблок"));
    EXPECT_EQ(Text(old, 5, 4), QStringLiteral("Номер товарно-транспортной накладной"));
    EXPECT_EQ(Text(old, 6, 3), QStringLiteral("20 кг"));
    EXPECT_EQ(Text(old, 6, 4), QStringLiteral("П-1"));
    EXPECT_EQ(old.Cells(6, 5).value().toDate(), QDate(2024, 3, 8));
    EXPECT_TRUE(old.Cells(5, 9).value().isEmpty());
}

}  // namespace

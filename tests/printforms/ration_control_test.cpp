#include "tests/printforms/requirement_fixture.h"
#include "tests/support/printout_fit.h"

namespace {

const QString kRation = QStringLiteral("Ведомость контроля за рационом питания");

// The nursery's norm of cereals is 40 g of buckwheat; it got 50 g net (60 g gross) per child
// on both days.
class RationControlTest : public RequirementReportTest {
protected:
    void SetUp() override {
        RequirementReportTest::SetUp();
        InstallTemplate(kRation);
        InstallTemplateNamed(kRation + QStringLiteral(" СанПиН 2.4.1.3049-13 (шаблон)"));
        Run({"insert into norms (id_type_eating, norm, id_product, gname) values "
             "(1, 40, 3, 'Крупы')"});
        for (const auto& [requirement, kolv, kolNv] :
             {std::tuple{1, 0.72, 0.6}, std::tuple{2, 0.66, 0.55}}) {
            db().Execute(QStringLiteral("insert into menutr_point (IDM, id_type_eating, "
                                        "id_eating, id_card, id_product, kolv, kolNv) values "
                                        "(?, 1, 1, 10, 3, ?, ?)"),
                         {requirement, kolv, kolNv});
        }
        ReportDialogs().askPeriod = [] {
            return std::optional<PeriodAnswer>({QDate(2024, 3, 1), QDate(2024, 3, 31)});
        };
    }
};

TEST_F(RationControlTest, GramsPerChildPerDateUnderTheNormGroupsASheetPerTypeWithEaters) {
    const sheet::Workbook book =
        PrintAndRead(kRation, menu_argument::kRecentNorms);
    EXPECT_EQ(PrintoutFitFaults(book).join(u'\n'), QString());
    ASSERT_EQ(book.sheetCount(), 2);
    const sheet::Worksheet ws = book.Worksheets(QStringLiteral("Я"));
    ASSERT_TRUE(ws.isValid());
    EXPECT_TRUE(book.Worksheets(QStringLiteral("С")).isValid());
    EXPECT_EQ(Text(ws, 1, 1), QStringLiteral("Ведомость контроля за рационом питания (нетто)"));
    EXPECT_EQ(Text(ws, 3, 1),
              QStringLiteral("с 01.03.2024 по 31.03.2024. Возрастная категория: Ясли"));
    EXPECT_EQ(Text(ws, 4, 4), QStringLiteral("05.03"));
    EXPECT_EQ(Text(ws, 4, 5), QStringLiteral("06.03"));
    EXPECT_EQ(Text(ws, 5, 2), QStringLiteral("Крупы"));
    EXPECT_TRUE(ws.Cells(5, 2).style().bold);
    EXPECT_DOUBLE_EQ(Num(ws, 5, 3), 40);
    EXPECT_DOUBLE_EQ(Num(ws, 5, 4), 50);
    EXPECT_DOUBLE_EQ(Num(ws, 5, 5), 50);
    EXPECT_DOUBLE_EQ(Num(ws, 5, 7), 25);
    EXPECT_EQ(Text(ws, 6, 2), QStringLiteral("Гречка"));
    EXPECT_EQ(Text(ws, 4, 8), QString());  // no price columns
    EXPECT_EQ(Text(ws, 14, 1), QStringLiteral(
                                   "Подпись ответственного лица за организацию питания и дата "
                                   "ознакомления:"));
    EXPECT_EQ(Text(ws, 16, 1), QStringLiteral("Врач (диетсестра) ________ Смирнова В."));
    EXPECT_TRUE(ws.pageSetup().landscape);
}

TEST_F(RationControlTest, GrossGramsAndTheEarlierEditionsNormRows) {
    const sheet::Workbook book = PrintAndRead(kRation, menu_argument::kBrutto);
    const sheet::Worksheet ws = book.Worksheets(QStringLiteral("Я"));
    EXPECT_EQ(Text(ws, 1, 1), QStringLiteral("Ведомость контроля за рационом питания (брутто)"));
    EXPECT_DOUBLE_EQ(Num(ws, 5, 4), 60);
}

}  // namespace

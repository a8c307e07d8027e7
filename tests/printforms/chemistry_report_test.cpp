/*
 * Checks the printed chemical composition report, which turns the product quantities of
 * requirements into nutrients per child. The fixture lays down one product's nutrients, a norm and
 * three lines over two days; each test then prints the report and reads the saved workbook back
 * cell by cell. The first test covers net quantities with their totals, means and norm, the second
 * the same data in gross.
 */
#include "tests/printforms/requirement_fixture.h"

namespace {

const QString kChemistry = QStringLiteral("Отчет о химическом составе");

// Buckwheat at 12 g protein, 3 g fat, 60 g carbohydrates and 330 kcal per 100 g: the nursery
// got 50 g net (60 g gross) per child on both days, the kindergarten 50 g net on the first.
class ChemistryReportTest : public RequirementReportTest {
protected:
    void SetUp() override {
        // The base fixture goes first: the update below changes nothing unless product 3 already
        // exists.
        RequirementReportTest::SetUp();
        InstallTemplate(kChemistry);
        // Only type 1 gets a norm, so the two sheets can show both endings of the report.
        Run({"update products set protein=12, fat=3, carbohyd=60, calories=330 where id=3",
             "insert into FNORMS (id_type_eating, nprotein, nfat, ncarbohyd, ncalories) values "
             "(1, 5, 2, 25, 150)"});
        AddLine(1, 1, 0.72, 0.6);
        AddLine(2, 1, 0.66, 0.55);
        AddLine(1, 2, 1.2, 1.0);
        ReportDialogs().askPeriod = [] {
            return std::optional<PeriodAnswer>({QDate(2024, 3, 1), QDate(2024, 3, 31)});
        };
    }
    // Takes the gross quantity before the net one, both for the whole group rather than per child.
    static void AddLine(int requirement, int type, double kolv, double kolNv) {
        db().Execute(QStringLiteral("insert into menutr_point (IDM, id_type_eating, id_eating, "
                                    "id_card, id_product, kolv, kolNv) values (?, ?, 1, 10, 3, ?, ?)"),
                     {requirement, type, kolv, kolNv});
    }
};

TEST_F(ChemistryReportTest, PerChildNutrientsPerDayWithTotalsMeansAndTheNorm) {
    const sheet::Workbook book = PrintAndRead(kChemistry);
    ASSERT_EQ(book.sheetCount(), 2);
    const sheet::Worksheet ws = book.Worksheets(QStringLiteral("Я"));
    ASSERT_TRUE(ws.isValid());
    EXPECT_EQ(Text(ws, 1, 1), QStringLiteral("Отчет о химическом составе (нетто)"));
    EXPECT_EQ(Text(ws, 4, 1), QStringLiteral("Тип довольствующихся: Ясли"));
    // An `eaters` of 0 means that column is not checked. The deviation is measured against the
    // norm: protein (6 - 5) / 5 = 20 %, fat (1.5 - 2) / 2 = -25 %.
    const struct {
        const char* label;
        double eaters;
        double values[4];
    } rows[] = {{"", 12, {6, 1.5, 30, 165}},
                {"", 11, {6, 1.5, 30, 165}},
                {"Итого за период", 23, {12, 3, 60, 330}},
                {"Среднее за день", 0, {6, 1.5, 30, 165}},
                {"Норма", 0, {5, 2, 25, 150}},
                {"Отклонение от нормы, %", 0, {20, -25, 20, 10}}};
    for (int i = 0; i < 6; ++i) {
        const int r = 6 + i;
        // The first two rows are days and hold a date in column 1, not a label.
        if (i >= 2) {
            EXPECT_EQ(Text(ws, r, 1), QString::fromUtf8(rows[i].label));
        }
        if (rows[i].eaters != 0) {
            EXPECT_DOUBLE_EQ(Num(ws, r, 2), rows[i].eaters) << r;
        }
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(Num(ws, r, 3 + c), rows[i].values[c], 1e-9) << r << ":" << c;
        }
    }
    EXPECT_EQ(ws.Cells(6, 1).value().toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(Text(ws, 13, 1), QStringLiteral("Врач (диетсестра) ________ Смирнова В."));
    // A type without a norm ends with its means; the staff get no sheet.
    const sheet::Worksheet garden = book.Worksheets(QStringLiteral("С"));
    ASSERT_TRUE(garden.isValid());
    EXPECT_DOUBLE_EQ(Num(garden, 6, 3), 6);
    EXPECT_DOUBLE_EQ(Num(garden, 7, 3), 0);  // 22 eaters and no line on 06.03
    EXPECT_EQ(Text(garden, 9, 1), QStringLiteral("Среднее за день"));
    EXPECT_TRUE(garden.Cells(10, 1).value().isEmpty());
}

TEST_F(ChemistryReportTest, GrossQuantitiesWhenAskedFor) {
    const sheet::Workbook book = PrintAndRead(kChemistry, menu_argument::kBrutto);
    const sheet::Worksheet ws = book.Worksheets(QStringLiteral("Я"));
    EXPECT_EQ(Text(ws, 1, 1), QStringLiteral("Отчет о химическом составе (брутто)"));
    // 0.72 kg for 12 children is 60 g each: 60 × 12 / 100 = 7.2 g of protein, and 60 × 330 / 100 =
    // 198 kcal below.
    EXPECT_NEAR(Num(ws, 6, 3), 7.2, 1e-9);
    EXPECT_NEAR(Num(ws, 6, 6), 198, 1e-9);
}

}  // namespace

#include <gtest/gtest.h>

#include "printforms/card_products.h"
#include "printforms/form_frame.h"
#include "printforms/plan_menu_ration.h"
#include "tests/printforms/plan_menu_fixture.h"

namespace {

using sheet::CellRect;
using sheet::CellValue;

TEST_F(PlanMenuFormsTest, CardProductsAddNestedCardsPer100gAndSkipACycle) {
    CardProducts cards(db());
    QStringList lines;
    for (const CardProduct& p : cards.Of(10)) {
        lines.append(QStringLiteral("%1:%2/%3").arg(p.productId).arg(p.netto).arg(p.brutto));
    }
    EXPECT_EQ(lines, QStringList({"1:30/40", "2:5/5", "3:10/10"}));
    // Круг А holds Круг Б, which holds Круг А again: that part adds nothing.
    lines.clear();
    for (const CardProduct& p : cards.Of(20)) {
        lines.append(QStringLiteral("%1:%2").arg(p.productId).arg(p.netto));
    }
    EXPECT_EQ(lines, QStringList({"1:10", "2:10"}));
}

TEST_F(PlanMenuFormsTest, RationStatementGroupsTheNormsAndCountsEachTypesOwnOutputs) {
    sheet::Workbook book = Template(kPlanMenuRation);
    const FormFill fill = FillPlanMenuRation(db(), book, 1, true);
    EXPECT_EQ(fill.baseName, QStringLiteral("План-меню по продуктам (по СанПиН) Основное"));
    ASSERT_EQ(book.sheetCount(), 2);
    const sheet::Worksheet nursery = book.Worksheets(1);
    const sheet::Worksheet garden = book.Worksheets(2);
    EXPECT_EQ(nursery.name(), QStringLiteral("Ясли"));
    EXPECT_EQ(garden.name(), QStringLiteral("Сад"));
    EXPECT_EQ(nursery.Cells(3, 1).text(),
              QStringLiteral("План-меню «Основное», возрастная категория: Ясли"));
    EXPECT_EQ(Texts(nursery, 4, 9),
              QStringList({"№ п/п", "Наименование группы пищевой продукции", "Норма, г нетто",
                           "День 1", "День 2", "В среднем за период", "Отклонение от нормы, %",
                           "Цена, руб./кг", "Стоимость за период, руб."}));
    // Groups by name, names trimmed. Butter: 7.5 g per portion at each of two
    // meals on day 1.
    EXPECT_EQ(Texts(nursery, 5, 9),
              QStringList({"1", "Масло", "20,0", "15,0", "7,5", "11,2", "-43,8", "", "18,00"}));
    EXPECT_EQ(Texts(nursery, 6, 9),
              QStringList({"", "Масло", "", "15,0", "7,5", "11,2", "", "800,00", "18,00"}));
    // The dish at two meals counts twice, the soup once.
    EXPECT_EQ(Texts(nursery, 7, 9),
              QStringList({"2", "Овощи", "50,0", "320,0", "60,0", "190,0", "280,0", "", "30,15"}));
    EXPECT_EQ(Texts(nursery, 8, 9),
              QStringList({"", "Картофель", "", "290,0", "45,0", "167,5", "", "90,00", "30,15"}));
    // No price: empty, nothing in the sums.
    EXPECT_EQ(Texts(nursery, 9, 9).mid(1),
              QStringList({"Морковь", "", "30,0", "15,0", "22,5", "", "", ""}));
    // Half to even: 11.25 g and -43.75 %.
    EXPECT_EQ(nursery.Cells(5, 6).value(), CellValue::Number(11.2));
    EXPECT_EQ(nursery.Cells(5, 7).value(), CellValue::Number(-43.8));
    EXPECT_TRUE(nursery.Cells(7, 2).style().bold);
    EXPECT_FALSE(nursery.Cells(8, 2).style().bold);
    EXPECT_EQ(Texts(nursery, 10, 9).mid(1, 1), QStringList({"Итого"}));
    EXPECT_EQ(nursery.Cells(10, 9).value(), CellValue::Number(48.15));
    EXPECT_EQ(nursery.Cells(12, 1).text(), QStringLiteral("Рекомендации по корректировке меню:"));
    EXPECT_EQ(nursery.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 9}));
    EXPECT_EQ(nursery.Cells(10, 9).style().border(sheet::CellEdge::Right),
              sheet::BorderLine::Medium);
    // No norms for the garden: everything under "Прочая продукция"; the soup has
    // no output.
    EXPECT_EQ(Texts(garden, 5, 5), QStringList({"", "Прочая продукция", "", "180,0", "90,0"}));
    EXPECT_EQ(Texts(garden, 6, 4), QStringList({"", "Картофель", "", "120,0"}));
    EXPECT_EQ(garden.Cells(8, 2).text(), QStringLiteral("Морковь"));
}

TEST_F(PlanMenuFormsTest, RationStatementWithoutCalculationDropsThePriceColumns) {
    sheet::Workbook book = Template(kPlanMenuRation);
    FillPlanMenuRation(db(), book, 1, false);
    const sheet::Worksheet ws = book.Worksheets(1);
    EXPECT_EQ(ws.Cells(4, 7).text(), QStringLiteral("Отклонение от нормы, %"));
    EXPECT_EQ(ws.Cells(4, 8).text(), QString());
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 7}));
    EXPECT_EQ(ws.Cells(9, 2).text(), QStringLiteral("Морковь"));
    EXPECT_EQ(ws.Cells(11, 1).text(), QStringLiteral("Рекомендации по корректировке меню:"));

    // A menu type without planned days prints nothing.
    InstallTemplate(kPlanMenuRation);
    Run({"insert into type_menu (id, tname, status) values (2, 'Пустое', 0)"});
    EXPECT_FALSE(PrintForm(
        kPlanMenuRation, [](sheet::Workbook& b) { return FillPlanMenuRation(db(), b, 2, false); }));
    EXPECT_EQ(messages(), QStringList({kNoDataToPrint}));
    EXPECT_EQ(SavedFiles(), QStringList());
}

}  // namespace

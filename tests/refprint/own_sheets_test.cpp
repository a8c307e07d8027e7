#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/paper/page_rules.h"
#include "platform/sheet/template_description.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"
#include "refprint/dish_volume_sheet.h"
#include "refprint/product_sheet.h"
#include "refprint/season_loss_printout.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/printout_fit.h"
#include "tests/support/test_environment.h"

namespace {

using sheet::CellRect;
using sheet::CellValue;

class OwnSheetsTest : public CalcTest {
protected:
    static QStringList Row(const sheet::Worksheet& ws, int row, int lastColumn) {
        QStringList texts;
        for (int c = 1; c <= lastColumn; ++c) {
            texts.append(ws.Cells(row, c).text());
        }
        return texts;
    }
    static bool Framed(const sheet::Worksheet& ws, int row, int column) {
        return ws.Cells(row, column).style().border(sheet::CellEdge::Left) !=
               sheet::BorderLine::None;
    }
};

// Groups 1 "Овощи" and 2 "Овощи" (same name, another group), 3 "Пусто"; vitamins C and B1 in
// the calculations, A not.
class ProductSheetTest : public OwnSheetsTest {
protected:
    void SetUp() override {
        OwnSheetsTest::SetUp();
        Run({"delete from vitamin",
             "insert into vitamin (id, vname, shname, ispCard) values (1, 'Витамин C', 'C', -1)",
             "insert into vitamin (id, vname, shname, ispCard) values (2, 'Витамин A', 'A', 0)",
             "insert into vitamin (id, vname, shname, ispCard) values (3, 'Витамин B1', 'B1', -1)",
             "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into product_group (id, pname) values (1, 'Овощи')",
             "insert into product_group (id, pname) values (2, 'Овощи')",
             "insert into product_group (id, pname) values (3, 'Пусто')",
             "insert into products (id, pname, id_product_group, id_ed_izmer, schif, protein, "
             "fat, time_storage, time_period, rule_okr, procNe, plpris, trueVit) values (1, "
             "'Морковь', 1, 1, '0042', 1.3, 0.1, 2, 2, 3, 20, 45.5, -1)",
             "insert into products (id, pname, id_product_group, id_ed_izmer, time_storage, "
             "time_period, rule_okr) values (2, 'Капуста', 1, 1, 5, 9, 7)",
             "insert into products (id, pname, id_product_group, id_ed_izmer) values (3, "
             "'Лук', 2, 1)",
             "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (1, 1, '5,5')",
             "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (1, 3, "
             "'0.06')"});
    }
};

TEST_F(ProductSheetTest, AllGroupsStandEachGroupsNameOnARowAboveItsProducts) {
    sheet::Workbook book;
    QStringList progress;
    EXPECT_EQ(FillProductSheet(db(), book, std::nullopt,
                               [&](int printed, int total) {
                                   progress.append(QStringLiteral("%1/%2").arg(printed).arg(total));
                               }),
              3);
    EXPECT_EQ(progress, QStringList({"1/3", "2/3", "3/3"}));
    const sheet::Worksheet ws = book.ActiveSheet();
    // Each group's name across the table above its products; the same name of another group
    // heads a block of its own, and the empty group none.
    for (const int row : {4, 7}) {
        EXPECT_EQ(ws.Cells(row, 1).text(), QStringLiteral("Овощи")) << row;
        EXPECT_EQ(ws.Cells(row, 1).MergeArea().rect(), (CellRect{row, 1, row, 14})) << row;
        EXPECT_TRUE(ws.Cells(row, 1).style().bold) << row;
    }
    EXPECT_EQ(Row(ws, 5, 2), QStringList({"1", "Капуста"}));
    EXPECT_EQ(Row(ws, 8, 2), QStringList({"3", "Лук"}));
    EXPECT_EQ(ws.Cells(9, 1).text(), QString());
    EXPECT_EQ(Row(ws, 3, 14),
              QStringList({"", "", "", "", "", "", "", "", "", "", "", "", "C, мг", "B1, мг"}));
    EXPECT_EQ(ws.Cells(5, 9).text(), QStringLiteral("5 "));  // no unit for an unknown period
    EXPECT_EQ(ws.Cells(5, 10).text(), QString());
    // Морковь: code kept as text, numbers as numbers, the plan price kept, vitamins by id.
    EXPECT_EQ(ws.Cells(6, 1).value(), CellValue::Number(2));
    EXPECT_EQ(ws.Cells(6, 4).value(), CellValue::Text("0042"));
    EXPECT_EQ(ws.Cells(6, 5).value(), CellValue::Number(1.3));
    EXPECT_EQ(ws.Cells(6, 9).text(), QStringLiteral("2 сут."));
    EXPECT_EQ(ws.Cells(6, 10).text(), QStringLiteral("сотых (1,55)"));
    EXPECT_EQ(ws.Cells(6, 12).value(), CellValue::Number(45.5));
    EXPECT_EQ(ws.Cells(6, 13).value(), CellValue::Number(5.5));
    EXPECT_EQ(ws.Cells(6, 14).value(), CellValue::Number(0.06));
    EXPECT_EQ(ws.Cells(8, 13).value(), CellValue::Number(0));
    EXPECT_EQ(ws.Cells(1, 1).text(), QStringLiteral("Продукты"));
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 14}));
    EXPECT_TRUE(Framed(ws, 7, 1));
    EXPECT_TRUE(Framed(ws, 8, 14));
    EXPECT_FALSE(Framed(ws, 9, 1));
}

TEST_F(ProductSheetTest, InTheTemplateValuesWrapAndGroupNamesStandAboveTheirGroups) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no font measuring without a GUI application";
    }
    Run({"update products set rule_okr=4 where id=1",
         "update product_group set pname='Овощи, картофель, зелень и бахчевые' where id=1"});
    // Vitamins enough to make the table too wide for one page at a readable size.
    for (int id = 4; id <= 7; ++id) {
        db().Execute(QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values "
                                    "(?, ?, ?, -1)"),
                     {id, QStringLiteral("Витамин %1").arg(id), QStringLiteral("V%1").arg(id)});
    }
    QFile description(SourcePath(
        QStringLiteral("tools/sheet_templates/forms/Справочник Продукты (шаблон) все.json")));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    sheet::Workbook book;
    QString error;
    ASSERT_TRUE(sheet::BuildFromDescription(description.readAll(), &book, &error));
    EXPECT_EQ(FillProductSheet(db(), book, std::nullopt, [](int, int) {}), 3);
    const QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/products.xlsx");
    ASSERT_TRUE(book.SaveAs(path));
    sheet::Workbook read;
    ASSERT_TRUE(read.open(path));
    const sheet::Worksheet ws = read.ActiveSheet();
    // The group of the long name comes second: its name on row 6 across the table, read back
    // from the saved file, and its products below it.
    EXPECT_EQ(ws.Cells(6, 1).text(), QStringLiteral("Овощи, картофель, зелень и бахчевые"));
    EXPECT_EQ(ws.Cells(6, 1).MergeArea().rect(), (CellRect{6, 1, 6, 18}));
    EXPECT_EQ(ws.Cells(7, 2).text(), QStringLiteral("Капуста"));
    EXPECT_EQ(ws.Cells(8, 10).text(), QStringLiteral("тысячных (1,555)"));
    EXPECT_EQ(PrintoutFitFaults(read).join(u'\n'), QString());
    // Too wide for one landscape page at three quarters of its size as the office program prints
    // its columns, it still takes one page across, where its 10-point text prints at 6 points or
    // more.
    const sheet::PageSetup page = ws.pageSetup();
    const double pixels = paper::PrintedColumns::AsTheOfficeProgramPrints(ws, 18).sum(1, 18);
    EXPECT_TRUE(page.landscape);
    EXPECT_EQ(page.fitWidth, 1);
    EXPECT_LT(paper::StripRoom(page, 1.0) / pixels, 0.75);
    EXPECT_GE(10.0 * paper::StripRoom(page, 1.0) / pixels, 6.0);
    EXPECT_EQ(page.repeatRows, (CellRect{3, 1, 3, sheet::kMaxColumns}));
}

TEST_F(ProductSheetTest, OneGroupStartsWithTheNumberAndAnEmptyGroupLeavesTheTitleAlone) {
    sheet::Workbook book;
    const auto quiet = [](int, int) {};
    EXPECT_EQ(FillProductSheet(db(), book, 1, quiet), 2);
    sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Row(ws, 5, 3), QStringList({"2", "Морковь", "кг"}));
    EXPECT_EQ(ws.Cells(3, 13).text(), QStringLiteral("C, мг"));
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 14}));

    sheet::Workbook empty;
    empty.ActiveSheet().Cells(1, 1).setValue(QStringLiteral("Группа продуктов: Пусто"));
    EXPECT_EQ(FillProductSheet(db(), empty, 3, quiet), 0);
    ws = empty.ActiveSheet();
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 1}));
    EXPECT_TRUE(ws.Cells(1, 1).style().bold);
    EXPECT_EQ(ws.Cells(3, 13).text(), QString());
    EXPECT_FALSE(Framed(ws, 3, 1));
}

TEST_F(OwnSheetsTest, DishVolumeBlocksRepeatTheHeaderAndFrameTheirMeals) {
    Run({"insert into eating (id, ename) values (1, 'Завтрак')",
         "insert into eating (id, ename) values (2, 'Обед')",
         "insert into sobblud (id_type_eating, id_eating, objemMin, objemMax, status) values "
         "(7, 2, 150, 200, -1)",
         "insert into sobblud (id_type_eating, id_eating, objemMin, objemMax, status) values "
         "(7, 1, 300, 0, -1)",
         "insert into sobblud (id_type_eating, id_eating, objemMin, objemMax, status) values "
         "(9, 1, 150, 200, 0)"});
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Cells(3, 1).setValue(QStringLiteral("Прием пищи"));
    WriteDishVolumeTitle(book);
    FillDishVolumeBlocks(db(), book, {{"Ясли", 7}, {"Пусто", 8}, {"Сад", 9}});

    // Block 1: type line in row 2, meals in the order of their ids from row 4.
    EXPECT_EQ(Row(ws, 2, 3), QStringList({"Тип довольствующегося", "", "Ясли"}));
    EXPECT_EQ(Row(ws, 4, 2), QStringList({"Завтрак", "300"}));
    EXPECT_EQ(Row(ws, 5, 2), QStringList({"Обед", "150 - 200"}));
    EXPECT_TRUE(Framed(ws, 5, 2));
    EXPECT_FALSE(Framed(ws, 6, 1));
    // Block 2 without meals: its header repeated from row 8, the frame on its headings and the
    // empty row below.
    EXPECT_EQ(ws.Cells(8, 1).text(), QStringLiteral("Суммарный объем блюд"));
    EXPECT_EQ(ws.Cells(8, 1).MergeArea().rect(), (CellRect{8, 1, 8, 4}));
    EXPECT_EQ(Row(ws, 9, 3), QStringList({"Тип довольствующегося", "", "Пусто"}));
    EXPECT_EQ(ws.Cells(10, 1).text(), QStringLiteral("Прием пищи"));
    EXPECT_TRUE(Framed(ws, 11, 2));
    // Block 3 starts four rows below block 2's type line; a range off shows the minimum.
    EXPECT_EQ(Row(ws, 14, 3), QStringList({"Тип довольствующегося", "", "Сад"}));
    EXPECT_EQ(ws.Cells(16, 2).value(), CellValue::Number(150));
}

TEST_F(OwnSheetsTest, SeasonLossLinesAreNumberedUnderTheirProductHeadings) {
    Run({"insert into products (id, pname) values (1, 'Картофель')",
         "insert into products (id, pname) values (2, 'Картофель')",
         "insert into products (id, pname) values (3, 'Морковь')",
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) values (1, 1, 0, 31, 2, "
         "25)",
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) values (2, 1, 3, 30, "
         "10, 20)",
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) values (3, 5, 8, 9, 11, "
         "10)"});
    sheet::Workbook all;
    EXPECT_EQ(FillSeasonLossTable(db(), all, std::nullopt), 5);
    sheet::Worksheet ws = all.ActiveSheet();
    // Two products of one name share one heading; each heading uses up a number.
    EXPECT_EQ(Row(ws, 5, 1), QStringList({"Картофель"}));
    EXPECT_EQ(ws.Cells(5, 1).MergeArea().rect(), (CellRect{5, 1, 5, 4}));
    EXPECT_EQ(Row(ws, 6, 4), QStringList({"1", "01.01", "31.03", "25"}));
    EXPECT_EQ(Row(ws, 7, 4), QStringList({"2", "01.04", "30.11", "20"}));
    EXPECT_EQ(Row(ws, 8, 1), QStringList({"Морковь"}));
    EXPECT_EQ(Row(ws, 9, 4), QStringList({"4", "05.09", "09.12", "10"}));
    EXPECT_TRUE(Framed(ws, 9, 4));

    // One product of one period: numbered from 1, no frame.
    sheet::Workbook one;
    EXPECT_EQ(FillSeasonLossTable(db(), one, 3), 1);
    ws = one.ActiveSheet();
    EXPECT_EQ(Row(ws, 5, 4), QStringList({"1", "05.09", "09.12", "10"}));
    EXPECT_FALSE(Framed(ws, 5, 1));
}

}  // namespace

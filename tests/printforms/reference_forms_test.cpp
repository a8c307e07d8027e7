#include <gtest/gtest.h>

#include "platform/paper/page_fit.h"
#include "printforms/dish_chemistry.h"
#include "printforms/equipment_list.h"
#include "printforms/food_norms.h"
#include "printforms/form_frame.h"
#include "printforms/store_balances.h"
#include "printforms/vitamin_journal.h"
#include "tests/printforms/printforms_fixture.h"

namespace {

using sheet::CellRect;
using sheet::CellValue;

TEST_F(PrintFormsTest, EquipmentListMergesEachRoomOverItsEquipment) {
    Run({"insert into ROOM (idRoom, Name) values (1, 'Цех')",
         "insert into ROOM (idRoom, Name) values (2, 'Склад')",
         "insert into ROOM (idRoom, Name) values (3, 'Пустая')",
         "insert into OBORUDOV (idObor, Naim, Marka) values (1, 'Плита', 'ПЭ-4')",
         "insert into OBORUDOV (idObor, Naim, Marka) values (2, 'Весы', 'ВН-15')",
         "insert into OBORUDOV (idObor, Naim, Marka) values (3, 'Холодильник', 'ШХ')",
         "insert into ROOM_JUR (IDRJ, idRoom, idObor, Prim) values (1, 1, 1, 'у окна')",
         "insert into ROOM_JUR (IDRJ, idRoom, idObor) values (2, 1, 2)",
         "insert into ROOM_JUR (IDRJ, idRoom, idObor) values (3, 2, 3)"});
    sheet::Workbook book = Template(kEquipmentListCaption);
    EXPECT_EQ(FillEquipmentList(db(), book).baseName, kEquipmentList);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Texts(ws, 5, 5), QStringList({"1", "Склад", "Холодильник", "ШХ", ""}));
    EXPECT_EQ(Texts(ws, 6, 5), QStringList({"2", "Цех", "Весы", "ВН-15", ""}));
    EXPECT_EQ(Texts(ws, 7, 5).mid(2), QStringList({"Плита", "ПЭ-4", "у окна"}));
    EXPECT_EQ(ws.Cells(7, 2).MergeArea().rect(), (CellRect{6, 2, 7, 2}));
    EXPECT_EQ(ws.Cells(7, 1).MergeArea().rect(), (CellRect{6, 1, 7, 1}));
    EXPECT_EQ(ws.Cells(5, 2).MergeArea().rect(), (CellRect{5, 2, 5, 2}));
    EXPECT_EQ(ws.Cells(8, 2).text(), QString());
    EXPECT_EQ(Edge(ws, 7, 5, sheet::CellEdge::Bottom), sheet::BorderLine::Medium);

    Run({"delete from ROOM_JUR"});
    sheet::Workbook empty = Template(kEquipmentListCaption);
    EXPECT_EQ(FillEquipmentList(db(), empty).refusal, kNoDataToPrint);
}

TEST_F(PrintFormsTest, VitaminJournalTakesBothEndsOfThePeriodByDateAndTime) {
    Run({"insert into vitamin (id, vname, shname) values (1, 'Аскорбиновая кислота', 'C')",
         "insert into products (id, pname) values (1, 'Ревит')",
         "insert into card_recipes (id, cname) values (5, 'Компот')",
         "insert into vitamin_report (id, id_vitamin, id_cards_recipes, vdate, time1, time2, "
         "quantity_eatings, qv, notes, PRO) values (1, 1, 5, #03/10/2026#, #11:30:00#, "
         "#12:00:00#, 40, 2.5, 'в третье блюдо', 0)",
         "insert into vitamin_report (id, id_vitamin, id_cards_recipes, vdate, time1, "
         "quantity_eatings, qv, PRO) values (2, 1, 5, #03/01/2026#, #09:00:00#, 35, 2, -1)",
         "insert into vitamin_report (id, id_vitamin, id_cards_recipes, vdate, time1, "
         "quantity_eatings, PRO) values (3, 1, 5, #03/10/2026#, #08:15:00#, 41, 0)",
         "insert into vitamin_report (id, id_vitamin, id_cards_recipes, vdate, PRO) values (4, "
         "1, 5, #03/11/2026#, 0)",
         "insert into vitamin_report (id, id_vitamin, id_cards_recipes, vdate, PRO) values (5, "
         "1, 5, #02/28/2026#, 0)"});
    sheet::Workbook book = Template(kVitaminJournal);
    const FormFill fill = FillVitaminJournal(db(), book, QDate(2026, 3, 1), QDate(2026, 3, 10));
    EXPECT_EQ(fill.baseName, QStringLiteral("Журнал витаминизации с 01.03.2026 по 10.03.2026"));
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.Cells(3, 1).text(), QStringLiteral("с 01.03.2026 по 10.03.2026"));
    // The product stands for the preparation of a PRO row.
    EXPECT_EQ(Texts(ws, 5, 8),
              QStringList({"01.03.2026", "Ревит", "Компот", "35", "2,00", "09:00", "", ""}));
    EXPECT_EQ(ws.Cells(6, 6).text(), QStringLiteral("08:15"));
    EXPECT_EQ(ws.Cells(6, 5).text(), QString());
    EXPECT_EQ(Texts(ws, 7, 8), QStringList({"10.03.2026", "Аскорбиновая кислота", "Компот", "40",
                                            "2,50", "11:30", "12:00", "в третье блюдо"}));
    EXPECT_EQ(ws.Cells(5, 1).value().isDate(), true);
    EXPECT_EQ(ws.Cells(8, 1).text(), QString());
    EXPECT_TRUE(ws.pageSetup().landscape);
    EXPECT_TRUE(ws.Cells(9, 1).text().startsWith(QStringLiteral("Врач (диетсестра) ________ ")));

    sheet::Workbook empty = Template(kVitaminJournal);
    EXPECT_EQ(FillVitaminJournal(db(), empty, QDate(2026, 4, 1), QDate(2026, 4, 30)).refusal,
              kNoDataToPrint);
}

TEST_F(PrintFormsTest, StoreBalancesFollowTheStoreListByNameAndUnit) {
    Run({"delete from storages", "insert into storages (IDSS, name) values (1, 'Основной')",
         "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into ed_izmer (id, ename, koef) values (2, 'шт', 50)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Яйцо', 2)",
         "insert into products (id, pname, id_ed_izmer) values (2, 'Гречка', 1)",
         "insert into receipt (id, rdate, status) values (1, #03/05/2026#, -1)",
         "insert into receipt (id, rdate, status) values (2, #03/20/2026#, -1)",
         "insert into storage (id, id_product, quantity, id_receipt, id_ed_izmer, status, IDSS) "
         "values (1, 1, 30, 1, 2, 0, 1)",
         "insert into storage (id, id_product, quantity, id_receipt, id_ed_izmer, status, IDSS) "
         "values (2, 1, 1.5, 1, 1, 0, 1)",
         "insert into storage (id, id_product, quantity, id_receipt, id_ed_izmer, status, IDSS) "
         "values (3, 2, 4.25, 1, 1, 0, 1)",
         "insert into storage (id, id_product, quantity, id_receipt, id_ed_izmer, status, IDSS) "
         "values (4, 2, 9, 2, 1, 0, 1)",
         "insert into expence_docum (id, ddate, status) values (1, #03/06/2026#, -1)",
         "insert into expense (id, id_storage, quantity, id_expence_docum) values (1, 3, 4.25, "
         "1)"});
    sheet::Workbook book = Template(kStoreBalances);
    const FormFill fill = FillStoreBalances(db(), book, 1, QDate(2026, 3, 15));
    EXPECT_EQ(fill.baseName, QStringLiteral("Остатки продуктов Основной на 15.03.2026"));
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.Cells(1, 1).text(),
              QStringLiteral("Остатки продуктов на складе «Основной» на 15.03.2026"));
    // Used up: 0; two units: two rows; a lot after the date: not counted.
    EXPECT_EQ(Texts(ws, 5, 4), QStringList({"1", "Гречка", "кг", "0,000"}));
    EXPECT_EQ(Texts(ws, 6, 4), QStringList({"2", "Яйцо", "кг", "1,500"}));
    EXPECT_EQ(Texts(ws, 7, 4), QStringList({"3", "Яйцо", "шт", "30,000"}));
    EXPECT_EQ(ws.Cells(7, 4).value(), CellValue::Number(30));
    EXPECT_TRUE(ws.Cells(9, 1).text().startsWith(QStringLiteral("Кладовщик ________ ")));

    sheet::Workbook empty = Template(kStoreBalances);
    EXPECT_EQ(FillStoreBalances(db(), empty, 1, QDate(2026, 3, 1)).refusal, kNoDataToPrint);
}

TEST_F(PrintFormsTest, DishChemistryListsTheCardsOnceWithTheCardVitamins) {
    Run({"delete from vitamin",
         "insert into vitamin (id, vname, shname, ispCard) values (1, 'Витамин C', 'C', -1)",
         "insert into vitamin (id, vname, shname, ispCard) values (2, 'Витамин A', 'A', 0)",
         "insert into vitamin (id, vname, shname, ispCard) values (3, 'Кальций', 'Ca', -1)",
         "insert into card_recipes (id, cname, numRec, protein, fat, carbohyd, calories) values "
         "(1, 'Каша', '181', 3.125, 2, 15, 95.5)",
         "insert into card_recipes (id, cname) values (2, 'Чай')",
         "insert into card_vitamin (id_vitamin, id_card_recipes, kol) values (3, 1, 12.5)",
         "insert into card_vitamin (id_vitamin, id_card_recipes, kol) values (2, 1, 7)"});
    sheet::Workbook book = Template(kDishChemistry);
    EXPECT_EQ(FillDishChemistry(db(), book, {2, 1, 2, 99}).baseName, kDishChemistry);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Texts(ws, 4, 10).mid(7), QStringList({"C, мг", "Ca, мг", ""}));
    EXPECT_EQ(Texts(ws, 5, 9), QStringList({"1", "Чай", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Texts(ws, 6, 9),
              QStringList({"2", "Каша", "181", "3,12", "2,00", "15,00", "95,50", "", "12,50"}));
    EXPECT_EQ(ws.Cells(7, 2).text(), QString());
    EXPECT_EQ(Edge(ws, 6, 9, sheet::CellEdge::Right), sheet::BorderLine::Medium);
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 9}));

    sheet::Workbook none = Template(kDishChemistry);
    EXPECT_EQ(FillDishChemistry(db(), none, {}).refusal, kNoDataToPrint);
}

// A dozen vitamins are too wide for a page at a readable size: the table prints in strips that
// each begin with the dishes' names, its vitamins as narrow as the template's, its head once,
// whole, over the first strip right of the names.
TEST_F(PrintFormsTest, DishChemistryOfManyVitaminsPrintsInStripsNamingTheDishes) {
    Run({"delete from vitamin",
         "insert into card_recipes (id, cname, protein) values (1, 'Каша', 3)"});
    for (int v = 1; v <= 13; ++v) {
        Run({QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values "
                            "(%1, 'Витамин %1', 'V%1', -1)")
                 .arg(v)});
    }
    sheet::Workbook book = Template(kDishChemistry);
    const double vitaminWidth = book.ActiveSheet().Columns(8).columnWidth();
    ASSERT_EQ(FillDishChemistry(db(), book, {1}).baseName, kDishChemistry);
    const sheet::Worksheet ws = book.ActiveSheet();
    const sheet::PageSetup page = ws.pageSetup();
    ASSERT_EQ(ws.Cells(4, 20).text(), QStringLiteral("V13, мг"));
    EXPECT_DOUBLE_EQ(ws.Columns(8).columnWidth(), vitaminWidth);
    EXPECT_DOUBLE_EQ(ws.Columns(19).columnWidth(), vitaminWidth);
    EXPECT_TRUE(page.landscape);
    EXPECT_TRUE(page.fitToPages);
    EXPECT_EQ(page.fitWidth, 2);
    EXPECT_EQ(page.repeatColumns, (CellRect{1, 1, sheet::kMaxRows, 2}));
    EXPECT_EQ(ws.Cells(1, 3).text(), QStringLiteral("Химический состав блюд (на 100 г)"));
    EXPECT_EQ(ws.Cells(1, 1).text(), QString());
    const int right = paper::LastColumnOnFirstPage(ws, 20);
    EXPECT_LT(right, 20);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(ws.Cells(row, 3).MergeArea().rect(), (CellRect{row, 3, row, right}));
    }
}

TEST_F(PrintFormsTest, FoodNormsPrintAGroupPerRowWithItsProducts) {
    Run({"insert into type_eating (id, ename, status) values (4, 'Ясли', -1)",
         "insert into products (id, pname) values (1, 'Молоко')",
         "insert into products (id, pname) values (2, 'Кефир')",
         "insert into products (id, pname) values (3, 'Хлеб')",
         "insert into norms (id_type_eating, norm, id_product, gname) values (4, 390, 1, "
         "'Молоко и кисломолочные')",
         "insert into norms (id_type_eating, norm, id_product, gname) values (4, 390, 2, "
         "'Молоко и кисломолочные ')",
         "insert into norms (id_type_eating, norm, id_product, gname) values (4, 80, 3, 'Хлеб')",
         "insert into norms (id_type_eating, norm, id_product, gname) values (5, 10, 3, 'Хлеб')"});
    sheet::Workbook book = Template(kFoodNorms);
    EXPECT_EQ(FillFoodNorms(db(), book, 4).baseName, QStringLiteral("Нормы питания Ясли"));
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.Cells(3, 1).text(), QStringLiteral("Тип довольствующихся: Ясли"));
    EXPECT_EQ(Texts(ws, 5, 4),
              QStringList({"1", "Молоко и кисломолочные", "Кефир, Молоко", "390,0"}));
    EXPECT_EQ(Texts(ws, 6, 4), QStringList({"2", "Хлеб", "Хлеб", "80,0"}));
    EXPECT_EQ(ws.Cells(7, 1).text(), QString());

    sheet::Workbook none = Template(kFoodNorms);
    EXPECT_EQ(FillFoodNorms(db(), none, 9).refusal, kNoDataToPrint);
}

}  // namespace

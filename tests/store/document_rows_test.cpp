#include "store/document_rows.h"
#include "tests/store/day_menu_fixture.h"

namespace {

QStringList Column(const DocumentRows& rows, int column) {
    QStringList cells;
    for (const QStringList& row : rows.rows) {
        cells << row[column - 1];
    }
    return cells;
}

class DayMenuRowsTest : public DayMenuTest {
protected:
    static DocumentRows List(int status, CostBasis basis) {
        Run({"update type_menu set status=" + QString::number(status)});
        return ListDocumentRows(db(), DocumentLayout(11, {"руб.", status, {}}),
                                {1, basis, QDate::currentDate()});
    }
};

TEST_F(DayMenuRowsTest, RowsPerDishAndEaterTypeWithOutputsNutrientsAndCardCost) {
    const DocumentRows rows = List(2, CostBasis::PlanCardCost);
    ASSERT_EQ(rows.rows.size(), 8u);  // dish 41 has no output for Школа
    EXPECT_EQ(rows.costFailure.toStdString(), "");
    // By meals: breakfast dishes (rows 1 and 3) before lunch, each by its row key.
    EXPECT_EQ(Column(rows, 18), (QStringList{"1", "1", "1", "3", "3", "3", "2", "2"}));
    EXPECT_EQ(Column(rows, 3).mid(0, 4), (QStringList{"Завтрак", "Завтрак", "Завтрак", "Завтрак"}));
    EXPECT_EQ(rows.rows[0].mid(0, 7),
              (QStringList{"Я", "20", "Завтрак", "Суп №7/12", "200/20/10", "100", "2000"}));
    EXPECT_EQ(rows.rows[1].mid(3, 4), (QStringList{"Суп №7/12", "150 / 20", "75", "750"}));
    // No eaters still gives a row; the fat of one portion: 2.5 × 150 / 100.
    EXPECT_EQ(rows.rows[2].mid(0, 8),
              (QStringList{"Ш", "0", "Завтрак", "Суп №7/12", "150", "75", "0", "3,75"}));
    // The portion is held in single precision: 10.005 becomes 10.0050001, rounded up.
    EXPECT_EQ(rows.rows[3].mid(5, 2), (QStringList{"10,01", "200,1"}));
    EXPECT_EQ(rows.rows[3][16], "1");  // the type of eaters' id
    // The total adds the rounded cells.
    EXPECT_NEAR(rows.total, 2000 + 750 + 0 + 200.1 + 100.05 + 0 + 600 + 300, 1e-9);
}

TEST_F(DayMenuRowsTest, ByDishCategoriesRowsFollowTheRowKeys) {
    const DocumentRows rows = List(1, CostBasis::PlanCardCost);
    EXPECT_EQ(Column(rows, 18), (QStringList{"1", "1", "1", "2", "2", "3", "3", "3"}));
    EXPECT_EQ(Column(rows, 3).mid(2, 3), (QStringList{"Супы", "Вторые", "Вторые"}));
}

TEST_F(DayMenuRowsTest, PortionsPricedByProductsAndFailuresLeaveCellsEmpty) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer, plpris) values (1, 'Крупа', 1, 80)",
         "insert into recipes (id_card_recipes, id_product, iscard, brutto, netto, iscomment, "
         "isvariant) values (41, 1, 0, 50, 50, 0, 0)"});
    DocumentRows rows = List(2, CostBasis::PlanProductPrices);
    // Каша for Ясли: 50 g per 100 g of a 100 g portion at 80 per kg.
    EXPECT_EQ(rows.rows[6].mid(5, 2), (QStringList{"4", "80"}));
    EXPECT_EQ(rows.rows[0].mid(5, 2), (QStringList{"0", "0"}));  // no products: nothing
    EXPECT_DOUBLE_EQ(rows.total, 80 + 40);

    // A card that cannot be expanded: its cells stay empty and the listing says which.
    Run({"drop table recipes"});
    rows = List(2, CostBasis::LastReceipt);
    EXPECT_EQ(rows.rows[0].mid(5, 2), (QStringList{"", ""}));
    EXPECT_TRUE(
        rows.costFailure.startsWith("Не удалось рассчитать стоимость блюда \"Суп №7/12\": "))
        << rows.costFailure.toStdString();
    EXPECT_EQ(rows.rows.size(), 8u);
}

// The rows of the store documents, on one lot of an approved receipt and one opening lot.
class StoreRowsTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        RoundingDigits = 2;
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into products (id, pname, id_ed_izmer) values (1, 'Сыр', 1)",
             "insert into products (id, pname, id_ed_izmer) values (2, 'Молоко', 1)",
             "insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)",
             "insert into receipt (id, rdate, status, [№docum]) values (1, " + Day(-5) +
                 ", -1, 'П-3')",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS, date_realization, temphr, sum_NDS) values (1, 1, 2.5, 10.005, "
             "1, 1, 0, 1, " +
                 Day(5) + ", null, null)",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS, temphr, sum_NDS) values (2, 2, 4, 3, 1, 1, 0, 1, 4, 12.6)",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, status, IDSS) "
             "values (3, 2, 10, 2, 1, -1, 1)",
             "insert into expence_docum (id, ddate, status) values (1, " + Day(0) + ", 0)",
             "insert into expense (id, id_storage, quantity, id_expence_docum, id_type_eating) "
             "values (1, 1, 1.5, 1, 1)",
             "insert into expense (id, id_storage, quantity, id_expence_docum, id_type_eating) "
             "values (2, 3, 2, 1, 1)",
             "insert into expense (id, id_storage, quantity, id_expence_docum, id_type_eating) "
             "values (3, 2, 0, 1, 1)"});
        db().Execute(QStringLiteral("update storage set izg=? where id=1"),
                     {QStringLiteral("Завод\r\n№1")});
    }
    static DocumentRows List(int kind, int id) {
        return ListDocumentRows(db(), DocumentLayout(kind, {"руб.", 0, {}}), {id, {}, {}});
    }
};

TEST_F(StoreRowsTest, ExpenseLeavesOutEmptyLinesAndNamesItsDeliveries) {
    const DocumentRows rows = List(22, 1);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0],
              (QStringList{"Молоко", "2", "кг", "2", "4", "Я", "Без № поставки",
                           Value("select name from storages where IDSS=1", "name").toString(), "3",
                           "1", "2"}));
    // A stored price of 10.005 is just below the half; 1.5 × 10.005 = 15.0075.
    EXPECT_EQ(rows.rows[1].mid(0, 7), (QStringList{"Сыр", "1,5", "кг", "10", "15,01", "Я", "П-3"}));
    EXPECT_DOUBLE_EQ(rows.total, 4 + 15.01);
}

TEST_F(StoreRowsTest, ReceiptShowsBlanksForMissingValuesAndTextsOnOneLine) {
    const DocumentRows rows = List(24, 1);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][0], "Молоко");
    EXPECT_EQ(rows.rows[0].mid(4, 1), QStringList{"4"});
    EXPECT_EQ(rows.rows[0][10], "12,6");
    EXPECT_EQ(rows.rows[1][4], " ");   // no storage temperature
    EXPECT_EQ(rows.rows[1][10], " ");  // no sum with VAT
    EXPECT_EQ(rows.rows[1][5], QDate::currentDate().addDays(5).toString("dd.MM.yyyy"));
    EXPECT_EQ(rows.rows[1][7], "Завод №1");
    EXPECT_EQ(rows.rows[1][9], "25,01");  // 2.5 × 10.005
    EXPECT_EQ(rows.rows[1].mid(12, 2), (QStringList{"1", "1"}));
    EXPECT_DOUBLE_EQ(rows.total, 12 + 25.01);
}

TEST_F(StoreRowsTest, WriteOffAndOrderRows) {
    Run({"insert into spisanie (id, wdate, status) values (1, " + Day(0) + ", 0)",
         "insert into spisanie_point (id, id_storage, quantity, id_spisanie, why) values (5, 2, "
         "0.5, 1, 'Порча')",
         "insert into orders (id, odate) values (1, " + Day(0) + ")",
         "insert into order_point (id, id_product, quantity, cost, id_ed_izmer, IDSS, id_orders) "
         "values (7, 1, 3, 2.125, 1, 1, 1)"});
    const DocumentRows writeOff = List(25, 1);
    ASSERT_EQ(writeOff.rows.size(), 1u);
    EXPECT_EQ(writeOff.rows[0].mid(0, 6),
              (QStringList{"Молоко", "0,5", "кг", "3", "1,5", "Порча"}));
    EXPECT_EQ(writeOff.rows[0].mid(7, 2), (QStringList{"1", "5"}));
    const DocumentRows order = List(28, 1);
    ASSERT_EQ(order.rows.size(), 1u);
    EXPECT_EQ(order.rows[0].mid(0, 5), (QStringList{"Сыр", "3", "кг", "2,12", "6,38"}));
    EXPECT_EQ(order.rows[0].mid(6, 2), (QStringList{"1", "7"}));
    EXPECT_DOUBLE_EQ(order.total, 6.38);
}

TEST_F(StoreRowsTest, NormListsItsNormsPerMealInMealOrder) {
    Run({"insert into eating (id, ename) values (1, 'Завтрак')",
         "insert into eating (id, ename) values (2, 'Обед')",
         "insert into norms (id, id_type_eating, norm, id_product, gname) values (3, 1, 40, 1, "
         "'Крупы')",
         "insert into NORMS_POINT (IDNP, id_norms, id_eating, kol) values (8, 3, 2, 25)",
         "insert into NORMS_POINT (IDNP, id_norms, id_eating, kol) values (9, 3, 1, 15.5)",
         "insert into NORMS_POINT (IDNP, id_norms, id_eating, kol) values (10, 4, 1, 99)"});
    const DocumentRows rows = List(8, 3);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0], (QStringList{"Завтрак", "15,5", "9"}));
    EXPECT_EQ(rows.rows[1], (QStringList{"Обед", "25", "8"}));
}

TEST_F(StoreRowsTest, UnsavedDocumentsListNothing) {
    for (int kind : {11, 22, 24, 25, 28}) {
        EXPECT_TRUE(List(kind, 0).rows.empty());
        EXPECT_TRUE(List(kind, -1).rows.empty());
    }
}

TEST(CostBasisTest, PositionsFollowTheListOfTheStoreSwitch) {
    EXPECT_EQ(CostBasisAt(0, true), CostBasis::LastReceipt);
    EXPECT_EQ(CostBasisAt(2, true), CostBasis::PlanCardCost);
    EXPECT_EQ(CostBasisAt(0, false), CostBasis::PlanProductPrices);
    EXPECT_EQ(CostBasisAt(1, false), CostBasis::PlanCardCost);
    EXPECT_EQ(CostBasisAt(2, false), std::nullopt);
    EXPECT_EQ(CostBasisAt(-1, true), std::nullopt);
}

}  // namespace

/*
 * Checks the text that the reference lists show in their cells, from rows written with SQL to the
 * finished strings. A test fills the tables, asks BuildMasterSource or BuildModeLayouts for the
 * source of a mode, reads it and compares cells by index. The norm tests go one step further:
 * group names are trimmed in the table first, then ReadNormRows adds a closing row to the groups.
 * Where the order of the rows is not what is tested, they are sorted by their last cell, which
 * holds the record id.
 */
#include <gtest/gtest.h>

#include "common/ref_mode.h"
#include "reference/master_rows.h"
#include "reference/master_sources.h"
#include "tests/reference/reference_fixture.h"

namespace {

class MasterRowsTest : public ReferenceTest {};

TEST_F(MasterRowsTest, CellRulesOfTheJournalsAndBooks) {
    // The note goes in as a parameter, so its CR LF pair reaches the column unchanged. The cell
    // has to be a single line, and the pair becomes one space, not two.
    db().Execute(QStringLiteral("insert into supplier (id, sname, notes) values (1, 'ООО', ?)"),
                 {QStringLiteral("строка один\r\nстрока два")});
    // The idd_tm text holds pairs of menu type and day, split by a slash: '3*17/4*21' is type 3
    // with day 17 and type 4 with day 21. Type 3 has season 1 and so gets "(осенне-зимний)" before
    // its day; type 4 has no season and goes straight to its day.
    Run({"insert into type_menu (id, tname, status, sezon) values (3, 'Основное', 1, 1)",
         "insert into type_menu (id, tname, status) values (4, 'Диета', 2)",
         "insert into days (id, dname, id_type_menu) values (17, 'День 1', 3)",
         "insert into days (id, dname, id_type_menu) values (21, 'День 5', 4)",
         QStringLiteral("insert into day_menu (id, ddate, id_type_menu, nom, idd_tm) values (1, ") +
             Day(0) + ", 3, '1', '3*17/4*21')",
         QStringLiteral("insert into day_menu (id, ddate, id_type_menu, nom) values (2, ") +
             Day(0) + ", 4, '2')",
         QStringLiteral(
             "insert into day_menu (id, ddate, id_type_menu, nom, idd_tm, sum) values (3, ") +
             Day(0) + ", 4, '3', '', 5)"});
    EXPECT_EQ(Rows(29, QStringLiteral("supplier")).at(0).at(5),
              QStringLiteral("строка один строка два"));

    MasterQueryInput input;
    input.start = QDate::currentDate().addDays(-7);
    input.end = QDate::currentDate();
    std::vector<QStringList> days = Rows(11, BuildMasterSource(db(), 11, input));
    // The ids are compared as text. That equals number order here because they have the same
    // number of digits; ids such as 9 and 10 would change places.
    std::sort(days.begin(), days.end(),
              [](const QStringList& a, const QStringList& b) { return a.last() < b.last(); });
    ASSERT_EQ(days.size(), 3u);
    // Menu types with their season and planned days; no pairs: the day menu's own type.
    EXPECT_EQ(days[0].at(1), QStringLiteral("Основное (осенне-зимний) (День 1) Диета (День 5)"));
    EXPECT_EQ(days[1].at(1), QStringLiteral("Диета"));
    EXPECT_EQ(days[2].at(1), QString());
    // Money in kopecks; a day menu without a sum shows none.
    EXPECT_EQ(days[0].at(4), QStringLiteral("0,00"));
    EXPECT_EQ(days[2].at(4), QStringLiteral("5,00"));
    EXPECT_EQ(days[0].at(0), QStringLiteral("Не выполнен расход"));

    // Costs with one decimal show that the cell pads to two and uses a decimal comma: 49418.4
    // becomes "49418,40".
    Run({QStringLiteral("insert into menutr (idm, [date], status, nom_m, stoim) values (1, ") +
             Day(0) + ", 0, '1', 49418.4)",
         QStringLiteral("insert into menutr (idm, [date], status, nom_m, stoim) values (2, ") +
             Day(0) + ", 0, '2', 51173.9)"});
    QStringList costs;
    for (const QStringList& row :
         Rows(ref_mode::Requirements, BuildMasterSource(db(), ref_mode::Requirements, input))) {
        costs << row.at(2);
    }
    // Sorted as text, so the check does not depend on the order in which the source returns the
    // two rows.
    costs.sort();
    EXPECT_EQ(costs, (QStringList{"49418,40", "51173,90"}));

    // The fixed planned cost of a day is money as well.
    Run({QStringLiteral("insert into PLSTOIM (IDPLS, id_type_eating, pldate, stoim) values (1, 1, ") +
         Day(0) + ", 152.5)"});
    // A fresh input with the period left unset: this source is asked for by the chosen id alone.
    MasterQueryInput eaters;
    eaters.chosenId = 1;
    const std::vector<QStringList> planned =
        Rows(ref_mode::PlanCosts, BuildMasterSource(db(), ref_mode::PlanCosts, eaters));
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0].at(1), QStringLiteral("152,50"));
}

TEST_F(MasterRowsTest, VitaminCellsOfProductsCardsAndNorms) {
    // The vitamin columns are built from the vitamin table, so rows left in it would add columns
    // and shift the indexes checked below.
    Run({"delete from vitamin", "delete from receptur", "delete from type_culinary",
         "insert into vitamin (id, vname, shname, ispCard) values (1, 'Витамин C', 'C', true)",
         "insert into vitamin (id, vname, shname, ispCard) values (2, 'Железо', 'Fe', true)",
         "insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
         "insert into type_culinary (id, cname) values (1, 'Варка')",
         "insert into card_recipes (id, cname, id_type_meal, id_type_culinary, id_receptur) values "
         "(10, 'Суп', 2, 1, 1)",
         "insert into card_recipes (id, cname, id_type_meal, id_type_culinary, id_receptur) values "
         "(11, 'Каша', 2, 1, 1)",
         "insert into card_vitamin (id_card_recipes, id_vitamin, kol, kolpr) values (10, 1, 2.5, "
         "15)",
         // Names met again on later rows keep the column they first got.
         "insert into card_vitamin (id_card_recipes, id_vitamin, kol, kolpr) values (11, 2, 4, 20)",
         "insert into card_vitamin (id_card_recipes, id_vitamin, kol, kolpr) values (11, 1, 1.5, "
         "5)",
         "insert into card_vitamin (id_card_recipes, id_vitamin, kol, kolpr) values (10, 2, 3, 8)",
         "insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)",
         "insert into fnorms (IDF, id_type_eating, nprotein) values (7, 1, 40)",
         "insert into fnorms_vit (idf, id_vitamin, kol) values (7, 2, 10)"});
    MasterQueryInput input;
    // Both cards have id_type_meal 2 and differ from it in their other references, so the chosen
    // id filters by the type of meal.
    input.chosenId = 2;
    std::vector<QStringList> cards = Rows(32, BuildMasterSource(db(), 32, input));
    ASSERT_EQ(cards.size(), 2u);
    std::sort(cards.begin(), cards.end(),
              [](const QStringList& a, const QStringList& b) { return a.last() < b.last(); });
    // Columns: number, numrec, name, 4 nutrients, C, Fe, ... losses of C and Fe after 7 more.
    EXPECT_EQ(cards[0].at(2), QStringLiteral("Суп"));
    // Cells 0 to 2 are the numbers and the name, 3 to 6 the nutrients, so C is cell 7 and Fe cell
    // 8. After seven more cells (9 to 15) the losses are cells 16 and 17. For card 10 that gives
    // kol 2.5 and 3, then kolpr 15 and 8.
    EXPECT_EQ(cards[0].mid(7, 2), (QStringList{"2,5", "3"}));
    EXPECT_EQ(cards[0].mid(16, 2), (QStringList{"15", "8"}));
    EXPECT_EQ(cards[1].mid(7, 2), (QStringList{"1,5", "4"}));
    EXPECT_EQ(cards[1].mid(16, 2), (QStringList{"5", "20"}));

    const ModeLayouts norms = BuildModeLayouts(db(), 38);
    // This mode needs no chosen item or period, so its source comes ready with the layouts.
    const std::vector<QStringList> physiological = Rows(38, norms.fixedSource);
    ASSERT_EQ(physiological.size(), 1u);
    EXPECT_EQ(physiological[0].at(0), QStringLiteral("Я"));
    // Vitamin C has no row in fnorms_vit, and its cell shows 0 instead of staying empty. Iron
    // shows its 10, and the last cell is the id of the norm, 7.
    EXPECT_EQ(physiological[0].mid(5, 3), (QStringList{"0", "10", "7"}));
}

TEST_F(MasterRowsTest, FailingSourceReachesTheCaller) {
    const ModeLayouts units = BuildModeLayouts(db(), 30);
    // The layout is a valid one, so the unknown table is the sole cause of the error.
    // ReadMasterRows must let it through and not return an empty list, which would look like a
    // list without records.
    EXPECT_THROW(
        ReadMasterRows(db(), 30, QStringLiteral("select * from no_such_table"), units.master),
        jet::Error);
}

// Prepares one type of eater and products 1 to 8, named П1 to П8, but no norms. A test adds its
// norms with Norm and reads the finished list as short strings with Shown.
class NormRowsTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        Run({"insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)"});
        for (int product = 1; product <= 8; ++product) {
            db().Execute(QStringLiteral("insert into products (id, pname) values (?, ?)"),
                         {product, QStringLiteral("П%1").arg(product)});
        }
    }
    // The type of eater is fixed at 1, the same id that Shown chooses, so a norm added here
    // appears in its list. The product must be one of the eight from SetUp.
    static void Norm(int product, const QString& group, double norm) {
        db().Execute(QStringLiteral("insert into norms (id_type_eating, id_product, gname, norm) "
                                    "values (1, ?, ?, ?)"),
                     {product, group, norm});
    }
    // Group name (or the group row's caption), product (or the norm of a group row).
    static QStringList Shown() {
        MasterQueryInput input;
        input.chosenId = 1;
        // Has to run before the rows are read: it changes the names in the table itself, and
        // groups are formed by comparing those names.
        TrimNormGroupNames(db());
        const ModeLayouts layouts = BuildModeLayouts(db(), 8);
        QStringList shown;
        for (const ListRowCells& row :
             ReadNormRows(db(), BuildMasterSource(db(), 8, input), layouts.master)) {
            // A product row reads "name|product" and a closing row "caption|norm|group". The
            // suffix comes from the groupRow flag, so a product row can't pass for a closing one.
            shown.append(row.cells[1] + QLatin1Char('|') + row.cells[2] +
                         (row.groupRow ? QStringLiteral("|group") : QString()));
        }
        return shown;
    }
};

TEST_F(NormRowsTest, GroupsCloseWithTheirNorm) {
    // A group shows its name on its first product only. The closing row repeats the common norm
    // and does not add it up: three products with 300 close with 300, not 900. The single product
    // of "Мясо" gets a closing row too.
    Norm(1, "Крупы", 40);
    Norm(2, "Крупы", 40);
    Norm(3, "Мясо", 55);
    Norm(4, "Овощи", 300);
    Norm(5, "Овощи", 300);
    Norm(6, "Овощи", 300);
    EXPECT_EQ(Shown(), (QStringList{"Крупы|П1", "|П2", "Норма по группе продуктов, г|40|group",
                                    "Мясо|П3", "Норма по группе продуктов, г|55|group", "Овощи|П4",
                                    "|П5", "|П6", "Норма по группе продуктов, г|300|group"}));
}

TEST_F(NormRowsTest, ANameOrANormChangeStartsAGroup) {
    // Products 1 and 2 share the name and differ in the norm; products 2 and 3 share the norm and
    // differ in the name. Either difference closes the group, so three products give three groups.
    Norm(1, "Крупы", 40);
    Norm(2, "  Крупы ", 50);  // trimmed by the refresh, then a group of its own by its norm
    Norm(3, "Мясо", 50);
    EXPECT_EQ(Shown(), (QStringList{"Крупы|П1", "Норма по группе продуктов, г|40|group", "Крупы|П2",
                                    "Норма по группе продуктов, г|50|group", "Мясо|П3",
                                    "Норма по группе продуктов, г|50|group"}));
    // Counts in the table, not in the list, to show that the trimmed name was stored: product 2
    // was written with spaces around it.
    EXPECT_EQ(Count("select * from norms where gname='Крупы'"), 2);
}

TEST_F(NormRowsTest, NoNormsNoGroupRows) {
    // With no rows there is no last group to close, so not even a lone closing row may appear.
    EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace

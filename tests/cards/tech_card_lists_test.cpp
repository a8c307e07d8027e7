/*
 * Checks what the lists of a technology card show: its ingredient lines, the headings of nested
 * dishes and the outputs for types of eater. The set-up stores one card whose lines mix products,
 * comments, variants and nested dishes, and the first test compares the resulting rows by cells,
 * bold cells and key, so their order is fixed too. Headings and output texts are worked out from
 * plain arguments. The output rows are read back from the database after further types of menu and
 * eater are added.
 */
#include <gtest/gtest.h>

#include "cards/tech_card_lists.h"
#include "tests/cards/tech_card_fixture.h"

namespace {

// Card 30 "Обед": potato (100) with a comment (102) and a carrot variant (103) hanging on it,
// the nested dish "Соус" (101, 12,25 g) with the nested variant "Основа" (105), and a line
// without a product (104).
class TechListsTest : public TechCardTest {
protected:
    // The base set-up has to run first: the updates here only number cards 11 and 12, which must
    // exist by then.
    void SetUp() override {
        TechCardTest::SetUp();
        Run({"UPDATE card_recipes SET [number]='7', numrec='3' WHERE id=11",
             "UPDATE card_recipes SET [number]='8' WHERE id=12",
             "INSERT INTO card_recipes (id, cname) VALUES (30, 'Обед')"});
        Line(100, 1, 0, 40, 30, 0, 0, 0, {});
        Line(101, 11, -1, 0, 12.25, 0, 0, 0, {});
        // The line break is stored as it is, but the list is expected to show it as a single
        // space.
        Line(102, 0, 0, 0, 0, -1, 0, 100, QStringLiteral("Подавать\r\nгорячим"));
        Line(103, 3, 0, 45, 35, 0, -1, 100, {});
        Line(104, 0, 0, 5, 5, 0, 0, 0, {});
        Line(105, 12, -1, 0, 12.5, 0, -1, 101, {});
    }

    // Yes/no columns take -1 for true. A comment given as {} is a null QString and is stored as
    // NULL, and a mainId of 0 means that the line hangs on no other line.
    static void Line(int id, int product, int isCard, double brutto, double netto, int isComment,
                     int isVariant, int mainId, const QString& comment) {
        db().Execute(QStringLiteral("insert into recipes (id, id_card_recipes, id_product, iscard, "
                                    "brutto, netto, iscomment, isvariant, id_maincard, comment) "
                                    "values (?,30,?,?,?,?,?,?,?,?)"),
                     {id, product, isCard, brutto, netto, isComment, isVariant, mainId,
                      comment.isNull() ? jet::Value() : jet::Value(comment)});
    }
};

TEST_F(TechListsTest, IngredientRowsShowLinesNestedDishesAndTheirExpansion) {
    const std::vector<cards::TechListRow> rows = cards::IngredientRows(db(), 30);
    struct Expected {
        QStringList cells;
        QList<int> bold;
        int key;
    };
    // Lines that hang on a main line follow it whatever their ids, so 102 and 103 come before 101.
    // The two rows expanded from the sauce are not lines of card 30: their id cell is empty and
    // their key is 0.
    const std::vector<Expected> expected = {
        {{"", " ", "Картофель", "40", "30", "1", "100"}, {}, 100},
        {{"", "Комментарий", "Подавать горячим", "0", "0", " ", "102"}, {}, 102},
        {{"", "или", "Морковь", "45", "35", "3", "103"}, {}, 103},
        {{"", " ", "Соус №7 (3):", "", "12,25", "11", "101"}, {1, 2}, 101},
        // The sauce's own lines at 12,25 g: 10 g butter gives 1,225, rounded half to even.
        {{"", "   ", "      >Масло", "1,22", "1,22", "2", ""}, {}, 0},
        {{"", "   ", "    >Основа №8", "", "4,9", "12", ""}, {2}, 0},
        {{"", "или", "Основа №8", "", "12,5", "12", "105"}, {1, 2}, 105},
        {{"", " ", " ", "5", "5", " ", "104"}, {}, 104},
    };
    // A wrong count must end the test here, because the loop indexes both lists with the same i.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].cells, expected[i].cells);
        EXPECT_EQ(rows[i].boldCells, expected[i].bold);
        EXPECT_EQ(rows[i].key, expected[i].key);
    }
    EXPECT_TRUE(cards::IngredientRows(db(), 0).empty());
}

// Only the first word of the dish name is kept. A recipe number of 0 is left out together with its
// brackets, and true as the last argument drops the colon.
TEST_F(TechListsTest, NestedDishHeadings) {
    EXPECT_EQ(cards::NestedDishHeading("Суп овощной", "12", 0, false), "Суп №12:");
    EXPECT_EQ(cards::NestedDishHeading("Каша", "3", 45, false), "Каша №3 (45):");
    EXPECT_EQ(cards::NestedDishHeading("Каша", "3", 45, true), "Каша №3 (45)");
}

TEST_F(TechListsTest, OutputTexts) {
    struct Case {
        double o1, o2, o3;
        const char* text;
    };
    // A second or third output of 0 is left out with its slash, while a first output of 0 is still
    // printed.
    for (const Case& c : {Case{100, 0, 0, "100"}, Case{100, 50, 0, "100/50"},
                          Case{100, 50, 20, "100/50/20"}, Case{0, 0, 0, "0"},
                          Case{12.5, 0, 0, "12,5"}}) {
        EXPECT_EQ(cards::OutputText(c.o1, c.o2, c.o3), QString::fromUtf8(c.text));
    }
}

TEST_F(TechListsTest, OutputRowsGroupedByMenuTypeForTypesInUse) {
    Run({"UPDATE type_eating SET shname='Я' WHERE id=1",
         "INSERT INTO type_menu (id, tname, status) VALUES (2, 'Диета', 1)",
         "INSERT INTO type_eating (id, shname, ename, status, id_type_menu) VALUES (2, 'С', 'Сад', -1, 1)",
         "INSERT INTO type_eating (id, shname, ename, status, id_type_menu) VALUES (3, 'Н', 'Нет', 0, 1)",
         "INSERT INTO type_eating (id, shname, ename, status, id_type_menu) VALUES (4, 'Д', 'Диабет', -1, 2)",
         "INSERT INTO output (id, id_card_recipe, id_type_eating, output1, output2, output3) VALUES (51, 30, 1, 100, 50, 20)",
         "INSERT INTO output (id, id_card_recipe, id_type_eating, output1, output2, output3) VALUES (52, 30, 2, 100, 0, 0)",
         "INSERT INTO output (id, id_card_recipe, id_type_eating, output1, output2, output3) VALUES (53, 30, 3, 1, 0, 0)",
         "INSERT INTO output (id, id_card_recipe, id_type_eating, output1, output2, output3) VALUES (54, 30, 4, 0, 0, 0)"});
    // Output 53 is not listed because its type of eater has status 0, which leaves three outputs
    // under two headings. The order does not follow ids: menu type 2 comes first, and output 52
    // stands before 51.
    const std::vector<cards::TechListRow> rows = cards::OutputRows(db(), 30);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0].groupHeader);
    EXPECT_EQ(rows[0].cells, QStringList({"", "Диета", "", ""}));
    EXPECT_EQ(rows[0].key, 0);
    EXPECT_EQ(rows[1].cells, QStringList({"", "Д", "0", "54"}));
    EXPECT_EQ(rows[2].cells[1], "Основное");
    EXPECT_TRUE(rows[2].groupHeader);
    EXPECT_EQ(rows[3].cells, QStringList({"", "С", "100", "52"}));
    EXPECT_EQ(rows[4].cells, QStringList({"", "Я", "100/50/20", "51"}));
    EXPECT_EQ(rows[4].key, 51);
}

}  // namespace

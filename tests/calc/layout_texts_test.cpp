#include "calc/dish_volume.h"
#include "calc/vitamin_columns.h"
#include "tests/calc/calc_fixture.h"

namespace {

using LayoutTextsTest = CalcTest;

TEST_F(LayoutTextsTest, VitaminListsFillOnlyTheirOwnLayout) {
    Run({"insert into vitamin (id, shname, ispCard) values (1, 'C', -1)",
         "insert into vitamin (id, shname, ispCard) values (2, 'A', -1)",
         "insert into vitamin (id, shname, ispCard) values (3, 'B1', -1)",
         "insert into vitamin (id, shname, ispCard) values (4, 'Fe', 0)"});
    VitaminColumnLists lists;
    lists.fill(QStringLiteral("прежний"));
    VitaminColumnCaptions(db(), lists, 0, false, false, 0);
    EXPECT_EQ(lists,
              (std::array<QString, 10>{"C, мг/A, мг/B1, мг", "20/20/20", "150/150/150", "2/2/2",
                                       "$C/$A/$B1", "1/1/1", "прежний", "прежний", "прежний",
                                       "прежний"}));
    VitaminColumnCaptions(db(), lists, 1, false, true, 0);
    EXPECT_EQ(
        lists,
        (std::array<QString, 10>{"C/A/B1/Fe", "1/1/1/1", "150/150/150", "0/0/0/0", "$C/$A/$B1/$Fe",
                                 "1/1/1", "0/0/0/0", "0/0/0/0", "0/0/0/0", "2/2/2/2"}));
    VitaminColumnCaptions(db(), lists, 0, true, false, 0);
    EXPECT_EQ(lists[2], QStringLiteral("500/500/500"));

    Run({"update vitamin set ispCard=0"});
    VitaminColumnCaptions(db(), lists, 0, false, false, 0);
    EXPECT_EQ(lists[0], QString());
    EXPECT_EQ(lists[5], QString());
}

TEST_F(LayoutTextsTest, DishVolumeShowsOneValueOrARange) {
    Run(
        {"insert into sobblud (id_type_eating, id_eating, objemmin, objemmax, status) values (1, "
         "1, 400, 450, -1)",
         "insert into sobblud (id_type_eating, id_eating, objemmin, objemmax, status) values (1, "
         "2, 500, 900, 0)",
         "insert into sobblud (id_type_eating, id_eating, objemmin, status) values (1, 3, 400, "
         "-1)"});
    EXPECT_EQ(DishVolumeText(db(), 1, 1), QStringLiteral(" (400 - 450)"));
    EXPECT_EQ(DishVolumeText(db(), 1, 2), QStringLiteral(" (500)"));
    EXPECT_EQ(DishVolumeText(db(), 1, 3), QStringLiteral(" (400 - )"));
    EXPECT_EQ(DishVolumeText(db(), 2, 1), QString());
}

}  // namespace

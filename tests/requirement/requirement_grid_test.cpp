/*
 * Fills a grid from the fixture's small working copy in three ways (products by dish, one type of
 * eaters, each type of eaters for one product) and compares texts, ids, spans and fonts with
 * figures worked out by hand. A test builds a request, passes it with an empty grid to a fill
 * function, then checks the grid and the returned view, whose ids map rows and columns back to
 * records. The last test repeats the three fills while reads fail. Row 0 is fixed, so the expected
 * texts begin at row 1.
 */
#include "tests/requirement/requirement_grid_fixture.h"
#include "tests/support/disk_fault_sweep.h"

namespace {

using flexgrid::CellSpan;
using Rows = std::vector<QString>;

// Each dish takes two columns, a blank one and one with figures, and each product two rows, per
// eater and for all eaters. Potatoes at breakfast add two lines, 40 + 60 = 100 and 0,4 + 1,2 =
// 1,6; lunch adds 40 and 0,4, giving 140 and 2. The 999 figures of copy 8 would swell the
// breakfast cell if lines were not limited to the requested copy.
TEST_F(RequirementGridTest, SummaryViewByMealsGivesEachMealItsDishesAndTotals) {
    flexgrid::FlexGrid grid = EmptyGrid();
    const RequirementGridView view = FillGridTotal(db(), grid, Request(kByMeals));
    // The dish at two meals has a pair under each; sums of stored quantities show as the user
    // writes them (1,6 + 0,05); eggs in whole pieces show 1,05 + 1 as 3.
    const Rows expected = {
        " |Завтрак|Завтрак|Обед|Обед|Обед|Обед||Итого",
        " ||Пюре №5/12||Пюре №5/12||Суп||Итого",
        "Картофель||100||40||||140",
        "Картофель||1,6||0,4||||2",
        "Масло||5||||0||5",
        "Масло||0,05||||0||0,05",
        "Яйцо||||||40||40",
        "Яйцо||||||3||3",
        "Итого|0|105|0|40|0|40|0|185",
        "Итого|0|1,65|0|0,4|0|3|0|5,05",
    };
    // The bottom rows add figures as shown: eggs enter as 3, not 2,05, so the last cell is 2 +
    // 0,05 + 3 = 5,05.
    EXPECT_EQ(Texts(grid), expected);
    // The index is the grid column. A card id sits only on the figures column of a pair, a meal id
    // on both columns, and the labels and the total pair carry 0 in both lists.
    EXPECT_EQ(view.ids.columnCardIds, (std::vector<std::int32_t>{0, 0, 10, 0, 10, 0, 30, 0, 0}));
    EXPECT_EQ(view.ids.columnGroupIds, (std::vector<std::int32_t>{0, 1, 1, 2, 2, 2, 2, 0, 0}));
    // Products start at row 3 with two rows each, so row 6 is the second butter row and rows 7 and
    // 8 are the eggs.
    EXPECT_EQ(view.ids.ProductOfRow(6), 2);
    EXPECT_EQ(view.ids.KindOfRow(7), GridRowKind::PerEater);
    EXPECT_EQ(view.ids.KindOfRow(8), GridRowKind::AllEaters);

    // A span reads row, column, height, width: {1, 3, 1, 4} stretches lunch over two dish pairs,
    // {3, 0, 2, 1} merges a product name over its two rows.
    const std::vector<CellSpan> spans = {{1, 0, 2, 1}, {1, 1, 1, 2}, {1, 3, 1, 4}, {1, 8, 2, 1},
                                         {3, 0, 2, 1}, {5, 0, 2, 1}, {7, 0, 2, 1}, {9, 0, 2, 1}};
    EXPECT_EQ(grid.Spans(), spans);

    // Fonts: all-eaters quantities and totals large, every total bold.
    EXPECT_EQ(grid.FontSize(4, 2), 12);
    EXPECT_EQ(grid.FontSize(3, 2), 0);
    EXPECT_TRUE(grid.Bold(9, 1) && grid.Bold(10, 6) && grid.Bold(3, 8) && grid.Bold(9, 0));
    EXPECT_FALSE(grid.Bold(3, 2));
    EXPECT_EQ(grid.FontSize(10, 3), 12);
    EXPECT_EQ(grid.FontSize(4, 8), 12);
    EXPECT_EQ(grid.FontSize(3, 8), 0);
    EXPECT_EQ(grid.Alignment(1, 1), flexgrid::CellAlignment::Center);
    EXPECT_EQ(grid.Alignment(1, 8), flexgrid::CellAlignment::Center);
    EXPECT_EQ(grid.RowHeight(1), flexgrid::FlexGrid::kDefaultSize);
    EXPECT_EQ(grid.RowHeight(10), 500);
    EXPECT_FALSE(view.controls.panelShown || view.controls.listShown ||
                 view.controls.allDishesShown);
    EXPECT_EQ(view.controls.groupCaption, "Прием пищи:");

    // Widths are set by this separate call after the fill. The blank halves of the pairs, columns
    // 1 and 7 here, end at width 0, so a dish looks like one column.
    ArrangeGridColumns(grid, 400);
    EXPECT_EQ(grid.ColWidth(0), 1300);
    EXPECT_EQ(grid.ColWidth(1), 0);
    EXPECT_EQ(grid.ColWidth(2), 1700);
    EXPECT_EQ(grid.ColWidth(7), 0);
    EXPECT_EQ(grid.ColWidth(8), 1700);
    EXPECT_EQ(grid.RowHeight(0), 5);
}

// Grouping by category leaves one pair for the dish served twice. Potatoes per eater become 100 +
// 40 = 140 gross and 30 + 45 + 30 = 105 net, written gross/net. "Первые" stands before "Вторые",
// which alphabetical order would reverse.
TEST_F(RequirementGridTest, SummaryViewByDishCategoriesAddsBothMealsOfADish) {
    flexgrid::FlexGrid grid = EmptyGrid();
    const RequirementGridView view =
        FillGridTotal(db(), grid, Request(kGroupByDishCategory, QuantityShown::Both));
    // The net half is summed on its own: 105 + 5 + 40 = 150 and 1,5 + 0,05 + 3 = 4,55.
    const Rows expected = {
        " |Первые|Первые|Вторые|Вторые||Итого",
        " ||Суп||Пюре №5/12||Итого",
        "Картофель||||140/105||140/105",
        "Картофель||||2/1,5||2/1,5",
        "Масло||0/0||5/5||5/5",
        "Масло||0/0||0,05/0,05||0,05/0,05",
        "Яйцо||40/40||||40/40",
        "Яйцо||3/3||||3/3",
        "Итого|0/0|40/40|0/0|145/110|0/0|185/150",
        "Итого|0/0|3/3|0/0|2,05/1,55|0/0|5,05/4,55",
    };
    EXPECT_EQ(Texts(grid), expected);
    EXPECT_EQ(view.controls.groupCaption, "Категория блюда:");
}

// No line belongs to copy 99. Both header rows and both total rows still appear, with the label
// column and the total pair, and the sums are 0 rather than blank.
TEST_F(RequirementGridTest, SummaryViewOfAnEmptyCopy) {
    flexgrid::FlexGrid grid = EmptyGrid();
    RequirementGridRequest request = Request(kByMeals);
    request.copyId = 99;
    const RequirementGridView view = FillGridTotal(db(), grid, request);
    EXPECT_EQ(Texts(grid), (Rows{" ||Итого", " ||Итого", "Итого|0|0", "Итого|0|0"}));
    EXPECT_EQ(view.ids.columnCardIds, (std::vector<std::int32_t>{0, 0, 0}));
}

// The chosen type takes rows 3 to 5: per eater, a middle row without dish figures, and all eaters;
// the totals are rows 6 and 7. A dish cell is blank when no line exists and 0 when a line stores
// zero, while the total column shows 0 in both situations.
TEST_F(RequirementGridTest, CategoryViewShowsOneTypeOfEatersForTheChosenProduct) {
    struct Case {
        const char* name;
        std::int32_t eaterType;
        const char* eaterText;
        const char* product;
        // This name fills the cells when `product` is empty, as in the second case. It does not
        // stand in for a name that matches nothing: the fourth case lists potatoes here and still
        // gets no dish column.
        const char* listProduct;
        bool allDishes;
        QuantityShown quantity;
        Rows rows;
    };
    // The soup has no potato line, so it is missing from the first header; the second holds all
    // three dishes of the day menu.
    const Rows header2 = {" |Завтрак|Завтрак|Обед|Обед||Итого", " ||Пюре №5/12||Пюре №5/12||Итого"};
    const Rows header3 = {" |Завтрак|Завтрак|Обед|Обед|Обед|Обед||Итого",
                          " ||Пюре №5/12||Пюре №5/12||Суп||Итого"};
    const auto with = [](Rows head, const Rows& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // In the second case 40 + 40 gross and 30 + 30 net give 80/60. In the third, butter for type 2
    // is booked only in the soup, with zero quantities, so breakfast stays blank although type 1
    // has butter there.
    const std::vector<Case> cases = {
        {"only the dishes with the product", 1, "Ясли", "Картофель", "", false,
         QuantityShown::Brutto,
         with(header2, {"Ясли||40||40||80", "Ясли||||||0", "Ясли||0,4||0,4||0,8",
                        "Итого|0|40|0|40|0|80", "Итого|0|0,4|0|0,4|0|0,8"})},
        {"all dishes, the list's product, both quantities", 1, "Ясли", "", "Картофель", true,
         QuantityShown::Both,
         with(header3,
              {"Ясли||40/30||40/30||||80/60", "Ясли||||||||0/0",
               "Ясли||0,4/0,3||0,4/0,3||||0,8/0,6", "Итого|0/0|40/30|0/0|40/30|0/0|0/0|0/0|80/60",
               "Итого|0/0|0,4/0,3|0/0|0,4/0,3|0/0|0/0|0/0|0,8/0,6"})},
        {"a trimmed type of eaters and zero quantities", 2, " Сад ", "Масло", "", true,
         QuantityShown::Netto,
         with(header3, {"Сад||||||0||0", "Сад||||||||0", "Сад||||||0||0", "Итого|0|0|0|0|0|0|0|0",
                        "Итого|0|0|0|0|0|0|0|0"})},
        {"no product: no dish",
         1,
         "Ясли",
         "Нет такого",
         "Картофель",
         false,
         QuantityShown::Brutto,
         {" ||Итого", " ||Итого", "Ясли||0", "Ясли||0", "Ясли||0", "Итого|0|0", "Итого|0|0"}},
        {"no product chosen nor selected: empty cells", 1, "Ясли", "", "", true,
         QuantityShown::Brutto,
         with(header3, {"Ясли||||||||0", "Ясли||||||||0", "Ясли||||||||0", "Итого|0|0|0|0|0|0|0|0",
                        "Итого|0|0|0|0|0|0|0|0"})},
    };
    for (const Case& test : cases) {
        flexgrid::FlexGrid grid = EmptyGrid();
        RequirementGridRequest request = Request(kByMeals, test.quantity);
        request.eaterTypeId = test.eaterType;
        request.eaterTypeText = test.eaterText;
        request.productName = test.product;
        request.listProductName = test.listProduct;
        request.allDishes = test.allDishes;
        const RequirementGridView view = FillGridCategory(db(), grid, request);
        EXPECT_EQ(Texts(grid), test.rows) << test.name;
        // The hidden row hides only under dish columns.
        EXPECT_EQ(grid.RowHeight(4), grid.Cols() > 3 ? 0 : 500) << test.name;
        EXPECT_EQ(view.ids.EaterTypeOfRow(5), test.eaterType) << test.name;
    }
}

TEST_F(RequirementGridTest, CategoryViewMergesTheTypeOverItsRowsAndShowsTheSideControls) {
    flexgrid::FlexGrid grid = EmptyGrid();
    RequirementGridRequest request = Request(kGroupByDishCategory);
    request.eaterTypeId = 1;
    request.eaterTypeText = "Ясли";
    request.productName = "Картофель";
    request.allDishes = false;
    // The store controls follow this setting: -1 shows them here, and 0 hides them further down
    // for the same request.
    db().Execute("update inf set VestSkl=-1");
    const RequirementGridView view = FillGridCategory(db(), grid, request);
    // One pair for the dish at two meals: both meals' lines added.
    EXPECT_EQ(grid.Text(3, 2), "80");
    EXPECT_EQ(grid.Text(5, 2), "0,8");
    // The type name covers three rows, {3, 0, 3, 1}. With a single dish pair the total sits in
    // column 4.
    EXPECT_EQ(grid.Spans(),
              (std::vector<CellSpan>{
                  {1, 0, 2, 1}, {1, 1, 1, 2}, {1, 4, 2, 1}, {3, 0, 3, 1}, {6, 0, 2, 1}}));
    EXPECT_TRUE(view.controls.panelShown && view.controls.listShown &&
                view.controls.storeControlsShown && view.controls.allDishesShown);
    EXPECT_EQ(grid.FontSize(5, 2), 12);
    EXPECT_EQ(grid.FontSize(3, 2), 0);

    db().Execute("update inf set VestSkl=0");
    EXPECT_FALSE(FillGridCategory(db(), grid, request).controls.storeControlsShown);
}

// Each type of eaters takes four rows: per eater, a middle row, all eaters and a separator. Ясли
// has rows 3 to 6, Сад rows 7 to 10, and the totals follow in rows 11 and 12.
TEST_F(RequirementGridTest, ViewByTypesOfEatersFollowsOneProduct) {
    struct Case {
        const char* name;
        // A nonzero id wins over the product name: the first case names potatoes but follows
        // product 2, and the view returns its name. With 0 the returned name is empty.
        std::int32_t focus;
        const char* product;
        const char* listProduct;
        bool allDishes;
        QuantityShown quantity;
        const char* followed;
        Rows rows;
    };
    // In the first case the lunch purée drops out because its butter is booked at breakfast only,
    // while the soup stays since a zero line still counts. Eggs in the second case add up to 1,05
    // + 1 = 2,05, without the rounding to 3 of the summary. The third case shows that the list's
    // product does not select dishes when `allDishes` is off.
    const std::vector<Case> cases = {
        {"the product another window asked for",
         2,
         "Картофель",
         "",
         false,
         QuantityShown::Brutto,
         "Масло",
         {" |Завтрак|Завтрак|Обед|Обед||Итого", " ||Пюре №5/12||Суп||Итого", "Ясли||5||||5",
          "Ясли||||||", "Ясли||0,05||||0,05", "||||||", "Сад||||0||0", "Сад||||||", "Сад||||0||0",
          "||||||", "Итого|0|5|0|0|0|5", "Итого|0|0,05|0|0|0|0,05"}},
        {"the list's product in every dish, both quantities",
         0,
         "",
         "Яйцо",
         true,
         QuantityShown::Both,
         "",
         {" |Завтрак|Завтрак|Обед|Обед|Обед|Обед||Итого", " ||Пюре №5/12||Пюре №5/12||Суп||Итого",
          "Ясли||||||20/20||20/20", "Ясли||||||||", "Ясли||||||1,05/1,05||1,05/1,05", "||||||||",
          "Сад||||||20/20||20/20", "Сад||||||||", "Сад||||||1/1||1/1", "||||||||",
          "Итого|0/0|0/0|0/0|0/0|0/0|40/40|0/0|40/40",
          "Итого|0/0|0/0|0/0|0/0|0/0|2,05/2,05|0/0|2,05/2,05"}},
        {"no product followed, only dishes with it",
         0,
         "",
         "Яйцо",
         false,
         QuantityShown::Brutto,
         "",
         {" ||Итого", " ||Итого", "Ясли||0", "Ясли||", "Ясли||0", "||", "Сад||0", "Сад||", "Сад||0",
          "||", "Итого|0|0", "Итого|0|0"}},
    };
    for (const Case& test : cases) {
        flexgrid::FlexGrid grid = EmptyGrid();
        RequirementGridRequest request = Request(kByMeals, test.quantity);
        request.focusProductId = test.focus;
        request.productName = test.product;
        request.listProductName = test.listProduct;
        request.allDishes = test.allDishes;
        const RequirementGridView view = FillGridPerCategory(db(), grid, request);
        EXPECT_EQ(Texts(grid), test.rows) << test.name;
        EXPECT_EQ(view.followedProductName, test.followed) << test.name;
        const bool dishes = grid.Cols() > 3;
        // These are the middle row and the separator of each type; they collapse only when there
        // are dish columns.
        for (int row : {4, 6, 8, 10}) {
            EXPECT_EQ(grid.RowHeight(row), dishes ? 0 : 500) << test.name << row;
        }
        EXPECT_EQ(view.ids.EaterTypeOfRow(9), 2) << test.name;
    }
}

// A read that fails while a view fills stops the fill and is told: no product list or dish
// column is shown short as if complete.
TEST_F(RequirementGridTest, AFailingReadStopsTheFillAndIsTold) {
    using Fill =
        RequirementGridView (*)(jet::Database&, flexgrid::FlexGrid&, const RequirementGridRequest&);
    struct View {
        const char* name;
        Fill fill;
    };
    // One request serves all three views; the summary takes its meals grouping, the others also
    // the product and eaters.
    RequirementGridRequest request = Request(kByMeals);
    request.eaterTypeId = 1;
    request.eaterTypeText = QStringLiteral("Ясли");
    request.productName = QStringLiteral("Картофель");
    request.allDishes = true;
    // The path has to be read while the database is still open, since it is asked of the
    // connection.
    const QString prepared = db().path();
    CloseAppDatabase();
    for (const View& view : {View{"the summary view", FillGridTotal},
                             View{"the view of a type of eaters", FillGridCategory},
                             View{"the view per type of eaters", FillGridPerCategory}}) {
        SetAppDatabase(Open(prepared));
        // This undisturbed fill is the yardstick for the sweep. The lambda below holds it by
        // reference, so it must outlive both sweeps of this view.
        flexgrid::FlexGrid sound = EmptyGrid();
        view.fill(db(), sound, request);
        CloseAppDatabase();
        const DiskFaultCase load{
            view.name,
            [&](jet::Database& database) -> std::optional<QString> {
                // A fresh grid for each attempt keeps texts of an earlier fill from passing as
                // this one's result. A fill that returns with differing texts is reported as
                // incomplete.
                flexgrid::FlexGrid grid = EmptyGrid();
                view.fill(database, grid, request);
                return Texts(grid) == Texts(sound) ? std::nullopt
                                                   : std::optional(QStringLiteral("incomplete"));
            },
            [](jet::Database& database) {
                return RowsListing(database, "select count(*) from menutr_point1");
            }};
        for (const bool once : {false, true}) {
            SweepDiskFaults(prepared, scratchPath("work.mdb"), load, 40,
                            FailingDisk::Operation::Read, once);
        }
    }
}

}  // namespace

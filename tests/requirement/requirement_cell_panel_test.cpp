/*
 * Checks what CellInformation says about one grid cell: eight lines of text and the state of the
 * replacement button. SetUp puts lots in the store, fills a grid for each of three views and pairs
 * it with a matching request. Panel asks about one row and column and folds the answer into one
 * string, which the tests compare whole or by a single field. The grids are filled before a test's
 * body runs, while CellInformation gets the database at every call, so stock changed by a test
 * shows without a refill.
 */
#include "requirement/requirement_cell_panel.h"
#include "tests/requirement/requirement_grid_fixture.h"

namespace {

class CellPanelTest : public RequirementGridTest {
protected:
    // One view as CellInformation needs it. The ids must come from the fill of this same grid, and
    // the request must name the same view, or rows and columns would be read against the wrong
    // layout.
    struct Shown {
        flexgrid::FlexGrid grid = EmptyGrid();
        RequirementGridIds ids;
        CellPanelRequest request;
    };

    void SetUp() override {
        RequirementGridTest::SetUp();
        // Store accounting has to be on for a balance to appear; with 0 here the balance line is
        // just "-".
        db().Execute("update inf set VestSkl=-1");
        // Opening lots holding what the expense may issue today: 5 kg potatoes, 3 eggs, and
        // 0,12345 kg butter, which the expense counts to the stored decimals as 0,123.
        Run({"insert into day_menu (id, ddate) values (1, " + Day(0) + ")"});
        AddLot(1, 1, 1, 5);
        AddLot(2, 2, 1, 0.12345);
        AddLot(3, 4, 2, 3);
        const PanelProduct potatoes{1, "Картофель"};
        RequirementGridRequest grid = Request(kByMeals);
        total_.ids = FillGridTotal(db(), total_.grid, grid).ids;
        total_.request.view = RequirementView::Total;
        total_.request.viewText = "Все довольствующиеся";
        total_.request.chosenProduct = potatoes;

        // The same request is narrowed step by step, so the total grid has to be filled before
        // these fields are set.
        grid.eaterTypeId = 1;
        grid.productName = "Картофель";
        grid.allDishes = false;
        category_.ids = FillGridCategory(db(), category_.grid, grid).ids;
        category_.request.view = RequirementView::Category;
        category_.request.viewText = "Ясли";
        category_.request.eaterTypeId = 1;
        category_.request.chosenProduct = potatoes;
        category_.request.listSelection = potatoes;

        // Eater type 1 is still set from the category fill, yet this view also has rows of other
        // types: a case below reads one of "Сад".
        grid.focusProductId = 2;
        perCategory_.ids = FillGridPerCategory(db(), perCategory_.grid, grid).ids;
        perCategory_.request.view = RequirementView::PerCategory;
        perCategory_.request.viewText = "По типам довольствующихся";
        perCategory_.request.chosenProduct = {2, "Масло"};
        perCategory_.request.listSelection = {2, "Масло"};
        // storeId keeps its default here, and the balances then take in lots of different stores.
        for (Shown* shown : {&total_, &category_, &perCategory_}) {
            shown->request.groupingKind = kByMeals;
            shown->request.copyId = kCopy;
            shown->request.dayMenuId = 1;
            shown->request.listEmpty = false;
        }
    }

    // The lot goes into store 1 with no last day of sale; tests that need another store or such a
    // date update the row afterwards.
    static void AddLot(int lot, int product, int unit, double quantity) {
        db().Execute(QStringLiteral("insert into storage (id, id_product, id_ed_izmer, quantity, "
                                    "status, idss) values (?,?,?,?,-1,1)"),
                     {lot, product, unit, quantity});
    }

    // The panel's lines joined by "|", "~" for a line left as it was, and the replacement
    // button last ("+" enabled, "-" disabled, "~" unchanged).
    static QString Panel(const Shown& shown, int row, int col) {
        // Works on a copy, so the cell chosen for one case does not carry over to the next.
        CellPanelRequest request = shown.request;
        request.row = request.currentRow = row;
        request.col = request.currentCol = col;
        const CellPanelTexts panel = CellInformation(db(), shown.grid, shown.ids, request);
        QStringList lines;
        for (const std::optional<QString>& line :
             {panel.product, panel.group, panel.dish, panel.output, panel.eaterType, panel.eaters,
              panel.balance, panel.needed}) {
            lines << line.value_or("~");
        }
        // Two questions in turn: is there an answer for the button at all, and which one. A plain
        // truth test of the optional would turn a disabled button into "+".
        lines << (panel.replaceEnabled ? (*panel.replaceEnabled ? "+" : "-") : "~");
        return lines.join('|');
    }

    Shown total_;
    Shown category_;
    Shown perCategory_;
};

TEST_F(CellPanelTest, DescribesTheCellInHand) {
    struct Case {
        const char* name;
        const Shown& shown;
        int row;
        int col;
        const char* panel;
    };
    // Texts are compared exactly: a balance without grams in brackets keeps the blank after its
    // unit ("5 кг "), but a totals cell has none ("5 кг"). The eggs trace as 3 pieces of 40 g,
    // hence "3 шт (120г)"; the butter lot of 0.12345 kg is cut to 0,123 first, so its grams read
    // 123.
    const std::vector<Case> cases = {
        {"grams row: balance with grams, eaters of the dish at its meal", total_, 3, 2,
         "Картофель|Завтрак|Пюре №5/12|-|Все довольствующиеся|30|5 кг (5000г)|100 г|~"},
        {"unit row of a product without rule: balance to the stored decimals", total_, 6, 2,
         "Масло|Завтрак|Пюре №5/12|-|Все довольствующиеся|30|0,123 кг |0,05 кг|~"},
        {"pieces: whole units, grams by the unit's weight", total_, 7, 6,
         "Яйцо|Обед|Суп|-|Все довольствующиеся|20|3 шт (120г)|40 г|~"},
        {"an empty cell of a hidden column", total_, 3, 1,
         "Картофель|Завтрак||-|Все довольствующиеся|-|5 кг (5000г)|0 г|~"},
        {"a totals cell names the chosen product only", total_, 9, 2,
         "Картофель|-|-|-|-|-|5 кг|0|~"},
        {"a header cell of the summary needs nothing", total_, 1, 2,
         "-|Завтрак|Пюре №5/12|-|Все довольствующиеся|30|~|0|~"},
        {"category view: the own copy's output, the type's eaters", category_, 3, 2,
         "Картофель|Завтрак|Пюре №5/12|150|Ясли|10|5 кг (5000г)|40 г|+"},
        {"category view: the dish at its second meal", category_, 5, 4,
         "Картофель|Обед|Пюре №5/12|150|Ясли|10|5 кг (5000г)|0,4 кг|+"},
        {"a dish header sums its all-eaters cells", category_, 2, 2,
         "Картофель|Завтрак|Пюре №5/12|150|Ясли|10|5 кг |0,4|-"},
        {"a meal header sums its dishes", category_, 1, 3,
         "Картофель|Обед||-|Ясли|-|5 кг (5000г)|0,4|-"},
        {"an empty cell cannot be replaced", category_, 3, 1,
         "Картофель|Завтрак||-|Ясли|-|5 кг (5000г)|0 г|-"},
        {"by types of eaters: the row's type", perCategory_, 7, 4,
         "Масло|Обед|Суп|300|Сад|5|0,123 кг (123г)|0 г|+"},
        {"by types of eaters: a header sums the all-eaters rows, not the hidden ones", perCategory_,
         2, 2, "Масло|Завтрак|Пюре №5/12||-|0|0,123 кг |0,05|-"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Panel(test.shown, test.row, test.col), test.panel) << test.name;
    }
}

TEST_F(CellPanelTest, EmptyListAndStoreAccountingOff) {
    Shown shown = category_;
    shown.request.listEmpty = true;
    EXPECT_EQ(Panel(shown, 3, 2), "|-|-|-|-|-|-|0|~");

    db().Execute("update inf set VestSkl=0");
    EXPECT_EQ(Panel(category_, 3, 2), "Картофель|Завтрак|Пюре №5/12|150|Ясли|10|-|40 г|+");
    // No selected entry in the list: the product line keeps its text.
    shown = category_;
    // chosenProduct stays set, so row 6 can still name the potatoes, while row 3 leaves the line
    // untouched.
    shown.request.listSelection = {};
    EXPECT_EQ(Panel(shown, 6, 2).section('|', 0, 0), "Картофель");
    EXPECT_EQ(Panel(shown, 3, 2).section('|', 0, 0), "~");
}

// The balance is what the expense may issue, as the shortage question counts it: a lot sold by
// before the day is not, though the working copy's store balance counts it.
TEST_F(CellPanelTest, ShowsWhatTheExpenseMayIssue) {
    AddLot(4, 1, 1, 6);
    // 11 is 5 + 6, the sum with the expired lot, so a panel that showed the stored balance would
    // fail the next check, which expects 5.
    Run({"update storage set date_realization=" + Day(-1) + " where id=4",
         "update menutr_point1 set ost=11 where id_product=1"});
    // Field 6, counted from 0, is the balance.
    EXPECT_EQ(Panel(total_, 3, 2).section('|', 6, 6), "5 кг (5000г)");
    // Good until the day itself: issued on it.
    Run({"update storage set date_realization=" + Day(0) + " where id=4"});
    EXPECT_EQ(Panel(total_, 3, 2).section('|', 6, 6), "11 кг (11000г)");
    // A lot of another store counts only for the store it is in.
    Run({"update storage set idss=2 where id=4"});
    Shown ownStore = total_;
    ownStore.request.storeId = 1;
    EXPECT_EQ(Panel(ownStore, 3, 2).section('|', 6, 6), "5 кг (5000г)");
    // Nothing left to issue: a balance of 0, not the stored one.
    Run({"delete from storage"});
    // The working copy's rows still hold 11 at this point, so the 0 can come only from counting
    // the lots.
    EXPECT_EQ(Panel(total_, 3, 2).section('|', 6, 6), "0 кг (0г)");
}

TEST_F(CellPanelTest, ABalanceThatCannotBeCountedIsThrown) {
    // The lots stay in place; what is gone is the day they are counted for. The panel must throw
    // then, not show a balance.
    Run({"update day_menu set ddate=null where id=1"});
    EXPECT_THROW(Panel(total_, 3, 2), jet::Error);
}

}  // namespace

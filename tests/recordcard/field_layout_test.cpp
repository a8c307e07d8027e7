/*
 * Checks which rows BuildFieldLayout gives a record card for a mode and a context, and how
 * FieldListItem finds a row by its caption. One table test pins the row count of the listed modes
 * and, where a mode has rows, the entries of one sample row. The other tests vary the
 * LayoutContext or the database and look at the rows that depend on it. Captions and rows can come
 * from the database, so Run has to store the data before Layout is called.
 */
#include "recordcard/field_layout.h"

#include <gtest/gtest.h>

#include "tests/recordcard/card_fixture.h"

namespace {

using K = ControlKind;

class FieldLayoutTest : public CardTest {
protected:
    // Builds the layout afresh on each call, so a test can change the database between two calls
    // and see the effect. The default context gives the card of a new record: mode 35 then has
    // five rows, against four for an edited record.
    static FieldLayout Layout(int mode, LayoutContext context = {}) {
        return BuildFieldLayout(db(), mode, context);
    }
};

// One line of the table below: the row count of a mode and the entries expected in one of its
// rows.
struct RowCase {
    int mode;
    std::size_t rows;
    // Counts from 0 and must be below rows; -1 stands for a mode without rows, whose other entries
    // are not compared.
    int row;  // a row whose entries are checked
    const char* caption;
    K kind;
    const char* column;
    int size;
};

// The counts hold for the default context only. Mode 19, for example, has 12 rows here but 14 for
// a new lot opened from the stock window.
TEST_F(FieldLayoutTest, EveryModeHasItsRowsCaptionsKindsAndColumns) {
    // Modes 12 and 38 add rows for vitamins, so the table must be empty for their counts of 14 and
    // 7 to hold.
    Run({"delete from vitamin"});
    const RowCase cases[] = {
        {0, 1, 0, "Категория блюд", K::Text, "tname", 255},
        {1, 1, 0, "Вид обработки", K::Text, "cname", 255},
        {2, 0, -1, "", K::Text, "", 0},
        {3, 6, 3, "Тип меню", K::List, "id_type_menu", 19},
        {4, 9, 8, "Основной продукт/блюдо", K::List, "id_MainCard", 23},
        {5, 5, 0, "Блюдо", K::List, "id_card_recipe", 10},
        {6, 4, 2, "Прием пищи", K::List, "id_eating", 9},
        {7, 2, 1, "Время приема", K::Time, "time", 0},
        {8, 4, 1, "Группа продуктов", K::List, "gname", 12},
        {9, 0, -1, "", K::Text, "", 0},
        {10, 1, 0, "Наименование", K::Text, "pname", 255},
        {11, 4, 2, "Тип довольствующихся", K::List, "id_type_eating", 60},
        {12, 14, 13, "Витамины и минералы:", K::Heading, "", 0},
        {13, 3, 2, "Участвует в расчетах", K::Check, "ispCard", 0},
        {14, 3, 1, "Витамин", K::List, "id_vitamin", 14},
        {15, 4, 1, "Продукт-заменитель", K::List, "id_product_replace", 7},
        {16, 9, 8, "Примечание", K::LongText, "notes", 0},
        {17, 0, -1, "", K::Text, "", 0},
        {19, 12, 11, "Склад", K::List, "IDSS", 26},
        {22, 5, 0, "Продукт", K::List, "id_storage", 15},
        {24, 12, 1, "Ед.изм. (фасовка)", K::List, "id_ed_izmer", 3},
        {25, 5, 3, "Причина", K::Text, "why", 255},
        {28, 6, 5, "Склад", K::List, "IDSS", 26},
        {29, 6, 3, "Адрес", K::LongText, "address", 0},
        {30, 2, 1, "Коэффициент пересчета в граммы", K::Text, "koef", 0},
        {31, 2, 0, "Тип меню", K::List, "id_type_menu", 19},
        {32, 30, 22, "Калорийность,%", K::Text, "pr_calories", 0},
        {33, 0, -1, "", K::Text, "", 0},
        {34, 31, 30, "Отчество", K::Text, "OtchP", 100},
        {35, 5, 4, "Количество дней", K::Text, "", 2},
        {36, 5, 2, "Пароль", K::Password, "PSSW", 15},
        {37, 1, 0, "Наименование", K::Text, "name", 50},
        {38, 7, 6, "Витамины и минералы:", K::Heading, "", 0},
        {39, 10, 9, "печатать общий расход продуктов на блюдо с учетом вложенных блюд", K::Check,
         "genVloj", 0},
        {40, 6, 0, "Найти:", K::List, "", -1},
        {41, 0, -1, "", K::Text, "", 0},
        {42, 3, 2, "Основная", K::Check, "status", 0},
        {43, 2, 1, "Краткое наименование", K::Text, "namesh", 50},
        {44, 0, -1, "", K::Text, "", 0},
        {45, 1, 0, "Выход блюда", K::Text, "output", 100},
        {46, 6, 3, "Нетто", K::Heading, "", 0},
        {51, 5, 1, "Тип довольствующегося", K::List, "shnamev", 18},
        {52, 3, 1, "Дата", K::Date, "pldate", 0},
        {55, 7, 4, "Интервал", K::Option, "status", 0},
        {57, 8, 6, "Месяц", K::List, "mes_o", 103},
        {58, 4, 3, "все технологические карты", K::Check, "", 0},
        {59, 6, 2, "", K::Text, "proz1", 0},
        {64, 1, 0, "Наименование", K::Text, "name", 255},
        {65, 4, 2, "Марка", K::Text, "", 255},
        {66, 2, 1, "Марка", K::Text, "Marka", 255},
        {67, 2, 1, "Норма по приему пищи", K::Text, "kol", 255},
        {68, 0, -1, "", K::Text, "", 0},
        {70, 0, -1, "", K::Text, "", 0},
    };
    for (const RowCase& c : cases) {
        // Adds the mode to a failure message, since all modes share the same assertions.
        SCOPED_TRACE(c.mode);
        const FieldLayout layout = Layout(c.mode);
        // Has to end the test on a mismatch, because the index below could reach past the end of a
        // layout that is too short. The modes after it are then not checked.
        ASSERT_EQ(layout.rows.size(), c.rows);
        // Must come before the cast below, which would turn -1 into a huge index.
        if (c.row < 0) {
            continue;
        }
        const FieldRow& row = layout.rows[static_cast<std::size_t>(c.row)];
        EXPECT_EQ(row.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_EQ(row.column, QString::fromUtf8(c.column));
        EXPECT_EQ(row.size, c.size);
    }
}

TEST_F(FieldLayoutTest, ConditionalRowsFollowTheirContext) {
    AddRecipes();
    // Line 3 of card 10 is a comment, line 4 a variant, line 2 nests card 11.
    const auto line = [](int row) {
        // In mode 4 the record id is that of a recipe line; the layout is given no kind and has to
        // find it from the stored line.
        LayoutContext context;
        context.recordId = row;
        return Layout(4, context);
    };
    // Without a line id the layout is that of a product line: row 4 must be filled, row 8 need not
    // be.
    const FieldLayout product = Layout(4);
    EXPECT_EQ(product.rows[3].caption, "Продукт");
    EXPECT_EQ(product.rows[3].size, 7);
    EXPECT_EQ(product.rows[4].required, 1);
    EXPECT_EQ(product.rows[4].numberKind, 2);
    EXPECT_EQ(product.rows[8].required, 0);
    // A nested card changes more than the caption: row 4 loses its required mark and its number
    // kind, and row 5 is required.
    const FieldLayout nested = line(2);
    EXPECT_TRUE(nested.recipeLineIsCard);
    EXPECT_EQ(nested.rows[3].caption, "Вложенное блюдо");
    EXPECT_EQ(nested.rows[3].size, 28);
    EXPECT_EQ(nested.rows[4].required, 0);
    EXPECT_EQ(nested.rows[4].numberKind, 0);
    EXPECT_EQ(nested.rows[5].required, 1);
    // A comment line has a column of its own for the text and requires row 8 but not row 5.
    const FieldLayout comment = line(3);
    EXPECT_TRUE(comment.recipeLineIsComment);
    EXPECT_EQ(comment.rows[3].caption, "Комментарий");
    EXPECT_EQ(comment.rows[3].column, "comment");
    EXPECT_EQ(comment.rows[3].size, 24);
    EXPECT_EQ(comment.rows[5].required, 0);
    EXPECT_EQ(comment.rows[8].required, 1);
    EXPECT_EQ(line(4).rows[8].required, 1);  // a variant names its main product

    // Status 1 plans by dish category, status 2 by meal. Mode 6 switches caption, column and list
    // together, while mode 11 uses id_eating even under the category caption, so its column does
    // not tell which of the two is meant.
    LayoutContext byCategories;
    byCategories.menuTypeStatus = 1;
    const FieldLayout plan = Layout(6, byCategories);
    EXPECT_EQ(plan.rows[2].caption, "Категория блюда");
    EXPECT_EQ(plan.rows[2].column, "id_type_meal");
    EXPECT_EQ(plan.rows[3].size, 21);
    const FieldLayout day = Layout(11, byCategories);
    EXPECT_EQ(day.rows[0].caption, "Категория блюда");
    EXPECT_EQ(day.rows[0].column, "id_eating");
    EXPECT_EQ(day.rows[1].size, 21);
    LayoutContext byMeals;
    byMeals.menuTypeStatus = 2;
    EXPECT_EQ(Layout(11, byMeals).rows[0].caption, "Прием пищи");
    EXPECT_EQ(Layout(11, byMeals).rows[1].size, 10);

    // The table test finds two rows in mode 7; this setting leaves one.
    Run({"update inf set newsanpin=4"});
    EXPECT_EQ(Layout(7).rows.size(), 1u);

    // The lock on the first row belongs to the existing unit 3. A copy of it becomes a new record,
    // so its first row stays open.
    LayoutContext unit3;
    unit3.recordId = 3;
    EXPECT_TRUE(Layout(30, unit3).rows[0].locked);
    unit3.copy = true;
    EXPECT_FALSE(Layout(30, unit3).rows[0].locked);

    // The number of days is the fifth row and exists only for a new or copied record. For an
    // edited one the lookup gives no index instead of a wrong one.
    LayoutContext edited;
    edited.recordId = 7;
    EXPECT_EQ(Layout(35, edited).rows.size(), 4u);
    EXPECT_FALSE(FieldListItem(Layout(35, edited).rows, QStringLiteral("Количество дней")));
    edited.copy = true;
    EXPECT_EQ(Layout(35, edited).rows.size(), 5u);
}

// The 14 rows need the stock window together with a lot that is new, copied or of status -1.
// Edited from that window, lot 5 gets 14 and lot 6 gets 12; without the window even a copy of lot
// 5 gets 12.
TEST_F(FieldLayoutTest, StockLotIsLongOnlyFromTheStockWindowForNewCopiedOrOpeningLots) {
    Run({"insert into storage (id, id_product, status) values (5, 1, -1)",
         "insert into storage (id, id_product, status) values (6, 1, 0)"});
    const auto rows = [](std::int32_t id, bool copy, bool stockWindow) {
        LayoutContext context;
        context.recordId = id;
        context.copy = copy;
        context.stockWindowLot = stockWindow;
        return Layout(19, context).rows.size();
    };
    EXPECT_EQ(rows(0, false, true), 14u);
    EXPECT_EQ(rows(6, true, true), 14u);
    EXPECT_EQ(rows(5, false, true), 14u);
    EXPECT_EQ(rows(6, false, true), 12u);
    EXPECT_EQ(rows(0, false, false), 12u);
    EXPECT_EQ(rows(5, true, false), 12u);
}

TEST_F(FieldLayoutTest, CaptionsCarryTheMainCurrencyAndTheProductUnit) {
    // With no currency stored the caption simply ends after its comma and space.
    Run({"delete from valuta", "insert into ed_izmer (id, ename, koef) values (7, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (9, 'Рис', 7)"});
    EXPECT_EQ(Layout(19).rows[3].caption, "Цена, ");
    EXPECT_EQ(Layout(52).rows[2].caption, "Плановая стоимость, ");
    // The row of status -1 supplies its short name to the captions of all four modes checked here.
    Run({"insert into valuta (namev, shnamev, status) values ('Рубль', 'руб.', -1)"});
    EXPECT_EQ(Layout(19).rows[5].caption, "Сумма с НДС, руб.");
    EXPECT_EQ(Layout(28).rows[4].caption, "Сумма, руб.");
    EXPECT_EQ(Layout(32).rows[7].caption, "Цена, руб.");
    EXPECT_EQ(Layout(12).rows[12].caption, "Плановая цена, руб., на ед. измер.");

    LayoutContext cell;
    // The unit is reached through the product: 9 points to unit 7, which is called кг. The unknown
    // product 99 leaves the brackets empty.
    cell.reqProductId = 9;
    EXPECT_EQ(Layout(46, cell).rows[2].caption, "Общее кол-во (кг)");
    cell.reqProductId = 99;
    EXPECT_EQ(Layout(46, cell).rows[5].caption, "Общее кол-во ()");
}

TEST_F(FieldLayoutTest, VitaminRowsComeFromOneQueryWithTheirIds) {
    // Vitamin rows follow the fixed ones. Mode 12 takes all three, so 14 + 3 = 17 rows with id 8
    // in row 15. Mode 38 takes those with ispCard set, ids 4 and 9, so 7 + 2 = 9 rows.
    Run({"delete from vitamin",
         "insert into vitamin (id, vname, shname, ispCard) values (4, 'Витамин С', 'C', -1)",
         "insert into vitamin (id, vname, shname, ispCard) values (8, 'Кальций/фосфор', 'Ca/P', 0)",
         "insert into vitamin (id, vname, shname, ispCard) values (9, 'Железо', 'Fe', -1)"});
    const FieldLayout product = Layout(12);
    ASSERT_EQ(product.rows.size(), 17u);
    EXPECT_EQ(product.rows[15].caption, "Ca/P");  // a "/" in a name splits nothing
    EXPECT_EQ(product.rows[15].column, "$Ca/P");
    EXPECT_EQ(product.rows[15].vitaminId, 8);
    EXPECT_EQ(product.rows[15].width, 1);
    EXPECT_EQ(product.rows[15].numberKind, 2);
    const FieldLayout norm = Layout(38);
    ASSERT_EQ(norm.rows.size(), 9u);
    EXPECT_EQ(norm.rows[7].vitaminId, 4);
    EXPECT_EQ(norm.rows[8].column, "$Fe");
}

// Role 0 is the administrator. The lock follows the role stored for the user named in the context,
// so Анна with role 1 gets it and Борис does not.
TEST_F(FieldLayoutTest, RoleListIsLockedForAWorkingUserWhoIsNoAdministrator) {
    Run({"insert into users (naim, role) values ('Анна', 1)",
         "insert into users (naim, role) values ('Борис', 0)"});
    LayoutContext context;
    context.workingUser = QStringLiteral("Анна");
    EXPECT_TRUE(Layout(36, context).rows[1].locked);
    context.workingUser = QStringLiteral("Борис");
    EXPECT_FALSE(Layout(36, context).rows[1].locked);
    // The quotes belong to the name, which therefore matches no user; a name without a user row
    // leaves the list open.
    context.workingUser = QStringLiteral("\" or 1=1 or \"");
    EXPECT_FALSE(Layout(36, context).rows[1].locked);
}

// FieldListItem gives the index of the first match, or nothing. Mode 57 has the caption Месяц in
// rows 3 and 6, and 3 is returned.
TEST_F(FieldLayoutTest, RowsAreFoundByCaptionLetterCaseAside) {
    const auto rows59 = Layout(59).rows;
    EXPECT_EQ(FieldListItem(rows59, QStringLiteral("точно")), 1);
    EXPECT_EQ(FieldListItem(rows59, QStringLiteral("Интервал")), 3);
    // A null caption is looked up like an empty one and finds row 2, which has no caption.
    EXPECT_EQ(FieldListItem(rows59, QString()), 2);
    EXPECT_EQ(FieldListItem(Layout(55).rows, QStringLiteral("ТОЧНО")), 2);
    EXPECT_EQ(FieldListItem(Layout(57).rows, QStringLiteral("Месяц")), 3);
    const auto rows32 = Layout(32).rows;
    // Only letter case is ignored: letters that look alike in two alphabets stay different.
    EXPECT_EQ(FieldListItem(rows32, QStringLiteral("с,%")), 27);  // Cyrillic с
    EXPECT_FALSE(FieldListItem(rows32, QStringLiteral("c,%")));   // Latin c
    EXPECT_FALSE(FieldListItem(rows59, QStringLiteral("Нет такой строки")));
}

}  // namespace

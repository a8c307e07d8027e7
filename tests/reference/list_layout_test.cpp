/*
 * Checks the column layouts that BuildModeLayouts derives from a window mode and the database,
 * together with the helpers that turn a layout into widths and a stored filter position into an
 * item index. The fixture tests change rows through Run and then build the layout again, because
 * flagged vitamins, the currency row and the INF setting alter the captions, the number of columns
 * and their order. Expected positions are therefore tied to the data present at that point in a
 * test, and moving a Run call changes what the following lines should see. The last two tests need
 * no database and use plain values.
 */
#include <gtest/gtest.h>

#include "reference/list_geometry.h"
#include "reference/list_layout.h"
#include "tests/reference/reference_fixture.h"

namespace {

QStringList Captions(const ListColumnLayout& layout) {
    QStringList captions;
    for (const ListColumn& column : layout) {
        captions.append(column.caption);
    }
    return captions;
}

class ListLayoutTest : public ReferenceTest {
protected:
    // Leaves exactly four vitamins, three of them with ispCard set, so a layout gains columns for
    // C, Fe and B1 while Ca stays out. The delete makes the result independent of rows already in
    // the table. Tests that expect the layout without vitamins have to read it before calling
    // this.
    static void MarkVitamins() {
        Run({"delete from vitamin",
             "insert into vitamin (id, vname, shname, ispCard) values (1, 'Витамин C', 'C', true)",
             "insert into vitamin (id, vname, shname, ispCard) values (2, 'Железо', 'Fe', true)",
             "insert into vitamin (id, vname, shname, ispCard) values (3, 'Кальций', 'Ca', "
             "false)",
             "insert into vitamin (id, vname, shname, ispCard) values (4, 'Витамин B1', 'B1', "
             "true)"});
    }
};

TEST_F(ListLayoutTest, VitaminColumnsMoveTheColumnsBehindThem) {
    // One row per list: detail picks the lower list of the mode instead of the master, and the two
    // numbers are its column counts before and after MarkVitamins.
    struct Case {
        int mode;
        bool detail;
        int withoutVitamins;
        int withThree;
    };
    // Modes 38 and 2 gain one column per flagged vitamin, 7 + 3 = 10 and 14 + 3 = 17. Mode 32
    // gains two per vitamin, one for content and one for loss, so 18 + 2 * 3 = 24.
    const Case cases[] = {{38, false, 7, 10}, {2, true, 14, 17}, {32, false, 18, 24}};
    for (const Case& c : cases) {
        ModeLayouts layouts = BuildModeLayouts(db(), c.mode);
        EXPECT_EQ(static_cast<int>((c.detail ? layouts.detail : layouts.master).size()),
                  c.withoutVitamins)
            << c.mode;
    }
    const ModeLayouts plainDishes = BuildModeLayouts(db(), 2);
    // Without vitamins the cost caption sits at index 10, the very place where the vitamin columns
    // are inserted later. With three of them it moves to 13, and code that addresses these columns
    // by a fixed index would read the wrong one.
    EXPECT_EQ(plainDishes.detail[10].caption, QStringLiteral("Плановая стоимость на выход блюда, г., "));
    EXPECT_EQ(plainDishes.detail[11].field, QStringLiteral("PID"));
    EXPECT_EQ(BuildModeLayouts(db(), 32).master[15].caption, QStringLiteral("Технология приготовления"));
    EXPECT_EQ(BuildModeLayouts(db(), 32).master[15].minTwips, 10000);

    MarkVitamins();
    for (const Case& c : cases) {
        ModeLayouts layouts = BuildModeLayouts(db(), c.mode);
        EXPECT_EQ(static_cast<int>((c.detail ? layouts.detail : layouts.master).size()), c.withThree)
            << c.mode;
    }
    const ModeLayouts dishes = BuildModeLayouts(db(), 2);
    EXPECT_EQ(dishes.detail[10].caption, QStringLiteral("C, мг"));
    EXPECT_EQ(dishes.detail[10].field, QStringLiteral("$C"));
    EXPECT_EQ(dishes.detail[13].caption, QStringLiteral("Плановая стоимость на выход блюда, г., "));
    EXPECT_EQ(Captions(dishes.detail).mid(14), (QStringList{"id_c", "id выхода", "id"}));
    // The key stays last: mode 38 now has ten columns, so index 9 is the end of the list.
    EXPECT_EQ(BuildModeLayouts(db(), 38).master[9].field, QStringLiteral("IDF"));
}

TEST_F(ListLayoutTest, TechCardsShowContentsAndLossesOfTheSameVitamins) {
    MarkVitamins();
    const ListColumnLayout cards = BuildModeLayouts(db(), 32).master;
    QStringList contents;
    QStringList losses;
    for (const ListColumn& column : cards) {
        // The first character of the field tells the two kinds apart: '$' marks a content column
        // and '#' a loss column, with the vitamin's short name after it. Columns with neither
        // prefix are passed over.
        if (column.field.startsWith(QLatin1Char('$'))) {
            contents << column.field.mid(1);
        } else if (column.field.startsWith(QLatin1Char('#'))) {
            // Field name and caption are joined so that one comparison checks both, as in
            // "Fe|Fe,%" for the field "#Fe".
            losses << column.field.mid(1) + QLatin1Char('|') + column.caption;
        }
    }
    EXPECT_EQ(contents, (QStringList{"C", "Fe", "B1"}));
    EXPECT_EQ(losses, (QStringList{"C|C,%", "Fe|Fe,%", "B1|B1,%"}));
    // The energy loss is the column the card calculation keeps.
    EXPECT_EQ(cards[17].field, QStringLiteral("pr_calories"));
    EXPECT_EQ(cards[17].caption, QStringLiteral("% потери Э"));
}

TEST_F(ListLayoutTest, CurrencyCaptionsAndKeys) {
    // With no currency row to supply a short name the caption simply ends after its comma. The
    // trailing space belongs to the mode 24 text, while mode 52 has none.
    EXPECT_EQ(BuildModeLayouts(db(), 24).master[4].caption, QStringLiteral("Сумма, "));
    EXPECT_EQ(BuildModeLayouts(db(), 52).master[2].caption, QStringLiteral("Стоимость,"));
    // Two currencies, of which the one with status -1 must be chosen. The row with status 0 is
    // inserted first, so taking the first row would give "$" and fail.
    Run({"insert into valuta (namev, shnamev, status) values ('Доллар', '$', 0)",
         "insert into valuta (namev, shnamev, status) values ('Рубль', 'руб.', -1)"});
    EXPECT_EQ(BuildModeLayouts(db(), 24).master[4].caption, QStringLiteral("Сумма, руб."));
    EXPECT_EQ(BuildModeLayouts(db(), 2).master[5].caption,
              QStringLiteral("Плановая стоимость на 100 г., руб."));

    // The store balance's record key is the product, after the hidden unit.
    const ListColumnLayout stock = BuildModeLayouts(db(), 19).master;
    // Stops the test here on a wrong size, since indexes 4 and 5 are read next.
    ASSERT_EQ(stock.size(), 6u);
    EXPECT_TRUE(stock[4].hidden());
    EXPECT_EQ(stock[4].field, QStringLiteral("s.id_ed_izmer"));
    EXPECT_EQ(stock[5].field, QStringLiteral("id_product"));
    EXPECT_EQ(BuildModeLayouts(db(), 19).detail.size(), 15u);
    EXPECT_TRUE(BuildModeLayouts(db(), 8).master[3].hidden());
    EXPECT_EQ(BuildModeLayouts(db(), 4).detail[1].field, QStringLiteral("vot"));
    EXPECT_EQ(BuildModeLayouts(db(), 4).detail[1].alignment, kAlignRight);
}

TEST_F(ListLayoutTest, MealsDropTheirTimeUnderTheFourthEdition) {
    // Builds the layout anew on each call, so the second check sees the updated INF row.
    const auto captions = [] { return Captions(BuildModeLayouts(db(), 7).master); };
    EXPECT_EQ(captions(), (QStringList{"", "Наименование", "Время приема", "id"}));
    Run({"update INF set newsanpin=4"});
    EXPECT_EQ(captions(), (QStringList{"", "Наименование", "id"}));
    // Only the column is dropped; the query still selects time1 under the new setting.
    EXPECT_EQ(BuildModeLayouts(db(), 7).fixedSource,
              QStringLiteral("select *,iif(time is null,\"\",format(timevalue(time),\"H:mm\"))as "
                             "time1 from eating order by id"));
}

TEST_F(ListLayoutTest, SortSettingsOfTheModes) {
    struct Case {
        int mode;
        int sortColumn;
        bool single;
    };
    for (const Case& c : {Case{0, 2, false}, Case{2, 2, true}, Case{7, 1, false},
                          Case{8, 2, true}, Case{11, 4, false}, Case{14, 2, true},
                          Case{22, 3, false}, Case{28, 4, false}, Case{31, 3, false},
                          Case{32, 3, false}, Case{55, 1, false}, Case{57, 4, false}}) {
        const ModeLayouts layouts = BuildModeLayouts(db(), c.mode);
        EXPECT_EQ(layouts.masterSortColumn, c.sortColumn) << c.mode;
        EXPECT_EQ(layouts.singleSelection, c.single) << c.mode;
    }
    EXPECT_EQ(BuildModeLayouts(db(), 5).detailSortColumn, 2);
    EXPECT_EQ(BuildModeLayouts(db(), 4).detailSortColumn, 0);
    // No layout: the window opens with empty lists.
    EXPECT_TRUE(BuildModeLayouts(db(), 62).master.empty());
}

TEST_F(ListLayoutTest, ColumnsSortByWhatTheyHold) {
    struct Case {
        int mode;
        bool detail;
        int column;  // 1-based
        ListSortKind kind;
    };
    const Case cases[] = {
        {4, false, 5, kSortText},    // recipe collection
        {5, false, 5, kSortText},    //
        {4, false, 6, kSortNumber},  // hidden key
        {4, true, 6, kSortNumber},   //
        {55, false, 2, kSortText},   // meal
        {12, false, 3, kSortText},   // unit
        {19, false, 3, kSortText},   //
        {19, true, 3, kSortText},    //
        {11, false, 5, kSortNumber}, // document number
        {57, false, 5, kSortNumber}, // hidden key
        {22, false, 3, kSortDate},   // date and time sort by the day
    };
    for (const Case& c : cases) {
        const ModeLayouts layouts = BuildModeLayouts(db(), c.mode);
        const ListColumnLayout& layout = c.detail ? layouts.detail : layouts.master;
        // Columns are 1-based in the table and 0-based in the layout. The assertion keeps a layout
        // that came out too short from being indexed past its end.
        ASSERT_LT(c.column - 1, static_cast<int>(layout.size())) << c.mode;
        EXPECT_EQ(layout[c.column - 1].sort, c.kind) << c.mode << " column " << c.column;
    }
}

TEST(ColumnWidths, ShareOfTheListNeverBelowTheMinimum) {
    const auto column = [](int divisor, int minTwips) {
        ListColumn result;
        result.divisor = divisor;
        result.minTwips = minTwips;
        return result;
    };
    const ListColumnLayout layout = {column(0, 0), column(5, 10000), column(4, 100), column(0, 700),
                               column(0, 0)};
    // A width is the list width over the divisor, raised to the minimum: 20000 / 5 = 4000 becomes
    // 10000, while 20000 / 4 = 5000 stands. A divisor of 0 takes no share and leaves just the
    // minimum, 700 or 0. At 60000 the second column's share, 12000, exceeds its minimum.
    EXPECT_EQ(ColumnWidthsTwips(layout, 20000), (std::vector<int>{0, 10000, 5000, 700, 0}));
    EXPECT_EQ(ColumnWidthsTwips(layout, 60000), (std::vector<int>{0, 12000, 15000, 700, 0}));
    // Halves go to the even neighbour: 10/4 = 2.5 -> 2, 14/4 = 3.5 -> 4.
    const ListColumnLayout quarter = {column(4, 0)};
    EXPECT_EQ(ColumnWidthsTwips(quarter, 10), std::vector<int>{2});
    EXPECT_EQ(ColumnWidthsTwips(quarter, 14), std::vector<int>{4});
    EXPECT_EQ(TwipsToPixels(1440, 96), 96);
    // There are 1440 twips to the inch, so at 96 dpi a pixel is 15 twips and 2985 / 15 = 199.
    EXPECT_EQ(TwipsToPixels(2985, 96), 199);
    EXPECT_EQ(PixelsToTwips(96, 96), 1440);
}

TEST(FilterPosition, StoredPositionIsClampedToTheItems) {
    struct Case {
        const char* stored;
        int items;
        int expected;
    };
    // A hand-edited number past an int or past a double chooses an item all the same.
    for (const Case& c : {Case{"5", 10, 5}, Case{"12", 4, 3}, Case{"-1", 4, 0}, Case{"", 4, 0},
                          Case{"abc", 4, 0}, Case{"2", 0, -1}, Case{"0", 0, -1},
                          Case{"99999999999", 4, 3}, Case{"1e400", 4, 0}, Case{"1e400", 0, -1}}) {
        EXPECT_EQ(StoredFilterPosition(QString::fromUtf8(c.stored), c.items), c.expected)
            << c.stored << " of " << c.items;
    }
    EXPECT_EQ(FilterPositionKey(12), QStringLiteral("DG12"));
}

}  // namespace

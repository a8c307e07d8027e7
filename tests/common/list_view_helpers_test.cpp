/*
 * Checks the helpers that set up, sort and fill list views. Column set-up is tested with nested
 * captions, on a list that already has a row and is visible. Sorting is driven by a table of
 * cases: each builds a small list, sorts one column by its kind of data and compares the values
 * read from top to bottom. The last test covers the text a cell shows for a database value.
 */
#include "common/list_view_helpers.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "platform/jet/value.h"

namespace {

QStringList HeaderTexts(QTreeWidget& list) {
    QStringList texts;
    // Goes by the list's own column count, so a missing or surplus column shows up in the
    // comparison.
    for (int column = 0; column < list.columnCount(); ++column) {
        texts << list.headerItem()->text(column);
    }
    return texts;
}

TEST(ListViewColumnsTest, NestedCaptionsAddTheirColumnsInOrder) {
    QTreeWidget list;
    list.setColumnCount(2);
    // The old row and the visible state are there to be undone: after the call the list is
    // expected to be empty and hidden.
    new QTreeWidgetItem(&list, QStringList{QString(), QStringLiteral("old row")});
    list.show();

    // Captions and alignments run in parallel, and a nested list takes one column per entry. Four
    // entries thus make six columns: the nested three become 2 to 4, and the last caption becomes
    // 5.
    SetListViewColumns(
        &list,
        {QString(), QStringLiteral("Код"),
         QStringList{QStringLiteral("Белки"), QStringLiteral("Жиры"), QStringLiteral("Углеводы")},
         QStringLiteral("Итог")},
        {kAlignLeft, kAlignLeft, QVariantList{kAlignRight, kAlignRight, kAlignCenter},
         kAlignCenter});

    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(HeaderTexts(list), (QStringList{QString(), QStringLiteral("Код"),
                                              QStringLiteral("Белки"), QStringLiteral("Жиры"),
                                              QStringLiteral("Углеводы"), QStringLiteral("Итог")}));
    // Alignment flags also hold a vertical part, which is masked out here.
    const auto horizontal = [&](int column) {
        return list.headerItem()->textAlignment(column) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(horizontal(2), Qt::AlignRight);
    EXPECT_EQ(horizontal(4), Qt::AlignHCenter);
    EXPECT_EQ(horizontal(5), Qt::AlignHCenter);
    EXPECT_EQ(horizontal(1), Qt::AlignLeft);
}

// Rows of (name, value); sub-item 1 is the name, which marks the totals row.
struct SortCase {
    const char* title;
    // Counted from 1, with the key column as 1, so 3 means the item's column 2.
    int column;
    int kind;
    bool descending;
    std::vector<std::pair<const char*, const char*>> rows;
    std::vector<const char*> expectedValues;  // of the sorted column, in order
};

TEST(ListViewSortTest, SortsByTheKindOfTheColumnWithTotalsLast) {
    // In the first case the empty cell counts as 0 and falls between -5 and 2,5, while the totals
    // row comes last although its 3 is less than 10. Descending order puts the totals first, and
    // "ИТОГО:" is recognised as well as "Итого:". The blank in "1 000" groups digits, so it sorts
    // above 10.
    const SortCase cases[] = {
        {"numbers with a comma and an empty cell",
         3,
         kSortNumber,
         false,
         {{"a", "10"}, {"b", "-5"}, {"Итого:", "3"}, {"c", "2,5"}, {"d", ""}},
         {"-5", "", "2,5", "10", "3"}},
        {"numbers descending put the totals first",
         3,
         kSortNumber,
         true,
         {{"a", "10"}, {"ИТОГО:", "3"}, {"c", "1 000"}},
         {"3", "1 000", "10"}},
        {"names alphabetically, letter case aside",
         2,
         kSortText,
         false,
         {{"яблоко", ""}, {"Итого:", ""}, {"ёжевика", ""}, {"Апельсин", ""}, {"банан", ""}},
         {"Апельсин", "банан", "ёжевика", "яблоко", "Итого:"}},
        {"dates by day, totals last",
         3,
         kSortDate,
         false,
         {{"a", "01.02.2026"}, {"Итого:", ""}, {"b", "15.01.2026"}, {"c", "31.12.2025"}},
         {"31.12.2025", "15.01.2026", "01.02.2026", ""}},
        {"week labels keep their text as key",
         3,
         kSortDate,
         false,
         {{"a", "Неделя 2"}, {"b", "15.01.2026"}, {"c", "Неделя 1"}},
         {"15.01.2026", "Неделя 1", "Неделя 2"}},
        {"weekdays Monday first",
         3,
         kSortWeekday,
         false,
         {{"a", "Ср"}, {"b", "Пн"}, {"Итого:", ""}, {"c", "Вс"}},
         {"Пн", "Ср", "Вс", ""}},
        {"the key column sorts nothing", 1, kSortText, false, {{"b", "2"}, {"a", "1"}}, {"2", "1"}},
    };
    for (const SortCase& c : cases) {
        QTreeWidget list;
        list.setColumnCount(3);
        for (const auto& [name, value] : c.rows) {
            // The item adds itself to the list, which owns it and deletes it.
            new QTreeWidgetItem(&list, QStringList{QStringLiteral("key"), QString::fromUtf8(name),
                                                   QString::fromUtf8(value)});
        }
        // The final 1 is the sub-item holding the name, by which the totals row is found.
        SortListViewByColumn(&list, c.column, c.descending, c.kind, 1);

        // Turns the column counted from 1 into the item's index. In the key column case all keys
        // are equal, so the values are read instead to show that the order of insertion stayed.
        const int shown = c.column == 1 ? 2 : c.column - 1;
        QStringList actual;
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            actual << list.topLevelItem(row)->text(shown);
        }
        QStringList expected;
        for (const char* value : c.expectedValues) {
            expected << QString::fromUtf8(value);
        }
        EXPECT_EQ(actual, expected) << c.title;
    }
}

TEST(ListViewSortTest, KeepsTheCurrentRow) {
    QTreeWidget list;
    list.setColumnCount(3);
    for (const char* value : {"3", "1", "2"}) {
        new QTreeWidgetItem(&list, QStringList{QString(), QString(), QString::fromLatin1(value)});
    }
    // The pointer is kept to show that sorting moves the items and does not rebuild them: the same
    // item is still current and has gone from row 0 to row 2.
    QTreeWidgetItem* three = list.topLevelItem(0);
    list.setCurrentItem(three);
    SortListViewByColumn(&list, 3, false, kSortNumber, 0);
    EXPECT_EQ(list.currentItem(), three);
    EXPECT_EQ(list.indexOfTopLevelItem(three), 2);
}

}  // namespace

// A cell shows a number with the decimal comma and a text's line breaks as blanks; a lone
// carriage return or a point in a text stays as it is.
TEST(CellTextTest, ShowsNumbersWithTheCommaAndLineBreaksAsBlanks) {
    // Only the pair "\r\n" becomes a blank, one for each pair. In "\r\r\n" the first return stays
    // and the pair after it is replaced, and a lone "\n" stays too. The text "2.5" keeps its point
    // while the number 2.5 gets a comma, and a value without content gives an empty string.
    const struct {
        jet::Value value;
        QString shown;
    } cases[] = {
        {jet::Value(QStringLiteral("строка\r\nдва")), QStringLiteral("строка два")},
        {jet::Value(QStringLiteral("\r\n\r\n")), QStringLiteral("  ")},
        {jet::Value(QStringLiteral("\r\r\n")), QStringLiteral("\r ")},
        {jet::Value(QStringLiteral("a\rb\n")), QStringLiteral("a\rb\n")},
        {jet::Value(QStringLiteral("конец\r")), QStringLiteral("конец\r")},
        {jet::Value(QStringLiteral("2.5")), QStringLiteral("2.5")},
        {jet::Value(2.5), QStringLiteral("2,5")},
        {jet::Value(std::int64_t{-7}), QStringLiteral("-7")},
        {jet::Value(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellText(c.value), c.shown) << c.value.toString().toStdString();
    }
}

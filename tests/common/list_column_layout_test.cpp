#include "common/list_column_layout.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

namespace {

// Widths by the layout's twips, widened to a heading that would not read whole, for a list set
// up as every window sets its lists up.
TEST(ListColumnWidthsTest, ShareMinimumAndHeadingDecideTheWidth) {
    const ListColumnLayout layout = {
        {QString(), 0, 0, kAlignLeft, QString(), kSortText},  // the sort-key column
        {QStringLiteral("Наименование"), 2, 100, kAlignLeft, QStringLiteral("name"), kSortText},
        {QStringLiteral("Калорийность, ккал"), 20, 10, kAlignCenter, QStringLiteral("e"),
         kSortNumber},
        {QStringLiteral("Г"), 0, 1440, kAlignRight, QStringLiteral("g"), kSortNumber},
        {QStringLiteral("id"), 0, 0, kAlignLeft, QStringLiteral("id"), kSortNumber},
    };
    QTreeWidget list;
    QVariantList captions;
    QVariantList alignments;
    for (const ListColumn& column : layout) {
        captions << column.caption;
        alignments << static_cast<int>(column.alignment);
    }
    SetListViewColumns(&list, captions, alignments);
    const int dpi = list.logicalDpiX();
    const QFontMetrics metrics(list.header()->font());

    ApplyListColumnWidths(&list, layout, 7200);

    QHeaderView* header = list.header();
    EXPECT_TRUE(header->isSectionHidden(0));
    EXPECT_TRUE(header->isSectionHidden(4));
    EXPECT_EQ(list.columnWidth(1), TwipsToPixels(3600, dpi));  // half the list
    EXPECT_EQ(list.columnWidth(3), TwipsToPixels(1440, dpi));  // its minimum, an inch
    // A twentieth of the list (360 twips) would cut the heading.
    EXPECT_GT(TwipsToPixels(360, dpi), 0);
    EXPECT_LT(TwipsToPixels(360, dpi), metrics.horizontalAdvance(layout[2].caption));
    EXPECT_GT(list.columnWidth(2), metrics.horizontalAdvance(layout[2].caption));

    // A column that gets a width again is shown again.
    ListColumnLayout shown = layout;
    shown[4].minTwips = 500;
    ApplyListColumnWidths(&list, shown, 7200);
    EXPECT_FALSE(header->isSectionHidden(4));
}

}  // namespace

#include "planmenu/tablet_widget.h"

#include <QTableWidget>
#include <gtest/gtest.h>

#include "tests/calc/calc_fixture.h"

namespace {

class TabletWidgetTest : public CalcTest {};

TEST_F(TabletWidgetTest, MenuTypeWithoutDaysGivesOneCellAndNoDish) {
    TabletWidget tablet(db());
    bool findEnabled = true;
    QObject::connect(&tablet, &TabletWidget::findEnabledChanged,
                     [&](bool enabled) { findEnabled = enabled; });
    tablet.setMenuTypeId(1);
    tablet.fillPlanTablet(false, false);
    EXPECT_EQ(tablet.grid()->rowCount(), 1);
    EXPECT_EQ(tablet.grid()->columnCount(), 1);
    EXPECT_EQ(tablet.selectedCellIds(), TabletCellIds{});
    EXPECT_FALSE(findEnabled);
}

}  // namespace

/*
 * Checks the dialog in which plan menus are ticked and a day is picked for each, from the rows
 * read out of the database to the pairs of menu and day handed over on OK. A test inserts its
 * menus first and builds the dialog afterwards. An accepted OK sets the global DialogConfirmed to
 * -1 and fills chosenDays; a stopped one leaves both as they were.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "common/program_variables.h"
#include "planmenu/frm_day_menu_rows.h"
#include "planmenu/frm_day_menu_window.h"
#include "tests/calc/calc_fixture.h"

namespace {

class DayMenuTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"delete from days", "delete from type_menu"});
        // This global outlives a test, so a -1 left by an earlier one would hide an OK that did
        // nothing.
        DialogConfirmed = 0;
    }
    // A plan menu with `days` planned days numbered id*10 + 1, ...
    static void Menu(int id, const QString& name, int status, int season, int days) {
        db().Execute(QStringLiteral("insert into type_menu (id, tname, status, sezon, "
                                    "sumdolpotr) values (?, ?, ?, ?, 0)"),
                     {id, name, status, season});
        // Menu 1 gets days 11, 12 and so on; ids of different menus stay apart up to ten days
        // each. With zero days the menu has no days rows at all.
        for (int day = 1; day <= days; ++day) {
            db().Execute(
                QStringLiteral("insert into days (id, dname, id_type_menu) values (?, ?, ?)"),
                {id * 10 + day, QStringLiteral("День %1").arg(day), id});
        }
    }
    static std::vector<std::int32_t> Ids(const std::vector<DayMenuPlanRow>& rows) {
        std::vector<std::int32_t> ids;
        for (const DayMenuPlanRow& row : rows) {
            ids.push_back(row.menuTypeId);
        }
        return ids;
    }
};

TEST_F(DayMenuTest, RowsArePlanMenusWithDaysByDisplayName) {
    Menu(1, "Сад", 2, 1, 2);
    Menu(2, "Ясли", 1, 0, 1);
    Menu(3, "Без дней", 2, 0, 0);
    Menu(4, "Лагерь", 2, 9, 1);
    const std::vector<DayMenuPlanRow> rows = ReadDayMenuPlanRows(db());
    // Menu 3 drops out for want of days, and the rest sort by name, not id: Лагерь, Сад, Ясли. In
    // the captions below, status 2 reads as by meal and 1 as by category, while season 0 adds
    // nothing.
    ASSERT_EQ(Ids(rows), std::vector<std::int32_t>({4, 1, 2}));
    EXPECT_EQ(rows[0].displayName, "Лагерь (летне-осенний) по приемам пищи");
    EXPECT_EQ(rows[1].displayName, "Сад (осенне-зимний) по приемам пищи");
    EXPECT_EQ(rows[2].displayName, "Ясли по категориям блюд");
    EXPECT_EQ(rows[1].grouping, "2");
    ASSERT_EQ(rows[1].days.size(), 2u);
    EXPECT_EQ(rows[1].days[1].text, "День 2");
    EXPECT_EQ(rows[1].days[1].id, 12);

    const QString sixty(60, QLatin1Char('a'));
    EXPECT_EQ(DayMenuRowCaption(sixty), sixty);
    // A caption of 61 characters is cut to 57 plus three dots, which makes 60 again.
    EXPECT_EQ(DayMenuRowCaption(sixty + "b"), QString(57, QLatin1Char('a')) + "...");
}

TEST_F(DayMenuTest, OnlyOneGroupingCanBeTicked) {
    Menu(1, "А", 2, 0, 1);
    Menu(2, "Б", 1, 0, 1);
    Menu(3, "В", 2, 0, 1);
    FrmDayMenu dialog(db());
    ASSERT_EQ(dialog.Ch1.size(), 3u);
    EXPECT_FALSE(dialog.Cm1[0]->isEnabled());
    dialog.Ch1[0]->click();
    EXPECT_TRUE(dialog.Cm1[0]->isEnabled());
    EXPECT_FALSE(dialog.Ch1[1]->isEnabled());
    EXPECT_TRUE(dialog.Ch1[2]->isEnabled());
    // With the first tick gone the third still holds the by-meal grouping, so the second row stays
    // disabled until no tick is left.
    dialog.Ch1[2]->click();
    dialog.Ch1[0]->click();
    EXPECT_FALSE(dialog.Ch1[1]->isEnabled());
    dialog.Ch1[2]->click();
    for (QCheckBox* tick : dialog.Ch1) {
        EXPECT_TRUE(tick->isEnabled());
    }
}

TEST_F(DayMenuTest, PagesOfNineAndTheChosenPairsInRowOrder) {
    for (int id = 1; id <= 10; ++id) {
        // Letters from Б to К keep the name order equal to the id order, so row i is menu i + 1; a
        // plain number would sort 10 before 2.
        Menu(id, QStringLiteral("Меню %1").arg(QChar(u'А' + id)), 2, 0, 2);
    }
    FrmDayMenu dialog(db());
    // Child widgets report isVisible only once their window is shown.
    dialog.show();
    ASSERT_EQ(dialog.Ch1.size(), 10u);
    EXPECT_TRUE(dialog.Ch1[8]->isVisible());
    EXPECT_FALSE(dialog.Ch1[9]->isVisible());
    dialog.Ch1[1]->click();
    dialog.Cm1[1]->setCurrentIndex(1);
    dialog.PageForward->click();
    EXPECT_EQ(dialog.page(), 1);
    EXPECT_FALSE(dialog.Ch1[1]->isVisible());
    EXPECT_TRUE(dialog.Ch1[9]->isVisible());
    dialog.PageForward->click();
    EXPECT_EQ(dialog.page(), 1);
    dialog.Ch1[9]->click();
    dialog.OKButton->click();
    EXPECT_EQ(DialogConfirmed, -1);
    // Row 1 is menu 2 with its second day, 22, ticked on the page now hidden; row 9 is menu 10
    // with its first day, 101, preselected.
    EXPECT_EQ(dialog.chosenDays(),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 22}, {10, 101}}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(DayMenuTest, ATickedPlanMenuWithoutADayStopsOk) {
    Menu(1, "А", 2, 0, 1);
    Menu(2, "Б", 2, 0, 1);
    FrmDayMenu dialog(db());
    dialog.Ch1[0]->click();
    dialog.Ch1[1]->click();
    dialog.Cm1[1]->setCurrentIndex(-1);
    dialog.OKButton_Click();
    EXPECT_EQ(messages(), QStringList({"Необходимо обязательно выбрат из списка день у плана меню "
                                       "\"Б по приемам пищи\" ."}));
    EXPECT_EQ(DialogConfirmed, 0);
    EXPECT_FALSE(dialog.chosenDays());
    // Once unticked, the row without a day no longer matters and OK goes through.
    dialog.Ch1[1]->click();
    dialog.OKButton_Click();
    EXPECT_EQ(dialog.chosenDays(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 11}}));
}

// The dialog opens centred over the window it is opened from, not at the screen's corner
// where it would cover the main window's menu bar.
TEST_F(DayMenuTest, TheDialogOpensOverItsOwner) {
    Menu(1, "А", 2, 0, 1);
    QWidget owner;
    owner.setGeometry(150, 200, 640, 480);
    owner.show();
    FrmDayMenu dialog(db(), &owner);
    dialog.show();
    // The owner stands away from the screen corner, so a dialog placed at the corner would fall
    // outside its frame.
    EXPECT_TRUE(owner.frameGeometry().contains(dialog.frameGeometry()))
        << dialog.x() << "," << dialog.y();
}

TEST_F(DayMenuTest, WithoutPlanMenusOkHandsOverNothing) {
    FrmDayMenu dialog(db());
    EXPECT_TRUE(dialog.Ch1.empty());
    dialog.OKButton_Click();
    EXPECT_EQ(DialogConfirmed, -1);
    // Confirming with no rows gives an empty list, which differs from the missing value left by a
    // stopped OK.
    ASSERT_TRUE(dialog.chosenDays());
    EXPECT_TRUE(dialog.chosenDays()->empty());
}

}  // namespace

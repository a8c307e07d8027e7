/*
 * Exercises the card-editing widgets: a form that builds its controls from a list of field
 * descriptions, and a panel that spreads nutrient boxes over pages. Fields and boxes are addressed
 * by their position in the list they were built from. The widget tests use hand-made lists and
 * need no database, only a running QApplication; the last test reads the nutrient list from the
 * fixture's database.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "cards/field_form.h"
#include "cards/nutrient_panel.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/key_click.h"

using cards::FieldForm;
using cards::FieldKind;
using cards::FormField;
using cards::NutrientEntry;
using cards::NutrientPanel;

namespace {

// The tests refer to these by index: 0 heading, 1 list, 2 text, 3 long text, 4 text.
std::vector<FormField> SampleFormFields() {
    return {
        {QStringLiteral("Общая информация:"), FieldKind::Heading, {}, 0, 0, 0},
        {QStringLiteral("Период срока хранения"), FieldKind::List, QStringLiteral("time_period"), 5,
         1, 0},
        {QStringLiteral("Наименование"), FieldKind::Text, QStringLiteral("pname"), 255, 2, 0},
        {QStringLiteral("Технология приготовления"), FieldKind::LongText,
         QStringLiteral("description"), 0, 0, 0},
        {QStringLiteral("Плановая цена, руб. за единицу измерения"), FieldKind::Text,
         QStringLiteral("plpris"), 0, 0, 2},
    };
}

// Builds entries N0, N1 and so on, so that paging can be tested with an exact number of boxes.
std::vector<NutrientEntry> Entries(int count) {
    std::vector<NutrientEntry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back({QStringLiteral("N%1").arg(i), {}, i, 0});
    }
    return entries;
}

}  // namespace

TEST(FieldFormTest, BuildsOneControlPerFieldOfItsKind) {
    FieldForm form(SampleFormFields());
    // A heading has a bold label but no control, so callers must expect null for its index.
    EXPECT_EQ(form.control(0), nullptr);
    EXPECT_TRUE(form.label(0)->font().bold());
    ASSERT_NE(form.comboBox(1), nullptr);
    ASSERT_NE(form.textBox(2), nullptr);
    ASSERT_NE(form.longTextBox(3), nullptr);
    EXPECT_EQ(form.rowCount(), 6);  // the long text takes two rows
    EXPECT_TRUE(form.label(2)->alignment() & Qt::AlignRight);
    EXPECT_EQ(form.fieldOf(form.textBox(4)), 4);
    // The line edit inside a combo box is a widget of its own, yet it must lead back to the field
    // that owns it.
    EXPECT_EQ(form.fieldOf(form.comboBox(1)->lineEdit()), 1);
}

TEST(FieldFormTest, ListsMatchByItemData) {
    FieldForm form(SampleFormFields());
    form.fillLists();
    ASSERT_EQ(form.comboBox(1)->count(), 5);
    // Filling a list selects nothing: the index is -1 and the item id reads as 0.
    EXPECT_EQ(form.listIndex(1), -1);
    EXPECT_EQ(form.itemId(1), 0);
    EXPECT_EQ(form.selectItemById(1, 4), 3);
    EXPECT_EQ(form.text(1), QStringLiteral("мес."));
    EXPECT_EQ(form.itemId(1), 4);
    // An unknown id is reported by -1 without touching the selection, so clearing a list takes an
    // explicit setListIndex with -1.
    EXPECT_EQ(form.selectItemById(1, 99), -1);
    EXPECT_EQ(form.itemId(1), 4);  // the choice stays
    form.setListIndex(1, -1);
    EXPECT_EQ(form.text(1), QString());
}

TEST(FieldFormTest, ReportsEnterAndFocusMoves) {
    FieldForm form(SampleFormFields());
    form.show();
    // Qt gives keyboard focus only to widgets of the active window, so the focus signals below
    // depend on this.
    QApplication::setActiveWindow(&form);
    std::vector<int> enter, entered, left;
    QObject::connect(&form, &FieldForm::enterPressed, [&](int i) { enter.push_back(i); });
    QObject::connect(&form, &FieldForm::entered, [&](int i) { entered.push_back(i); });
    QObject::connect(&form, &FieldForm::left, [&](int i) { left.push_back(i); });
    ASSERT_TRUE(form.focusField(2));
    // Showing the form and moving to field 2 may already have reported a field as left; only later
    // moves are to be counted.
    left.clear();
    form.setText(2, QStringLiteral("Молоко"));
    KeyClick(form.textBox(2), Qt::Key_Return);
    KeyClick(form.textBox(2), Qt::Key_Return, Qt::ShiftModifier);
    // Only the plain Enter is reported, not the one with Shift.
    EXPECT_EQ(enter, std::vector<int>{2});
    form.setText(4, QStringLiteral("12,5"));
    ASSERT_TRUE(form.focusField(4));
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered.back(), 4);
    // Entering a text field selects its whole content, which is why the text is set before the
    // focus moves.
    EXPECT_EQ(form.textBox(4)->selectedText(), QStringLiteral("12,5"));
    // Field 2 is left once, by the move to field 4; pressing Enter did not move the focus.
    EXPECT_EQ(left, std::vector<int>{2});
}

TEST(NutrientPanelTest, PagesByPageSize) {
    struct Case {
        int entries;
        int pageSize;
        bool paging;
        int lastPage;
    };
    // The last page is (entries - 1) / pageSize in whole numbers: 27 entries by 13 give 26 / 13 =
    // 2, the third page holding one box. Paging appears as soon as the entries fill a page, so 12
    // by 12 shows the buttons although there is only page 0.
    for (const Case c : {Case{5, 12, false, 0}, Case{11, 12, false, 0}, Case{12, 12, true, 0},
                         Case{13, 12, true, 1}, Case{13, 13, true, 0}, Case{27, 13, true, 2}}) {
        NutrientPanel panel(Entries(c.entries), c.pageSize);
        panel.show();
        SCOPED_TRACE(testing::Message() << c.entries << " by " << c.pageSize);
        EXPECT_EQ(panel.pagingShown(), c.paging);
        EXPECT_EQ(panel.nextButton()->isVisible(), c.paging);
        EXPECT_EQ(panel.lastPage(), c.lastPage);
        EXPECT_TRUE(panel.box(0)->isVisible());
        EXPECT_EQ(panel.box(c.entries - 1)->isVisible(), c.lastPage == 0);
        // Four clicks are more than the largest case has pages, so they run into the upper limit.
        for (int k = 0; k < 4; ++k) {
            panel.nextButton()->click();
        }
        EXPECT_EQ(panel.page(), c.lastPage);  // never past the last page holding an entry
        EXPECT_TRUE(panel.box(c.entries - 1)->isVisible());
        EXPECT_EQ(panel.box(0)->isVisible(), c.lastPage == 0);
        panel.previousButton()->click();
        // One step back from the last page, stopping at page 0.
        EXPECT_EQ(panel.page(), std::max(c.lastPage - 1, 0));
    }
}

TEST(NutrientPanelTest, FocusingABoxShowsItsPage) {
    NutrientPanel panel(Entries(15), 12);
    panel.show();
    ASSERT_TRUE(panel.focusBox(13));
    EXPECT_EQ(panel.page(), 1);
    // The page starts at its own first box, 12, not at the focused box 13.
    EXPECT_EQ(panel.firstShownBox(), 12);
}

class NutrientEntriesTest : public CalcTest {};

TEST_F(NutrientEntriesTest, BasicNutrientsThenVitaminsById) {
    // Existing vitamins are removed so that the counts below are exact. Id 7 goes in before id 3
    // to show that the order comes from the id and not from insertion.
    Run({"DELETE FROM vitamin",
         "INSERT INTO vitamin (id, vname, shname, ispCard) VALUES (7, 'Кальций', 'Ca', 0)",
         "INSERT INTO vitamin (id, vname, shname, ispCard) VALUES (3, 'Витамин C', 'C', -1)"});
    const auto all = cards::NutrientEntries(db(), false);
    // Four basic nutrients come first, then the two vitamins, captioned with their short names.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].caption, QStringLiteral("Белки, г"));
    EXPECT_EQ(all[3].column, QStringLiteral("calories"));
    EXPECT_EQ(all[2].checkLevel, 1);
    EXPECT_EQ(all[3].checkLevel, 0);
    EXPECT_EQ(all[4].vitaminId, 3);
    EXPECT_EQ(all[4].caption, QStringLiteral("C"));
    EXPECT_EQ(all[5].vitaminId, 7);
    // With true, only vitamins whose ispCard is set remain, here id 3; the four basic nutrients
    // stay in either case.
    const auto onCards = cards::NutrientEntries(db(), true);
    ASSERT_EQ(onCards.size(), 5u);
    EXPECT_EQ(onCards[4].vitaminId, 3);
}

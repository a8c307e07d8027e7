/*
 * Drives the card import dialog with synthetic clicks and key presses, then compares what it shows
 * with what it writes to the CardImportParams it was given and to the global DialogConfirmed. One
 * test walks through the checks behind the Ok button one failure at a time and then accepts; the
 * other leaves by Escape and pages the diet boxes. Both start from the same lists, which the
 * fixture builds.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QCoreApplication>
#include <QKeyEvent>

#include "common/program_variables.h"
#include "packages/imp_car.h"
#include "tests/db/database_fixture.h"

namespace {

// sendEvent delivers at once and does not take ownership, so the event can live on the stack and
// the effect can be checked on the next line.
void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

class ImpCarTest : public DatabaseTest {
protected:
    ImpCar::Setup setup() {
        ImpCar::Setup s;
        // The first test picks these by position: index 1, the dash, is refused as no choice, and
        // index 2 is accepted and comes back as ImportCollectionId -1.
        s.collections = {{"Сборник", 3}, {"—", -1}, {"Новый", 0}};
        s.categories = {{"Каши", 5}};
        s.culinaryKinds = {{"Варка", 7}};
        s.eaterTypes = {{11, "ясли"}, {12, "сад"}};
        // The order is the reverse of eaterTypes, so only matching by name gives tab 0 (ясли) its
        // 140.
        s.xmlOutputs = {{"сад", 200, 0, 0}, {"ясли", 140, 10, 0}};
        for (int i = 0; i < 50; ++i) {
            s.diets.push_back(QString::number(i));
        }
        return s;
    }
    void SetUp() override {
        DatabaseTest::SetUp();
        params_.ImportCardName = "Каша";
        params_.ImportCardNumber = "1";
        // The flag is global and outlives a test: a -1 left by an accepted dialog would spoil the
        // next one.
        DialogConfirmed = 0;
    }
    CardImportParams params_;
};

TEST_F(ImpCarTest, ChecksInOrderAndWritesNothingUntilEverythingPasses) {
    ImpCar dialog(params_, setup());
    dialog.show();
    // Each tab takes the XML outputs of its own type of eaters.
    EXPECT_EQ(dialog.Text1(0)->text(), "140");
    EXPECT_EQ(dialog.Text1(1)->text(), "200");
    // Each change also mends the fault of the step before, so the message names the next check.
    // Two spaces pass as a name; only empty text is refused.
    const struct {
        std::function<void()> change;
        const char* message;
    } steps[] = {
        {[&] { dialog.Text3()->setText(""); }, "Обязательно заполните название технологической карты."},
        {[&] { dialog.Text3()->setText("  "); dialog.Text2()->clear(); },
         "Обязательно заполните номер технологической карты."},
        {[&] { dialog.Text2()->setText("5"); dialog.Combo1()->setCurrentIndex(1); },
         "Обязательно выберите сборник рецептур."},
        // The last tab is checked too.
        {[&] { dialog.Combo1()->setCurrentIndex(2); dialog.Text1(1)->setText("-5"); },
         "Выход блюда должен быть больше нуля."},
    };
    for (const auto& step : steps) {
        step.change();
        dialog.findChild<QPushButton*>("Ok")->click();
        EXPECT_EQ(messages().back(), step.message);
        EXPECT_EQ(params_.ImportCardName, "Каша");
        EXPECT_EQ(DialogConfirmed, 0);
    }
    // Nothing here switches tabs: the failed output check brought its own tab to the front.
    EXPECT_EQ(dialog.TabStrip1()->currentIndex(), 1);
    EXPECT_TRUE(dialog.Text1(1)->isVisible());
    EXPECT_FALSE(dialog.Text1(0)->isVisible());
    EXPECT_EQ(dialog.Label5()->text(), "Новый сборник");

    dialog.Text1(1)->setText("12,5");
    // Ctrl+Enter accepts like the Ok button, and the comma in 12,5 is read as the decimal sign.
    Press(dialog.Text1(1), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(DialogConfirmed, -1);
    EXPECT_EQ(params_.ImportCardName, "  ");
    EXPECT_EQ(params_.ImportCollectionName, "Новый");
    EXPECT_EQ(params_.ImportCollectionId, -1);
    EXPECT_EQ(params_.ImportCategoryId, 5);
    ASSERT_EQ(params_.ImportCardOutputs.size(), 2u);
    EXPECT_EQ(params_.ImportCardOutputs[1].eaterTypeId, 12);
    EXPECT_DOUBLE_EQ(params_.ImportCardOutputs[1].output1, 12.5);
}

TEST_F(ImpCarTest, EscapeClosesWithoutAnswersAndDietsPageByPairsOfBlocks) {
    ImpCar dialog(params_, setup());
    dialog.show();
    dialog.Text2()->setFocus();
    Press(dialog.Text2(), Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.Text6());
    Press(dialog.Text6(), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(DialogConfirmed, 0);
    EXPECT_EQ(params_.ImportCardOutputs.size(), 0u);

    const auto shown = [&] {
        QList<int> boxes;
        for (int i = 0; i < 50; ++i) {
            // The dialog is closed by now, so isVisible would be false for every box; isHidden
            // still tells which ones the paging hid.
            if (!dialog.Ch1(i)->isHidden()) boxes << i;
        }
        return boxes;
    };
    EXPECT_EQ(shown().front(), 0);
    EXPECT_EQ(shown().back(), 29);
    dialog.Cmd1(1)->click();
    // The second click has nowhere to go: 50 diets at 30 a page end with boxes 30 to 49.
    dialog.Cmd1(1)->click();
    EXPECT_EQ(shown().front(), 30);
    EXPECT_EQ(shown().back(), 49);
    dialog.Cmd1(0)->click();
    dialog.Cmd1(0)->click();
    EXPECT_EQ(shown().back(), 29);
    EXPECT_EQ(dialog.DietColumn(), 0);
    // The first page is showing, so box 49 is hidden and must be marked all the same.
    dialog.Mark(true)->click();
    EXPECT_TRUE(dialog.Ch1(49)->isChecked());
}

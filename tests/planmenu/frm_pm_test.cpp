/*
 * Drives the plan menu window through its toolbar, lists and tablet, and checks the database rows,
 * messages and global values that result. The fixture fills two menu types with days and dishes,
 * and Open writes the starting menu type position to the settings before it builds and activates
 * the window. A menu type grouped by meal can be shown as a tablet or as lists, one grouped by
 * category only as lists. Commands pass their context to printouts, analyses and cards through
 * globals such as CurrentRecordId and SelectedMenuTypeId, so tests set or clear these before a
 * command and read them after it.
 */
#include "planmenu/frm_pm.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QApplication>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/list_view_helpers.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "planmenu/plan_menu_list.h"
#include "planmenu/register_plan_menu_window.h"
#include "planmenu/tablet_widget.h"
#include "platform/settings/settings.h"
#include "recordcard/record_card_dialog.h"
#include "tests/planmenu/tablet_fixture.h"

namespace {

const QString kLockCaption = QStringLiteral("План-меню - Закрыт доступ для редактирования");

// Menu type 1 "Основное" (by dish category, first in the combo) with day 21; menu type 2 "Сад"
// (by meal) with days 11 and 12. Each day 11 and 21: Чай (breakfast), Суп (lunch), Каша
// (breakfast); categories 1 "Супы" (Суп), 2 "Вторые" (Каша), 3 "Напитки" (Чай).
class FrmPmTest : public TabletTest {
protected:
    void SetUp() override {
        TabletTest::SetUp();
        // The category ids run against the order of the card ids (30 is in 2, 31 in 1, 32 in 3),
        // so a list sorted by card instead of category would show.
        Run({"delete from type_meal",
             "insert into type_meal (id, tname) values (1, 'Супы')",
             "insert into type_meal (id, tname) values (2, 'Вторые')",
             "insert into type_meal (id, tname) values (3, 'Напитки')",
             "update card_recipes set id_type_meal=2 where id=30",
             "update card_recipes set id_type_meal=1 where id=31",
             "update card_recipes set id_type_meal=3 where id=32"});
        AddDay(11, "День 1");
        AddDay(12, "День 2");
        AddDay(21, "День 1", 1);
        for (int day : {11, 21}) {
            // A row id is the day times ten plus a running number: day 21 gets 211 for Чай, 212
            // for Суп and 213 for Каша. The tests expect these ids literally. Day 12 is left
            // without dishes.
            Plan(day * 10 + 1, day, 1, 32);
            Plan(day * 10 + 2, day, 2, 31);
            Plan(day * 10 + 3, day, 1, 30);
        }
        // Starts each test with the output columns hidden and editing allowed; a test that needs
        // it otherwise changes the value itself.
        Run({"update inf set galka=0"});
        settings::WriteSetting("User", "zapretPlM", "0");
        RefKind = 6;
    }

    // The settings and RefKind are written before the window exists, because they decide what it
    // opens with. Delete-on-close is switched off since the unique_ptr owns the window, and
    // closing it would otherwise lead to a second delete. Form_Activate is called directly, so the
    // test does not depend on the desktop giving the window focus.
    std::unique_ptr<frmPM> Open(const QString& dg6) {
        settings::WriteSetting("User", "DG6", dg6);
        RefKind = 6;
        auto window = std::make_unique<frmPM>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1000, 700);
        window->show();
        window->Form_Activate();
        return window;
    }

};

TEST_F(FrmPmTest, MenuTypeGroupedByMealOpensTheTabletByCategoryTheLists) {
    struct Case {
        const char* dg6;
        bool tablet;
        const char* menuType;
    };
    // A position beyond the last selects the last; -1 reads as 0 and selects the first.
    for (const Case& c : {Case{"1", true, "Сад"}, Case{"0", false, "Основное"},
                          Case{"7", true, "Сад"}, Case{"-1", false, "Основное"}}) {
        // The setting is a position in the combo, not a menu type id: 0 is Основное and 1 is Сад,
        // so 7 is brought down to 1. The view follows from the grouping of the menu type found
        // there, and with it which buttons are shown.
        const auto window = Open(c.dg6);
        EXPECT_EQ(window->TabletView(), c.tablet) << c.dg6;
        EXPECT_EQ(window->MenuTypeCombo()->currentText(), c.menuType);
        // isHidden asks only whether the box itself was hidden, whereas isVisible would also
        // depend on its parents and on room in the toolbar.
        EXPECT_EQ(window->EaterTypeCombo()->isHidden(), !c.tablet);
        EXPECT_EQ(window->Button("keyCut")->isVisible(), c.tablet);
        EXPECT_EQ(window->Button("keyUp")->isVisible(), !c.tablet);
        EXPECT_EQ(window->Button("keyMap")->isChecked(), c.tablet);
        EXPECT_EQ(window->Button("keyMap")->isEnabled(), c.tablet);
        EXPECT_EQ(window->MenuItem("keyPrintPMP")->isVisible(), c.tablet);
        EXPECT_EQ(window->DayList()->isVisibleTo(window.get()), !c.tablet);
        EXPECT_EQ(window->windowTitle(), "План-меню");
    }
}

// The types of eaters come from the chosen menu type alone, whatever another window left in the
// hand-over values; the first is chosen and the tablet shows its outputs.
TEST_F(FrmPmTest, OpeningOnAMenuTypeByMealListsItsTypesOfEatersAndChoosesTheFirst) {
    // Zero stands for no earlier window and 1 for the menu type by category. In both cases the
    // window must replace the value with its own menu type, 2.
    for (const std::int32_t leftOver : {0, 1}) {
        RowMenuTypeId = leftOver;
        const auto window = Open("1");
        ASSERT_TRUE(window->TabletView());
        QComboBox* eaters = window->EaterTypeCombo();
        ASSERT_EQ(eaters->count(), 2) << leftOver;
        EXPECT_EQ(eaters->itemText(0), "1.5-3");
        EXPECT_EQ(eaters->itemText(1), "3-7");
        EXPECT_EQ(eaters->currentIndex(), 0);
        EXPECT_EQ(RowMenuTypeId, 2);
        // Чай, the first breakfast dish of day 11, with its output for "1.5-3".
        ASSERT_EQ(window->Tablet()->selectedCellIds().planMenuId, 111);
        QTableWidget* grid = window->Tablet()->grid();
        // The cell to the right of the current dish holds the output for the first type of eaters.
        const QTableWidgetItem* output = grid->item(grid->currentRow(), grid->currentColumn() + 1);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->text(), "180");
    }
}

// At the size it gives itself the window shows its whole toolbar: the menu-type and eater boxes
// are not folded away behind the toolbar's extension button.
TEST_F(FrmPmTest, ItsOwnSizeShowsTheWholeToolbar) {
    // The window is built by hand here, because Open would resize it to 1000 by 700 and hide a
    // default size that is too narrow.
    settings::WriteSetting("User", "DG6", "1");
    RefKind = 6;
    frmPM window;
    window.show();
    window.Form_Activate();
    EXPECT_TRUE(window.EaterTypeCombo()->isVisible());
}

TEST_F(FrmPmTest, PlanMenuModeOpensThisWindowAndFindsItByModeWhileLocked) {
    settings::WriteSetting("User", "zapretPlM", "1");
    settings::WriteSetting("User", "DG6", "0");
    RegisterPlanMenuWindow();
    RefKind = 6;
    OpenTableWindow();
    // The second call must find the window opened by the first instead of making another. The lock
    // changes the title, so a search by caption would miss it; that is why the loop below counts
    // windows by mode and expects one.
    RefKind = 6;
    OpenTableWindow();
    int open = 0;
    QWidget* found = nullptr;
    for (QWidget* window : LoadedWindows()) {
        if (TableWindowMode(window) == 6) {
            ++open;
            found = window;
        }
    }
    ASSERT_EQ(open, 1);
    ASSERT_NE(qobject_cast<frmPM*>(found), nullptr);
    EXPECT_EQ(found->windowTitle(), kLockCaption);
    // With delete-on-close off, close leaves the object alive and the delete below is the only
    // one. The window has to go, or it would still be among the loaded windows in later tests.
    found->setAttribute(Qt::WA_DeleteOnClose, false);
    found->close();
    delete found;
}

TEST_F(FrmPmTest, ListViewShowsTheDishesOfTheFirstDayByCategoryWithTheDayMarked) {
    const auto window = Open("0");
    QTreeWidget* days = window->DayList();
    QTreeWidget* dishes = window->DishList();
    ASSERT_EQ(days->topLevelItemCount(), 1);
    EXPECT_EQ(days->topLevelItem(0)->text(1), "День 1");
    EXPECT_EQ(days->topLevelItem(0)->foreground(1).color(), QColor(255, 0, 0));
    EXPECT_TRUE(days->topLevelItem(0)->font(1).bold());
    EXPECT_EQ(dishes->headerItem()->text(1), "Категория блюда");
    ASSERT_EQ(dishes->topLevelItemCount(), 3);
    // Rows follow the category ids 1, 2, 3, so Суп comes first although Чай has the lowest
    // plan_menu id.
    EXPECT_EQ(dishes->topLevelItem(0)->text(1), "Супы");
    EXPECT_EQ(dishes->topLevelItem(1)->text(3), "1 (12)");
    // The last column holds the plan_menu row, the one before it the card.
    EXPECT_EQ(dishes->topLevelItem(0)->text(5), "212");
    EXPECT_EQ(dishes->topLevelItem(0)->text(4), "31");
    // SetIds puts the id of the marked day into the global that other windows and printouts read.
    window->SetIds();
    EXPECT_EQ(CurrentRecordId, 21);

    // With outputs shown, one column per type of eaters in use stands before the two ids.
    Run({"update inf set galka=-1"});
    window->ref();
    // Six columns become eight: the outputs of two types of eaters take 4 and 5, which moves the
    // card to 6 and the plan_menu row to 7. Code that needs the ids should therefore count from
    // the last column.
    ASSERT_EQ(dishes->columnCount(), 8);
    EXPECT_EQ(dishes->headerItem()->text(4), "Ясли");
    EXPECT_EQ(dishes->topLevelItem(0)->text(7), "212");
    EXPECT_EQ(dishes->topLevelItem(0)->text(2), "Суп");
    Run({"update inf set galka=0"});

    // The tablet cannot show a menu type grouped by category.
    window->Toolbar1_ButtonClick("keyMap");
    EXPECT_FALSE(window->TabletView());
    EXPECT_TRUE(window->Button("keyTable")->isChecked());

    // Choosing the menu type grouped by meal in the list view keeps the lists, by meal.
    window->MenuTypeCombo()->setCurrentIndex(1);
    ASSERT_EQ(days->topLevelItemCount(), 2);
    EXPECT_EQ(dishes->headerItem()->text(1), "Прием пищи");
    EXPECT_EQ(dishes->topLevelItem(0)->text(1), "Завтрак");
    EXPECT_EQ(window->MenuTypeId(), 2);
    // The position 1 is stored, not the menu type id 2, which matches what Open writes.
    EXPECT_EQ(settings::ReadSettingText("User", "DG6", ""), "1");
    // Now the tablet may be shown; the view switch keeps the menu type.
    window->Toolbar1_ButtonClick("keyMap");
    EXPECT_TRUE(window->TabletView());
    EXPECT_EQ(window->MenuTypeId(), 2);
    window->Toolbar1_ButtonClick("keyTable");
    EXPECT_FALSE(window->TabletView());
    EXPECT_EQ(window->MenuTypeId(), 2);
}

// Sends a real press and release, so the list goes through its own mouse handling, selection and
// click signals included, which setting the current item in code would not do. The events go to
// the viewport because item views take mouse input there. The list must be laid out first, or the
// row has no usable rectangle. On release the set of held buttons is empty, as Qt reports it.
void Click(QTreeWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    const QPointF position(rect.left() + 60, rect.center().y());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, position, list->viewport()->mapToGlobal(position), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    }
}

TEST_F(FrmPmTest, ActivationSelectsTheClickedDayAndDishAgain) {
    // Both dishes are for lunch on day 12, which gives it a list of two rows, different in length
    // from the three of day 11.
    Plan(121, 12, 2, 31);
    Plan(122, 12, 2, 30);
    const auto window = Open("0");
    window->MenuTypeCombo()->setCurrentIndex(1);
    ASSERT_FALSE(window->TabletView());
    QTreeWidget* days = window->DayList();
    QTreeWidget* dishes = window->DishList();
    ASSERT_EQ(days->topLevelItemCount(), 2);
    Click(days, 1);
    ASSERT_EQ(dishes->topLevelItemCount(), 2);
    EXPECT_TRUE(days->topLevelItem(1)->font(1).bold());
    EXPECT_FALSE(days->topLevelItem(0)->font(1).bold());
    Click(dishes, 1);
    ASSERT_TRUE(dishes->topLevelItem(1)->isSelected());

    // Activation reads the lists again, so the old items are gone and the selection has to be
    // restored by id. Falling back to the first day would show three dishes, and falling back to
    // the first dish would select row 0.
    window->Form_Activate();
    EXPECT_TRUE(days->topLevelItem(1)->isSelected());
    ASSERT_EQ(dishes->topLevelItemCount(), 2);
    EXPECT_EQ(dishes->topLevelItem(1)->text(5), "122");
    EXPECT_TRUE(dishes->topLevelItem(1)->isSelected());
    EXPECT_FALSE(dishes->topLevelItem(0)->isSelected());
}

TEST_F(FrmPmTest, NewRowCardProposesTheGroupOfTheSelectedDishRowById) {
    const auto window = Open("0");
    QTreeWidget* dishes = window->DishList();
    Click(dishes, 1);
    ASSERT_EQ(dishes->topLevelItem(1)->text(1), "Вторые");
    bool shown = false;
    std::int32_t group = -1;
    // The add command blocks in the card's own event loop, so the timer is queued first and fires
    // inside that loop. It reads the proposed group and closes the card, which lets the command
    // return. The start value -1 cannot be mistaken for a group id.
    QTimer::singleShot(0, [&shown, &group] {
        if (QWidget* card = QApplication::activeModalWidget()) {
            shown = true;
            group = qobject_cast<frmSD1*>(card)->state().request.context.planMenuGroupId;
            card->close();
        }
    });
    window->Toolbar1_ButtonClick("keyAdd");
    EXPECT_TRUE(shown);
    EXPECT_EQ(RefKind, 6);
    // Zero marks a new record, the owner is the menu type and the master row the day. The group is
    // 2, the id of Вторые, while the selected row is at position 1, so an index passed by mistake
    // would show. The six rows are two days of three dishes, meaning that the closed card saved
    // nothing.
    EXPECT_EQ(CurrentRecordId, 0);
    EXPECT_EQ(CardOwnerId, 1);
    EXPECT_EQ(CardMasterRowId, 21);
    EXPECT_EQ(group, 2);
    EXPECT_EQ(Count("select * from plan_menu"), 6);
}

// The row card's save looks for the dish's outputs among the types of eaters of the menu type
// the window shows: a dish with outputs passes silently, one without gets the notice.
TEST_F(FrmPmTest, ADishAddedThroughTheRowCardIsCheckedAgainstTheShownMenuType) {
    // Card 33 is new and gets no outputs, so it is the one that must bring up the notice; card 30
    // has some for this menu type.
    Run({"insert into card_recipes (id, cname, [number]) values (33, 'Соус', '4')"});
    RowMenuTypeId = 0;
    const auto window = Open("1");
    // Opening on position 1 gives the tablet, and the table button turns to the lists while
    // keeping menu type 2. RowMenuTypeId was cleared before, so the check cannot rely on a value
    // left by another test.
    window->Toolbar1_ButtonClick("keyTable");
    ASSERT_FALSE(window->TabletView());
    ASSERT_EQ(window->MenuTypeId(), 2);
    struct Case {
        std::int32_t card;
        bool notice;
    };
    for (const Case& c : {Case{30, false}, Case{33, true}}) {
        // Day 12 holds no dish yet.
        Click(window->DayList(), 1);
        // The presenter keeps the texts of both rounds; remembering the count lets each round look
        // at its own messages only.
        const int shownBefore = presenter().texts().size();
        bool filled = false;
        // As the card is modal, its fields are filled from a timer that runs inside its event
        // loop. If the fields are not the expected combos, the card is closed so that the command
        // returns, and filled stays false, which fails the test instead of hanging it.
        QTimer::singleShot(0, [&filled, card = c.card] {
            auto* dialog = qobject_cast<frmSD1*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            auto* meal = qobject_cast<QComboBox*>(dialog->FieldControl(2));
            auto* dish = qobject_cast<QComboBox*>(dialog->FieldControl(3));
            if (meal == nullptr || dish == nullptr) {
                dialog->close();
                return;
            }
            // As the user's choice does.
            for (const auto& [combo, id] : {std::pair{meal, 2}, std::pair{dish, card}}) {
                combo->setCurrentIndex(combo->findData(id));
                emit combo->activated(combo->currentIndex());
            }
            // Set before the click, because the click runs the save and may end the dialog.
            filled = true;
            dialog->okButton()->click();
        });
        window->Toolbar1_ButtonClick("keyAdd");
        ASSERT_TRUE(filled) << c.card;
        EXPECT_EQ(Count(QStringLiteral("select * from plan_menu where id_day=12 and id_eating=2 "
                                       "and id_card_recipes=") +
                        QString::number(c.card)),
                  1)
            << c.card;
        const QString shown = presenter().texts().mid(shownBefore).join("|");
        EXPECT_EQ(shown.contains("не введены выходы"), c.notice) << c.card << shown.toStdString();
    }
}

TEST_F(FrmPmTest, EditLockOfOneLocksTheEditingCommandsAndTheirKeys) {
    settings::WriteSetting("User", "zapretPlM", "1");
    const auto window = Open("0");
    EXPECT_EQ(window->windowTitle(), kLockCaption);
    for (const char* key : {"keyUp", "keyAdd", "keyEdit", "keyCopy", "keyCopy1", "keyDel",
                            "keyDelAll", "keyDown", "keyCut"}) {
        EXPECT_FALSE(window->Button(key)->isEnabled()) << key;
    }
    // The paste keeps its own state.
    EXPECT_FALSE(window->Button("keyPaste")->isEnabled());

    const int rows = Count("select * from plan_menu");
    // Calling the handler directly gets past the disabled button, and the Delete key takes a
    // second route to the same kind of command. Both must refuse by themselves, hence two messages
    // and an unchanged number of rows.
    window->Toolbar1_ButtonClick("keyDelAll");
    window->DishList()->setCurrentItem(window->DishList()->topLevelItem(0));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(window->DishList(), &del);
    ASSERT_EQ(presenter().messages().size(), 2u) << presenter().texts().join("|").toStdString();
    for (const auto& message : presenter().messages()) {
        EXPECT_TRUE(message.text.startsWith("Извините, но план-меню запрещено редактировать."));
    }
    EXPECT_EQ(Count("select * from plan_menu"), rows);

    // Any other number leaves editing allowed.
    settings::WriteSetting("User", "zapretPlM", "2");
    // Reads the setting again in the open window and sets title and buttons in both directions.
    window->ApplyPlanMenuEditLock();
    EXPECT_EQ(window->windowTitle(), "План-меню");
    EXPECT_TRUE(window->Button("keyAdd")->isEnabled());
}

// Hand-edited settings past any int or double open the window as their defaults would.
TEST_F(FrmPmTest, SettingsPastTheirRangeOpenTheWindowWithTheirDefaults) {
    // 1e400 is beyond the largest double, about 1.8e308, and 99999999999 is beyond a 32-bit int.
    // Neither may stop the window from opening or be taken for the lock value 1.
    settings::WriteSetting("User", "zapretPlM", "1e400");
    settings::WriteSetting("User", "PMPB", "1e400");
    settings::WriteSetting("User", "minWidthRows", "99999999999");
    const auto window = Open("1e400");
    EXPECT_EQ(window->windowTitle(), "План-меню");
    EXPECT_TRUE(window->Button("keyAdd")->isEnabled());
}

TEST_F(FrmPmTest, PrintButtonHandsTheDayAndMenuTypeToThePrintoutOfTheAnswer) {
    QStringList printed;
    for (const char* caption : {"План-меню по категориям блюд", "План-меню по продуктам"}) {
        RegisterMenuCommand(caption, [&printed, caption](int argument) {
            printed << QString::fromUtf8(caption) + QLatin1Char('/') + QString::number(argument) +
                           QLatin1Char('/') + QString::number(CurrentRecordId) + QLatin1Char('/') +
                           QString::number(SelectedMenuTypeId);
        });
    }
    const auto window = Open("0");
    // Answers are queued before the click, since the question is asked and answered inside the
    // handler. The second answer, Cancel, must print nothing: three questions, but two entries.
    presenter().QueueAnswer(ui::Answer::No);
    window->Toolbar1_ButtonClick("PrintV");
    presenter().QueueAnswer(ui::Answer::Cancel);
    window->Toolbar1_ButtonClick("PrintV");
    window->MenuTypeCombo()->setCurrentIndex(1);
    presenter().QueueAnswer(ui::Answer::No);
    window->bPrint_Click();
    EXPECT_EQ(presenter().texts().size(), 3) << presenter().texts().join("|").toStdString();
    // The same answer leads to different printouts: No on the menu by category gives argument 1
    // with day 21 and type 1, and No on the menu by meal gives argument 0 with its first day 11
    // and type 2.
    EXPECT_EQ(printed, (QStringList{"План-меню по категориям блюд/1/21/1", "План-меню по продуктам/0/11/2"}));
}

TEST_F(FrmPmTest, TabletPrintoutIsHandedTheShownMenuTypeAndTypeOfEaters) {
    QStringList printed;
    RegisterMenuCommand("План-меню (планшет)", [&printed](int) {
        printed << QString::number(SelectedMenuTypeId) + QLatin1Char('/') +
                       QString::number(PickerEaterTypeId);
    });
    const auto window = Open("1");
    ASSERT_TRUE(window->TabletView());
    window->EaterTypeCombo()->setCurrentIndex(window->EaterTypeCombo()->findData(4));
    // Cleared after the choice, so the 2 and the 4 in the result can only come from what the
    // window hands over at the command.
    SelectedMenuTypeId = 0;
    PickerEaterTypeId = 0;
    window->Toolbar1_ButtonMenuClick("keyPrintPMP", "План-меню (планшет)");
    EXPECT_EQ(printed, QStringList({"2/4"}));
}

TEST_F(FrmPmTest, TechnologyCardsTakeTheListedDaysDishesOrTheTabletCellsDish) {
    QStringList printed;
    RegisterMenuCommand("Технологические карты", [&printed](int) {
        QStringList cards;
        for (std::int32_t card : PrintRowIds) {
            cards << QString::number(card);
        }
        printed << cards.join(u',') + u'/' + QString::number(CurrentRecordId);
    });
    // Filled from the list itself, so the order of the printed cards is checked along with their
    // ids. The card stands in the column before the last.
    QStringList listed;
    {
        const auto window = Open("0");
        for (int i = 0; i < window->DishList()->topLevelItemCount(); ++i) {
            listed << window->DishList()->topLevelItem(i)->text(window->DishList()->columnCount() -
                                                                2);
        }
        // Cleared so that the 21 in the result must be set by the command. The inner block then
        // destroys this window before the tablet one opens.
        CurrentRecordId = 0;
        window->Toolbar1_ButtonMenuClick("keyCard", "Технологические карты");
    }
    // The tablet: the selected cell's dish only, the tea of day 11.
    const auto window = Open("1");
    ASSERT_EQ(window->Tablet()->selectedCellIds().planMenuId, 111);
    window->Toolbar1_ButtonMenuClick("keyCard", "Технологические карты");
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(listed.size(), 3);
    EXPECT_EQ(printed[0], listed.join(u',') + QStringLiteral("/21"));
    EXPECT_TRUE(printed[1].startsWith(QStringLiteral("32/")));
    // An empty command replaces the lambda, which refers to this test's local list.
    RegisterMenuCommand("Технологические карты", {});
}

TEST_F(FrmPmTest, DeletesTakeTheSelectedRowsOrTheTabletCellsDish) {
    const auto window = Open("0");
    QTreeWidget* dishes = window->DishList();
    // The list opens with a row already selected, so the selection is cleared to leave exactly
    // rows 1 and 2 for deletion. That keeps one of the day's three dishes.
    dishes->clearSelection();
    dishes->topLevelItem(1)->setSelected(true);
    dishes->topLevelItem(2)->setSelected(true);
    presenter().QueueAnswer(ui::Answer::Yes);
    window->Toolbar1_ButtonClick("keyDel");
    EXPECT_EQ(Count("select * from plan_menu where id_day=21"), 1);
    ASSERT_EQ(dishes->topLevelItemCount(), 1);
    // The row at the place of the first deleted one, or the last, is selected.
    EXPECT_TRUE(dishes->topLevelItem(0)->isSelected());

    // The tablet deletes the dish of its selected cell, the first dish of the first day.
    window->MenuTypeCombo()->setCurrentIndex(1);
    window->Toolbar1_ButtonClick("keyMap");
    ASSERT_TRUE(window->TabletView());
    presenter().QueueAnswer(ui::Answer::Yes);
    window->Toolbar1_ButtonClick("keyDel");
    EXPECT_EQ(Count("select * from plan_menu where id=111"), 0);
    EXPECT_EQ(Count("select * from plan_menu where id_day=11"), 2);
}

TEST_F(FrmPmTest, CutNeedsADishCopyOffersThePaste) {
    const auto window = Open("1");
    ASSERT_TRUE(window->TabletView());
    QTableWidget* grid = window->Tablet()->grid();
    ASSERT_EQ(window->Tablet()->selectedCellIds().planMenuId, 111);
    window->Toolbar1_ButtonClick("keyCopy");
    EXPECT_TRUE(window->Tablet()->copyPending());
    EXPECT_TRUE(window->Button("keyPaste")->isEnabled());

    // A meal cell cannot be cut; the pending copy is given up first.
    grid->setCurrentCell(1, 1);
    ASSERT_EQ(window->Tablet()->selectedCellIds().planMenuId, 0);
    window->Toolbar1_ButtonClick("keyCut");
    EXPECT_FALSE(window->Tablet()->copyPending());
    EXPECT_FALSE(window->Tablet()->cutPending());
    EXPECT_FALSE(window->Button("keyPaste")->isEnabled());
    EXPECT_EQ(presenter().texts().back(),
              "Невозможно выполнить операцию. Для вырезания выделите ячейку с блюдом.");
    // The whole meal can be copied.
    window->Toolbar1_ButtonClick("keyCopy");
    EXPECT_TRUE(window->Tablet()->copyPending());
}

TEST_F(FrmPmTest, AnalysesTakeTheShownMenuType) {
    int runs = 0;
    int handedRow = -1;
    RegisterMenuCommand("mnuPMPovtor", [&](int row) {
        ++runs;
        handedRow = row;
    });
    // Counts into the same variable as the repeats analysis, so an energy analysis that wrongly
    // ran would raise runs to 2.
    RegisterMenuCommand("mnuAnKall", [&runs](int) { ++runs; });
    const auto window = Open("0");
    // Reset so that the true value seen later comes from this command.
    AnalysisMenuTypeKnown = false;
    // The repeats analysis is handed the dish row in hand, which it leaves out.
    QTreeWidget* dishes = window->DishList();
    ASSERT_GT(dishes->topLevelItemCount(), 1);
    dishes->setCurrentItem(dishes->topLevelItem(1));
    // The last column is the plan_menu row, the value the command must receive, as opposed to the
    // row's position 1.
    const int selectedRow = dishes->topLevelItem(1)->text(dishes->columnCount() - 1).toInt();
    ASSERT_GT(selectedRow, 0);
    window->Toolbar1_ButtonMenuClick("keyAnPrPov", "Анализ плана-меню на повтор блюд в разрезе 3х дней");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(handedRow, selectedRow);
    EXPECT_EQ(CurrentMenuTypeId, 1);
    EXPECT_TRUE(AnalysisMenuTypeKnown);
    // The energy distribution needs a plan menu by meals.
    window->Toolbar1_ButtonClick("keyAnPr");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(presenter().texts().back(),
              "Анализ распределения пищевых веществ и энергии можно выполнить только для "
              "плана-меню по приемам пищи!");
}

TEST_F(FrmPmTest, OutputColumnsReadEachDishesOutputsByShortName) {
    // Takes menu type 2 and day 11 and fills a bare tree without any window, which tests the query
    // and the column layout alone. The template, the field lists and the SQL come from one result
    // and must be used together, as the columns depend on the types of eaters.
    const DishOutputsList list = BuildDishOutputsList(db(), 2, 2, 11);
    QTreeWidget view;
    FillListViewTemplate(&view, list.outputsTemplate, list.detailFields, list.mainFields,
                         list.dishesSql, QStringLiteral("p.id"));
    ASSERT_EQ(view.topLevelItemCount(), 3);
    // Чай has an output for "1.5-3" only; the column of "3-7" shows a blank.
    EXPECT_EQ(view.topLevelItem(0)->text(2), "Чай");
    // Columns 4 and 5 are the outputs, 6 the card and 7 the plan_menu row, the same layout as in
    // the window with outputs shown.
    EXPECT_EQ(view.topLevelItem(0)->text(4), "180");
    EXPECT_EQ(view.topLevelItem(0)->text(5), " ");
    EXPECT_EQ(view.topLevelItem(0)->text(6), "32");
    EXPECT_EQ(view.topLevelItem(0)->text(7), "111");
}

}  // namespace

/*
 * Runs the toolbar commands of the reference windows the way a user would: open a window, select a
 * row, press a button by its key. Whatever would wait for a person is replaced by something that
 * records and answers at once: the parameter dialog, the record card and the message boxes.
 * Commands and their dialogs talk through shared globals such as RefKind, CurrentRecordId,
 * DialogConfirmed and CardContext, so the order in which these are set and read matters. The
 * fixture installs the replacements in SetUp and takes them out in TearDown; the tests then check
 * messages, database rows and the selection left in the window.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "common/shared_state.h"
#include "common/menu_commands.h"
#include "common/program_variables.h"
#include "common/window_opener.h"
#include "platform/settings/settings.h"
#include "reference/frm_sprav.h"
#include "reference/record_commands.h"
#include "reference/record_seams.h"
#include "reference/reference_modes.h"
#include "tests/reference/reference_fixture.h"

namespace {

// Stands in for the parameter dialog: the same named controls; running it records what it
// showed and answers like its OK button (the chosen item's id), or cancels.
class ScriptedInputDialog : public QDialog {
public:
    // What the dialog looked like at the moment it was run: its window title, the title of Frame2
    // and the items of the list Cm1. It is copied because the dialog belongs to the command and
    // may be gone when the test looks.
    struct Shown {
        QString caption;
        QString listCaption;
        QStringList items;
    };
    // Static, because the command creates the dialog itself and the test never holds the object.
    // The values outlive a test, so SetUp has to clear the two lists.
    inline static std::vector<Shown> shown;
    // Used up from the front, one for each run of a dialog; with none left, item 0 is chosen. An
    // index outside the list, such as -1, confirms without choosing anything, and -3 has a meaning
    // of its own in a recipe copy.
    inline static std::vector<int> answers;  // item index to choose; -2 cancels
    inline static std::int32_t sourceCard = 0;  // the card a recipe copy copies from

    explicit ScriptedInputDialog(QWidget* parent) : QDialog(parent) {
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"Frame1", "Frame2", "Frm3", "Frame5"}) {
            auto* group = new QGroupBox(this);
            // The object names are what findChild goes by, so they must match exactly. Renaming a
            // control would make the lookup return null.
            group->setObjectName(QLatin1String(name));
            layout->addWidget(group);
        }
        for (const char* name : {"Cm1", "Combo1", "Combo2"}) {
            auto* box = new QComboBox(this);
            box->setObjectName(QLatin1String(name));
            layout->addWidget(box);
        }
        auto* ok = new QPushButton(this);
        ok->setObjectName(QStringLiteral("bPrint"));
    }

    // Returns at once and does not enter the modal loop, which would leave the test waiting for
    // input.
    int exec() override {
        auto* list = findChild<QComboBox*>(QStringLiteral("Cm1"));
        Shown record{windowTitle(), findChild<QGroupBox*>(QStringLiteral("Frame2"))->title(), {}};
        for (int i = 0; i < list->count(); ++i) {
            record.items << list->itemText(i);
        }
        shown.push_back(record);
        const int answer = answers.empty() ? 0 : answers.front();
        if (!answers.empty()) {
            answers.erase(answers.begin());
        }
        if (answer == -2) {
            // A cancelled run leaves the shared ids and DialogConfirmed as they were, so a command
            // can't mistake it for a choice.
            return Rejected;
        }
        if (RefKind == 16) {
            // The copy target: a card of the card list, or -3 for the source card itself.
            auto* cards = findChild<QComboBox*>(QStringLiteral("Combo2"));
            InputCardId = answer == -3 ? sourceCard : cards->itemData(answer).toInt();
            // -1 is the mark of a confirmed dialog, the same value that the replaced card sets
            // when it saves.
            DialogConfirmed = -1;
            return Accepted;
        }
        // Outside the list InputChoiceId keeps what it held before, while the dialog still counts
        // as confirmed. This is how a test plays a user who presses OK with nothing chosen.
        if (answer >= 0 && answer < list->count()) {
            InputChoiceId = list->itemData(answer).toInt();
        }
        DialogConfirmed = -1;
        return Accepted;
    }
};

// Holds the windows, the recorded cards and the script for the next card. By default a card is
// cancelled; a test sets saveCard_ to have it saved, and onCard_ to do what the saving would
// write.
class RecordCommandsTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        SetMainWindowPort(&port_);
        RegisterRecordCommands();
        // Empties the seams before setting the one needed here, so no function from another test
        // stays in place.
        ReferenceRecordSeams() = {};
        ReferenceRecordSeams().MakeInputDialog = [](QWidget* parent) -> QDialog* {
            return new ScriptedInputDialog(parent);
        };
        ScriptedInputDialog::shown.clear();
        ScriptedInputDialog::answers.clear();
        // Takes the place of the record card. The function holds a pointer to this fixture, so it
        // must be unregistered before the fixture goes away.
        RegisterMenuCommand(QStringLiteral("frmSD1"), [this](int) {
            // The shared state is copied first, since onCard_ may change CurrentRecordId or empty
            // CardContext. The copy therefore shows what the command handed to the card.
            cards_.push_back(
                {RefKind, CurrentRecordId, CardContext.baseVitamin, CardContext.newMenuType});
            if (onCard_) {
                onCard_();
            }
            // Set last, so that nothing done in onCard_ can alter the answer that the command
            // reads after the card closes.
            DialogConfirmed = saveCard_ ? -1 : 0;
        });
        CardContext.baseVitamin = false;
    }
    void TearDown() override {
        // The windows go first, while the main window port and the seams are still there for
        // anything they do on closing.
        windows_.clear();
        // An empty function replaces the one that points to this fixture.
        RegisterMenuCommand(QStringLiteral("frmSD1"), {});
        ReferenceRecordSeams() = {};
        SetMainWindowPort(nullptr);
        ReferenceTest::TearDown();
    }

    // The constructor takes no mode, so RefKind has to be set before the window is made. The
    // returned reference stays valid when more windows are opened, because the vector moves the
    // owning pointers and not the windows.
    frmSprav& Open(int mode) {
        RefKind = mode;
        windows_.push_back(std::make_unique<frmSprav>());
        frmSprav& window = *windows_.back();
        // The window is owned by windows_. If Qt also deleted it on closing, it would be destroyed
        // twice.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(900, 600);
        window.show();
        // Called directly, so the list is filled without relying on the platform to activate the
        // window.
        window.Form_Activate();
        return window;
    }

    static void Select(QTreeWidget* list, int row) {
        frmSprav::SelectOnly(list, list->topLevelItem(row));
    }

    static QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            texts << list->topLevelItem(i)->text(column);
        }
        return texts;
    }

    // The shared values as the card found them on opening; record 0 stands for a new record.
    struct Card {
        int kind;
        std::int32_t record;
        bool baseVitamin;
        bool newMenuType;
    };
    std::vector<Card> cards_;
    bool saveCard_ = false;
    std::function<void()> onCard_;  // what the card saves
    RecordingMainWindowPort port_;
    std::vector<std::unique_ptr<frmSprav>> windows_;
};

TEST_F(RecordCommandsTest, EditRefusesBaseUnitsAndLimitsBaseVitamins) {
    // The unit with id 1 is a base one that the command refuses to edit; the unit with id 3 is
    // open to editing.
    Run({"delete from ed_izmer", "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into ed_izmer (id, ename, koef) values (3, 'шт', 1)"});
    frmSprav& units = Open(ref_mode::Units);
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);
    ASSERT_EQ(units.MasterList()->topLevelItemCount(), 2);
    Select(units.MasterList(), 0);
    units.Toolbar1_ButtonClick(QStringLiteral("keyEdit"));
    ASSERT_EQ(presenter.texts().size(), 1);
    // The name in the message is taken from the selected row's column 1, so the expected text is
    // put together from the list as well.
    EXPECT_EQ(presenter.texts()[0],
              "Невозможно редактировать базовую единицу измерения \"" +
                  units.MasterList()->topLevelItem(0)->text(1) + "\"!");
    // A refusal ends the command before any card is opened.
    EXPECT_TRUE(cards_.empty());
    Select(units.MasterList(), 1);
    units.Toolbar1_ButtonClick(QStringLiteral("keyEdit"));
    ASSERT_EQ(cards_.size(), 1u);
    EXPECT_EQ(cards_[0].kind, ref_mode::Units);
    EXPECT_EQ(cards_[0].record, 3);

    Run({"delete from vitamin", "insert into vitamin (id, vname, shname) values (6, 'Железо', 'Fe')",
         "insert into vitamin (id, vname, shname) values (7, 'Йод', 'I')"});
    frmSprav& vitamins = Open(ref_mode::Vitamins);
    QTreeWidget* list = vitamins.MasterList();
    // The row is found by its hidden id, because its place depends on how the list is sorted. -1
    // means not found and is caught by the check after the loop.
    int six = -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (record_rows::HiddenId(list->topLevelItem(i)) == 6) {
            six = i;
        }
    }
    ASSERT_GE(six, 0);
    Select(list, six);
    vitamins.Toolbar1_ButtonClick(QStringLiteral("keyEdit"));
    // Unlike the base unit, a base vitamin gets a message and its card still opens, with the limit
    // passed on in CardContext.
    EXPECT_TRUE(presenter.texts().last().startsWith("У базового витамина/минерала \""));
    ASSERT_EQ(cards_.size(), 2u);
    EXPECT_TRUE(cards_[1].baseVitamin);
    // The flag must be lowered again once the card is closed, or the next card would open with the
    // limits of a base vitamin.
    EXPECT_FALSE(CardContext.baseVitamin);
}

// Only the card the add command opens is one of a new type of menu, whose save offers to fill it
// from another plan menu: a cancelled one leaves nothing for the next card of the list.
TEST_F(RecordCommandsTest, OnlyTheAddCommandOpensTheCardOfANewTypeOfMenu) {
    Run({"insert into type_menu (id, tname, status) values (2, 'Диета', 1)"});
    frmSprav& menus = Open(ref_mode::MenuTypes);
    ASSERT_GT(menus.MasterList()->topLevelItemCount(), 0);
    onCard_ = [] { CardContext = RecordCardContext{}; };  // as the card's opening empties it
    menus.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    Select(menus.MasterList(), 0);
    menus.Toolbar1_ButtonClick(QStringLiteral("keyEdit"));
    ASSERT_EQ(cards_.size(), 2u);
    // The add command opens the card with id 0. Its newMenuType flag is seen even though onCard_
    // empties the context, because the copy was made before that.
    EXPECT_EQ(cards_[0].record, 0);
    EXPECT_TRUE(cards_[0].newMenuType);
    EXPECT_GT(cards_[1].record, 0);
    // saveCard_ is still false, so the first card was cancelled; its flag must not reach the edit
    // card.
    EXPECT_FALSE(cards_[1].newMenuType);
}

TEST_F(RecordCommandsTest, AddWithAnEmptyFilterReferenceOffersItsWindow) {
    Run({"delete from product_group"});
    std::vector<int> opened;
    // Notes RefKind at the moment the window is created, which shows that the command switched the
    // mode before opening it and not afterwards.
    RegisterWindowClass(ref_mode::ProductGroups, [&opened]() -> QWidget* {
        opened.push_back(RefKind);
        return new QWidget;
    });
    frmSprav& products = Open(ref_mode::Products);
    ui::RecordingPresenter presenter(ui::Answer::Yes);
    ui::ScopedPresenter scope(presenter);
    products.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    ASSERT_EQ(presenter.messages().size(), 1u);
    EXPECT_EQ(presenter.messages()[0].text,
              "Справочник групп продуктов пуст. Сначала заполните справочник \"Группы "
              "продуктов\", после чего можно будет создавать и/или редактировать справочник "
              "продуктов. Открыть справочник групп продуктов?");
    EXPECT_EQ(presenter.messages()[0].defaultButton, ui::DefaultButton::Second);
    // Exactly one window was opened, and it was the one for product groups.
    EXPECT_EQ(opened, std::vector<int>{ref_mode::ProductGroups});
    EXPECT_EQ(settings::ReadSettingText(settings::kUserSection, QStringLiteral("DG10")), "-1");
    // Although the answer was yes, the add command ends there: no product card opens after the
    // groups window.
    EXPECT_TRUE(cards_.empty());
    // The window made by the factory is not in windows_, so nobody else here removes it. Left
    // alone it would still be among the loaded windows in later tests.
    for (QWidget* window : LoadedWindows()) {
        if (TableWindowMode(window) == ref_mode::ProductGroups) {
            delete window;
        }
    }
}

TEST_F(RecordCommandsTest, ReplacementCopyReportsRowsAddedAndShowsTheTarget) {
    Run({"insert into product_group (id, pname) values (1, 'Молочные')",
         "insert into product_group (id, pname) values (2, 'Прочие')",
         "insert into products (id, pname, id_product_group) values (1, 'Молоко', 1)",
         "insert into products (id, pname, id_product_group) values (2, 'Кефир', 1)",
         "insert into products (id, pname, id_product_group) values (3, 'Сливки', 2)",
         "insert into replace (id_product, id_product_replace, pr_weight, repl_weight) "
         "values (1, 2, 100, 90)"});
    frmSprav& window = Open(ref_mode::Replacements);
    // Group 1 holds "Кефир" and "Молоко", in that order in the list; "Сливки" is in group 2.
    window.FilterCombo()->setCurrentIndex(window.FilterCombo()->findData(1));
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);
    ASSERT_EQ(Column(window.MasterList(), 1).size(), 2);
    Select(window.MasterList(), 0);  // Кефир, without replacements
    window.Toolbar1_ButtonClick(QStringLiteral("keyCopy1"));
    EXPECT_EQ(presenter.texts(), QStringList{"Нет строк для копирования!"});
    // With no rows to copy, the command stops before asking for a target.
    EXPECT_TRUE(ScriptedInputDialog::shown.empty());

    Select(window.MasterList(), 1);  // Молоко
    ScriptedInputDialog::answers = {1};  // the second of "Кефир", "Сливки"
    window.Toolbar1_ButtonClick(QStringLiteral("keyCopy1"));
    ASSERT_EQ(ScriptedInputDialog::shown.size(), 1u);
    EXPECT_EQ(ScriptedInputDialog::shown[0].caption, "Выберите продукт, в который копировать...");
    // The source product is not offered, and the targets are not limited to the filtered group. So
    // index 1 means "Сливки", id 3.
    EXPECT_EQ(ScriptedInputDialog::shown[0].items, (QStringList{"Кефир", "Сливки"}));
    EXPECT_EQ(presenter.texts().last(),
              "Копирование выполнено! Скопировано продуктов-заменителей - 1.");
    // The target lies in another group, so the window has to change its filter from 1 to 2 before
    // it can select the product.
    EXPECT_EQ(window.FilterValue(), 2);
    EXPECT_EQ(record_rows::HiddenId(record_rows::SelectedRow(window.MasterList())), 3);

    // A dialog confirmed without a choice writes nothing.
    ScriptedInputDialog::answers = {-1};
    Select(window.MasterList(), 0);
    // The copy moved the filter to group 2, so it is set back to reach "Молоко" again.
    window.FilterCombo()->setCurrentIndex(window.FilterCombo()->findData(1));
    Select(window.MasterList(), 1);
    window.Toolbar1_ButtonClick(QStringLiteral("keyCopy1"));
    EXPECT_EQ(presenter.texts().last(), "Не был выбран продукт. Копирование невозможно.");
    // One row from the start and one from the successful copy; the attempt without a choice added
    // none.
    EXPECT_EQ(Count("select * from replace"), 2);
}

TEST_F(RecordCommandsTest, MealMoveNeedsTheListFocusAndSelectsTheMovedRow) {
    Run({"delete from eating", "insert into eating (id, ename) values (3, 'Завтрак')",
         "insert into eating (id, ename) values (4, 'Обед')"});
    frmSprav& meals = Open(ref_mode::Meals);
    QTreeWidget* list = meals.MasterList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);
    Select(list, 1);
    // The last row is selected, but the focus is on the filter. The key must then do nothing, so
    // the meal with id 3 keeps its name.
    meals.FilterCombo()->setFocus();
    meals.Toolbar1_ButtonClick(QStringLiteral("keyUp"));
    EXPECT_EQ(Value("select * from eating where id=3", "ename").toString(), "Завтрак");

    list->setFocus();
    meals.Toolbar1_ButtonClick(QStringLiteral("keyDown"));  // already last
    EXPECT_EQ(Value("select * from eating where id=3", "ename").toString(), "Завтрак");
    meals.Toolbar1_ButtonClick(QStringLiteral("keyUp"));
    // A move exchanges what the two records hold, while the ids keep their places: id 3 now
    // carries the name that id 4 had.
    EXPECT_EQ(Value("select * from eating where id=3", "ename").toString(), "Обед");
    // The selection follows the moved meal to the first row, so pressing the key again would act
    // on the same meal.
    EXPECT_EQ(list->indexOfTopLevelItem(record_rows::SelectedRow(list)), 0);
    list->clearSelection();
    meals.Toolbar1_ButtonClick(QStringLiteral("keyUp"));
    // The full list of messages is compared, so the two moves that did nothing before must also
    // have been silent.
    EXPECT_EQ(presenter.texts(),
              QStringList{"Не выделена строка. Сначала выделите строку, которую нужно "
                          "переместить."});
}

// Adds to the shared recipes a card without ingredients, number 13, and gives the cards the
// references that the list needs.
class RecipesWindowTest : public RecordCommandsTest {
protected:
    void SetUp() override {
        RecordCommandsTest::SetUp();
        AddRecipes();
        // The order counts: card 13 is inserted before the update that covers the whole table, and
        // card 12 is moved to meal type 2 after it. Otherwise 13 would lack its references or 12
        // would end up in type 1.
        Run({"insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
             "insert into type_meal (id, tname) values (1, 'Супы')",
             "insert into type_meal (id, tname) values (2, 'Каши')",
             "insert into type_culinary (id, cname) values (1, 'Варка')",
             "insert into card_recipes (id, cname) values (13, 'Пусто')",
             "update card_recipes set id_type_meal=1, id_type_culinary=1, id_receptur=1",
             "update card_recipes set id_type_meal=2 where id=12"});
    }
    frmSprav& OpenRecipes() {
        frmSprav& window = Open(ref_mode::Recipes);
        // Shows meal type 1, which includes cards 10, 11 and 13 and leaves out card 12.
        window.FilterCombo()->setCurrentIndex(window.FilterCombo()->findData(1));
        return window;
    }
    static std::int32_t SelectedDish(frmSprav& window) {
        return record_rows::HiddenId(record_rows::SelectedRow(window.MasterList()));
    }
};

TEST_F(RecipesWindowTest, AddNeedsAChosenDishAndReselectsItAfterTheCard) {
    frmSprav& recipes = OpenRecipes();
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);
    // Clears whatever row opening the window may have selected, so the command really finds no
    // dish.
    recipes.MasterList()->clearSelection();
    recipes.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    EXPECT_EQ(presenter.texts(),
              QStringList{"Сначала выберите блюдо, для которого необходимо ввести рецептуру."});
    EXPECT_TRUE(cards_.empty());

    ASSERT_NE(record_rows::SelectRowWithId(recipes.MasterList(), 11), nullptr);
    saveCard_ = true;
    recipes.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    ASSERT_EQ(cards_.size(), 1u);
    EXPECT_EQ(cards_[0].kind, ref_mode::Recipes);
    EXPECT_EQ(cards_[0].record, 0);
    // A new recipe row has no id yet, so the dish it belongs to travels to the card in this shared
    // value.
    EXPECT_EQ(CardMasterRowId, 11);
    // The dish must still be selected after the card was saved, so that further ingredients go to
    // the same one.
    EXPECT_EQ(SelectedDish(recipes), 11);
    EXPECT_EQ(recipes.FilterValue(), 1);
}

TEST_F(RecipesWindowTest, RecipeCopyRefusesTheSourceItselfAndShowsTheTarget) {
    frmSprav& recipes = OpenRecipes();
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);
    // Card 13 has no ingredients, so the command refuses before a dialog is shown.
    ASSERT_NE(record_rows::SelectRowWithId(recipes.MasterList(), 13), nullptr);
    recipes.Toolbar1_ButtonClick(QStringLiteral("keyCopy1"));
    EXPECT_EQ(presenter.texts(),
              QStringList{"На выбранное блюдо нет данных. Копирование невозможно."});

    ASSERT_NE(record_rows::SelectRowWithId(recipes.MasterList(), 11), nullptr);
    // The source card first, then the last card of the list ("Круг А", "Круг Б", "Пусто", "Пюре").
    ScriptedInputDialog::answers = {-3, 3};
    ScriptedInputDialog::sourceCard = 11;
    recipes.Toolbar1_ButtonClick(QStringLiteral("keyCopy1"));
    EXPECT_EQ(presenter.texts().last(),
              "Невозможно копировать ингредиенты блюда самого в себя. Выберите другое блюдо "
              "куда копировать.");
    // One press of the button runs the dialog twice: choosing the source itself brings the message
    // and asks again, and the second answer is accepted.
    EXPECT_EQ(ScriptedInputDialog::shown.size(), 2u);
    EXPECT_EQ(ScriptedInputDialog::shown[0].caption, "Копирование рецептуры");
    // Index 3 is "Пюре", card 10, which holds six ingredients after the copy.
    EXPECT_EQ(Count("select * from recipes where id_card_recipes=10"), 6);
    EXPECT_EQ(SelectedDish(recipes), 10);
    // RefKind is shared between windows and dialogs, so the command has to leave it at the mode of
    // this window.
    EXPECT_EQ(RefKind, ref_mode::Recipes);

    // Cancelled: nothing is copied.
    ScriptedInputDialog::answers = {-2};
    recipes.Toolbar1_ButtonClick(QStringLiteral("keyCopy1"));
    // Still six rows: neither a second set of ingredients nor a loss of the ones already there.
    EXPECT_EQ(Count("select * from recipes where id_card_recipes=10"), 6);
}

TEST_F(RecordCommandsTest, SavedLotRecalculatesFromItsDateAndItsReceiptSum) {
    Run({"delete from storages", "insert into storages (IDSS, name) values (1, 'Основной')",
         "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Мука', 1)",
         "insert into receipt (id, rdate, status, sum) values (3, #03/15/2024#, -1, 0)"});
    std::vector<QDate> recalculated;
    // Replaces the recalculation with one that notes its start date and reports success, so the
    // test sees from which day it was asked to run.
    ReferenceRecordSeams().RecalcBatchConsumption = [&recalculated](jet::Database&,
                                                                    const QDate& from) {
        recalculated.push_back(from);
        return true;
    };
    frmSprav& stock = Open(ref_mode::Stock);
    saveCard_ = true;
    // An opening lot without a date of its own.
    onCard_ = [] {
        // Does what saving the card would do: writes the lot and puts its id into CurrentRecordId,
        // where the command finds which record was saved.
        Run({"insert into storage (id, id_product, quantity, cost, idss, status) "
             "values (20, 1, 2, 10, 1, -1)"});
        CurrentRecordId = 20;
    };
    stock.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    ASSERT_EQ(cards_.size(), 1u);
    EXPECT_EQ(cards_[0].kind, ref_mode::Stock);
    EXPECT_TRUE(CardContext.stockWindowLot);
    ASSERT_EQ(recalculated.size(), 1u);
    // The lot has neither a date nor a receipt, so the recalculation starts at this fixed early
    // date and takes in everything after it.
    EXPECT_EQ(recalculated[0], QDate(1990, 1, 1));

    // A lot of a receipt: from the receipt's date, and the receipt's sum follows its lots.
    onCard_ = [] {
        Run({"insert into storage (id, id_product, quantity, cost, idss, status, id_receipt) "
             "values (21, 1, 3, 10, 1, 0, 3)"});
        CurrentRecordId = 21;
    };
    stock.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    ASSERT_EQ(recalculated.size(), 2u);
    // The lot has no date of its own here either, but its receipt does; the date literal in the
    // SQL has the month first, so it is 15 March.
    EXPECT_EQ(recalculated[1], QDate(2024, 3, 15));
    EXPECT_EQ(CurrentDocumentId, 3);
    // 3 units at a cost of 10 make 30. The earlier lot of 2 at 10 has no receipt and is not
    // counted; with it the sum would be 50.
    EXPECT_EQ(Number("select * from receipt where id=3", "sum"), 30);
}

TEST_F(RecordCommandsTest, SeasonCopyNamesEachBlockedPeriodAndStopsWhenNothingWasCopied) {
    // Months count from 0, so the periods are 10.01 to 20.03 for product 1 and 15.01 to 10.03 for
    // product 2. The second lies inside the first, which blocks the copy.
    Run({"insert into products (id, pname) values (1, 'Молоко')",
         "insert into products (id, pname) values (2, 'Кефир')",
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) "
         "values (1, 10, 0, 20, 2, 5)",
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) "
         "values (2, 15, 0, 10, 2, 7)"});
    frmSprav& window = Open(ref_mode::SeasonLosses);
    window.FilterCombo()->setCurrentIndex(window.FilterCombo()->findData(1));
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);
    ScriptedInputDialog::answers = {0};
    window.Toolbar1_ButtonClick(QStringLiteral("keyCopy1"));
    ASSERT_EQ(ScriptedInputDialog::shown.size(), 1u);
    // The source product is left out of the choice, so item 0 is the one remaining product.
    EXPECT_EQ(ScriptedInputDialog::shown[0].items, QStringList{"Кефир"});
    // Comparing the whole list also shows that no message about a successful copy follows the one
    // about the blocked period.
    EXPECT_EQ(presenter.texts(),
              QStringList{"Процент сезонных отходов 5% на период с 10.01 по 20.03 не будет "
                          "скопирован, так как в продукте \"Кефир\" уже добавлен процент."});
    // As nothing was copied, the window stays on the source product and does not move to the
    // target.
    EXPECT_EQ(window.FilterValue(), 1);
    EXPECT_EQ(Count("select * from sezon where id_product=2"), 1);
}

TEST_F(RecordCommandsTest, OutputCopyAsksBeforeReplacingTheTargetsOutputs) {
    // Types 1 and 2 have status -1 and are offered; type 3 has status 0 and must not appear, even
    // though it has an output.
    Run({"insert into type_eating (id, shname, status) values (1, 'Ясли', -1)",
         "insert into type_eating (id, shname, status) values (2, 'Сад', -1)",
         "insert into type_eating (id, shname, status) values (3, 'Архив', 0)",
         "insert into output (id_card_recipe, id_type_eating, output1) values (10, 1, 150)",
         "insert into output (id_card_recipe, id_type_eating, output1) values (11, 2, 50)",
         "insert into output (id_card_recipe, id_type_eating, output1) values (12, 3, 70)"});
    frmSprav& window = Open(ref_mode::Outputs);
    ui::RecordingPresenter presenter(ui::Answer::No);
    ui::ScopedPresenter scope(presenter);
    // The first answer picks the source type and the second the target. The source is missing from
    // the second list, so 0 means "Ясли" the first time and "Сад" the second.
    ScriptedInputDialog::answers = {0, 0};
    window.Toolbar1_ButtonClick(QStringLiteral("keyCopy1"));
    ASSERT_EQ(ScriptedInputDialog::shown.size(), 2u);
    EXPECT_EQ(ScriptedInputDialog::shown[0].items, (QStringList{"Ясли", "Сад"}));
    EXPECT_EQ(ScriptedInputDialog::shown[1].items, QStringList{"Сад"});
    EXPECT_EQ(presenter.texts(),
              QStringList{"У выбранного типа довольствующегося, в который будем копировать "
                          "выходы, данные уже заполнены. Продолжить копирование?"});
    // After the answer no, the target keeps its own output, the one for card 11.
    EXPECT_EQ(Number("select * from output where id_type_eating=2", "id_card_recipe"), 11);

    // Answers the next question with yes, although this presenter was created to say no.
    presenter.QueueAnswer(ui::Answer::Yes);
    // The earlier answers were used up by the first attempt, so both choices are given again.
    ScriptedInputDialog::answers = {0, 0};
    window.Toolbar1_ButtonClick(QStringLiteral("keyCopy1"));
    EXPECT_EQ(presenter.texts().last(), "Копирование выполнено успешно!");
    // The copy replaces and does not add: the output for card 11 is gone and the one for card 10
    // is the single row left.
    EXPECT_EQ(Count("select * from output where id_type_eating=2"), 1);
    EXPECT_EQ(Number("select * from output where id_type_eating=2", "id_card_recipe"), 10);
}

}  // namespace

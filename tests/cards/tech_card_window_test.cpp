/*
 * Exercises the dish card editor and its small text editor through live widgets: a test opens a
 * window over the fixture's database, types, presses keys or clicks, then checks titles, focus,
 * message texts and stored rows. Card windows are made by Open, which hands over the card id,
 * category and copy flag in program-wide variables, so these must be set before the editor is
 * created. Message boxes are answered from a queue, so an answer has to be queued before the
 * action that raises the question. Other program-wide values, such as DialogConfirmed,
 * RecalculatedComposition and the main window port, outlive a window and are reset or put back by
 * the tests that touch them.
 */
#include "cards/frm_sprav2.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <memory>

#include "cards/frm_edit_tech.h"
#include "common/main_window_port.h"
#include "common/program_variables.h"
#include "common/reference_state.h"
#include "recordcard/record_card_dialog.h"
#include "tests/cards/tech_card_fixture.h"
#include "tests/support/key_click.h"

using namespace cards;

namespace {

// Gives null while no widget of the program has the focus, so a comparison with an expected
// control then fails instead of crashing.
QWidget* Focused() {
    return QApplication::focusWidget();
}

// The title as the window shows it, the unsaved mark resolved.
QString ShownTitle(const QWidget& window) {
    // QWidget::windowTitle() would still hold the "[*]" placeholder; the native window's title has
    // it replaced by "*" or by nothing. A widget that has not been shown may have no native window
    // yet, which gives an empty string.
    return window.windowHandle() != nullptr ? window.windowHandle()->title() : QString();
}

// The main window's status line and menu items as the editor leaves them.
class RecordingPort : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { status = text; }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    void SetMenuItemEnabled(const QString& name, bool enabled) override {
        // Only switching on is noted, and a later switching off does not remove the name. The list
        // therefore tells that an item was enabled at some moment, not that it still is.
        if (enabled) {
            enabledItems << name;
        }
    }
    QString status;
    QStringList enabledItems;
};

class TechWindowTest : public TechCardTest {
protected:
    void SetUp() override {
        TechCardTest::SetUp();
        // Gives card 10 known values that later checks count on: collection 1 is what the
        // Ctrl+Enter test changes to 2, and the composition of 1 per 100 g becomes 2,5 when
        // recalculated for 250 g.
        Run(
            {"UPDATE card_recipes SET [number]='4', id_type_meal=2, id_type_culinary=2, "
             "id_receptur=1, vih=100, protein=1, fat=1, carbohyd=1 WHERE id=10"});
        // The flag is program-wide, so a value left by an earlier test would otherwise reach the
        // editors opened here.
        NewCardFromDishPicker = false;
    }
    void TearDown() override {
        // Values left here by a test that stopped halfway would be taken over by the next editor
        // that is activated.
        RecalculatedComposition.clear();
        TechCardTest::TearDown();
    }

    // Id 0 opens a new card in the given category; with copy set, the id names the card to copy.
    // The caller owns the window, and the result is empty when Create gives none, so tests of a
    // missing card can check it directly.
    std::unique_ptr<FrmSprav2> Open(std::int32_t id, std::int32_t category = 0, bool copy = false) {
        CurrentCardId = id;
        CurrentCardCategoryId = category;
        CopyRowFlag = copy;
        std::unique_ptr<FrmSprav2> editor(FrmSprav2::Create(db()));
        if (editor) {
            editor->show();
            QApplication::setActiveWindow(editor.get());
            // Delivers the pending show, activation and focus events. Without this the first
            // checks of the focused control could run before the focus has arrived.
            QApplication::processEvents();
        }
        return editor;
    }
};

// Opens four editors one after another and resets each of the first three before the next, so that
// two windows never compete for the focus or the shared variables.
TEST_F(TechWindowTest, OpensNewChangedAndCopiedCards) {
    auto fresh = Open(0, 2);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(ShownTitle(*fresh), "Технологическая карта: Новая карта*");
    FieldForm* f = fresh->fields();
    EXPECT_EQ(f->text(kTechCategory), "Гарниры");
    // The first kind of processing, alphabetically, turns the heat losses off.
    EXPECT_EQ(f->text(kTechProcessing), "Без обработки");
    EXPECT_FALSE(fresh->losses()->box(0)->isEnabled());
    EXPECT_EQ(f->text(kTechCollection), "Сборник 1");
    EXPECT_EQ(f->text(kTechCost), "0");
    EXPECT_EQ(f->text(kTechName), "");
    EXPECT_EQ(f->label(kTechCost)->text(), "План. стоимость, руб.");
    EXPECT_EQ(fresh->gramsBox()->text(), "100");
    EXPECT_EQ(fresh->compositionFrame()->title(), "Химический состав на 100 г:");
    EXPECT_EQ(fresh->composition()->text(5), "0");
    EXPECT_EQ(fresh->composition()->label(5)->text(), "C, мг");
    EXPECT_EQ(fresh->losses()->label(0)->text(), "Белки");
    EXPECT_EQ(Focused(), f->control(kTechNumber));
    // A new card shows the "*" from the start although nothing counts as modified yet. The title
    // mark and isModified() are thus not interchangeable.
    EXPECT_FALSE(fresh->isModified());
    EXPECT_EQ(fresh->ingredientList()->topLevelItemCount(), 0);
    fresh.reset();

    // Without a category the focus starts on the category list; with category 2, as above, it
    // starts on the number.
    auto none = Open(0, 0);
    EXPECT_EQ(Focused(), none->fields()->control(kTechCategory));
    none.reset();

    auto changed = Open(10, 1);
    ASSERT_TRUE(changed);
    EXPECT_EQ(ShownTitle(*changed), "Технологическая карта: Пюре");
    EXPECT_EQ(changed->fields()->text(kTechCategory), "Гарниры");
    EXPECT_EQ(changed->fields()->text(kTechNumber), "4");
    // "Без обработки": the heat losses cannot be typed.
    EXPECT_FALSE(changed->losses()->box(0)->isEnabled());
    EXPECT_FALSE(changed->losses()->label(5)->isEnabled());
    EXPECT_EQ(changed->ingredientList()->topLevelItemCount(), 6);
    EXPECT_EQ(changed->outputList()->topLevelItemCount(), 2);
    // Opening a stored card also publishes its id as the current document.
    EXPECT_EQ(CurrentDocumentId, 10);
    changed.reset();

    auto copy = Open(10, 1, true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(ShownTitle(*copy), "Технологическая карта: Пюре*");
    // Unlike a new card, a copy counts as modified at once.
    EXPECT_TRUE(copy->isModified());
    EXPECT_TRUE(copy->copyMode());
    // Opening uses up the program-wide flag and the editor remembers the mode itself, so the next
    // card opened is not taken for a copy.
    EXPECT_FALSE(CopyRowFlag);
}

// No card has id 999. The copy flag decides which of the two messages appears; in both cases
// Create gives no window.
TEST_F(TechWindowTest, AMissingCardGivesNoWindow) {
    EXPECT_FALSE(Open(999));
    EXPECT_EQ(answers().texts().back(),
              "Не найдена редактируемая запись. Обновите окно (F5), выделите другую строку.");
    EXPECT_FALSE(Open(999, 0, true));
    EXPECT_EQ(answers().texts().back(),
              "Не найдена копируемая запись. Обновите окно (F5), выделите другую строку.");
}

TEST_F(TechWindowTest, ChangesMarkTheCaptionOnceAndLoadingNever) {
    auto fresh = Open(0, 2);
    fresh->fields()->setText(kTechName, "Суп");
    // The mark was there before the name was typed, so the title stays the same while isModified()
    // turns true.
    EXPECT_EQ(ShownTitle(*fresh), "Технологическая карта: Новая карта*");
    EXPECT_TRUE(fresh->isModified());
    fresh->composition()->setText(0, "5");
    EXPECT_EQ(ShownTitle(*fresh), "Технологическая карта: Новая карта*");
    fresh.reset();
    auto stored = Open(10);
    // Choosing the item that is already chosen, and writing a box's own tag back into it, leave
    // the title unmarked: going through a setter is not yet a change.
    stored->fields()->setListIndex(kTechCollection, stored->fields()->listIndex(kTechCollection));
    stored->composition()->setText(0, stored->composition()->tag(0));
    EXPECT_EQ(ShownTitle(*stored), "Технологическая карта: Пюре");
    // The grams of the composition count as a change of the card too, although they are outside
    // the field form.
    stored->gramsBox()->setText("150");
    EXPECT_EQ(ShownTitle(*stored), "Технологическая карта: Пюре*");
}

// The title leaves out every "*" of the dish's name, which the field and the table keep: the
// one "*" a title shows is the unsaved mark, set by the first change and cleared by a save.
TEST_F(TechWindowTest, TheTitleLeavesOutTheNamesStarsAndOnlyAChangeMarksIt) {
    Run({"UPDATE card_recipes SET cname='Суп*' WHERE id=10"});
    auto editor = Open(10);
    EXPECT_EQ(editor->fields()->text(kTechName), "Суп*");
    EXPECT_EQ(ShownTitle(*editor), "Технологическая карта: Суп");
    EXPECT_FALSE(editor->isWindowModified());

    // The name holds plain stars and a literal "[*]", which Qt would take for the place of the
    // unsaved mark if it reached the window title as it stands.
    editor->fields()->setText(kTechName, "Пюре *домашнее* [*]");
    EXPECT_TRUE(editor->isWindowModified());
    // Typing a name only adds the mark; the title keeps the name that was loaded until the card is
    // saved.
    EXPECT_EQ(ShownTitle(*editor), "Технологическая карта: Суп*");
    editor->Ok_Click();
    ASSERT_TRUE(editor->saveSucceeded());
    EXPECT_FALSE(editor->isWindowModified());
    // Only the stars are dropped, so the "[*]" at the end of the name leaves "[]" behind.
    EXPECT_EQ(ShownTitle(*editor), "Технологическая карта: Пюре домашнее []");
    EXPECT_EQ(Value("select cname from card_recipes where id=10", "cname").toString(),
              "Пюре *домашнее* [*]");

    // A saved card closes without the question about unsaved changes.
    const qsizetype asked = answers().texts().size();
    EXPECT_TRUE(editor->close());
    EXPECT_EQ(answers().texts().size(), asked);
}

TEST_F(TechWindowTest, EnterWalksFieldsCompositionLossesAndSave) {
    // A new card opens with the heat losses off, and a disabled box cannot take the focus, so the
    // end of the walk depends on the processing kind chosen below.
    auto editor = Open(0, 2);
    FieldForm* f = editor->fields();
    // Leaving the processing kind on the walk turns the heat losses on.
    f->selectItemById(kTechProcessing, 1);
    // Each pair is a control and the one Enter should lead to. The step out of kTechTechnology is
    // not in the table; the next pair starts afresh from kTechProcessing.
    const std::vector<std::pair<int, int>> walk = {
        {kTechCategory, kTechNumber},       {kTechNumber, kTechRecipeNumber},
        {kTechRecipeNumber, kTechName},     {kTechName, kTechTechnology},
        {kTechProcessing, kTechCollection}, {kTechCollection, kTechCost},
        {kTechCost, kTechOrganoleptic}};
    for (const auto& [from, to] : walk) {
        SCOPED_TRACE(from);
        // The start is set anew for each pair, so one wrong step does not spoil the steps after
        // it.
        f->focusField(from);
        KeyClick(f->control(from), Qt::Key_Return);
        EXPECT_EQ(Focused(), f->control(to));
    }
    f->focusField(kTechOrganoleptic);
    KeyClick(f->control(kTechOrganoleptic), Qt::Key_Return);
    EXPECT_EQ(Focused(), editor->composition()->box(0));
    // Box 5 ends the composition, so Enter crosses over to the heat losses instead of moving to a
    // next box.
    editor->composition()->focusBox(5);
    KeyClick(editor->composition()->box(5), Qt::Key_Return);
    EXPECT_EQ(Focused(), editor->losses()->box(0));
    editor->losses()->focusBox(4);
    KeyClick(editor->losses()->box(4), Qt::Key_Return);
    EXPECT_EQ(Focused(), editor->losses()->box(5));
    // The last loss box leads to the save button, which ends the walk.
    KeyClick(editor->losses()->box(5), Qt::Key_Return);
    EXPECT_EQ(Focused(), editor->okButton());
    // The grams box is not on the walk above, but Enter in it joins the walk at the first
    // composition box.
    editor->gramsBox()->setFocus();
    KeyClick(editor->gramsBox(), Qt::Key_Return);
    EXPECT_EQ(Focused(), editor->composition()->box(0));
}

TEST_F(TechWindowTest, LeavingBoxesTurnsPointsIntoCommasOnlyInNumbers) {
    auto editor = Open(0, 2);
    FieldForm* f = editor->fields();
    f->focusField(kTechName);
    f->setText(kTechName, "Суп 1.2");
    // Moving the focus away is what runs the check of the field being left, so each value here is
    // set first and the focus moved afterwards.
    f->focusField(kTechCost);
    EXPECT_EQ(f->text(kTechName), "Суп 1.2");
    f->setText(kTechCost, "12.5");
    editor->composition()->focusBox(0);
    EXPECT_EQ(f->text(kTechCost), "12,5");
    editor->composition()->setText(0, "7.5");
    editor->composition()->focusBox(1);
    EXPECT_EQ(editor->composition()->text(0), "7,5");
    // Nothing has been reported so far, so the messages read below come from the grams box.
    EXPECT_TRUE(answers().messages().empty());
    editor->gramsBox()->setFocus();
    // The comma is a valid decimal sign, as the cost shows, but the grams must be whole, so 1,5 is
    // refused.
    editor->gramsBox()->setText("1,5");
    f->focusField(kTechName);
    EXPECT_EQ(answers().texts().back(),
              "Поле \"Химический состав на\": Введите целое число. Здесь можно вводить только "
              "цифры!");
    // Lets whatever the refusal left in the event queue finish before the box is focused again for
    // the next value.
    QApplication::processEvents();
    editor->gramsBox()->setFocus();
    // The largest double is about 1.8e308, so this text cannot be held as a number and gives the
    // overflow message instead of the one about whole numbers.
    editor->gramsBox()->setText("1e400");
    f->focusField(kTechName);
    EXPECT_EQ(answers().texts().back(), "Поле \"Химический состав на\": Переполнение.");
    QApplication::processEvents();
    // A whole number past any integer is checked without a cast out of range.
    editor->gramsBox()->setFocus();
    editor->gramsBox()->setText("1e300");
    f->focusField(kTechName);
    // The frame shows the text as typed, not a number formatted anew.
    EXPECT_EQ(editor->compositionFrame()->title(), "Химический состав на 1e300 г:");
    editor->gramsBox()->setFocus();
    editor->gramsBox()->setText("250");
    f->focusField(kTechName);
    EXPECT_EQ(editor->compositionFrame()->title(), "Химический состав на 250 г:");
}

TEST_F(TechWindowTest, SavingANewCardThenClosingAsksAboutItsLines) {
    auto editor = Open(0, 2);
    FieldForm* f = editor->fields();
    // The number, the name and the first three composition values are enough for the card to pass
    // its checks.
    f->setText(kTechNumber, "9");
    f->setText(kTechName, "Каша");
    for (int i = 0; i < 3; ++i) {
        editor->composition()->setText(i, "1");
    }
    editor->Ok_Click();
    ASSERT_TRUE(editor->saveSucceeded());
    // The save gives the new card its id, which the open editor takes over, so it goes on as a
    // stored card.
    EXPECT_GT(editor->cardId(), 0);
    EXPECT_EQ(ShownTitle(*editor), "Технологическая карта: Каша");
    // Here -1 goes with a successful save, while in the text editor below it goes with a cancelled
    // edit. The value cannot be read the same way for both windows.
    EXPECT_EQ(DialogConfirmed, -1);
    // The card is saved, so the question that Escape raises is about the missing ingredients, and
    // No keeps the window open. The second Escape has no queued answer and closes it.
    answers().QueueAnswer(ui::Answer::No);
    KeyClick(f->control(kTechName), Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(answers().texts().back(), "Вы не внесли данные об ингредиентах. Закрыть окно?");
    // The shared variables already name the saved card and its category, although the window is
    // still open.
    EXPECT_EQ(CurrentCardId, editor->cardId());
    EXPECT_EQ(CurrentCardCategoryId, 2);
    KeyClick(f->control(kTechName), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(TechWindowTest, ClosingAsksToSaveChanges) {
    auto stored = Open(10);
    // An unchanged stored card closes without a question.
    KeyClick(stored->fields()->control(kTechNumber), Qt::Key_Escape);
    EXPECT_FALSE(stored->isVisible());
    EXPECT_TRUE(answers().messages().empty());
    stored.reset();

    // A new card asks even when nothing was typed. The three answers differ: Cancel keeps the
    // window, Yes closes it only if the save succeeds, and No drops the card.
    auto fresh = Open(0, 2);
    answers().QueueAnswer(ui::Answer::Cancel);
    fresh->close();
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_TRUE(
        answers().texts().back().startsWith("Были внесены изменения. Сохранить и закрыть?"));
    // Yes with a card that fails its checks keeps the window.
    answers().QueueAnswer(ui::Answer::Yes);
    fresh->close();
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(answers().texts().back(), "Необходимо обязательно заполнить поле \"Номер\".");
    answers().QueueAnswer(ui::Answer::No);
    fresh->close();
    EXPECT_FALSE(fresh->isVisible());
    // Neither the refused save nor the dropped card has added a row.
    EXPECT_EQ(Count("select * from card_recipes"), 5);
}

// The organoleptic text is long text: a stored text longer than a short field shows whole,
// typing into it keeps all of it, and the save writes it as it stands.
TEST_F(TechWindowTest, ALongOrganolepticTextIsKeptWholeThroughTypingAndSave) {
    // At 400 characters of two UTF-8 bytes each, the text is long enough for a cut to show,
    // whether a limit counts characters or bytes.
    const QString stored = QString(400, QChar(u'ж'));
    Run({"UPDATE card_recipes SET orgOc='" + stored + "' WHERE id=10"});
    auto editor = Open(10);
    QPlainTextEdit* box = editor->fields()->longTextBox(kTechOrganoleptic);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toPlainText(), stored);
    box->setFocus();
    // The cursor of a freshly filled box stands at the start, so without this the "!" would go in
    // front of the text.
    box->moveCursor(QTextCursor::End);
    TypeKeys(box, "!");
    EXPECT_EQ(box->toPlainText(), stored + "!");
    // Clicks the button instead of calling Ok_Click(), so the connection between the two is
    // checked as well.
    editor->okButton()->click();
    EXPECT_EQ(Value("select orgOc from card_recipes where id=10", "orgOc").toString(),
              stored + "!");
    EXPECT_TRUE(answers().messages().empty());
}

TEST_F(TechWindowTest, ARowActionOnANewCardSavesItFirst) {
    auto editor = Open(0, 2);
    // The toolbar acts on the list that has the focus, so the list is focused before the command.
    editor->ingredientList()->setFocus();
    editor->Toolbar1_ButtonClick("keyAdd");
    // The empty card is refused by its first check; no record card opens.
    EXPECT_EQ(answers().texts().front(), "Необходимо сохранить карту.");
    EXPECT_EQ(answers().texts().back(), "Необходимо обязательно заполнить поле \"Номер\".");
    // The refused save leaves the card without an id, so there is nothing yet that a line could
    // belong to.
    EXPECT_EQ(editor->cardId(), 0);
}

TEST_F(TechWindowTest, DeletingAnIngredientRefillsTheListAndReportsTheCount) {
    // There is no WHERE, so id_maincard is cleared in every line, not just in those of card 10.
    Run({"UPDATE recipes SET id_maincard=0"});
    auto editor = Open(10);
    QTreeWidget* list = editor->ingredientList();
    ASSERT_EQ(list->topLevelItemCount(), 6);
    list->setFocus();
    // The row is made both selected and current, so the deletion meets the same row whichever of
    // the two it goes by.
    list->topLevelItem(0)->setSelected(true);
    list->setCurrentItem(list->topLevelItem(0));
    // The questions are raised inside the key press, so all answers are queued beforehand. They
    // are used in order, and an added or dropped question would shift the later ones.
    answers().QueueAnswer(ui::Answer::Yes);
    answers().QueueAnswer(ui::Answer::No);
    answers().QueueAnswer(ui::Answer::No);
    KeyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->topLevelItemCount(), 5);
    // Deleting a line marks the card as changed, although the row is already gone from the table.
    EXPECT_EQ(ShownTitle(*editor), "Технологическая карта: Пюре*");
    // The list shows 5 rows but the table holds 3 for this card, so a row in the list is not
    // always a line of the card itself.
    EXPECT_EQ(Count("select * from recipes where id_card_recipes=10"), 3);
}

TEST_F(TechWindowTest, TheTextEditorHandsItsTextBack) {
    QString text = "Варить";
    // Preset to 0, the value that goes with an accepted text; cancelling changes it to -1. It is
    // set back before the later blocks because a cancelled edit leaves -1 behind.
    DialogConfirmed = 0;
    {
        frmEditTech editor(text);
        EXPECT_EQ(editor.textBox()->toPlainText(), "Варить");
        EXPECT_FALSE(editor.isModified());
        editor.textBox()->setPlainText("  Варить 10 минут  ");
        editor.Ok_Click();
        // OK trims the outer spaces; those between the words stay.
        EXPECT_EQ(editor.text(), "Варить 10 минут");
        EXPECT_EQ(DialogConfirmed, 0);
        text = editor.text();
    }
    {
        frmEditTech editor(text);
        editor.textBox()->setPlainText("другое");
        editor.Cancel_Click();
        // After a cancel text() still gives what the editor was opened with, whatever the box
        // holds.
        EXPECT_EQ(editor.text(), "Варить 10 минут");
        EXPECT_EQ(DialogConfirmed, -1);
    }
    DialogConfirmed = 0;
    {
        frmEditTech editor(text);
        // The window has to be visible first, or the check that Cancel keeps it open would mean
        // nothing.
        editor.show();
        editor.textBox()->setPlainText("третье");
        answers().QueueAnswer(ui::Answer::Cancel);
        editor.close();
        EXPECT_TRUE(editor.isVisible());
        answers().QueueAnswer(ui::Answer::No);
        editor.close();
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(DialogConfirmed, -1);
        EXPECT_EQ(editor.text(), "Варить 10 минут");
    }
    DialogConfirmed = 0;
    {
        frmEditTech editor(text);
        editor.show();
        editor.textBox()->setPlainText("четвёртое");
        answers().QueueAnswer(ui::Answer::Yes);
        // Escape with Yes acts as OK: the new text is handed back and DialogConfirmed stays 0.
        KeyClick(editor.textBox(), Qt::Key_Escape);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.text(), "четвёртое");
        EXPECT_EQ(DialogConfirmed, 0);
    }
}

TEST_F(TechWindowTest, ActivationTakesTheRecalculatedCompositionWithoutMarking) {
    RecordingPort port;
    // The earlier port is kept and put back at the end, because the program would otherwise go on
    // holding a pointer to a local object.
    MainWindowPort* previous = SetMainWindowPort(&port);
    auto editor = Open(10);
    EXPECT_TRUE(port.enabledItems.contains("mnuPoisk"));
    EXPECT_TRUE(port.enabledItems.contains("mnuPoiskd"));
    // A status that is not empty, so that the empty one checked below must come from the
    // activation.
    port.status = "прежний текст";
    RecalculatedComposition = {1.5, 2, 3.25, 40};
    // Called directly, so the test does not depend on the window system sending an activation. The
    // values go into the boxes by position: 1.5 into box 0 and 3.25 into box 2, both with a comma.
    editor->Form_Activate();
    EXPECT_EQ(port.status, "");
    EXPECT_EQ(editor->composition()->text(0), "1,5");
    EXPECT_EQ(editor->composition()->text(2), "3,25");
    // Taking the values empties the shared list, so a second activation does not apply them again.
    EXPECT_TRUE(RecalculatedComposition.empty());
    EXPECT_EQ(ShownTitle(*editor), "Технологическая карта: Пюре");
    SetMainWindowPort(previous);
}

TEST_F(TechWindowTest, RowStatusAndToolbarFollowTheFocusedList) {
    RecordingPort port;
    MainWindowPort* previous = SetMainWindowPort(&port);
    auto editor = Open(10);
    QTreeWidget* list = editor->ingredientList();
    list->setFocus();
    for (int i : {0, 2, 4}) {
        list->topLevelItem(i)->setSelected(true);
    }
    // NoUpdate moves the current row without touching the selection; the plain call would replace
    // the three selected rows with this one.
    list->setCurrentItem(list->topLevelItem(4), 0, QItemSelectionModel::NoUpdate);
    KeyClick(list, Qt::Key_Down);  // the release shows where the list stands
    // Qt counts rows from 0 and the status line from 1, so a current row at index 5 is shown as
    // row 6. Both numbers are read back from the list, as the key may change the selection too.
    const int current = list->indexOfTopLevelItem(list->currentItem()) + 1;
    EXPECT_EQ(port.status, QStringLiteral("Строка: %1. Всего строк: 6. Выделено строк: %2.")
                               .arg(current)
                               .arg(list->selectedItems().size()));
    // The nested dish's own line has no key: keyDel leaves it alone.
    list->clearSelection();
    list->setCurrentItem(list->topLevelItem(2));
    ASSERT_TRUE(list->topLevelItem(2)->text(6).isEmpty());
    editor->toolbarAction("keyDel")->trigger();
    // The command list is set even when the command then does nothing.
    EXPECT_EQ(CommandListView, list);
    EXPECT_TRUE(answers().messages().empty());
    editor->outputList()->setFocus();
    editor->Toolbar1_ButtonClick("keyEdit");
    EXPECT_EQ(CommandListView, editor->outputList());
    SetMainWindowPort(previous);
}

TEST_F(TechWindowTest, RecalculatingForChosenGramsStartsFromTheStoredValues) {
    Run({"UPDATE card_recipes SET protein=4.2 WHERE id=10"});
    auto editor = Open(10);
    // Typed over the stored 4.2 to show which value is used: 4.2 * 250 / 100 gives 10,5, while
    // starting from the 9 would give 22,5.
    editor->composition()->setText(0, "9");
    editor->gramsBox()->setText("250");
    editor->recalcButton()->click();
    // A stored card with unsaved changes is recalculated at once, without saving.
    EXPECT_EQ(editor->composition()->text(0), "10,5");
    EXPECT_EQ(editor->composition()->text(1), "2,5");
    EXPECT_TRUE(answers().messages().empty());
    // The recalculation changes the boxes only; the stored output stays at 100.
    EXPECT_EQ(Number("select vih from card_recipes where id=10", "vih"), 100);
}

TEST_F(TechWindowTest, RowsAreHandedToTheRecordCardWithTheirCard) {
    struct Seen {
        int mode = 0;
        // The last two start at -1 because 0 is an expected result below, so a value that was
        // never noted cannot pass for it.
        std::int32_t record = 0, master = 0, owner = 0, filter = 0, filterValue = -1, listCard = -1;
        bool fromEditor = false;
    };
    Seen seen;
    // Waits for the record card to be shown, notes what it was handed and leaves it unsaved.
    QTimer poll;
    poll.setInterval(10);
    // The record card is modal and holds up the toolbar call until it closes, so it can only be
    // looked at from a timer running in its event loop.
    QObject::connect(&poll, &QTimer::timeout, [&seen, &poll] {
        QWidget* card = QApplication::activeModalWidget();
        // The card is not up yet; the next tick looks again.
        if (card == nullptr) {
            return;
        }
        const RecordCardState& shown = qobject_cast<frmSD1*>(card)->state();
        // The values are matched to the fields of Seen by position, so the two orders must be kept
        // in step.
        seen = {RefKind,
                CurrentRecordId,
                CardMasterRowId,
                CardOwnerId,
                CardFilterId,
                CardFilterValue,
                shown.lists.cardId.value_or(-1),
                shown.request.context.fromTechEditor};
        // Stopped before the card is hidden, so a later tick does not overwrite what was noted.
        // Hiding a modal dialog ends its loop and lets the toolbar call return.
        poll.stop();
        card->hide();
    });
    const auto closeCardWhenShown = [&poll] { poll.start(); };
    // A leftover value other than 0, so the 0 seen for the output row proves that it was reset.
    CardFilterValue = 7;
    auto editor = Open(10);
    QTreeWidget* lines = editor->ingredientList();
    lines->setFocus();
    lines->setCurrentItem(lines->topLevelItem(0));
    // Column 6 holds the key of an ingredient line. It is read before the command, which may fill
    // the list anew.
    const std::int32_t potato = lines->topLevelItem(0)->text(6).toInt();
    closeCardWhenShown();
    editor->Toolbar1_ButtonClick("keyEdit");
    // Editing is handed over as 4 and copying as 5.
    EXPECT_EQ(seen.mode, 4);
    EXPECT_EQ(seen.record, potato);
    EXPECT_EQ(seen.master, 10);
    EXPECT_EQ(seen.listCard, 10);
    EXPECT_TRUE(seen.fromEditor);
    // The mark that the card was opened from this editor holds only while the card is open, and
    // RefKind is put back as well.
    EXPECT_FALSE(CardContext.fromTechEditor);
    EXPECT_EQ(RefKind, 54);
    EXPECT_EQ(lines->currentItem(), lines->topLevelItem(0));

    QTreeWidget* outputs = editor->outputList();
    outputs->setFocus();
    outputs->setCurrentItem(outputs->topLevelItem(1));
    closeCardWhenShown();
    editor->Toolbar1_ButtonClick("keyCopy");
    EXPECT_EQ(seen.mode, 5);
    // In the output list the key is in column 3, not in column 6.
    EXPECT_EQ(seen.record, outputs->topLevelItem(1)->text(3).toInt());
    // An output row gets the card's id as owner and filter and 0 as master, while an ingredient
    // line gets the id as master.
    EXPECT_EQ(seen.owner, 10);
    EXPECT_EQ(seen.filter, 10);
    EXPECT_EQ(seen.master, 0);
    EXPECT_EQ(seen.filterValue, 0);
    EXPECT_EQ(seen.listCard, 0);
    // The copy was left unsaved, so no row was added.
    EXPECT_EQ(outputs->topLevelItemCount(), 2);
}

TEST_F(TechWindowTest, CtrlEnterAppliesTypedTextSavesAndCloses) {
    auto editor = Open(10);
    FieldForm* f = editor->fields();
    QComboBox* collection = f->comboBox(kTechCollection);
    collection->setFocus();
    // This only puts text into the edit line, as typing does. Ctrl+Enter has to turn it into the
    // matching item before saving, or the collection would stay at 1.
    collection->setEditText("Сборник 2");
    KeyClick(collection, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Number("select id_receptur from card_recipes where id=10", "id_receptur"), 2);
    EXPECT_EQ(CurrentCardId, 10);
    // Open passed category 0, so the 2 was set by the editor for whoever opened it.
    EXPECT_EQ(CurrentCardCategoryId, 2);
}

}  // namespace

/*
 * Drives the real card window with keys, focus moves, wheel and mouse events and checks what it
 * shows, asks and keeps. Open hands the mode, row id and copy flag over in global variables, then
 * builds and activates the window, after which a test reaches the controls by their row index.
 * Questions are answered from a queue, so an answer has to be queued before the step that raises
 * the question. The saver is a shared hook as well, which the fixture clears before and after each
 * test.
 */
#include "recordcard/record_card_dialog.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <QWindow>

#include "common/menu_commands.h"
#include "common/table_registry.h"
#include "platform/settings/settings.h"
#include "recordcard/record_card.h"
#include "tests/recordcard/card_fixture.h"
#include "tests/support/key_click.h"

namespace {

class RecordCardDialogTest : public CardTest {
protected:
    // Clears the saver so that a card starts without one set by an earlier test.
    void SetUp() override {
        CardTest::SetUp();
        SetRecordCardSaver({});
    }
    // A saver set by a test may hold references to its local variables, such as a counter, so it
    // must not outlive the test.
    void TearDown() override {
        SetRecordCardSaver({});
        CardTest::TearDown();
    }

    // The constructor takes only the database, so the three globals must be set before it runs.
    // The window is shown without a modal loop, which lets the test carry on, and it is made
    // active with its events processed because focus checks need an active window. A failed load
    // is only recorded, since a fatal assertion cannot be used in a function that returns a value.
    static std::unique_ptr<frmSD1> Open(int mode, int id = 0, bool copy = false) {
        RefKind = mode;
        CurrentRecordId = id;
        CopyRowFlag = copy;
        auto card = std::make_unique<frmSD1>(db());
        EXPECT_TRUE(card->loaded());
        card->show();
        card->activateWindow();
        QApplication::setActiveWindow(card.get());
        QApplication::processEvents();
        return card;
    }
};

// The title as the window shows it, the unsaved mark resolved.
QString ShownTitle(const QWidget& window) {
    // QWidget::windowTitle would still contain the [*] placeholder; the native window holds the
    // text with the placeholder replaced. There is no handle until the native window exists, hence
    // the null check.
    return window.windowHandle() != nullptr ? window.windowHandle()->title() : QString();
}

TEST_F(RecordCardDialogTest, BuildsItsRowsFromTheLayout) {
    // Months are stored from 0: mes_n is 0 here and row 3 shows Январь.
    Run({"insert into products (id, pname) values (1, 'Рис')",
         "insert into sezon (idSEZ, id_product, day_n, mes_n, day_o, mes_o, proz) "
         "values (2, 1, 1, 0, 28, 1, 5)"});
    auto card = Open(57, 2);
    EXPECT_EQ(ShownTitle(*card), ProgramTables().itemCaption[57] + ": Рис");
    auto* product = qobject_cast<QComboBox*>(card->FieldControl(0));
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->currentText(), "Рис");
    // The item carries the id of the product as its data, which is what tests search for when they
    // choose from a list.
    EXPECT_EQ(product->currentData().toInt(), 1);
    EXPECT_EQ(card->FieldControl(1), nullptr) << "a heading has no control";
    QLabel* heading = card->FieldLabel(1);
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->font().bold());
    EXPECT_TRUE(card->FieldLabel(0)->alignment() & Qt::AlignRight);
    EXPECT_EQ(qobject_cast<QComboBox*>(card->FieldControl(3))->currentText(), "Январь");
    EXPECT_NE(qobject_cast<QLineEdit*>(card->FieldControl(7)), nullptr);
    EXPECT_EQ(card->okButton()->text(), "OK");

    // Print cards label only their headings; the check boxes carry their captions.
    auto print = Open(58);
    EXPECT_EQ(print->FieldLabel(1), nullptr);
    EXPECT_EQ(qobject_cast<QCheckBox*>(print->FieldControl(1))->text(),
              "выбранные технологические карты");

    auto lot = Open(19);
    EXPECT_EQ(qobject_cast<QDateEdit*>(lot->FieldControl(7))->displayFormat(), "dd.MM.yyyy");
}

// Qt reads [*] in a title as the place of the unsaved mark, so the same characters in a record
// name would clash with it. The name л[*] is therefore shown as л[], and the one star that appears
// after a change stands at the end.
TEST_F(RecordCardDialogTest, EditingMarksTheTitleAndLeavingAsksToSave) {
    Run({"insert into ed_izmer (id, ename, koef) values (9, 'л[*]', 1000)"});
    auto card = Open(30, 9);
    EXPECT_EQ(ShownTitle(*card), ProgramTables().itemCaption[30] + ": л[]")
        << "the name without its star";
    auto* name = qobject_cast<QLineEdit*>(card->FieldControl(0));
    name->setFocus();
    name->setText(QStringLiteral("литр"));
    EXPECT_TRUE(card->isWindowModified());
    EXPECT_EQ(ShownTitle(*card), ProgramTables().itemCaption[30] + ": л[]*");

    // Cancel has to leave everything as it was: the window stays open and the change keeps its
    // mark. Only the answer No, further down, closes the card, and it does so as rejected.
    presenter().QueueAnswer(ui::Answer::Cancel);
    KeyClick(name, Qt::Key_Escape);
    EXPECT_EQ(messages().last(), "Сохранить изменения?");
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(ShownTitle(*card), ProgramTables().itemCaption[30] + ": л[]*");

    presenter().QueueAnswer(ui::Answer::No);
    card->close();
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(card->result(), QDialog::Rejected);
}

TEST_F(RecordCardDialogTest, CopiesAskAtOnceAndSearchAndPrintCardsNever) {
    Run({"insert into ed_izmer (id, ename, koef) values (9, 'л', 1000)"});
    auto copy = Open(30, 9, true);
    // Titled as new, marked only from the first change, yet asked about at once.
    EXPECT_EQ(ShownTitle(*copy), ProgramTables().itemCaption[30] + ": Новая");
    EXPECT_FALSE(copy->isWindowModified());
    presenter().QueueAnswer(ui::Answer::No);
    KeyClick(copy->FieldControl(0), Qt::Key_Escape);
    EXPECT_EQ(messages(), QStringList{"Сохранить изменения?"});
    EXPECT_FALSE(copy->isVisible());

    // Mode 39 counts as modified from the start, yet it shows no mark and closes without a
    // question. The message count of 1 below is still the question about the copy.
    auto print = Open(39);
    EXPECT_TRUE(print->state().isModified);
    EXPECT_FALSE(print->isWindowModified()) << "a card that never asks shows no unsaved mark";
    print->close();
    EXPECT_FALSE(print->isVisible());
    EXPECT_EQ(messages().size(), 1);

    // Once edited, a copy carries both the title of a new record and the star.
    auto changed = Open(30, 9, true);
    auto* name = qobject_cast<QLineEdit*>(changed->FieldControl(0));
    name->setFocus();
    name->setText(QStringLiteral("литр"));
    EXPECT_EQ(ShownTitle(*changed), ProgramTables().itemCaption[30] + ": Новая*");
    presenter().QueueAnswer(ui::Answer::No);
    changed->close();
}

TEST_F(RecordCardDialogTest, EnterWalksTheRowsOverHeadingsToOk) {
    Run({"insert into products (id, pname) values (1, 'Рис')"});
    auto card = Open(57);
    card->FieldControl(0)->setFocus();
    KeyClick(card->FieldControl(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), card->FieldControl(2)) << "the heading is jumped over";
    // Row 7 is the last of the eight rows of mode 57, so Enter has no further row to go to and
    // moves to the button.
    card->FieldControl(7)->setFocus();
    KeyClick(card->FieldControl(7), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), card->okButton());
}

TEST_F(RecordCardDialogTest, OkRunsTheFocusedRowsChecksBeforeTheSave) {
    int saves = 0;
    // Takes the place of the card's save, so nothing is written here. It counts its calls and
    // checks that the number typed as 2.5 has already become 2,5 when the save gets it.
    SetRecordCardSaver([&saves](jet::Database&, RecordCardState& state) {
        ++saves;
        EXPECT_EQ(state.fields[1].text, "2,5");
        DialogConfirmed = -1;
        return SaveOutcome{SaveResult::Closed, std::nullopt};
    });
    auto card = Open(30);
    auto* factor = qobject_cast<QLineEdit*>(card->FieldControl(1));
    factor->setFocus();
    factor->setText(QStringLiteral("abc"));
    // Ctrl+Enter acts as OK while the focus stays in the box, so the check of that box has to run
    // first. The text abc is refused and the saver is not reached.
    KeyClick(factor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(saves, 0) << "a refused number ends the save";
    EXPECT_TRUE(messages().last().startsWith("Поле \""));
    EXPECT_TRUE(messages().last().contains("\": Введите целое или дробное число"));
    factor->setText(QStringLiteral("2.5"));
    KeyClick(factor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(card->result(), QDialog::Accepted);
}

TEST_F(RecordCardDialogTest, MenuCommandOpensTheCardAndReportsAMissingRow) {
    // The command is run by name, so it has to be registered first.
    RegisterRecordCard();
    RefKind = 30;
    CurrentRecordId = 777;
    CopyRowFlag = false;
    CardContext.rowText = QStringLiteral("кг");
    // True although no card opens: the result does not tell whether a record was found or saved.
    // DialogConfirmed does, and it stays 0.
    EXPECT_TRUE(RunMenuCommand(QStringLiteral("frmSD1")));
    EXPECT_EQ(messages().last(),
              "Не найдена редактируемая запись. Обновите окно (F5), выделите другую строку.");
    EXPECT_EQ(DialogConfirmed, 0);
    // The context was that card's: a card opened next by another window starts without it.
    EXPECT_TRUE(CardContext.rowText.isEmpty());
}

// Enter runs the leave of the production date once, and the focus move it makes is no
// second leave; a leave by moving the focus (as Tab does) asks the same one question.
TEST_F(RecordCardDialogTest, ProductionDateAsksOnceWhetherLeftByEnterOrByFocus) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer, time_storage, time_period) "
         "values (1, 'Молоко', 1, 3, 2)"});
    CardContext.newLotDate = QDate(2024, 1, 1);
    auto lot = Open(19);
    auto* product = qobject_cast<QComboBox*>(lot->FieldControl(0));
    ASSERT_NE(product, nullptr);
    const int milk = product->findData(1);
    ASSERT_GE(milk, 0);
    // setCurrentIndex does not raise activated, which Qt sends only for a choice by the user, so
    // the signal is emitted by hand.
    product->setCurrentIndex(milk);
    emit product->activated(milk);
    const int madeRow = *lot->state().fieldByCaption(QStringLiteral("Дата выработки"));
    auto* made = qobject_cast<QDateEdit*>(lot->FieldControl(madeRow));
    ASSERT_NE(made, nullptr);
    // Counts over the whole test, so a single question on each of the two leaves gives 1 and then
    // 2.
    const auto questions = [this] {
        return static_cast<int>(messages().filter(QStringLiteral("Пересчитать дату реализации")).size());
    };

    made->setFocus();
    made->setDate(QDate(2024, 1, 10));
    KeyClick(made, Qt::Key_Return);
    EXPECT_EQ(questions(), 1);
    EXPECT_NE(QApplication::focusWidget(), made) << "Enter moves on";

    made->setFocus();
    // A different date than before, so that this leave has a change of its own to ask about.
    made->setDate(QDate(2024, 1, 12));
    lot->FieldControl(madeRow + 1)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(questions(), 2);
}

// A login that is not an administrator sees the role of a user but cannot choose another: no
// key, wheel turn or click on the list changes it.
TEST_F(RecordCardDialogTest, RoleListIsLockedForALoginThatIsNotAnAdministrator) {
    // Role 0 is shown as Администратор. The login used below has role 1 and opens the card of the
    // other user.
    Run({"insert into USERS (IDU, NAIM, ROLE, PSSW) values (10, 'Старший', 0, 'x')",
         "insert into USERS (IDU, NAIM, ROLE, PSSW) values (11, 'Кладовщик', 1, 'y')"});
    settings::WriteSetting(QStringLiteral("User"), QStringLiteral("Login"),
                           QStringLiteral("Кладовщик"));
    auto card = Open(36, 10);
    // The login matters while the card is being built. Removing it right away, before the first
    // fatal assertion, keeps it from staying behind for other tests if this one stops early.
    settings::DeleteSetting(QStringLiteral("User"), QStringLiteral("Login"));
    auto* role = qobject_cast<QComboBox*>(card->FieldControl(1));
    ASSERT_NE(role, nullptr);
    ASSERT_EQ(role->currentText(), "Администратор");
    role->setFocus();
    // An editable combo box has a line edit inside it that receives events too, so both are tried.
    for (QWidget* target : {static_cast<QWidget*>(role), static_cast<QWidget*>(role->lineEdit())}) {
        for (const int key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_F4}) {
            KeyClick(target, key);
        }
        KeyClick(target, Qt::Key_Down, Qt::AltModifier);
        // An angle of -120 is one notch of the wheel downwards.
        QWheelEvent wheel(QPointF(5, 5), role->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        // Five pixels from the right edge, where the arrow of the list is.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(role->width() - 5, 5),
                          role->mapToGlobal(QPointF(role->width() - 5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // Lets a pending drop-down appear before its absence is checked.
    QApplication::processEvents();
    EXPECT_FALSE(role->view()->isVisible()) << "the list does not drop down";
    EXPECT_EQ(role->currentText(), "Администратор");
    EXPECT_EQ(card->state().fields[1].text, "Администратор");
    EXPECT_FALSE(card->state().isModified);

    // A choice that reaches the list all the same is put back.
    role->setCurrentIndex(1);
    emit role->activated(1);
    EXPECT_EQ(role->currentText(), "Администратор");
    EXPECT_EQ(card->state().fields[1].listIndex, 0);
}

}  // namespace

namespace {

// A line of a receipt dated before today (a late delivery note): the new line proposes the
// delivery date as its production date, which the check allows, and a date typed into the box
// is taken as typed.
TEST_F(RecordCardDialogTest, ALateReceiptsNewLineProposesAndTakesAllowedDates) {
    // Counted from today, so the receipt is a day late whenever the test runs.
    const QDate delivery = QDate::currentDate().addDays(-1);
    // A date literal in Jet SQL is written between number signs with the month first, unlike the
    // dd.MM.yyyy shown in the box.
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Молоко', 1)",
         "insert into receipt (id, rdate, status, [№docum]) values (5, #" +
             delivery.toString("MM/dd/yyyy") + "#, 0, '1')"});
    // Ties the new line to the receipt, whose date the card proposes; it must be set before the
    // card is built.
    CurrentDocumentId = 5;
    auto line = Open(24);
    const int madeRow = *line->state().fieldByCaption(QStringLiteral("Дата выработки"));
    EXPECT_EQ(line->state().fields[static_cast<std::size_t>(madeRow)].dateTime.date(), delivery);
    auto* made = qobject_cast<QDateEdit*>(line->FieldControl(madeRow));
    ASSERT_NE(made, nullptr);
    made->setFocus();
    // Typing begins in the selected section, so the day must be selected for the digits to be
    // taken in order.
    made->setSelectedSection(QDateTimeEdit::DaySection);
    const QDate typed = delivery.addDays(-2);
    // The events carry text but no key code, and they go one character at a time as typing does.
    for (const QChar c : typed.toString("dd.MM.yyyy")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(made, &press);
    }
    line->FieldControl(madeRow + 1)->setFocus(Qt::TabFocusReason);
    // The box and the state hold the date separately, so both are checked after the leave.
    EXPECT_EQ(made->date(), typed);
    EXPECT_EQ(line->state().fields[static_cast<std::size_t>(madeRow)].dateTime.date(), typed);
}

}  // namespace

// The time of stay is set where the regime is chosen: its box on the organisation card is
// shown locked, unlike the boxes beside it, and typing leaves it as it was.
TEST_F(RecordCardDialogTest, ALockedBoxLooksLockedAndKeepsItsText) {
    Run({"update inf set tupe_dou='до 5 часов'"});
    auto card = Open(ref_mode::Organization, 1);
    auto* stay = qobject_cast<QLineEdit*>(card->FieldControl(6));
    auto* unit = qobject_cast<QLineEdit*>(card->FieldControl(2));
    ASSERT_NE(stay, nullptr);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(stay->text(), "до 5 часов");
    EXPECT_TRUE(stay->isReadOnly());
    EXPECT_FALSE(unit->isReadOnly());
    // The box looks locked because its background has the colour of the window around it; the open
    // box beside it keeps another.
    EXPECT_EQ(stay->palette().color(QPalette::Base), stay->palette().color(QPalette::Window));
    EXPECT_NE(stay->palette().color(QPalette::Base), unit->palette().color(QPalette::Base));
    stay->setFocus();
    // Sent straight to the box, so the text would change if only the focus were barred.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("а"));
    QApplication::sendEvent(stay, &typed);
    EXPECT_EQ(stay->text(), "до 5 часов");
}

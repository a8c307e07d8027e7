/*
 * Opens frmPFSch, the window of a store document, for several document kinds and checks what it
 * loads, shows, asks and writes. Windows are built directly or through OpenStoreDocumentEditor and
 * driven through their controls and methods, and the database is read afterwards. Questions are
 * answered by the fixture's presenter or by one a test sets up, so queued answers must be in the
 * order in which the questions come. The receipt, lots and expense of the fixture give the totals
 * and numbers that many of the tests expect.
 */
#include "store/store_document_editor.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "common/figure_text.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "recordcard/record_card.h"
#include "recordcard/record_card_dialog.h"
#include "store/frm_pfsch.h"
#include "tests/store/day_menu_fixture.h"

namespace {

// The day menu of DayMenuTest, a receipt of two lots and an expense of one of them.
class StoreDocumentEditorTest : public DayMenuTest {
protected:
    void SetUp() override {
        DayMenuTest::SetUp();
        // Receipt 1 comes to 2.5 * 10 + 4 * 3 = 37. Expense 1 takes 1.5 of lot 1 at a cost of 10,
        // which is 15. Neither header is given a sum, so a test can see whether opening or listing
        // writes one.
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into products (id, pname, id_ed_izmer) values (1, 'Сыр', 1)",
             "insert into products (id, pname, id_ed_izmer) values (2, 'Молоко', 1)",
             "insert into receipt (id, rdate, status, [№docum], comment) values (1, " + Day(0) +
                 ", -1, '4', 'от склада')",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS) values (1, 1, 2.5, 10, 1, 1, 0, 1)",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS) values (2, 2, 4, 3, 1, 1, 0, 1)",
             "insert into expence_docum (id, ddate, status, [№docum]) values (1, " + Day(0) +
                 ", 0, '2')",
             "insert into expense (id, id_storage, quantity, id_expence_docum, id_type_eating) "
             "values (1, 1, 1.5, 1, 1)"});
        currency_ = MainCurrencyShortName(db());
        // Cleared so that no test starts with a confirmation left by the one before.
        DialogConfirmed = 0;
    }

    // An id of 0 asks for a new document; with copy set, the id is that of the source.
    static StoreDocumentRequest Request(int kind, std::int32_t id, bool copy = false) {
        StoreDocumentRequest request;
        request.kind = kind;
        request.documentId = id;
        request.copy = copy;
        return request;
    }

    // Works for fields shown as a line edit. The cast gives null for another widget, so lists and
    // the plan days of a day menu are cast to their own type where they are needed.
    static QString Text(frmPFSch& window, int field) {
        return qobject_cast<QLineEdit*>(window.FieldControl(field))->text();
    }

    QString currency_;
};

TEST_F(StoreDocumentEditorTest, EachKindLoadsItsHeaderRowsAndTotal) {
    Run({"update type_menu set status=2"});
    struct Case {
        int kind;
        std::int32_t id;
        QString title;
        int fields;
        int rows;
        double total;
    };
    const QString dayMenuDate = QDate::currentDate().toString("dd.MM.yyyy");
    // The total of the day menu is a filler, because the loop compares totals for the other two
    // kinds alone.
    const std::vector<Case> cases = {
        {24, 1, "Приход: 4", 5, 2, 37},
        {22, 1, "Расход: 2", 3, 1, 15},
        {11, 1, "Меню на день №1 от " + dayMenuDate, 4, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        frmPFSch window(db(), Request(c.kind, c.id));
        ASSERT_TRUE(window.loaded());
        EXPECT_EQ(window.windowTitle(), c.title);
        EXPECT_EQ(window.RowsList()->topLevelItemCount(), c.rows);
        for (int i = 0; i < c.fields; ++i) {
            EXPECT_NE(window.FieldControl(i), nullptr);
        }
        // The index after the last field must give null; with the loop above this fixes the number
        // of fields exactly.
        EXPECT_EQ(window.FieldControl(c.fields), nullptr);
        EXPECT_FALSE(window.hasUnsavedChanges());
        if (c.kind != 11) {
            EXPECT_EQ(window.TotalLabelControl()->text(),
                      "Итого: " + MoneyText(c.total) + " " + currency_);
            // Opening writes nothing: the header keeps what its last change stored.
            EXPECT_TRUE(Value("select * from " + QString(c.kind == 22 ? "expence_docum" : "receipt") +
                                  " where id=1",
                              "sum")
                            .isNull());
            // Listing the rows again is what writes the total: the stored sum goes from null to 37
            // for the receipt and to 15 for the expense.
            window.ref();
            EXPECT_EQ(Number("select * from " + QString(c.kind == 22 ? "expence_docum" : "receipt") +
                                 " where id=1",
                             "sum"),
                      c.total)
                << "a listing after a change keeps the total";
        }
        // An action keeps its own visibility, which can be read although the window is never
        // shown. The print button is asked with isHidden instead, since isVisible is false for a
        // child of a window that is not on screen.
        EXPECT_EQ(window.ToolAction("keyUpdateSumma")->isVisible(), c.kind == 11);
        // A day menu prints from its toolbar, not with the button.
        EXPECT_EQ(window.findChild<QPushButton*>("bPrint")->isHidden(), c.kind == 11);
    }
    // The receipt was stored without a supplier, so its list must have no current entry, which Qt
    // reports as -1.
    frmPFSch receipt(db(), Request(24, 1));
    EXPECT_EQ(receipt.CommentBox()->text(), "от склада");
    EXPECT_EQ(qobject_cast<QComboBox*>(receipt.FieldControl(3))->currentIndex(), -1);
    frmPFSch dayMenu(db(), Request(11, 1));
    EXPECT_EQ(Text(dayMenu, 3), "по приемам пищи");
    EXPECT_EQ(dayMenu.RowsList()->headerItem()->text(3), "Прием пищи");
}

TEST_F(StoreDocumentEditorTest, ChosenCostBasisRelabelsTheCostColumnAndIsKept) {
    frmPFSch window(db(), Request(11, 1));
    QComboBox* basis = window.CostBasisCombo();
    ASSERT_GE(basis->count(), 2);
    basis->setCurrentIndex(basis->count() - 1);
    // Qt sends activated when the user picks an entry, not when code sets the index, so the test
    // has to send it for the window to take notice.
    emit basis->activated(basis->count() - 1);
    EXPECT_EQ(window.RowsList()->headerItem()->text(6),
              "Стоимость по плановой цене тех.карт, " + currency_);
    // The choice is kept as an index in filtr, which a window opened later reads back. For the
    // cost checked next, 20 * 200 g is 4000 g, or 40 times 100 g, and 40 * 50 = 2000.
    EXPECT_EQ(Number("select * from day_menu where id=1", "filtr"), basis->count() - 1);
    // The card cost of 100 g is 50: 20 portions of 200 g of the soup for Ясли.
    EXPECT_EQ(window.RowsList()->topLevelItem(0)->text(7), "2000,00");
    frmPFSch reopened(db(), Request(11, 1));
    EXPECT_EQ(reopened.CostBasisCombo()->currentIndex(), basis->count() - 1);
}

// An executed day menu keeps and shows the total its requirement and expense were made with,
// however its cards changed since: neither opening it nor listing it again writes it, and its
// note tells that its rows now come to another total.
TEST_F(StoreDocumentEditorTest, AnExecutedDayMenuKeepsItsStoredTotal) {
    // The rows come to another sum than this one, as a later check shows, so a recalculation
    // cannot go unnoticed. The status -1 marks the day menu as executed.
    Run({"update day_menu set sum=9105.82, status=-1 where id=1"});
    frmPFSch window(db(), Request(11, 1));
    ASSERT_TRUE(window.loaded());
    const auto* note = window.findChild<QLabel*>("SummaNote");
    ASSERT_NE(note, nullptr);
    // While the day menu is executed, neither toggling this action nor listing again may replace
    // the stored sum.
    window.ToolAction("keyUpdateSumma")->toggle();
    window.ref();
    EXPECT_EQ(Number("select * from day_menu where id=1", "sum"), 9105.82);
    EXPECT_TRUE(window.TotalLabelControl()->text().endsWith(": 9105,82 " + currency_))
        << window.TotalLabelControl()->text().toStdString();
    // The window is not shown, so isHidden is asked: it tells whether the note itself has been
    // hidden.
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(
        note->text().startsWith("Технологические карты или цены изменены после "
                                "выполнения расхода: итог показан на момент выполнения"))
        << note->text().toStdString();
    // Not executed, a change lists and keeps the new total, and shows it.
    Run({"update day_menu set status=0 where id=1"});
    // The same call writes now that the status is 0, and the sum of the rows takes the place of
    // 9105.82.
    window.ref();
    const double listed = Number("select * from day_menu where id=1", "sum");
    EXPECT_NE(listed, 9105.82);
    EXPECT_TRUE(note->isHidden());
    const QString listedLabel = window.TotalLabelControl()->text();
    EXPECT_FALSE(listedLabel.endsWith(": 9105,82 " + currency_));
    // Executed with what its rows still come to: nothing to note.
    Run({"update day_menu set status=-1 where id=1"});
    // The stored sum and the rows agree this time, so the label stays as it was and the note stays
    // hidden. The note therefore depends on a difference between them and not on execution alone.
    window.ref();
    EXPECT_EQ(window.TotalLabelControl()->text(), listedLabel);
    EXPECT_TRUE(note->isHidden());
}

TEST_F(StoreDocumentEditorTest, MissingDocumentIsToldAndGivesNoWindow) {
    // No document has the id 99. A window built directly reports this through loaded(), while the
    // opener returns a null pointer, which its caller must check for. The message speaks of an
    // edited or a copied record according to the request.
    EXPECT_FALSE(frmPFSch(db(), Request(24, 99)).loaded());
    EXPECT_EQ(OpenStoreDocumentEditor(db(), Request(22, 99, true), nullptr, true), nullptr);
    EXPECT_EQ(presenter().texts(),
              (QStringList{
                  "Не найдена редактируемая запись. Обновите окно (F5), выделите другую строку.",
                  "Не найдена копируемая запись. Обновите окно (F5), выделите другую строку."}));
}

TEST_F(StoreDocumentEditorTest, OpeningRemovesProductLinesWhoseProductIsGone) {
    Run({"insert into recipes (id, id_card_recipes, id_product, iscard, iscomment) values (1, "
         "40, 99, 0, 0)",
         "insert into recipes (id, id_card_recipes, id_product, iscard, iscomment) values (2, "
         "40, 99, 0, -1)",
         "insert into recipes (id, id_card_recipes, id_product, iscard, iscomment) values (3, "
         "40, 99, -1, 0)",
         "insert into recipes (id, id_card_recipes, id_product, iscard, iscomment) values (4, "
         "40, 1, 0, 0)"});
    // The lines belong to card 40 while the window is opened for a new document, so the removal is
    // not limited to the document being opened.
    frmPFSch window(db(), Request(28, 0));
    EXPECT_EQ(Count("select * from recipes"), 3);
    EXPECT_EQ(Count("select * from recipes where id=1"), 0);
}

TEST_F(StoreDocumentEditorTest, NewDocumentClosings) {
    struct Case {
        const char* name;
        ui::Answer answer;
        bool closes;
        int receipts;  // stored afterwards
    } cases[] = {
        {"No closes and writes nothing", ui::Answer::No, true, 1},
        {"Cancel keeps the window", ui::Answer::Cancel, false, 1},
        {"Yes stores the header and closes", ui::Answer::Yes, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This presenter gives the same answer each time, so in the Yes case the question asked by
        // OK gets Yes as well.
        ui::RecordingPresenter answers{c.answer};
        ui::ScopedPresenter scope{answers};
        // Keeps the receipt stored by the Yes case away from the others, which count on one
        // receipt and on 5 as the next number.
        db().BeginTrans();
        frmPFSch window(db(), Request(24, 0));
        EXPECT_EQ(window.windowTitle(), "Приход: Новое");
        EXPECT_EQ(Text(window, 0), "5");  // the number after the year's last
        // The window has to be on screen first, or isVisible could not tell one that stayed open
        // from one that closed.
        window.show();
        window.close();
        // Yes runs OK, which asks how the receipt is kept.
        EXPECT_EQ(answers.texts().first(), "Сохранить изменения?");
        EXPECT_EQ(answers.texts().size(), c.answer == ui::Answer::Yes ? 2 : 1);
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(Count("select * from receipt"), c.receipts);
        // The result tells whoever opened the window whether a document was stored: confirmed with
        // two receipts, not with one.
        EXPECT_EQ(window.result().confirmed, c.receipts == 2);
        db().Rollback();
    }
}

TEST_F(StoreDocumentEditorTest, ChangesMarkTheTitleOnceAndEscAsksBeforeClosing) {
    frmPFSch window(db(), Request(24, 1));
    window.show();
    // Choosing the loaded supplier again changes nothing.
    auto* supplier = qobject_cast<QComboBox*>(window.FieldControl(3));
    // The index is -1 already, and a QComboBox sends no change signal when it is set to the index
    // it has.
    supplier->setCurrentIndex(-1);
    EXPECT_FALSE(window.hasUnsavedChanges());
    // Two changes in a row must leave a single asterisk in the title.
    window.CommentBox()->setText("новый");
    window.CommentBox()->setText("новый 2");
    EXPECT_EQ(window.windowTitle(), "Приход: 4 *");

    // Yes with a blank number: the save refuses and the window stays.
    qobject_cast<QLineEdit*>(window.FieldControl(0))->setText(" ");
    // Yes leads into the save, which refuses the blank number, and that refusal has to stop the
    // closing too, or the edits would be lost.
    presenter().QueueAnswer(ui::Answer::Yes);
    window.AskSaveChanges();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(presenter().texts().last(), "Необходимо обязательно заполнить поле \"Номер\".");

    // The Cancel button asks as well; Yes now stores and, once the receipt is executed,
    // closes, the mark gone.
    qobject_cast<QLineEdit*>(window.FieldControl(0))->setText("П-4");
    // Two answers for two questions: the first is whether to save, the second whether the receipt
    // is executed. With one answer queued, the second question would get the fixture's default,
    // which is neither Yes nor No.
    presenter().QueueAnswer(ui::Answer::Yes);
    presenter().QueueAnswer(ui::Answer::Yes);
    window.CancelButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Value("select * from receipt where id=1", "№docum").toString(), "П-4");
    EXPECT_EQ(Value("select * from receipt where id=1", "comment").toString(), "новый 2");
    EXPECT_FALSE(window.windowTitle().contains('*'));

    // Unchanged, it closes without a question.
    frmPFSch again(db(), Request(24, 1));
    again.show();
    // The presenter still holds the texts of the first window, so the count is compared instead of
    // expecting an empty list.
    const int asked = presenter().texts().size();
    again.close();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(presenter().texts().size(), asked);
}

TEST_F(StoreDocumentEditorTest, CopyIsStoredAtOnceWithTheRowsWhenAsked) {
    // Queued before the window is built, because the question about the product list is asked
    // while it is being constructed.
    presenter().QueueAnswer(ui::Answer::Yes);
    frmPFSch copy(db(), Request(24, 1, true));
    ASSERT_TRUE(copy.loaded());
    EXPECT_EQ(presenter().texts(),
              QStringList{"У копируемого документа уже был заполнен список продуктов. "
                          "Копировать список продуктов?"});
    // The copy has an id as soon as the window exists: its header and both lots are in the
    // database without a press of OK. That is why the title shows the number 5, the one after 4,
    // and no asterisk.
    const std::int32_t id = copy.documentId();
    ASSERT_GT(id, 1);
    EXPECT_EQ(Count("select * from storage where id_receipt=" + QString::number(id)), 2);
    // The copy has a number of its own, also in its title.
    EXPECT_EQ(Text(copy, 0), "5");
    EXPECT_EQ(copy.windowTitle(), "Приход: 5");
    EXPECT_FALSE(copy.hasUnsavedChanges());
    EXPECT_EQ(copy.RowsList()->topLevelItemCount(), 2);
}

TEST_F(StoreDocumentEditorTest, FailedCopyLeavesNothingAndStaysAnUnsavedCopy) {
    // The trigger refuses the lots and not the receipt row. The receipts still count 1 afterwards,
    // so the header and its rows have to be written as one unit.
    InstallRefusal(
        "create trigger refuse before insert on storage begin select raise(abort, 'нет'); end");
    presenter().QueueAnswer(ui::Answer::Yes);
    frmPFSch copy(db(), Request(24, 1, true));
    EXPECT_EQ(Count("select * from receipt"), 1);
    EXPECT_EQ(Count("select * from storage"), 2);
    // After the failure the window is back to a new document with id 0 and unsaved changes, so the
    // copy can still be saved or dropped and no id of a row that was undone stays behind.
    EXPECT_EQ(copy.documentId(), 0);
    EXPECT_EQ(copy.windowTitle(), "Приход: Новое");
    EXPECT_TRUE(copy.hasUnsavedChanges());
    // The first text is the question about copying the products, the second the error. The end of
    // the error is not compared.
    ASSERT_EQ(presenter().texts().size(), 2);
    EXPECT_TRUE(presenter().texts()[1].startsWith("Возникла ошибка при сохранении данных."));
}

TEST_F(StoreDocumentEditorTest, AutomaticExpenseIsStoredAndStaysHidden) {
    StoreDocumentRequest request = Request(22, 0);
    request.autoExpense = true;
    // A date other than today shows that the stored ddate comes from the request.
    request.autoExpenseDate = QDate::currentDate().addDays(-3);
    // Cleared first, so that a value above 1, the id of the fixture's expense, must come from this
    // opening.
    CurrentDocumentId = 0;
    frmPFSch* window = OpenStoreDocumentEditor(db(), request, nullptr, true);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    ASSERT_GT(CurrentDocumentId, 1);
    EXPECT_EQ(window->documentId(), CurrentDocumentId);
    EXPECT_EQ(Value("select * from expence_docum where id=" + QString::number(CurrentDocumentId),
                    "ddate")
                  .toDate(),
              request.autoExpenseDate);
    // The date was set by the request, so it may not be changed in the window, and field 2 is
    // locked along with it.
    EXPECT_FALSE(window->FieldControl(1)->isEnabled());
    EXPECT_FALSE(window->FieldControl(2)->isEnabled());
    // The window stays alive, though hidden, after the opener returns, so the test frees it
    // itself.
    delete window;
}

// The opener reads the new expense from CurrentDocumentId: a header not written leaves 0 there,
// not the document opened before.
TEST_F(StoreDocumentEditorTest, AnAutomaticExpenseNotWrittenLeavesNoDocumentId) {
    InstallRefusal(
        "create trigger refuse before insert on expence_docum begin select raise(abort, "
        "'нет'); end");
    StoreDocumentRequest request = Request(22, 0);
    request.autoExpense = true;
    request.autoExpenseDate = QDate::currentDate();
    // This is a valid id, that of the fixture's expense, so if it were left in place a failed
    // write would look like a success.
    CurrentDocumentId = 1;
    EXPECT_EQ(OpenStoreDocumentEditor(db(), request, nullptr, true), nullptr);
    EXPECT_EQ(CurrentDocumentId, 0);
    EXPECT_EQ(Count("select * from expence_docum"), 1);
}

TEST_F(StoreDocumentEditorTest, NewDayMenuShowsItsPlanDaysAndProposedNumber) {
    // The season is set because it becomes part of the plan day's text, between the type of menu
    // and the day.
    Run({"update type_menu set sezon=1",
         "insert into days (id, dname, id_type_menu) values (17, 'Понедельник', 1)",
         "insert into days (id, dname, id_type_menu) values (18, 'Вторник', 1)"});
    StoreDocumentRequest request = Request(11, 0);
    // Three type*day pairs: the middle one has no readable type and is dropped, so two lines
    // remain, for days 17 and 18 of type 1. The proposed number is 2, as the stored day menu has
    // number 1.
    request.planDayList = "1*17/x*18/1*18";
    // With this status the rows are expected by dish category, which shows both in field 3 and in
    // the heading of the fourth column.
    request.menuTypeStatus = 1;
    frmPFSch window(db(), request);
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(window.FieldControl(2))->toPlainText(),
              "Основное (осенне-зимний) (Понедельник)\nОсновное (осенне-зимний) (Вторник)");
    EXPECT_EQ(Text(window, 3), "категориям блюд");
    EXPECT_EQ(Text(window, 0), "2");
    EXPECT_EQ(window.windowTitle(), "Меню на день №2");
    EXPECT_EQ(window.RowsList()->headerItem()->text(3), "Категория блюда");
}

// A dish moves with its rows of every type of eaters; the selection keeps its place among them.
TEST_F(StoreDocumentEditorTest, MovingADishKeepsTheSelectedRowOfItsBlock) {
    frmPFSch window(db(), Request(11, 1));
    QTreeWidget* list = window.RowsList();
    const int last = list->columnCount() - 1;
    // Reads the last column, which is the same for the rows of one dish, so equal neighbours form
    // a block.
    const auto key = [&](int row) { return list->topLevelItem(row)->text(last); };
    // The second row of the second dish's block.
    int second = -1;
    // Finds a row that equals the one above it while the row two above differs. For keys a, a, b,
    // b row 2 fails, as b is not a, and row 3 matches. Starting at 2 keeps row - 2 valid and
    // passes over the first block, which could not move up.
    for (int row = 2; row < list->topLevelItemCount() && second < 0; ++row) {
        if (key(row) == key(row - 1) && key(row - 2) != key(row - 1)) {
            second = row;
        }
    }
    ASSERT_GT(second, 1);
    const QString dish = list->topLevelItem(second)->text(4);
    const QString type = list->topLevelItem(second)->text(1);

    // Both the selection and the current row are cleared, so the button finds nothing to move and
    // has to say so.
    list->clearSelection();
    list->setCurrentItem(nullptr);
    window.Toolbar1_ButtonClick("keyUp");
    EXPECT_EQ(presenter().texts(), QStringList{"Не выделена строка. Сначала выделите строку, "
                                               "которую нужно переместить."});

    list->setCurrentItem(list->topLevelItem(second));
    list->topLevelItem(second)->setSelected(true);
    window.Toolbar1_ButtonClick("keyUp");
    // The row is fetched again after the move and compared by the texts saved before it, so the
    // test does not depend on the old item still being in the list.
    QTreeWidgetItem* selected = list->currentItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->isSelected());
    EXPECT_EQ(selected->text(4), dish);
    EXPECT_EQ(selected->text(1), type);  // the same type of eaters, not the block's first row
    EXPECT_LT(list->indexOfTopLevelItem(selected), second);
    // Still the one message from the press without a selection; a move that works says nothing.
    EXPECT_EQ(presenter().texts().size(), 1);
}

// A copy stays a new document until it is saved: never titled with its source's number.
TEST_F(StoreDocumentEditorTest, ACopiedDayMenuWithoutRowsShowsItsOwnNumber) {
    // The source has the number 7 and no rows, so the copy goes through without product rows to
    // bring along. Its field must hold another number, and the title must show that one.
    Run({"insert into day_menu (id, nom, ddate, id_type_menu) values (5, '7', " + Day(0) +
         ", 1)"});
    frmPFSch copy(db(), Request(11, 5, true));
    ASSERT_TRUE(copy.loaded());
    EXPECT_EQ(copy.windowTitle(), "Меню на день №" + Text(copy, 0));
    EXPECT_NE(Text(copy, 0), "7");
}

TEST_F(StoreDocumentEditorTest, ExpenseOfARequirementKeepsItsDateAndRows) {
    // This row ties expense 1 to a requirement, which is enough to lock its date and hide the
    // actions listed below.
    Run({"insert into menutr (id_ex) values (1)"});
    frmPFSch window(db(), Request(22, 1));
    EXPECT_FALSE(window.FieldControl(1)->isEnabled());
    for (const char* key : {"keyAdd", "keyCopy", "keyDel", "keyAllDay"}) {
        EXPECT_FALSE(window.ToolAction(key)->isVisible()) << key;
    }
    // The receipt has the same id 1 as the locked expense and stays editable, so the lock has to
    // go by the kind of document as well as by its id.
    frmPFSch other(db(), Request(24, 1));
    EXPECT_TRUE(other.FieldControl(1)->isEnabled());
}

TEST_F(StoreDocumentEditorTest, EnterWalksTheHeaderUpToTheCheckBoxAndEscAsks) {
    frmPFSch window(db(), Request(28, 0));
    window.show();
    window.activateWindow();
    // The key goes straight to the given control, whichever has the focus. The call returns after
    // the key was handled, so the event can live on the stack.
    const auto press = [](QWidget* target, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    // Three presses lead from field 0 to 1, from 1 to 2 and from 2 to 3, the check box.
    for (int i = 0; i < 3; ++i) {
        press(window.FieldControl(i), Qt::Key_Return);
        EXPECT_EQ(window.focusWidget(), window.FieldControl(i + 1)) << i;
    }
    // The document is new and not yet stored, so Esc has something to ask about even though no
    // field was edited.
    press(window.FieldControl(0), Qt::Key_Escape);
    EXPECT_EQ(presenter().texts().last(), "Сохранить изменения?");
    EXPECT_TRUE(window.isVisible());  // the fixture's answer is neither Yes nor No
}

TEST_F(StoreDocumentEditorTest, DoubleClickOpensTheRowCardOfTheDocument) {
    // A stored write-off without rows: the double click anywhere in the list adds a row.
    Run({"insert into spisanie (id, wdate, [№docum]) values (1, " + Day(0) + ", '1')"});
    frmPFSch window(db(), Request(25, 1));
    window.show();
    // The double click reaches the card through a registered command, so the command has to be in
    // place before the click.
    RegisterRecordCard();
    // The values of -1 stay if no card opens, and then the checks on mode and record fail.
    struct Card {
        int mode = -1;
        std::int32_t record = -1;
        QDate date;
    } card;
    // The card runs its own event loop inside the double click, so code after the click would come
    // too late to look at it. The timer is set beforehand, fires in that loop, copies the card's
    // state and cancels the card, which lets the click return.
    QTimer::singleShot(0, [&card] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* opened = qobject_cast<frmSD1*>(widget); opened && opened->isVisible()) {
                card = {opened->state().mode, opened->state().recordId,
                        opened->state().rowDocumentDate};
                opened->Cancel_Click();
            }
        }
    });
    // An item view receives its mouse events at its viewport, so the double click is sent there.
    // With no rows in the list, the point falls on empty space.
    QWidget* area = window.RowsList()->viewport();
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), area->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &click);
    EXPECT_EQ(card.mode, 25);
    EXPECT_EQ(card.record, 0);
    EXPECT_EQ(card.date, QDate::currentDate());
    // Puts an empty handler in place of the card, so that later tests do not open a real one.
    RegisterMenuCommand(QStringLiteral("frmSD1"), {});
}

TEST_F(StoreDocumentEditorTest, DoubleClickOnANewDocumentAsksToSaveFirst) {
    frmPFSch window(db(), Request(25, 0));  // the automatic write-off declined
    // Queued after the window is built, so that the question about the automatic write-off does
    // not use it up. Rows need the id of a stored document, so a new one has to be saved first;
    // Cancel refuses that and must leave neither a header nor an id.
    presenter().QueueAnswer(ui::Answer::Cancel);
    window.RowsDoubleClicked();
    // The last text is compared because the opening has asked a question of its own before this
    // one.
    EXPECT_EQ(presenter().texts().last(),
              "Для продолжения необходимо сохранить документ. Сохранить?");
    EXPECT_EQ(Count("select * from spisanie"), 0);
    EXPECT_EQ(window.documentId(), 0);
}

}  // namespace

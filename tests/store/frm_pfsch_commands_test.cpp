/*
 * Drives the document editor window as a user does, through clicks, key presses, toolbar actions
 * and the close box, and checks what reaches the database, the status line and the record card.
 * The fixture fills the tables, swaps the card and the parents' menu for recorders and takes these
 * out again afterwards. A test queues its answers first, because the click that raises a question
 * runs to its end before returning. The editor and the card talk through global variables, so the
 * recorders copy these at the moment of the call.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "common/action_log.h"
#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "reference/record_seams.h"
#include "store/frm_pfsch.h"
#include "tests/store/day_menu_fixture.h"

namespace {

// Keeps the status texts in the order they were set, so a test can check the last ones; progress
// calls are ignored.
class StatusTrail : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { texts << text; }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    QStringList texts;
};

// What the record card was handed when the editor opened it.
struct CardCall {
    int refKind = 0;
    std::int32_t record = 0;
    std::int32_t document = 0;
    bool copy = false;
};

const QString kReceiptQuestion =
    "Выполнить приход? \"Да\" - выполнить, \"Нет\" - сохранить как черновик, \"Отмена\" - "
    "вернуться.";

// The day menu of DayMenuTest and receipt 1 dated three days ago with lots 1 and 2, the
// record card and the parents' menu replaced by recorders.
class EditorCommandsTest : public DayMenuTest {
protected:
    void SetUp() override {
        DayMenuTest::SetUp();
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into products (id, pname, id_ed_izmer) values (1, 'Сыр', 1)",
             "insert into products (id, pname, id_ed_izmer) values (2, 'Молоко', 1)",
             "insert into receipt (id, rdate, status, [№docum]) values (1, " + Day(-3) +
                 ", 0, '4')",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS) values (1, 1, 2.5, 10, 1, 1, 0, 1)",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS) values (2, 2, 4, 3, 1, 1, 0, 1)"});
        // The seams are global: without the reset, a replacement set by an earlier test could
        // still be in force.
        ReferenceRecordSeams() = {};
        SetMainWindowPort(&status_);
        RegisterMenuCommand("frmSD1", [this](int) {
            // The globals must be copied while the command runs, since the copy flag is cleared
            // once the card has closed.
            cards_.push_back({RefKind, CurrentRecordId, CurrentDocumentId, CopyRowFlag});
            // The card reports back through DialogConfirmed: -1 for confirmed, 0 for cancelled.
            DialogConfirmed = cardConfirms_ ? -1 : 0;
        });
        RegisterMenuCommand("Меню для родителей", [this](int) {
            parentsMenus_ << QString::number(CurrentDocumentId) + "/" +
                                 QString::number(MenuPrintWithoutCalculation);
        });
        MenuPrintWithoutCalculation = 0;
    }
    void TearDown() override {
        // The handlers capture this fixture and the port points at its member, so both are taken
        // out before the fixture is destroyed.
        RegisterMenuCommand("frmSD1", {});
        RegisterMenuCommand("Меню для родителей", {});
        ReferenceRecordSeams() = {};
        SetMainWindowPort(nullptr);
        DayMenuTest::TearDown();
    }

    static StoreDocumentRequest Request(int kind, std::int32_t id) {
        StoreDocumentRequest request;
        request.kind = kind;
        request.documentId = id;
        return request;
    }
    static void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {}) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its effect can be checked right after the call.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &event);
    }
    static void Select(frmPFSch& window, std::initializer_list<int> rows) {
        QTreeWidget* list = window.RowsList();
        list->clearSelection();
        for (int row : rows) {
            // The Select flag adds the row to the selection instead of replacing it, so {0, 1}
            // leaves two rows selected and row 1 as the current item.
            list->setCurrentItem(list->topLevelItem(row), 0, QItemSelectionModel::Select);
        }
    }

    StatusTrail status_;
    std::vector<CardCall> cards_;
    bool cardConfirms_ = false;
    QStringList parentsMenus_;
};

TEST_F(EditorCommandsTest, OkOnAReceiptExecutesDraftsOrReturns) {
    const struct {
        const char* name;
        ui::Answer answer;
        // Where a write is expected, this differs from the status afterwards, so an untouched row
        // would fail: Yes turns 0 into -1 and No turns -1 into 0.
        int before;
        int after;
        bool closes;
        std::size_t recalculations;
    } cases[] = {
        {"Yes executes", ui::Answer::Yes, 0, -1, true, 1},
        {"No drafts", ui::Answer::No, -1, 0, true, 1},
        {"Cancel writes nothing and stays", ui::Answer::Cancel, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The status is written before the window is built, so that the window loads this case's
        // value and not the one left by the case before.
        Run({"update receipt set status=" + QString::number(c.before)});
        // Declared before the window, the list outlives it; the next pass or TearDown replaces the
        // hook that refers to it.
        std::vector<QDate> recalcs;
        ReferenceRecordSeams().RecalcBatchConsumption = [&](jet::Database&, const QDate& from) {
            recalcs.push_back(from);
            return true;
        };
        frmPFSch window(db(), Request(24, 1));
        window.show();
        presenter().QueueAnswer(c.answer);
        window.OkButton()->click();
        EXPECT_EQ(presenter().texts().last(), kReceiptQuestion);
        EXPECT_EQ(Number("select * from receipt where id=1", "status"), c.after);
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(window.result().confirmed, c.closes);
        ASSERT_EQ(recalcs.size(), c.recalculations);
        if (c.recalculations > 0) {
            // Drafting recalculates as well as executing, and both start from the receipt's own
            // date, three days ago, not from today.
            EXPECT_EQ(recalcs[0], QDate::currentDate().addDays(-3));
        }
    }
}

TEST_F(EditorCommandsTest, OkSavesAChangedHeaderFirstAndStopsWhenTheSaveRefuses) {
    frmPFSch window(db(), Request(24, 1));
    window.show();
    auto* number = qobject_cast<QLineEdit*>(window.FieldControl(0));
    // A blank counts as empty, so the save refuses; the single recorded message shows that the
    // execute question was not reached.
    number->setText(" ");
    window.OkButton()->click();
    EXPECT_EQ(presenter().texts(), QStringList{"Необходимо обязательно заполнить поле \"Номер\"."});
    EXPECT_TRUE(window.isVisible());

    // Ctrl+Enter is OK too: the corrected number is stored before the question.
    number->setText("П-4");
    presenter().QueueAnswer(ui::Answer::No);
    Press(number, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(presenter().texts().last(), kReceiptQuestion);
    EXPECT_EQ(Value("select * from receipt where id=1", "№docum").toString(), "П-4");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(EditorCommandsTest, CloseBoxYesClosesOnlyWhenOkWentThrough) {
    // Id 0 opens a new document, which counts as unsaved without any edit, so the close box asks
    // before closing.
    frmPFSch window(db(), Request(28, 0));
    window.show();
    // Yes to saving, Cancel to approving: the order is stored but the window stays.
    presenter().QueueAnswer(ui::Answer::Yes);
    presenter().QueueAnswer(ui::Answer::Cancel);
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Count("select * from orders"), 1);
    EXPECT_FALSE(window.hasUnsavedChanges());
    // Nothing unsaved now: OK approves and closes.
    presenter().QueueAnswer(ui::Answer::Yes);
    window.OkButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Number("select * from orders", "status"), -1);
    EXPECT_EQ(CurrentRecordId, window.documentId());
}

TEST_F(EditorCommandsTest, DayMenuOkDraftsItOrStaysOnCancel) {
    // Starting from -1 tells the two answers apart: Cancel must leave it and No must turn it into
    // 0.
    Run({"update day_menu set status=-1"});
    frmPFSch window(db(), Request(11, 1));
    window.show();
    presenter().QueueAnswer(ui::Answer::Cancel);
    window.OkButton()->click();
    EXPECT_TRUE(presenter().texts().last().startsWith("Открыть меню-требование?"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Number("select * from day_menu where id=1", "status"), -1);
    presenter().QueueAnswer(ui::Answer::No);
    window.OkButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Number("select * from day_menu where id=1", "status"), 0);
}

// Only the editor that stored a copy removes it: another norm editor open at the same time,
// closed with No, leaves its own stored norm alone.
TEST_F(EditorCommandsTest, ClosingWithNoDropsOnlyItsOwnPendingNormCopy) {
    Run({"insert into norms (id, id_type_eating, norm, id_product, gname) values (7, 1, 30, 1, "
         "'Молочные')",
         "insert into norms_point (IDNP, id_norms, id_eating, kol) values (1, 7, 1, 30)"});
    StoreDocumentRequest copyRequest = Request(8, 7);
    copyRequest.copy = true;
    frmPFSch copy(db(), copyRequest);
    ASSERT_TRUE(copy.loaded());
    copy.show();
    ASSERT_TRUE(copy.normCopyPending());
    // The copy is in the table as soon as its editor is open, so there are two norms before OK is
    // pressed.
    ASSERT_EQ(Count("select * from norms"), 2);

    frmPFSch original(db(), Request(8, 7));
    ASSERT_TRUE(original.loaded());
    original.show();
    EXPECT_FALSE(original.normCopyPending());
    original.CommentBox()->setText("x");  // anything unsaved brings the question
    presenter().QueueAnswer(ui::Answer::No);
    original.close();
    EXPECT_FALSE(original.isVisible());
    EXPECT_EQ(Count("select * from norms where id=7"), 1);
    // Still two: No dropped the edited comment, but neither norm 7 nor the copy that belongs to
    // the other window.
    EXPECT_EQ(Count("select * from norms"), 2);

    presenter().QueueAnswer(ui::Answer::No);
    copy.close();
    EXPECT_FALSE(copy.isVisible());
    EXPECT_EQ(Count("select * from norms"), 1);
    EXPECT_EQ(Count("select * from norms where id=7"), 1);
    // The copy's meal row goes with it, leaving just the one inserted above.
    EXPECT_EQ(Count("select * from norms_point"), 1);
    EXPECT_FALSE(copy.normCopyPending());
}

TEST_F(EditorCommandsTest, ToolbarStoresANewDocumentOnceThenOpensTheCard) {
    frmPFSch window(db(), Request(28, 0));
    window.show();
    presenter().QueueAnswer(ui::Answer::Cancel);
    window.ToolAction("keyAdd")->trigger();
    EXPECT_EQ(presenter().texts(),
              QStringList{"Для продолжения необходимо сохранить документ. Сохранить?"});
    // Refusing to store stops the command before the card: nothing is opened and no order is
    // written.
    EXPECT_TRUE(cards_.empty());
    EXPECT_EQ(Count("select * from orders"), 0);

    presenter().QueueAnswer(ui::Answer::Ok);
    window.ToolAction("keyAdd")->trigger();
    ASSERT_EQ(cards_.size(), 1u);
    EXPECT_EQ(presenter().texts().size(), 2);  // asked once
    EXPECT_EQ(cards_[0].refKind, 28);
    EXPECT_EQ(cards_[0].record, 0);
    // The card gets the id the order received on being stored, together with record 0, which
    // stands for a new row.
    EXPECT_EQ(cards_[0].document, window.documentId());
    EXPECT_GT(window.documentId(), 0);

    QFile log(QDir(programFolder()).filePath(kActionLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Кнопка тулбара  (Заказ: Новое)"));
}

// A new document stored only so that its card could open is not left behind by Отмена as an
// empty draft; one that got a row, or was kept by OK, stays.
TEST_F(EditorCommandsTest, CancellingANewDocumentStoredForItsRowsLeavesNoEmptyDraft) {
    const struct {
        const char* name;
        int kind;
        const char* table;
        const char* rowInsert;  // what the card stores, if anything
        bool okFirst;           // OK pressed and its question cancelled before Отмена
        // The receipt counts include receipt 1 from SetUp: 1 means the new one is gone, 2 that it
        // stays. No order exists beforehand, so there 0 means gone.
        int left;               // documents of the kind afterwards
    } cases[] = {
        {"empty receipt goes", 24, "receipt", nullptr, false, 1},
        {"empty order goes", 28, "orders", nullptr, false, 0},
        {"receipt with a row stays", 24, "receipt",
         "insert into storage (id_product, quantity, cost, id_ed_izmer, id_receipt, status, IDSS) "
         "values (1, 1, 5, 1, %1, 0, 1)",
         false, 2},
        {"receipt kept by OK stays", 24, "receipt", nullptr, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The transaction is rolled back at the end of the pass, so the documents of one case do
        // not enter the counts of the next.
        db().BeginTrans();
        const QString table = QString::fromUtf8(c.table);
        frmPFSch window(db(), Request(c.kind, 0));
        // Replaces the fixture's recorder with a card that may store a row. The document id is
        // read when the card opens, because a new document has none until the toolbar command has
        // stored it.
        RegisterMenuCommand("frmSD1", [&](int) {
            if (c.rowInsert != nullptr) {
                Run({QString::fromUtf8(c.rowInsert).arg(window.documentId())});
            }
        });
        window.show();
        presenter().QueueAnswer(ui::Answer::Ok);
        window.ToolAction("keyAdd")->trigger();
        ASSERT_GT(window.documentId(), 0);
        if (c.okFirst) {
            // Cancelling the question keeps the window open, but OK has already saved the header,
            // and that makes it a document the user has kept.
            window.CommentBox()->setText("к поставке");
            presenter().QueueAnswer(ui::Answer::Cancel);
            window.OkButton()->click();
            ASSERT_TRUE(window.isVisible());
        }
        const int asked = presenter().texts().size();
        window.CancelButton()->click();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(presenter().texts().size(), asked);  // nothing asked on the way out
        EXPECT_EQ(Count("select * from " + table), c.left);
        // The result follows the data, not the button: after Отмена it is still confirmed when the
        // new document stays in the database.
        EXPECT_EQ(window.result().confirmed, c.rowInsert != nullptr || c.okFirst);
        db().Rollback();
    }
}

TEST_F(EditorCommandsTest, RowKeysOpenTheCardForTheSelectedRowOnly) {
    frmPFSch window(db(), Request(24, 1));
    window.show();
    QTreeWidget* list = window.RowsList();
    list->clearSelection();
    Press(list, Qt::Key_Return);  // no selected row: nothing opens
    Press(list, Qt::Key_F9);
    EXPECT_TRUE(cards_.empty());

    cardConfirms_ = true;
    Select(window, {1});
    // The last column holds the row's record id, which is compared below with what the card was
    // given.
    const QString key = list->topLevelItem(1)->text(list->columnCount() - 1);
    // F9 opens a copy of the selected row, Enter the row itself, and Insert a new one with record
    // 0 even though a row is selected.
    Press(list, Qt::Key_F9);
    Press(list, Qt::Key_Return);
    Press(list, Qt::Key_Insert);
    ASSERT_EQ(cards_.size(), 3u);
    EXPECT_TRUE(cards_[0].copy);
    EXPECT_EQ(QString::number(cards_[0].record), key);
    EXPECT_FALSE(cards_[1].copy);
    EXPECT_EQ(QString::number(cards_[1].record), key);
    EXPECT_EQ(cards_[2].record, 0);
    for (const CardCall& card : cards_) {
        EXPECT_EQ(card.refKind, 24);
        EXPECT_EQ(card.document, 1);
    }
    // The editor's kind is back and the copy flag cleared once the card closed.
    EXPECT_EQ(RefKind, 24);
    EXPECT_FALSE(CopyRowFlag);
}

TEST_F(EditorCommandsTest, DeletionsAskWithNoFirstAndReport) {
    frmPFSch window(db(), Request(24, 1));
    window.show();
    QTreeWidget* list = window.RowsList();
    // Two selected rows bring the plural question and a single one, further down, the singular; No
    // leaves both lots in place.
    Select(window, {0, 1});
    presenter().QueueAnswer(ui::Answer::No);
    Press(list, Qt::Key_Delete);
    EXPECT_EQ(presenter().texts().last(), "Удалить выделенные строки?");
    EXPECT_EQ(Count("select * from storage"), 2);

    Select(window, {0});
    presenter().QueueAnswer(ui::Answer::Yes);
    Press(list, Qt::Key_Delete);
    EXPECT_EQ(presenter().texts().last(), "Удалить выделенную строку?");
    EXPECT_EQ(Count("select * from storage"), 1);
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(status_.texts.mid(status_.texts.size() - 2),
              (QStringList{"Идет удаление строк...", "Удалено строк: 1"}));
    // The milk went (the list is by name); the cheese's 2.5 × 10 is left.
    EXPECT_EQ(Count("select * from storage where id=2"), 0);
    // The deletion also writes the new total to the receipt, so the table and the label must agree
    // without a press of OK.
    EXPECT_EQ(Number("select * from receipt where id=1", "sum"), 25);
    EXPECT_TRUE(window.TotalLabelControl()->text().startsWith("Итого: 25,00 "));

    // Deleting all rows asks in the same way: No keeps the one lot left, Yes removes it and the
    // label falls to zero.
    presenter().QueueAnswer(ui::Answer::No);
    window.ToolAction("keyAllDay")->trigger();
    EXPECT_EQ(Count("select * from storage"), 1);
    presenter().QueueAnswer(ui::Answer::Yes);
    window.ToolAction("keyAllDay")->trigger();
    EXPECT_EQ(presenter().texts().last(), "Удалить все строки?");
    EXPECT_EQ(Count("select * from storage"), 0);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(window.TotalLabelControl()->text().startsWith("Итого: 0,00 "));
}

TEST_F(EditorCommandsTest, DayMenuPrintsTheParentsMenuWithTheChosenCalculation) {
    frmPFSch window(db(), Request(11, 1));
    window.show();
    // No sets the flag to -1 and Yes sets it to 0. The toolbar asks only whether to print, so its
    // Yes must not be taken for a choice of calculation: it reuses -1, which gives "1/-1" twice
    // before "1/0".
    presenter().QueueAnswer(ui::Answer::No);  // without the calculation
    window.bPrint_Click();
    presenter().QueueAnswer(ui::Answer::Yes);  // the toolbar keeps that choice
    window.ToolAction("keyPrint")->trigger();
    EXPECT_EQ(presenter().texts().last(), "Печатать меню в Excel?");
    presenter().QueueAnswer(ui::Answer::Yes);  // with the calculation
    window.bPrint_Click();
    EXPECT_EQ(parentsMenus_, (QStringList{"1/-1", "1/-1", "1/0"}));
}

}  // namespace

/*
 * Drives the commands of the requirement window (close, save, save and close, recompute, replace,
 * cell edit, print) against a test database and checks what they leave behind. A test queues
 * answers in the presenter, runs a command, then compares the messages shown, the stored statuses,
 * the lines of the working copy and the expense documents. Answers must be queued before the
 * command, because the questions are asked and answered while it runs. Windows, the expense editor
 * and the record card talk through shared globals such as RefKind and RequirementExpenseRunning,
 * so tests reset these or check when they change.
 */
#include <QAction>
#include <QApplication>
#include <QTimer>

#include "common/menu_commands.h"
#include "requirement/requirement_printouts.h"
#include "requirement/requirement_state.h"
#include "store/frm_pfsch.h"
#include "tests/requirement/frm_hpos_fixture.h"

namespace {

using ui::Answer;

const QString kShortage = QStringLiteral(
    "В меню-требовании используются продукты, которых либо нет на складе, либо нет "
    "необходимого количества. Выполнить расход?");

// Whether `call` opens a modal dialog; one it opens is closed again at once.
template <typename Call>
bool OpensADialog(Call call) {
    // The timer fires in whichever event loop runs first: the dialog's own loop inside `call`, or
    // the processEvents below. In the first case the modal widget is found and closed, which lets
    // `call` return. In the second there is none, and the result stays false.
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    call();
    // Runs the timer if `call` opened no dialog. Without this the lambda would fire after the
    // function returned and write to a local that no longer exists.
    QCoreApplication::processEvents();
    return opened;
}

class HPosCommandsTest : public HPosTest {
protected:
    // The print slots and the frmSD1 command outlive a test, while the lambdas put there capture
    // the test's locals by reference. They are emptied here so that no later test calls into a
    // dead stack frame.
    void TearDown() override {
        RequirementPrintSlots() = {};
        RegisterMenuCommand("frmSD1", {});
        HPosTest::TearDown();
    }

    // The first words of each message shown.
    QStringList Asked() const {
        QStringList asked;
        for (const QString& text : messages()) {
            asked << text.left(30);
        }
        return asked;
    }
};

// Each case closes one window and checks the wording of the question as well as the stored result.
// The wording depends on two things: whether the window holds changes or an unapproved draft, and
// whether store accounting is on.
TEST_F(HPosCommandsTest, ClosingAsksByChangesAndStoreAccounting) {
    struct Case {
        const char* name;
        bool storeAccounting;
        bool computed;  // caption with "*"; else a stored draft
        std::vector<Answer> answers;
        QString question;  // the first question, whole
        const char* statuses;  // stored requirements after closing
    };
    const QString changedPlain = QStringLiteral(
        "Были внесены изменения в меню-требование. Cохранить и утвердить меню-требование? "
        "\"Да\" - сохранить меню-требование и утвердить, \"Нет\" - сохранить изменения в "
        "меню-требовании, \"Отмена\" - не сохранять изменения.");
    const QString changedStore = QStringLiteral(
        "Были внесены изменения в меню-требование. Выполнить расход и сохранить "
        "меню-требование? \"Да\" - сохранить меню-требование и выполнить расход, \"Нет\" - "
        "сохранить изменения в меню-требовании, \"Отмена\" - не сохранять изменения.");
    const QString draftPlain =
        QStringLiteral("Данное меню-требование не утверждено. Утвердить меню-требование?");
    const QString draftStore = QStringLiteral(
        "Данное меню-требование не утверждено. Утвердить меню-требование и выполнить расход?");
    const std::vector<Case> cases = {
        {"plain, changed, yes: approved", false, true, {Answer::Yes}, changedPlain, "-1"},
        {"plain, changed, no: draft", false, true, {Answer::No}, changedPlain, "0"},
        {"plain, changed, cancel: nothing", false, true, {Answer::Cancel}, changedPlain, ""},
        {"store, changed, no: draft", true, true, {Answer::No}, changedStore, "0"},
        {"store, changed, cancel: nothing", true, true, {Answer::Cancel}, changedStore, ""},
        // Saved before the expense, which the shortage then stops.
        {"store, changed, yes, short: draft", true, true, {Answer::Yes, Answer::No},
         changedStore, "0"},
        {"plain, draft, yes: approved", false, false, {Answer::Yes}, draftPlain, "-1"},
        {"plain, draft, no: as it was", false, false, {Answer::No}, draftPlain, "0"},
        {"store, draft, no: as it was", true, false, {Answer::No}, draftStore, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties both the stored tables and the working ones, so that StoredStatuses lists only
        // what this case stores. A case with a draft begins with one row of status 0, a computed
        // case with none.
        Run({"delete from menutr", "delete from menutm", "delete from menutr_point",
             "delete from menutr1", "delete from menutm1", "delete from menutr_point1",
             "delete from expence_docum"});
        StoreAccounting(c.storeAccounting);
        const auto window = c.computed ? OpenComputed() : OpenStored(StoreRequirement(false));
        const std::int32_t copy = window->OwnCopyId();
        // Taken after the window has opened, so messages()[shown] is the first question that
        // closing asks, whatever was shown earlier.
        const int shown = static_cast<int>(messages().size());
        for (Answer answer : c.answers) {
            presenter().QueueAnswer(answer);
        }
        EXPECT_TRUE(window->close());
        ASSERT_GT(messages().size(), shown);
        EXPECT_EQ(messages()[shown], c.question);
        // Only the shortage case has two answers: Yes goes to the closing question and No to the
        // shortage question. The second message must therefore be the shortage text, followed by a
        // line break and further text.
        if (c.answers.size() > 1) {
            EXPECT_TRUE(messages().back().startsWith(kShortage + "\n"));
        }
        // In the shortage case the status is "0" and not "": the requirement was written as a
        // draft before the expense was refused, and the refusal does not take it back. Approved
        // cases give "-1".
        EXPECT_EQ(StoredStatuses(), c.statuses);
        // The window's working copy goes whatever the answer was, even when the changes themselves
        // are thrown away.
        EXPECT_EQ(CopyLines(copy), 0);
        EXPECT_EQ(Count("select * from expence_docum"), 0);
        EXPECT_FALSE(RequirementExpenseRunning);
    }
}

// While one window's expense editor is open, another window with changes still asks before it
// closes, and stores them as answered.
TEST_F(HPosCommandsTest, AnotherWindowsExpenseDoesNotSpareThisWindowsQuestion) {
    // Lots for products 1 to 6 cover the whole need, so the expense runs without the shortage
    // question and one queued Yes is enough.
    for (int product : {1, 2, 3, 5, 6}) {
        AddLot(product, product, 1, 100);
    }
    AddLot(4, 4, 2, 1000);
    // Both windows are opened before the expense starts. Each keeps the id of its own working
    // copy, so the second still holds unsaved changes when the first one closes.
    const auto executed = OpenComputed();
    const auto changed = OpenComputed();
    presenter().QueueAnswer(Answer::Yes);  // "Выполнить расход?"
    executed->Toolbar1_ButtonClick("keySav");
    ASSERT_FALSE(executed->isVisible());
    // The flag is shared by all windows and stays set while the editor is open. It must not be
    // read as "this window is running an expense", or the second window would close without asking
    // and lose its changes.
    ASSERT_TRUE(RequirementExpenseRunning);
    EXPECT_EQ(StoredStatuses(), "0");  // executed once its editor confirms the document

    const int shown = static_cast<int>(messages().size());
    presenter().QueueAnswer(Answer::No);  // stores the changes without an expense
    EXPECT_TRUE(changed->close());
    ASSERT_EQ(messages().size(), shown + 1);
    EXPECT_TRUE(messages().back().startsWith("Были внесены изменения в меню-требование."));
    // Two drafts in order of idm: the first from the window whose expense is still unconfirmed,
    // the second from the No just given.
    EXPECT_EQ(StoredStatuses(), "0,0");
    EXPECT_EQ(CopyLines(changed->OwnCopyId()), 0);
    // The editor is a top-level window that the test holds no pointer to, so it is found by class
    // name among the application's widgets.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("frmPFSch")) {
            widget->deleteLater();
        }
    }
    // deleteLater only queues the deletion. Delivering it here destroys the editor before the flag
    // is checked, and its end has to clear the flag.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(RequirementExpenseRunning);
}

TEST_F(HPosCommandsTest, AFailedSaveAtClosingKeepsTheWindowAndItsMark) {
    const auto window = OpenComputed();
    // SQLite's raise(abort) makes the insert into menutr fail, which is the insert that storing a
    // new requirement needs. The save then breaks in the database and not because of an answer.
    RunUnderTheLayer("create trigger refuse before insert on menutr begin "
                     "select raise(abort, 'запись запрещена'); end;");
    presenter().QueueAnswer(Answer::No);
    // close() returns false when the window refuses the close event. The window must stay, since
    // the working copy now holds the only record of the changes.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(messages().back().startsWith("Меню-требование не сохранено: "));
    EXPECT_TRUE(window->windowTitle().endsWith('*'));
    EXPECT_TRUE(window->HoldsUnsavedChanges());
    EXPECT_GT(CopyLines(window->OwnCopyId()), 0);
    EXPECT_EQ(StoredStatuses(), "");
}

// Yes with store accounting is left out of the cases, because that road starts the expense and
// closes the window. The three cases here all end with the window open and its changes stored.
TEST_F(HPosCommandsTest, SaveStoresWithOrWithoutApprovalAndKeepsTheWindow) {
    struct Case {
        bool storeAccounting;
        Answer answer;
        const char* question;
        const char* statuses;
    };
    for (const Case& c : {Case{false, Answer::Yes, "Утвердить меню-требование?", "-1"},
                          Case{false, Answer::No, "Утвердить меню-требование?", "0"},
                          Case{true, Answer::No, "Выполнить расход?", "0"}}) {
        SCOPED_TRACE(c.question);
        Run({"delete from menutr", "delete from menutm", "delete from menutr_point"});
        StoreAccounting(c.storeAccounting);
        const auto window = OpenComputed();
        // Index 1 differs from the default view of quantities, so the "1" read back from the
        // ParamMT_BN setting below shows that the choice was written.
        window->CmPar()->setCurrentIndex(1);
        presenter().QueueAnswer(c.answer);
        window->Toolbar1_ButtonClick("keySav");
        EXPECT_EQ(messages().back(), c.question);
        EXPECT_EQ(StoredStatuses(), c.statuses);
        // The table was emptied for this case, so the highest idm is the row just inserted. The
        // window must take over that id, or its next save would add a second requirement.
        EXPECT_EQ(window->StoredRequirementId(),
                  Number("select max(idm) as m from menutr", "m"));
        EXPECT_FALSE(window->windowTitle().endsWith('*'));
        EXPECT_FALSE(window->HoldsUnsavedChanges());
        EXPECT_FALSE(RequirementExpenseRunning);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Count("select * from expence_docum"), 0);
        EXPECT_EQ(settings::ReadSettingText("User", "ParamMT_BN", {}), "1");
        // A second save updates the same requirement.
        presenter().QueueAnswer(c.answer);
        window->Toolbar1_ButtonClick("keySav");
        // One status again means the same row was updated. An insert would have given two, for
        // example "-1,-1" after two approvals.
        EXPECT_EQ(StoredStatuses(), c.statuses);
        window->close();  // the default answer stores nothing
    }
}

// Starts from a stored requirement, whose caption has no asterisk, so the mark that appears later
// can only come from the recomputation.
TEST_F(HPosCommandsTest, RecomputingReplacesTheCopyOnlyWhenAsked) {
    const std::int32_t stored = StoreRequirement(false);
    const auto window = OpenStored(stored);
    const std::int32_t old = window->OwnCopyId();
    presenter().QueueAnswer(Answer::No);
    window->Toolbar1_ButtonClick("keyOtm");
    EXPECT_EQ(messages().back(), "Создать заново меню-требование по меню на день?");
    EXPECT_EQ(window->OwnCopyId(), old);
    EXPECT_FALSE(window->windowTitle().contains('*'));

    presenter().QueueAnswer(Answer::Yes);
    window->Toolbar1_ButtonClick("keyOtm");
    // A recomputation makes a new copy with a new id, and the lines of the old one are removed.
    // Code that kept the earlier id would find no lines under it.
    EXPECT_NE(window->OwnCopyId(), old);
    EXPECT_EQ(CopyLines(old), 0);
    EXPECT_GT(CopyLines(window->OwnCopyId()), 0);
    EXPECT_TRUE(window->windowTitle().endsWith(")*"));
    presenter().QueueAnswer(Answer::Yes);
    window->Toolbar1_ButtonClick("keyOtm");
    // The window was already marked as changed, so a second recomputation must not add another
    // asterisk to the caption.
    EXPECT_EQ(window->windowTitle().count('*'), 1);

    // A computation that fails keeps the copy in hand.
    const std::int32_t current = window->OwnCopyId();
    // Without its day menu the computation fails. The id and the lines checked below must be the
    // old ones, so the old copy may be dropped only after a new one has been computed.
    Run({"delete from day_menu"});
    presenter().QueueAnswer(Answer::Yes);
    window->Toolbar1_ButtonClick("keyOtm");
    EXPECT_EQ(messages().back(), "Меню-требование не рассчитано: Меню на день не найдено.");
    EXPECT_EQ(window->OwnCopyId(), current);
    EXPECT_GT(CopyLines(current), 0);
}

// Here a declined shortage stores nothing, unlike closing the window, where the same answers Yes
// and No leave a draft. The first block pins that difference: no stored status, the asterisk kept
// and the copy still filled.
TEST_F(HPosCommandsTest, SaveAndCloseStoresAndClosesOrKeepsADeclinedExpenseOpen) {
    {
        SCOPED_TRACE("store accounting, expense declined at the shortage");
        const auto window = OpenComputed();
        presenter().QueueAnswer(Answer::Yes);
        presenter().QueueAnswer(Answer::No);
        window->Command1_Click();
        EXPECT_TRUE(messages().back().startsWith(kShortage + "\n"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowTitle().endsWith('*'));
        EXPECT_TRUE(window->HoldsUnsavedChanges());
        EXPECT_FALSE(RequirementExpenseRunning);
        EXPECT_EQ(StoredStatuses(), "");
        EXPECT_GT(CopyLines(window->OwnCopyId()), 0);
        window->close();  // the default answer stores nothing
    }
    struct Case {
        bool storeAccounting;
        Answer answer;
        const char* statuses;
    };
    // Yes with store accounting needs lots in the store and has a test of its own below. These
    // three cases store a draft or an approved requirement and make no expense document.
    for (const Case& c : {Case{true, Answer::No, "0"}, Case{false, Answer::Yes, "-1"},
                          Case{false, Answer::No, "0"}}) {
        SCOPED_TRACE(c.statuses);
        Run({"delete from menutr", "delete from menutm", "delete from menutr_point"});
        StoreAccounting(c.storeAccounting);
        const auto window = OpenComputed();
        const int shown = static_cast<int>(messages().size());
        presenter().QueueAnswer(c.answer);
        window->Command1_Click();
        EXPECT_EQ(messages().size(), shown + 1);  // no closing question follows
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(StoredStatuses(), c.statuses);
        // The id can still be read after closing because the fixture turns off deletion on close
        // and the test owns the window.
        EXPECT_EQ(CopyLines(window->OwnCopyId()), 0);
        EXPECT_FALSE(RequirementExpenseRunning);
        EXPECT_EQ(Count("select * from expence_docum"), 0);
    }
}

TEST_F(HPosCommandsTest, SaveAndCloseWithAnExpenseOpensItsDocument) {
    for (int product : {1, 2, 3, 5, 6}) {
        AddLot(product, product, 1, 100);
    }
    AddLot(4, 4, 2, 1000);
    const auto window = OpenComputed();
    const int shown = static_cast<int>(messages().size());
    presenter().QueueAnswer(Answer::Yes);  // "Выполнить расход?"
    window->Command1_Click();
    EXPECT_EQ(messages().size(), shown + 1);  // nothing short, nothing more asked
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(RequirementExpenseRunning);
    EXPECT_EQ(RefKind, 22);
    // The requirement row itself names its expense document in id_ex. A positive number shows that
    // the document was created and linked before the window closed.
    const std::int32_t document =
        Value("select id_ex from menutr where idm=" + QString::number(window->StoredRequirementId()),
              "id_ex")
            .toInt();
    EXPECT_GT(document, 0);
    bool editorOpen = false;
    // The list also holds windows that are merely hidden, so visibility is checked along with the
    // class. CurrentDocumentId is compared while the editor is still open, as it must point at the
    // document just made.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("frmPFSch") && widget->isVisible()) {
            editorOpen = true;
            EXPECT_EQ(CurrentDocumentId, document);
            widget->hide();
            widget->deleteLater();
        }
    }
    EXPECT_TRUE(editorOpen);
    // The window closed without questions; the expense stored what its copy held.
    EXPECT_EQ(CopyLines(window->OwnCopyId()), 0);
    // The editor was hidden and not closed, so this covers the case where its destruction alone
    // has to end the flag.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(RequirementExpenseRunning);
}

// Each road by which the window runs the expense and closes leaves no working copy behind, and
// however the expense's editor then closes, the flag ends with it: a later window with changes
// asks before it closes.
TEST_F(HPosCommandsTest, EveryRoadOfTheExpenseDropsTheCopyAndItsEditorEndsTheFlag) {
    // The lots are added once for all the cases and must still cover the need after the editor of
    // one case has executed its document. Otherwise the shortage question would come up and find
    // no queued answer.
    for (int product : {1, 2, 3, 5, 6}) {
        AddLot(product, product, 1, 100);
    }
    AddLot(4, 4, 2, 1000);
    // The road is how the window starts the expense, and EditorClose is how its editor ends. The
    // cases pair them so that each road and each ending occurs at least once, without trying all
    // nine combinations.
    enum class Road { SaveAndClose, Save, CloseBox };
    enum class EditorClose { CloseBox, Ok, Cancel };
    struct Case {
        const char* name;
        Road road;
        EditorClose editorClose;
    };
    const Case cases[] = {
        {"save and close, editor closed", Road::SaveAndClose, EditorClose::CloseBox},
        {"save and close, editor executed", Road::SaveAndClose, EditorClose::Ok},
        {"save, editor cancelled", Road::Save, EditorClose::Cancel},
        {"close box, editor closed", Road::CloseBox, EditorClose::CloseBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run({"delete from menutr", "delete from menutm", "delete from menutr_point"});
        const auto window = OpenComputed();
        const std::int32_t copy = window->OwnCopyId();
        presenter().QueueAnswer(Answer::Yes);
        switch (c.road) {
            case Road::SaveAndClose:
                window->Command1_Click();
                break;
            case Road::Save:
                window->Toolbar1_ButtonClick("keySav");
                break;
            case Road::CloseBox:
                window->close();
                break;
        }
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(CopyLines(copy), 0);
        // Counts the whole working tables and not only this copy. No other window is open at this
        // point, so a single row left would be an orphan.
        EXPECT_EQ(Count("select * from menutr1"), 0);
        EXPECT_EQ(Count("select * from menutm1"), 0);
        EXPECT_TRUE(RequirementExpenseRunning);

        // Only a visible editor counts, so one left hidden by an earlier case cannot be taken for
        // this one. The assertion after the loop stops the test before a null pointer is used.
        frmPFSch* editor = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("frmPFSch") && widget->isVisible()) {
                editor = qobject_cast<frmPFSch*>(widget);
            }
        }
        ASSERT_NE(editor, nullptr);
        switch (c.editorClose) {
            case EditorClose::CloseBox:
                editor->close();
                break;
            case EditorClose::Ok:
                editor->OkClicked();  // executes: the window's question was the one asked
                break;
            case EditorClose::Cancel:
                editor->CancelButton()->click();
                break;
        }
        // Delivers the deletions that closing the editor may have queued, so that the flag is read
        // after the editor is really gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(RequirementExpenseRunning);

        // A flag left set could silence the question of a later window. The new window has unsaved
        // changes, so exactly one message, the closing question, proves that it still asks.
        const auto changed = OpenComputed();
        const int shown = static_cast<int>(messages().size());
        presenter().QueueAnswer(Answer::Cancel);  // closes without saving
        EXPECT_TRUE(changed->close());
        ASSERT_EQ(messages().size(), shown + 1);
        EXPECT_TRUE(messages().back().startsWith("Были внесены изменения в меню-требование."));
    }
}

// Two conditions are tested one at a time. First no dish cell is chosen while the caller kind is
// the fixture's 50; then a dish cell is chosen and the caller kind is changed.
TEST_F(HPosCommandsTest, ReplaceNeedsADishCellAndARequirementCaller) {
    const auto window = OpenComputed();
    window->Cm1()->setCurrentIndex(window->Cm1()->findText("Ясли"));
    ASSERT_EQ(window->PanelValue(frmHPos::PanelLine::Dish)->text(), "-");
    const QString caption = window->windowTitle();
    EXPECT_FALSE(OpensADialog([&] { window->Command2_Click(); }));
    EXPECT_EQ(window->windowTitle(), caption);

    // Choosing the product fills the grid, row 3 in the column of dish 10 is a quantity cell, and
    // ShowCellInformation copies that cell to the panel. The panel no longer reads "-", so the
    // second refusal can only come from the caller kind.
    ChooseListProduct(*window, "Картофель");
    window->HF1()->SetCurrentCell(3, DishColumn(*window, 10));
    window->ShowCellInformation();
    ASSERT_NE(window->PanelValue(frmHPos::PanelLine::Dish)->text(), "-");
    RequirementCallerKind = 44;
    EXPECT_FALSE(OpensADialog([&] { window->Command2_Click(); }));
}

TEST_F(HPosCommandsTest, CellEditHandsTheCellToTheRecordCard) {
    // The defaults are values the checks below do not expect. Eater type 0 stands for all types,
    // for example, so the field starts at -9, and a handler that was not called cannot pass for
    // one that was.
    struct Seen {
        int mode = 0;
        std::int32_t eaterType = -9, card = 0, meal = -9, product = -9, copy = 0;
    };
    Seen seen;
    // Stands in for the record card. It copies the shared cell context at the moment of the call
    // and sets ProductReplaced, by which a card reports that it changed the working copy.
    RegisterMenuCommand("frmSD1", [&seen](int) {
        seen = {RefKind,
                CardContext.requirementCell.eaterTypeId,
                CardContext.requirementCell.cardId,
                CardContext.requirementCell.mealId,
                CardContext.requirementCell.productId,
                CardContext.requirementCell.workingId};
        ProductReplaced = true;
    });
    const auto window = OpenComputed();
    // The summary view: a quantity cell of the first product row, all types of eaters. (With
    // no lots every product is short, so the window opened on the view by types of eaters.)
    window->Cm1()->setCurrentIndex(0);
    const int col = DishColumn(*window, 10);
    ASSERT_GT(col, 0);
    window->HF1()->SetCurrentCell(3, col);
    window->HF1_DblClick();
    EXPECT_EQ(seen.mode, 46);
    EXPECT_EQ(seen.eaterType, 0);
    EXPECT_EQ(seen.card, 10);
    // The product is compared with the one the grid holds for row 3, not with a fixed number, so
    // the check does not depend on the order of the products.
    EXPECT_EQ(seen.product, window->GridIds().ProductOfRow(3));
    EXPECT_NE(seen.product, 0);
    EXPECT_EQ(seen.copy, window->OwnCopyId());
    EXPECT_EQ(window->FollowedProductId(), seen.product);

    // One type of eaters: the dish cell edits that type's output.
    ProductReplaced = false;
    const auto loaded = OpenStored(StoreRequirement(false));
    EXPECT_FALSE(loaded->windowTitle().endsWith('*'));
    loaded->Cm1()->setCurrentIndex(loaded->Cm1()->findText("Ясли"));
    ChooseListProduct(*loaded, "Картофель");
    const int dish = DishColumn(*loaded, 10);
    // Row 2 is the dish's output and row 3 a product quantity. That is why the card is opened here
    // in mode 45, while the quantity cell above used mode 46.
    loaded->HF1()->SetCurrentCell(2, dish);
    loaded->HF1_DblClick();
    EXPECT_EQ(seen.mode, 45);
    EXPECT_EQ(seen.eaterType, 1);
    EXPECT_EQ(seen.card, 10);
    EXPECT_TRUE(loaded->windowTitle().endsWith('*'));  // the card changed the copy

    // A total cell opens nothing.
    seen = {};
    loaded->HF1()->SetCurrentCell(loaded->HF1()->Grid().Rows() - 1, dish);
    loaded->HF1_DblClick();
    EXPECT_EQ(seen.mode, 0);
    ProductReplaced = false;
}

TEST_F(HPosCommandsTest, PrintCommandsReachTheirPrintouts) {
    QStringList printed;
    RequirementPrintTarget target;
    // This is a reference to the shared slots, so the assignments below take effect for the
    // window. Each stub writes a word and its flags into `printed`, which turns a command into
    // text that can be compared.
    RequirementPrintouts& printouts = RequirementPrintSlots();
    printouts.PrintMenuReqProducts = [&](jet::Database&, QWidget*, const RequirementPrintTarget& t,
                                     bool brut) {
        target = t;
        printed << QString("products %1").arg(int(brut));
    };
    printouts.PrintMenuReqCook = [&](jet::Database&, QWidget*, const RequirementPrintTarget&,
                                 bool notMsg, bool brut) {
        printed << QString("cook %1 %2").arg(int(notMsg)).arg(int(brut));
    };
    printouts.PrintMenuReqNewTemplate = [&](jet::Database&, QWidget*, const RequirementPrintTarget&,
                                        bool, bool brut) {
        printed << QString("template %1").arg(int(brut));
    };
    printouts.PrintMenuReqOkud = [&](jet::Database&, QWidget*, const RequirementPrintTarget&, bool,
                                 bool brut) { printed << QString("okud %1").arg(int(brut)); };
    printouts.PrintMenuFormOpit = [&](jet::Database&, QWidget*, const RequirementPrintTarget&,
                                  bool brut) { printed << QString("opit %1").arg(int(brut)); };
    printouts.PrintIssueRequirement = [&](jet::Database&, QWidget*, const RequirementPrintTarget&,
                                      bool first, bool option) {
        printed << QString("issue %1 %2").arg(int(first)).arg(int(option));
    };
    printouts.PrintDayMenuSheet = [&](jet::Database&, QWidget*, const RequirementPrintTarget&,
                                  bool withCosts, bool) {
        // MenuPrintWithoutCalculation is a shared flag and not an argument, so it is read inside
        // the stub, while the command that set it is still running.
        printed << QString("sheet %1 %2").arg(int(withCosts)).arg(MenuPrintWithoutCalculation);
    };
    const auto window = OpenComputed();

    struct Case {
        int schab;
        const char* key;  // "Den": the button itself
        const char* printout;
    };
    // The schab value picks the form only for the keyDen keys: 0 gives products, 1 the template, 2
    // the okud form, and 5 prints nothing. The other keys have one printout each, as keyPrintPovar
    // shows by giving "cook 0 0" under schab 2.
    const std::vector<Case> cases = {
        {0, "Den", "products 0"},          {0, "keyDen", "products 0"},
        {0, "keyDenBrut", "products 1"},   {1, "keyDen", "template 0"},
        {2, "keyDenBrut", "okud 1"},       {5, "keyDen", ""},
        {2, "keyPrintPovar", "cook 0 0"},  {0, "keyPrintPovarBrut", "cook 0 1"},
        {0, "keyMTopit", "opit 0"},        {0, "keyMTopitBrut", "opit 1"},
        {0, "keyTreb", "issue 0 0"},       {0, "keyRodM", "sheet 1 0"},
    };
    for (const Case& c : cases) {
        // The window is already open when the value changes, so the command has to read the
        // current one and not a value kept from opening.
        Run({"update inf set schab=" + QString::number(c.schab)});
        printed.clear();
        if (QString(c.key) == "Den") {
            window->Toolbar1_ButtonClick(c.key);
        } else {
            window->Toolbar1_ButtonMenuClick(c.key);
        }
        // Joining with a semicolon also catches a command that prints twice: two printouts would
        // read "products 0;products 0" and fail.
        EXPECT_EQ(printed.join(';'), c.printout) << c.schab << ' ' << c.key;
    }
    // The target comes from the last products printout. Its requirementId is 0 because this window
    // was computed and has not been stored.
    EXPECT_EQ(target.dayMenuId, 1);
    EXPECT_EQ(target.workingCopyId, window->OwnCopyId());
    EXPECT_EQ(target.requirementId, 0);

    // Without calculation, whatever the answer about dish costs.
    for (Answer answer : {Answer::Yes, Answer::No}) {
        printed.clear();
        presenter().QueueAnswer(answer);
        window->Toolbar1_ButtonMenuClick("keyRodM1");
        EXPECT_EQ(messages().back(), "Печатать меню со стоимостью блюд?");
        // The answer decides only the first figure, the dish costs. The second stays -1 both
        // times, since keyRodM1 itself asks for the menu without calculation.
        EXPECT_EQ(printed.join(';'),
                  answer == Answer::Yes ? "sheet 1 -1" : "sheet 0 -1");
    }
    // The hidden items print nothing; the child-window print is the button's.
    printed.clear();
    // Hiding an item does not stop its key from being sent, so the handler is called directly to
    // show that these keys reach no printout.
    for (const char* key : {"keyVse", "keyVedPorc", "keyVedRasd", "keySvodPorc"}) {
        EXPECT_FALSE(window->MenuItem(key)->isVisible()) << key;
        window->Toolbar1_ButtonMenuClick(key);
    }
    EXPECT_TRUE(window->MenuItem("keyTreb")->isVisible());
    EXPECT_EQ(printed.join(';'), "");
    Run({"update inf set schab=0"});
    // Called through the base class, as code that knows only a ChildWindow would do. With schab 0
    // it must give the same result as the toolbar's own print button.
    static_cast<ChildWindow*>(window.get())->bPrint_Click();
    EXPECT_EQ(printed.join(';'), "products 0");
}

}  // namespace

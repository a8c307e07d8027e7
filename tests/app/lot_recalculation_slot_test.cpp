#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "app/requirement_slots.h"
#include "common/menu_commands.h"
#include "common/program_variables.h"
#include "common/ref_mode.h"
#include "reference/frm_sprav.h"
#include "reference/record_commands.h"
#include "reference/record_seams.h"
#include "store/frm_pfsch.h"
#include "store/store_document_editor.h"
#include "tests/requirement/batch_recalculation_fixture.h"

namespace {

// The store document editor's OK and the stock window's saved lot reaching the recalculation
// installed at start-up.
class LotRecalculationSlotTest : public BatchRecalcTest {
protected:
    void SetUp() override {
        BatchRecalcTest::SetUp();
        ReferenceRecordSeams() = {};
        InstallRequirementSlots();
        // A receipt of the date bringing lot 3, in the only store.
        Run({"delete from storages", "insert into storages (IDSS, name) values (1, 'Основной')",
             "insert into receipt (id, rdate, status, [№docum]) values (1, #03/05/2024#, 0, "
             "'1')",
             "insert into storage (id, id_product, id_ed_izmer, quantity, cost, id_receipt, "
             "status, idss) values (3, 1, 1, 100, 1, 1, 0, 1)"});
    }
    void TearDown() override {
        ReferenceRecordSeams() = {};
        BatchRecalcTest::TearDown();
    }
};

// Executed or drafted, OK recalculates from the receipt's date; lot 3, dated after lots 1 and 2,
// is not reached. The other store document windows stay open and show the rebuilt lines.
TEST_F(LotRecalculationSlotTest, ReceiptOkRecalculatesFromItsDate) {
    const QString receiptQuestion = QStringLiteral(
        "Выполнить приход? \"Да\" - выполнить, \"Нет\" - сохранить как черновик, \"Отмена\" - "
        "вернуться.");
    const struct {
        const char* name;
        ui::Answer answer;
        int status;
    } cases[] = {{"executed", ui::Answer::Yes, -1}, {"drafted", ui::Answer::No, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run({"delete from expense where id_expence_docum in (102, 103)",
             "insert into expense (id_storage, quantity, id_expence_docum, id_type_eating) "
             "values (2, 50, 102, 1)",
             "insert into expense (id_storage, quantity, id_expence_docum, id_type_eating) "
             "values (2, 50, 103, 1)"});
        ui::RecordingPresenter answers(ui::Answer::Yes);
        ui::ScopedPresenter scope(answers);
        answers.QueueAnswer(c.answer);
        StoreDocumentRequest request;
        request.kind = 24;
        request.documentId = 1;
        frmPFSch window(db(), request);
        window.show();
        StoreDocumentRequest expense;
        expense.kind = 22;
        expense.documentId = 103;
        frmPFSch other(db(), expense);
        other.show();
        other.ref();
        ASSERT_EQ(other.RowsList()->topLevelItemCount(), 1);
        window.OkButton()->click();

        EXPECT_EQ(answers.texts(), (QStringList{receiptQuestion, RecalcQuestion(), Success()}));
        EXPECT_EQ(Number("select * from receipt where id=1", "status"), c.status);
        EXPECT_EQ(Lines(2), QStringList{"1: 4"});
        EXPECT_EQ(Lines(3), (QStringList{"1: 1", "2: 3"}));
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(other.isVisible());
        EXPECT_EQ(other.RowsList()->topLevelItemCount(), 2);
        EXPECT_FALSE(RequirementExpenseRunning);
    }
}

// A lot saved by the stock window's card: recalculated from the lot's date, the 1st of January,
// so the requirement of the 4th is rebuilt too and the one of the 6th finds lot 1 used up. The
// window still holds the lot it saved.
TEST_F(LotRecalculationSlotTest, SavedStockLotRecalculatesFromItsDate) {
    RegisterRecordCommands();
    // The card saves lot 1 with 5 in place of 6.
    RegisterMenuCommand(QStringLiteral("frmSD1"), [](int) {
        Run({"update storage set quantity=5 where id=1"});
        CurrentRecordId = 1;
        DialogConfirmed = -1;
    });
    presenter().QueueAnswer(ui::Answer::Yes);
    RefKind = ref_mode::Stock;
    frmSprav stock;
    stock.setAttribute(Qt::WA_DeleteOnClose, false);
    stock.show();
    stock.Form_Activate();
    stock.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    RegisterMenuCommand(QStringLiteral("frmSD1"), {});

    EXPECT_EQ(messages(), (QStringList{RecalcQuestion("01.01.2024"), Success()}));
    EXPECT_EQ(Lines(1), QStringList{"1: 1"});
    EXPECT_EQ(Lines(2), QStringList{"1: 4"});
    EXPECT_EQ(Lines(3), QStringList{"2: 4"});
    EXPECT_EQ(CurrentRecordId, 1);
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

#include "app/requirement_slots.h"
#include "common/journal_period.h"
#include "common/ref_mode.h"
#include "common/window_opener.h"
#include "reference/frm_sprav.h"
#include "requirement/frm_hpos.h"
#include "store/frm_pfsch.h"
#include "tests/requirement/requirement_fixture.h"

namespace {

// The day's road from tomorrow's day menu to its executed expense, through real windows: OK on
// the day menu opens its menu-requirement, "Сохранить и закрыть" runs the expense and opens it,
// OK on the expense executes it. The store holds everything the menu needs.
class DailyRoadQuestionsTest : public RequirementTest {
protected:
    void SetUp() override {
        RequirementTest::SetUp();
        Run({"update day_menu set ddate=" + Day(1), "update inf set VestSkl=-1, AvtSpis=-1",
             "delete from storages", "insert into storages (IDSS, name) values (1, 'Склад 1')"});
        for (int product : {1, 2, 3, 5, 6}) {
            AddLot(product, product, 1, 100);
        }
        AddLot(4, 4, 2, 1000);
        InstallRequirementSlots();
        RegisterRequirementWindow();
    }
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->hide();
            window->deleteLater();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RequirementExpenseRunning = false;
        ExpenseFromJournalFlag = false;
        RequirementTest::TearDown();
    }

    template <typename Window>
    static Window* Shown() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) {
                return window;
            }
        }
        return nullptr;
    }
};

TEST_F(DailyRoadQuestionsTest, TheExpenseIsAskedForOnceAndListedWhereTheUserLooks) {
    StoreDocumentRequest request;
    request.kind = ref_mode::DayMenus;
    request.documentId = 1;
    frmPFSch dayMenu(db(), request);
    dayMenu.show();
    presenter().QueueAnswer(ui::Answer::Yes);  // open the menu-requirement
    dayMenu.OkButton()->click();
    frmHPos* requirement = Shown<frmHPos>();
    ASSERT_NE(requirement, nullptr);

    presenter().QueueAnswer(ui::Answer::Yes);  // execute the expense
    requirement->Command1_Click();
    frmPFSch* expense = Shown<frmPFSch>();
    ASSERT_NE(expense, nullptr) << messages().join("\n").toStdString();
    ASSERT_EQ(expense->kind(), ref_mode::Expenses);
    const std::int32_t document = expense->documentId();
    // OK executes what the user chose to execute; an answer left unasked would show here.
    presenter().QueueAnswer(ui::Answer::Cancel);
    expense->OkButton()->click();

    EXPECT_EQ(messages(), (QStringList{"Открыть меню-требование? \"Да\" - открыть, \"Нет\" - "
                                       "сохранить меню на день как черновик, \"Отмена\" - "
                                       "вернуться.",
                                       "Выполнить расход?"}));
    EXPECT_FALSE(expense->isVisible());
    EXPECT_EQ(Number("select * from expence_docum where id=" + QString::number(document), "status"),
              -1);
    EXPECT_EQ(Number("select * from menutr where id_ex=" + QString::number(document), "status"),
              -1);
    EXPECT_EQ(Number("select * from day_menu where id=1", "status"), -1);

    // The journals of the requirement and of the expense, whose periods end today, widen to
    // tomorrow's documents.
    for (int mode : {ref_mode::Requirements, ref_mode::Expenses}) {
        SCOPED_TRACE(mode);
        RefKind = mode;
        frmSprav journal;
        journal.setAttribute(Qt::WA_DeleteOnClose, false);
        journal.show();
        journal.Form_Activate();
        EXPECT_EQ(journal.PeriodEnd(), QDate::currentDate().addDays(1));
        EXPECT_EQ(journal.MasterList()->topLevelItemCount(), 1);
    }
}

// A requirement saved without its expense is listed at its day; the expense journal, with no
// expense to show, keeps its period.
TEST_F(DailyRoadQuestionsTest, ARequirementSavedWithoutAnExpenseWidensOnlyItsOwnJournal) {
    StoreDocumentRequest request;
    request.kind = ref_mode::DayMenus;
    request.documentId = 1;
    frmPFSch dayMenu(db(), request);
    dayMenu.show();
    presenter().QueueAnswer(ui::Answer::Yes);  // open the menu-requirement
    dayMenu.OkButton()->click();
    frmHPos* requirement = Shown<frmHPos>();
    ASSERT_NE(requirement, nullptr);
    presenter().QueueAnswer(ui::Answer::No);  // saved, no expense
    requirement->Toolbar1_ButtonClick(QStringLiteral("keySav"));
    ASSERT_EQ(Count("select * from menutr"), 1);

    const std::optional<JournalPeriod> requirements = TakeSavedDocumentDays(ref_mode::Requirements);
    ASSERT_TRUE(requirements.has_value());
    EXPECT_EQ(requirements->start, QDate::currentDate().addDays(1));
    EXPECT_EQ(requirements->end, QDate::currentDate().addDays(1));
    EXPECT_FALSE(TakeSavedDocumentDays(ref_mode::Expenses).has_value());
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

#include "app/frm_main.h"
#include "app/requirement_slots.h"
#include "common/journal_period.h"
#include "common/ref_mode.h"
#include "common/window_opener.h"
#include "reference/frm_sprav.h"
#include "reference/record_commands.h"
#include "reference/record_seams.h"
#include "reference/register_reference_window.h"
#include "requirement/frm_hpos.h"
#include "store/frm_pfsch.h"
#include "store/store_document_editor.h"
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
        dayMenu_.reset();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->hide();
            window->deleteLater();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RequirementExpenseRunning = false;
        ExpenseFromJournalFlag = false;
        RequirementTest::TearDown();
    }

    // The visible window of its class, a window of its own or in a document area.
    template <typename Window>
    static Window* Shown() {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) {
                return window;
            }
        }
        return nullptr;
    }
    static frmPFSch* EditorShown(int kind) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<frmPFSch*>(widget);
            if (editor != nullptr && editor->isVisible() && editor->kind() == kind) {
                return editor;
            }
        }
        return nullptr;
    }

    // The day menu's OK opens its requirement, whose "Сохранить и закрыть" opens the expense;
    // the expense editor, or nullptr.
    frmPFSch* OpenTheExpense() {
        StoreDocumentRequest request;
        request.kind = ref_mode::DayMenus;
        request.documentId = 1;
        dayMenu_.emplace(db(), request);
        dayMenu_->show();
        presenter().QueueAnswer(ui::Answer::Yes);  // open the menu-requirement
        dayMenu_->OkButton()->click();
        frmHPos* requirement = Shown<frmHPos>();
        if (requirement == nullptr) {
            ADD_FAILURE() << "no requirement: " << messages().join("\n").toStdString();
            return nullptr;
        }
        presenter().QueueAnswer(ui::Answer::Yes);  // execute the expense
        requirement->Command1_Click();
        return EditorShown(ref_mode::Expenses);
    }

    std::optional<frmPFSch> dayMenu_;
};

TEST_F(DailyRoadQuestionsTest, TheExpenseIsAskedForOnceAndListedWhereTheUserLooks) {
    frmPFSch* expense = OpenTheExpense();
    ASSERT_NE(expense, nullptr) << messages().join("\n").toStdString();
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

// Tomorrow's requirement executed and opened again from its journal, in the real main window,
// the requirements journal open behind the whole time, the automatic write-off of expired lots
// on.
class ExecutedRequirementRoadTest : public DailyRoadQuestionsTest {
protected:
    void SetUp() override {
        DailyRoadQuestionsTest::SetUp();
        Run({"update inf set AvtSpis=0"});
        DatabaseOpened = true;
        RegisterReferenceWindow();
        RegisterRecordCommands();
        ReferenceRecordSeams().ShowDocumentEditor = [](QWidget* parent) {
            ShowStoreDocumentEditorForHandOvers(parent);
        };
        MainWindow().show();
        QApplication::processEvents();
    }
    void TearDown() override {
        dayMenu_.reset();
        UnloadMainWindow();
        RegisterDefaultWindowClass({});
        ReferenceRecordSeams() = {};
        DatabaseOpened = false;
        DailyRoadQuestionsTest::TearDown();
    }

    // The status the journal lists for requirement `id`.
    static QString ListedStatus(frmSprav& journal, int id) {
        QTreeWidgetItem* row = record_rows::SelectRowWithId(journal.MasterList(), id);
        if (row == nullptr) {
            return {};
        }
        for (int column = 0; column < row->columnCount(); ++column) {
            if (row->text(column).endsWith(QStringLiteral("ыполнен расход"))) {
                return row->text(column);
            }
        }
        return {};
    }
};

TEST_F(ExecutedRequirementRoadTest,
       TheJournalFollowsTheExpenseAndOpensTheRequirementAfterAWriteOff) {
    RefKind = ref_mode::Requirements;
    OpenTableWindow();
    auto* journal = Shown<frmSprav>();
    ASSERT_NE(journal, nullptr);
    journal->findChild<QDateEdit*>("DTPicker3")->setDate(QDate::currentDate().addDays(1));

    frmPFSch* expense = OpenTheExpense();
    ASSERT_NE(expense, nullptr) << messages().join("\n").toStdString();
    // Back in the journal, which its activation lists again.
    QApplication::processEvents();
    const int stored = static_cast<int>(Number("select * from menutr", "idm"));
    EXPECT_EQ(ListedStatus(*journal, stored), "Не выполнен расход");

    // OK executes it: the journal behind lists that at once.
    expense->OkButton()->click();
    QApplication::processEvents();
    ASSERT_EQ(Number("select * from menutr", "status"), -1);
    EXPECT_EQ(ListedStatus(*journal, stored), "Выполнен расход");

    // A lot past its sale-by date is found on the way back into the requirement: its
    // write-off, executed and recalculated, runs its own document road in between.
    Run(
        {"insert into storage (id, id_product, id_ed_izmer, quantity, status, idss, "
         "date_realization) values (50, 1, 1, 5, -1, 1, " +
         Day(-1) + ")"});
    const qsizetype before = messages().size();
    presenter().QueueAnswer(ui::Answer::Yes);  // write the expired lots off
    presenter().QueueAnswer(ui::Answer::Yes);  // "Выполнить списание?"
    presenter().QueueAnswer(ui::Answer::Yes);  // recalculate the lots
    // The write-off's editor waits for its OK.
    bool writeOffShown = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&timer, &writeOffShown] {
        if (frmPFSch* writeOff = EditorShown(ref_mode::WriteOffs)) {
            timer.stop();
            writeOffShown = true;
            writeOff->OkButton()->click();
        }
    });
    timer.start(5);
    QTreeWidgetItem* row = record_rows::SelectRowWithId(journal->MasterList(), stored);
    ASSERT_NE(row, nullptr);
    emit journal->MasterList()->itemDoubleClicked(row, 0);
    QApplication::processEvents();

    EXPECT_TRUE(writeOffShown);
    EXPECT_EQ(Count("select * from spisanie where status=-1"), 1);
    frmHPos* requirement = Shown<frmHPos>();
    ASSERT_NE(requirement, nullptr) << messages().join("\n").toStdString();
    EXPECT_EQ(requirement->OwnDayMenuId(), 1);
    EXPECT_EQ(requirement->StoredRequirementId(), stored);
    // The journal behind still lists the requirement it opened.
    EXPECT_EQ(ListedStatus(*journal, stored), "Выполнен расход");
    // The expired lots, "Выполнить списание?", the recalculation and its report.
    const QStringList road = messages().mid(before);
    ASSERT_GE(road.size(), 2);
    EXPECT_TRUE(road[0].startsWith("На складе имеются продукты, у которых вышел срок годности"))
        << road[0].toStdString();
    EXPECT_TRUE(road[1].startsWith("Выполнить списание")) << road[1].toStdString();
    for (const QString& message : road) {
        EXPECT_FALSE(message.startsWith("Меню-требование не загружено")) << message.toStdString();
    }
}

}  // namespace

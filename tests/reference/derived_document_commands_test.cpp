/*
 * Presses the toolbar buttons of the order, day-menu and requirement journals and checks what they
 * leave in the database, which messages they show and which windows they open. A test inserts its
 * rows, opens a journal and installs a presenter that answers the questions, then selects a row
 * and clicks. The editors, dialogs and calculation routines are replaced through
 * ReferenceRecordSeams(), so a hook has to be in place before the click that needs it. Commands
 * and hooks pass their data through program variables such as RefKind, CurrentDocumentId and
 * CurrentRecordId. The fixture therefore resets hooks and flags around each test.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QTreeWidget>
#include <memory>
#include <sqlite3.h>

#include "common/menu_commands.h"
#include "common/program_variables.h"
#include "common/window_opener.h"
#include "reference/frm_sprav.h"
#include "reference/record_commands.h"
#include "reference/record_seams.h"
#include "reference/reference_modes.h"
#include "tests/reference/reference_fixture.h"

namespace {

// The parameter dialog, cancelled by the user; counts how often it was shown.
class CancelledInputDialog : public QDialog {
public:
    // Static because the code under test creates the dialog through a factory and the test holds
    // no pointer to it. The count outlives each dialog, so a test that reads it sets it to 0
    // first.
    inline static int shown = 0;
    explicit CancelledInputDialog(QWidget* parent) : QDialog(parent) {
        // Both children belong to the dialog and are deleted with it. Their object names make them
        // findable in the Qt object tree, where C++ member names do not count.
        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("Cm1"));
        auto* frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("Frame2"));
    }
    // Returns at once without entering an event loop, so a test never waits for a user.
    int exec() override {
        ++shown;
        return Rejected;
    }
};

// The day-menu and orders journals with the editors and the menu-requirement routines of
// other parts standing in as recorders.
class DerivedDocumentCommandsTest : public ReferenceTest {
protected:
    // The base fixture goes first. The hooks are then emptied, so a test runs with just those it
    // installs itself.
    void SetUp() override {
        ReferenceTest::SetUp();
        SetMainWindowPort(&port_);
        RegisterRecordCommands();
        ReferenceRecordSeams() = {};
        // A requirement window names the stored requirement it shows, as the real one does.
        RegisterWindowClass(50, [this]() -> QWidget* {
            // Counts windows created, not windows brought to the front. A second opening that
            // reuses a standing window leaves the number as it was.
            ++requirementWindows_;
            auto* window = new QWidget;
            // CurrentRecordId is read at the moment of creation, so the command has to set it
            // before it asks for the window. The stored id is what later lets an open requirement
            // be recognised.
            SetWindowDocument(window, CurrentRecordId);
            return window;
        });
        // These are program-wide variables and would otherwise carry values over from an earlier
        // test.
        RequirementCallerKind = 0;
        DerivedDocumentFlag = false;
    }
    // Runs in the reverse order of SetUp: windows go first, while the hooks, the main window port
    // and the base fixture are still in place.
    void TearDown() override {
        // The factory creates requirement windows with a plain new and no test keeps them, so they
        // are found by their window kind and deleted here. Journals are left out because windows_
        // owns them.
        for (QWidget* window : LoadedWindows()) {
            if (TableWindowMode(window) == 50) {
                delete window;
            }
        }
        windows_.clear();
        ReferenceRecordSeams() = {};
        SetMainWindowPort(nullptr);
        ReferenceTest::TearDown();
    }

    // Opens a journal the way the program does: the mode is handed over in RefKind, which has to
    // be set before the constructor runs. The returned reference stays valid when more journals
    // are opened, since the vector moves only the pointers and not the windows.
    frmSprav& Open(int mode) {
        RefKind = mode;
        windows_.push_back(std::make_unique<frmSprav>());
        frmSprav& window = *windows_.back();
        // The unique_ptr owns the window. If Qt also deleted it on close, it would be destroyed
        // twice.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(900, 600);
        window.show();
        window.Form_Activate();
        return window;
    }

    // Makes the row with this id the one the next button click works on. A failed ASSERT leaves
    // only this helper, not the calling test, so the id is printed to show which selection went
    // wrong.
    static void SelectId(frmSprav& window, int id) {
        ASSERT_NE(record_rows::SelectRowWithId(window.MasterList(), id), nullptr) << id;
    }

    // The document editor: records what it was opened on, and may delete the receipt.
    void RecordEditor(bool deleteReceipt = false) {
        // A second call replaces the hook but keeps the entries in editors_, so indexes go on
        // counting across both. The flag is captured by value because the lambda outlives this
        // call.
        ReferenceRecordSeams().ShowDocumentEditor = [this, deleteReceipt](QWidget*) {
            editors_.push_back({RefKind, CurrentDocumentId, DerivedDocumentFlag, port_.status});
            if (deleteReceipt) {
                // The hook runs inside the command, so when it returns the command finds its new
                // receipt already gone, as after a user's deletion.
                db().Execute(QStringLiteral("delete from receipt where id=?"),
                             {jet::Value(CurrentDocumentId)});
            }
        };
    }

    // A snapshot of the program variables taken while the editor is up. They have to be copied
    // then, because the command changes some of them afterwards: DerivedDocumentFlag is true in
    // here and false once the click has returned.
    struct Editor {
        int kind;
        std::int32_t document;
        bool derived;
        QString status;  // the status bar's text while the editor is up
    };
    std::vector<Editor> editors_;
    int requirementWindows_ = 0;
    RecordingMainWindowPort port_;
    std::vector<std::unique_ptr<frmSprav>> windows_;
};

TEST_F(DerivedDocumentCommandsTest, ReceiptFromAnOrderOnlyWhenApprovedAndOpen) {
    const QString today = Day(0);
    // Flags are stored as -1 for yes and 0 for no. Order 1 is not approved, order 2 is approved
    // but already executed, and orders 3 and 4 are approved and open. Only order 3 has a line, so
    // its receipt must get exactly one lot.
    Run({"insert into orders (id, odate, status, status1, sum) values (1, " + today + ", 0, 0, 5)",
         "insert into orders (id, odate, status, status1, sum) values (2, " + today + ", -1, -1, 5)",
         "insert into orders (id, odate, status, status1, sum) values (3, " + today + ", -1, 0, 5)",
         "insert into orders (id, odate, status, status1, sum) values (4, " + today + ", -1, 0, 5)",
         "insert into order_point (id_orders, id_product, quantity, idss, cost) "
         "values (3, 1, 2, 1, 10)"});
    frmSprav& orders = Open(ref_mode::Orders);
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);
    RecordEditor();

    SelectId(orders, 1);
    orders.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    SelectId(orders, 2);
    orders.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    // One message per refused order, in the order of the clicks. The comparison of the whole list
    // also rules out further messages.
    EXPECT_EQ(presenter.texts(),
              (QStringList{"Выбранный документ заказа не утвержден. Сначала утвердите документ.",
                           "По выбранному заказу уже был введен документ прихода."}));
    EXPECT_EQ(Count("select * from receipt"), 0);

    SelectId(orders, 3);
    orders.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    ASSERT_EQ(editors_.size(), 1u);
    // RefKind is switched to receipts for the editor, while the journal itself must still report
    // the orders mode after the click.
    EXPECT_EQ(editors_[0].kind, ref_mode::Receipts);
    EXPECT_TRUE(editors_[0].derived);
    EXPECT_FALSE(DerivedDocumentFlag);
    EXPECT_EQ(Count("select * from storage where id_receipt=" + QString::number(editors_[0].document)),
              1);
    EXPECT_EQ(Number("select * from orders where id=3", "status1"), -1);
    EXPECT_EQ(orders.WindowMode(), ref_mode::Orders);

    // The receipt deleted in the editor: the order stays open.
    RecordEditor(true);
    // Order 4 passes the same checks as order 3, so the only difference is that its receipt no
    // longer exists when the editor returns.
    SelectId(orders, 4);
    orders.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    EXPECT_EQ(Number("select * from orders where id=4", "status1"), 0);

    // Without a document editor nothing is composed.
    ReferenceRecordSeams().ShowDocumentEditor = {};
    SelectId(orders, 4);
    orders.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    // The one receipt left is that of order 3. The one composed for order 4 was deleted in the
    // editor, and the last click added none.
    EXPECT_EQ(Count("select * from receipt"), 1);
}

// The real editor leaves CurrentRecordId on the line it edited last; the order follows its
// receipt all the same, and an update of the order that fails is reported.
TEST_F(DerivedDocumentCommandsTest, OrderExecutedAfterAnEditorThatEditedALine) {
    const QString today = Day(0);
    // An older receipt keeps the new receipt's id apart from its lot's.
    Run({"insert into receipt (id, rdate, status, sum) values (60, " + today + ", 0, 0)",
         "insert into orders (id, odate, status, status1, sum) values (3, " + today + ", -1, 0, 5)",
         "insert into orders (id, odate, status, status1, sum) values (4, " + today + ", -1, 0, 5)",
         "insert into order_point (id_orders, id_product, quantity, idss, cost) "
         "values (3, 1, 2, 1, 10)",
         "insert into order_point (id_orders, id_product, quantity, idss, cost) "
         "values (4, 1, 2, 1, 10)"});
    frmSprav& orders = Open(ref_mode::Orders);
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);
    // Stands in for an editor that changes a lot and leaves CurrentRecordId pointing at it, while
    // CurrentDocumentId still names the receipt.
    ReferenceRecordSeams().ShowDocumentEditor = [](QWidget*) {
        const std::int32_t lot =
            Value("select * from storage where id_receipt=" + QString::number(CurrentDocumentId),
                  "id")
                .toInt();
        db().Execute(QStringLiteral("update storage set quantity=3 where id=?"),
                     std::vector<jet::Value>{jet::Value(lot)});
        // If both ids were equal, a command that looked up the receipt by CurrentRecordId would
        // still find it and the test would prove nothing. Receipt 60 is there to keep them
        // different.
        ASSERT_NE(lot, CurrentDocumentId);
        CurrentRecordId = lot;
    };

    SelectId(orders, 3);
    orders.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    EXPECT_EQ(Number("select * from orders where id=3", "status1"), -1);
    EXPECT_TRUE(presenter.texts().isEmpty());

    // From here on SQLite aborts each update that touches a row of orders, so the receipt can
    // still be composed but the order cannot be marked. The trigger is created on the raw handle,
    // past the database wrapper, which is then told to drop its cached schema.
    ASSERT_EQ(sqlite3_exec(db().handle(),
                           "create trigger refuse before update on orders begin "
                           "select raise(abort, 'refused'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    db().ForgetCachedSchema();
    SelectId(orders, 4);
    orders.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    EXPECT_EQ(Number("select * from orders where id=4", "status1"), 0);
    // The successful run for order 3 added no message, so the single text belongs to order 4. Only
    // its beginning is compared, since the error text follows it.
    ASSERT_EQ(presenter.texts().size(), 1);
    EXPECT_TRUE(presenter.texts()[0].startsWith("Заказ не отмечен как выполненный. Ошибка: "))
        << presenter.texts()[0].toStdString();
}

TEST_F(DerivedDocumentCommandsTest, RequirementOfADayMenuMarksItOnlyOnceOpened) {
    const QString today = Day(0);
    // Day menu 1 has no points and so no number of eaters. Day menu 2 has point 5 with 20 eaters,
    // which is enough for a requirement.
    Run({"insert into type_menu (id, tname, status) values (1, 'Основное', 2)",
         "insert into day_menu (id, ddate, id_type_menu, status) values (1, " + today + ", 1, -1)",
         "insert into day_menu (id, ddate, id_type_menu, status) values (2, " + today + ", 1, -1)",
         "insert into day_menu_point (id, id_day_menu, id_eating, id_card_recipe) values (5, 2, 1, 10)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values (5, 1, 20)"});
    frmSprav& journal = Open(ref_mode::DayMenus);
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);

    SelectId(journal, 1);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    EXPECT_EQ(presenter.texts(), QStringList{"Сначала введите количество питающихся."});

    // No routine to compute the requirement: nothing opens and the day menu keeps its state.
    SelectId(journal, 2);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    EXPECT_EQ(requirementWindows_, 0);
    EXPECT_EQ(Number("select * from day_menu where id=2", "status"), -1);

    std::vector<std::int32_t> computed;
    // Returning true reports a successful calculation. The list keeps the ids passed in, so {2}
    // shows one call, made for the selected day menu.
    ReferenceRecordSeams().CalcMenuRequirement = [&computed](jet::Database&, std::int32_t day) {
        computed.push_back(day);
        return true;
    };
    SelectId(journal, 2);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    EXPECT_EQ(computed, std::vector<std::int32_t>{2});
    EXPECT_EQ(requirementWindows_, 1);
    EXPECT_EQ(RequirementCallerKind, 50);
    // The status goes from -1 to 0 only now that a window has opened. The click without a routine
    // left it at -1.
    EXPECT_EQ(Number("select * from day_menu where id=2", "status"), 0);
    EXPECT_EQ(journal.WindowMode(), ref_mode::DayMenus);
}

TEST_F(DerivedDocumentCommandsTest, DayMenuAddedFromPlanDaysOpensInTheEditor) {
    // The two types of menu differ in status, 2 and 1, which decides how a plan is grouped. Days
    // of both kinds cannot be combined in one day menu.
    Run({"insert into type_menu (id, tname, status) values (1, 'Основное', 2)",
         "insert into type_menu (id, tname, status) values (3, 'По категориям', 1)"});
    frmSprav& journal = Open(ref_mode::DayMenus);
    ui::RecordingPresenter presenter(ui::Answer::Yes);
    ui::ScopedPresenter scope(presenter);
    RecordEditor();
    // The hook returns the chosen plan days as pairs of numbers. The later checks expect a pair
    // {1, 1} to be written as "1*1".
    ReferenceRecordSeams().ShowDayMenuDialog = [](QWidget*) {
        return std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {3, 3}};
    };
    journal.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    EXPECT_EQ(presenter.texts(),
              (QStringList{"Заполнить меню из плана-меню?",
                           "Выбранные план-меню формируются по-разному (по категориям блюд и по "
                           "приемам пищи). Меню на день не создано."}));
    EXPECT_TRUE(editors_.empty());

    ReferenceRecordSeams().ShowDayMenuDialog = [](QWidget*) {
        return std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}};
    };
    journal.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    ASSERT_EQ(editors_.size(), 1u);
    EXPECT_EQ(editors_[0].kind, ref_mode::DayMenus);
    EXPECT_EQ(Value("select * from day_menu where id=" + QString::number(editors_[0].document),
                    "idd_tm")
                  .toString(),
              "1*1");
    // Taken from the snapshot, since the status bar after the click would not show what it said
    // while the editor was open.
    EXPECT_EQ(editors_[0].status, "Готово") << "the filling is over while the day menu is edited";
    EXPECT_EQ(port_.status, "Готово");

    // Answered No: nothing is written, the editor opens a new day menu with the chosen days.
    presenter.QueueAnswer(ui::Answer::No);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    ASSERT_EQ(editors_.size(), 2u);
    // Document 0 means that no stored day menu is being edited. The choice travels in PlanDayList
    // and MenuTypeStatus instead, the latter being the status 2 of menu type 1. The single row in
    // day_menu is still the one from the Yes run.
    EXPECT_EQ(editors_[1].document, 0);
    EXPECT_EQ(editors_[1].status, "Готово");
    EXPECT_EQ(PlanDayList, "1*1");
    EXPECT_EQ(MenuTypeStatus, 2);
    EXPECT_EQ(Count("select * from day_menu"), 1);
}

TEST_F(DerivedDocumentCommandsTest, StoredRequirementsLoadedOrChosen) {
    const QString today = Day(0);
    // Requirement 7 is tied to day menu 2 through menutm, which is how the command learns that one
    // already exists.
    Run({"insert into type_menu (id, tname, status) values (1, 'Основное', 2)",
         "insert into day_menu (id, ddate, id_type_menu, status) values (2, " + today + ", 1, -1)",
         "insert into day_menu_point (id, id_day_menu, id_eating, id_card_recipe) values (5, 2, 1, 10)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values (5, 1, 20)",
         "insert into menutr (idm, date, status, stoim) values (7, " + today + ", 0, 1)",
         "insert into menutm (idm, id_day_menu) values (7, 2)"});
    std::vector<std::int32_t> loaded;
    ReferenceRecordSeams().LoadMenuRequirement = [&loaded](jet::Database&, std::int32_t id) {
        loaded.push_back(id);
        return true;
    };
    ReferenceRecordSeams().CalcMenuRequirement = [](jet::Database&, std::int32_t) { return true; };
    CancelledInputDialog::shown = 0;
    ReferenceRecordSeams().MakeInputDialog = [](QWidget* parent) -> QDialog* {
        return new CancelledInputDialog(parent);
    };
    frmSprav& journal = Open(ref_mode::DayMenus);
    ui::RecordingPresenter presenter(ui::Answer::No);
    ui::ScopedPresenter scope(presenter);

    // One stored requirement and no new one wanted: it is loaded without a choice.
    SelectId(journal, 2);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    EXPECT_EQ(presenter.texts(),
              QStringList{"Уже есть составленные меню-требования. Создать новый документ "
                          "меню-требования?"});
    EXPECT_EQ(loaded, std::vector<std::int32_t>{7});
    EXPECT_EQ(CancelledInputDialog::shown, 0);
    EXPECT_EQ(requirementWindows_, 1);
    // Opened again while its window stands: that window comes forward, no second copy is
    // loaded beside it, also when the journal of requirements opens it.
    SelectId(journal, 2);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    // Success is reported although nothing is loaded: showing the window that already stands for
    // requirement 7 counts as opening it.
    EXPECT_TRUE(OpenDayMenuRequirement(&journal, 2, 7));
    EXPECT_EQ(loaded, std::vector<std::int32_t>{7});
    EXPECT_EQ(requirementWindows_, 1);

    // Two stored and the choice cancelled: nothing opens and the day menu keeps its state.
    Run({"update day_menu set status=-1",
         "insert into menutr (idm, date, status, stoim) values (8, " + today + ", -1, 1)",
         "insert into menutm (idm, id_day_menu) values (8, 2)"});
    SelectId(journal, 2);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));
    EXPECT_EQ(CancelledInputDialog::shown, 1);
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_EQ(Number("select * from day_menu where id=2", "status"), -1);
}

TEST_F(DerivedDocumentCommandsTest, CopiedDayMenuOpensWithItsSourceAndTypeOfMenu) {
    const QString today = Day(0);
    // The menu type has id 4 and the day menu id 2, so a mix-up of the two ids would show in the
    // checks below.
    Run({"insert into type_menu (id, tname, status) values (4, 'Основное', 2)",
         "insert into day_menu (id, ddate, id_type_menu, status) values (2, " + today + ", 4, 0)"});
    frmSprav& journal = Open(ref_mode::DayMenus);
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);
    RecordEditor();
    SelectId(journal, 2);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyCopy"));
    ASSERT_EQ(editors_.size(), 1u);
    // The editor is opened on the source document itself, and CopyRowFlag marks it as a copy. The
    // variables are read after the click, so they also have to survive the command.
    EXPECT_EQ(editors_[0].document, 2);
    EXPECT_TRUE(CopyRowFlag);
    EXPECT_EQ(CopySourceId, 2);
    EXPECT_EQ(SelectedMenuTypeId, 4);
}

// No day menu is inserted, so the command has nothing to derive a requirement from and must stop
// at the message, before a window is created.
TEST_F(DerivedDocumentCommandsTest, RequirementAddWithoutDayMenusSaysSo) {
    frmSprav& journal = Open(ref_mode::Requirements);
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    EXPECT_EQ(presenter.texts(),
              QStringList{"Нет документов меню на день. Создание меню-требования невозможно."});
    EXPECT_EQ(requirementWindows_, 0);
}

}  // namespace

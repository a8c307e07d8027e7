/*
 * Clicks the toolbar buttons of the journals and checks what the store document editor shows and
 * what is stored once it closes. Each test first arms WhenEditorShows, because the click comes
 * back only after the editor has been opened and closed again; a timer firing meanwhile copies the
 * editor's state into shown_, lets the test act on it and closes it. Questions are answered by a
 * RecordingPresenter, from its queue first and otherwise with its default Yes. The tests then
 * compare shown_ with the rows in the database.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "common/program_variables.h"
#include "reference/frm_sprav.h"
#include "reference/record_commands.h"
#include "reference/record_seams.h"
#include "store/frm_pfsch.h"
#include "store/store_document_editor.h"
#include "tests/reference/reference_fixture.h"

namespace {

// What the store document editor showed when it opened.
struct Shown {
    int kind = 0;
    std::int32_t document = 0;
    QString title;
    int rows = 0;
    QString planDays;
};

// The journals with the real store document editor behind their commands.
class StoreEditorCommandsTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        SetMainWindowPort(&port_);
        RegisterRecordCommands();
        ReferenceRecordSeams() = {};
        // The seam is pointed at the real editor here, after the line above has emptied the seams;
        // the other way round the assignment would be lost.
        ReferenceRecordSeams().ShowDocumentEditor = [](QWidget* parent) {
            ShowStoreDocumentEditorForHandOvers(parent);
        };
        DerivedDocumentFlag = false;
        // One stored receipt with one lot of 2 at a cost of 10 is what the tests start from, so
        // counts of receipts begin at 1.
        Run({"insert into storages (IDSS, name) values (1, 'Основной')",
             "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into products (id, pname, id_ed_izmer) values (1, 'Сыр', 1)",
             "insert into receipt (id, rdate, status, [№docum], sum) values (1, " + Day(0) +
                 ", -1, '5', 0)",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS, date_realization) values (1, 1, 2, 10, 1, 1, 0, 1, " +
                 Day(20) + ")"});
    }
    void TearDown() override {
        // The windows go first, while the seams and the port are still in place. The port is
        // unregistered because port_ is a member and ends with the test.
        windows_.clear();
        ReferenceRecordSeams() = {};
        SetMainWindowPort(nullptr);
        ReferenceTest::TearDown();
    }

    frmSprav& Open(int mode) {
        RefKind = mode;
        windows_.push_back(std::make_unique<frmSprav>());
        frmSprav& window = *windows_.back();
        // windows_ owns the window, so Qt must not delete it on closing as well. Keeping every
        // window in the vector also keeps the returned reference valid until TearDown.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(900, 600);
        window.show();
        window.Form_Activate();
        return window;
    }

    static void SelectId(frmSprav& window, int id) {
        // A failed ASSERT leaves this helper only; the calling test runs on, with the id in its
        // output.
        ASSERT_NE(record_rows::SelectRowWithId(window.MasterList(), id), nullptr) << id;
    }

    // Once the editor shows, notes what it shows, runs `act` on it and closes it.
    void WhenEditorShows(const std::function<void(frmPFSch&)>& act = {}) {
        // Call this before the click that opens the editor. The timer repeats every 5 ms until a
        // visible editor is found, and serves one editor only, so each further opening needs a new
        // call.
        auto* timer = new QTimer;
        // `act` is captured by value because the argument, often a temporary, is gone by the time
        // the timer fires.
        QObject::connect(timer, &QTimer::timeout, [this, timer, act] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* editor = qobject_cast<frmPFSch*>(widget);
                if (editor == nullptr || !editor->isVisible()) {
                    continue;
                }
                // Stopped before `act` and close() run, as either may process events and the same
                // editor would then be noted twice. deleteLater is used since this code is itself
                // running inside the timer's signal.
                timer->stop();
                timer->deleteLater();
                Shown shown{editor->kind(), editor->documentId(), editor->windowTitle(),
                            editor->RowsList()->topLevelItemCount(), {}};
                // Field 2 is the plain text box with the plan days in a day menu only, so the cast
                // is not tried for other kinds.
                if (editor->kind() == ref_mode::DayMenus) {
                    shown.planDays =
                        qobject_cast<QPlainTextEdit*>(editor->FieldControl(2))->toPlainText();
                }
                shown_.push_back(shown);
                if (act) {
                    act(*editor);
                }
                editor->close();
                // Closing may destroy widgets, and the list being walked was taken before that, so
                // the walk ends here.
                return;
            }
        });
        timer->start(5);
    }

    std::vector<Shown> shown_;
    RecordingMainWindowPort port_;
    std::vector<std::unique_ptr<frmSprav>> windows_;
};

TEST_F(StoreEditorCommandsTest, ReceiptFromAnOrderOpensWithItsSum) {
    Run({"insert into orders (id, odate, status, status1, sum) values (3, " + Day(0) +
             ", -1, 0, 0)",
         "insert into order_point (id_orders, id_product, quantity, idss, cost, id_ed_izmer) "
         "values (3, 1, 2, 1, 10, 1)"});
    frmSprav& orders = Open(ref_mode::Orders);
    ui::RecordingPresenter presenter(ui::Answer::Yes);
    ui::ScopedPresenter scope(presenter);
    WhenEditorShows();
    SelectId(orders, 3);
    orders.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));

    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, ref_mode::Receipts);
    EXPECT_EQ(shown_[0].rows, 1);
    const QString receipt = "select * from receipt where id=" + QString::number(shown_[0].document);
    EXPECT_EQ(shown_[0].title, "Приход: " + Value(receipt, "№docum").toString());
    // The sum comes from the order's line, 2 x 10 = 20, and not from the order's own sum, which is
    // 0.
    EXPECT_EQ(Number(receipt, "sum"), 20);
    EXPECT_EQ(Number("select * from orders where id=3", "status1"), -1);
    // No text at all means that closing asked nothing either: the receipt was already stored and
    // nothing in it was changed.
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join('|').toStdString();
}

TEST_F(StoreEditorCommandsTest, NewDayMenuFromPlanDaysIsSavedOnClosing) {
    Run({"insert into type_menu (id, tname, status) values (1, 'Основное', 2)",
         "insert into days (id, dname, id_type_menu) values (1, 'Понедельник', 1)"});
    frmSprav& journal = Open(ref_mode::DayMenus);
    // Stands in for the dialog that picks plan days. Its pair of ids is what idd_tm later holds as
    // "1*1", and what the editor spells out as "Основное (Понедельник)".
    ReferenceRecordSeams().ShowDayMenuDialog = [](QWidget*) {
        return std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}};
    };
    ui::RecordingPresenter presenter(ui::Answer::Yes);
    ui::ScopedPresenter scope(presenter);
    presenter.QueueAnswer(ui::Answer::No);  // not filled from the plan menu
    // These answers are queued only when the editor opens, behind the No that the question before
    // it has already used up.
    WhenEditorShows([&presenter](frmPFSch&) {
        // Saved on closing, and OK keeps the day menu as a draft, so the window closes.
        presenter.QueueAnswer(ui::Answer::Yes);
        presenter.QueueAnswer(ui::Answer::No);
    });
    journal.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));

    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, ref_mode::DayMenus);
    // Document 0 means the day menu was not yet stored when the editor opened; the row counted
    // below comes from the Yes on closing.
    EXPECT_EQ(shown_[0].document, 0);
    EXPECT_EQ(shown_[0].title, "Меню на день №1");
    EXPECT_EQ(shown_[0].planDays, "Основное (Понедельник)");
    EXPECT_TRUE(presenter.texts().contains("Сохранить изменения?"));
    ASSERT_EQ(Count("select * from day_menu"), 1);
    EXPECT_EQ(Value("select * from day_menu", "idd_tm").toString(), "1*1");
    EXPECT_EQ(Number("select * from day_menu", "id_type_menu"), 1);
    EXPECT_EQ(Value("select * from day_menu", "nom").toString(), "1");

    // Filled from the plan menu, the day menu is written first and opens stored.
    WhenEditorShows();
    // The queue is used up by now, so the plan menu question gets the default Yes.
    journal.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_GT(shown_[1].document, 0);
    EXPECT_EQ(Count("select * from day_menu"), 2);
}

TEST_F(StoreEditorCommandsTest, ExpiredWriteOffOpensInTheEditor) {
    // Moves the date of the only lot from Day(20) to Day(-2), which makes it expired and gives the
    // write-off its single row.
    Run({"update storage set date_realization=" + Day(-2) + " where id=1",
         "insert into type_menu (id, tname, status) values (1, 'Основное', 2)",
         "insert into day_menu (id, ddate, id_type_menu, nom) values (1, " + Day(0) +
             ", 1, '1')"});
    frmSprav& journal = Open(ref_mode::DayMenus);
    ui::RecordingPresenter presenter(ui::Answer::Yes);
    ui::ScopedPresenter scope(presenter);
    WhenEditorShows();
    SelectId(journal, 1);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyVvesti"));

    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, ref_mode::WriteOffs);
    EXPECT_EQ(shown_[0].document, Value("select id from spisanie", "id").toInt());
    EXPECT_EQ(shown_[0].rows, 1);
    // The editor opened a write-off, yet the journal behind it must remain a journal of day menus.
    EXPECT_EQ(journal.WindowMode(), ref_mode::DayMenus);
}

TEST_F(StoreEditorCommandsTest, JournalAddsEditsAndCopiesThroughTheEditor) {
    frmSprav& journal = Open(ref_mode::Receipts);
    ui::RecordingPresenter presenter(ui::Answer::Yes);
    ui::ScopedPresenter scope(presenter);

    // Add: the new receipt is stored by the closing question.
    WhenEditorShows();
    journal.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, "Приход: Новое");
    // One receipt from the setup and the new one, saved by the default Yes, make 2; the copy
    // further down brings the count to 3.
    EXPECT_EQ(Count("select * from receipt"), 2);
    EXPECT_EQ(DialogConfirmed, -1);

    // Edit: a changed comment is stored.
    WhenEditorShows([](frmPFSch& editor) { editor.CommentBox()->setText("Проверено"); });
    SelectId(journal, 1);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyEdit"));
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].document, 1);
    EXPECT_EQ(Value("select * from receipt where id=1", "comment").toString(), "Проверено");

    // Copy: stored at once with its lot.
    WhenEditorShows();
    SelectId(journal, 1);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyCopy"));
    ASSERT_EQ(shown_.size(), 3u);
    ASSERT_GT(shown_[2].document, 1);
    // The copy must have a storage row of its own, tied to the new receipt's id, beside the
    // original's lot.
    EXPECT_EQ(Count("select * from storage where id_receipt=" +
                    QString::number(shown_[2].document)),
              1);
    EXPECT_EQ(Count("select * from receipt"), 3);
    // The flag has to be down again after a copy, or it would still be raised for the next
    // command.
    EXPECT_FALSE(CopyRowFlag);
}

}  // namespace

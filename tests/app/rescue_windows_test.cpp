#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "app/file_gone_offer.h"
#include "app/frm_main.h"
#include "app/requirement_slots.h"
#include "cards/product_card.h"
#include "cards/product_fields.h"
#include "common/program_variables.h"
#include "common/ref_mode.h"
#include "common/window_opener.h"
#include "platform/jet/sqlite_errors.h"
#include "reference/frm_sprav.h"
#include "reference/record_commands.h"
#include "reference/record_seams.h"
#include "reference/register_reference_window.h"
#include "requirement/frm_hpos.h"
#include "store/frm_pfsch.h"
#include "store/store_document_editor.h"
#include "tests/app/window_helpers.h"
#include "tests/requirement/requirement_fixture.h"

namespace {

// The real main window over the requirement fixture's day menu, with a receipt of today and
// the rescue of a vanished working file installed: the copy is saved under the vanished file's
// own name, as a user keeping the name does.
class RescueWindowsTest : public RequirementTest {
protected:
    void SetUp() override {
        RequirementTest::SetUp();
        Run({"insert into supplier (id, sname) values (1, 'Поставщик')",
             "insert into receipt (id, rdate, status, [№docum], id_supplier, sum) values (1, " +
                 Day(0) + ", 0, 'П-1', 1, 0)",
             "insert into product_group (id, pname) values (1, 'Овощи')",
             "update products set id_product_group=1, time_storage=5, time_period=2, rule_okr=2"});
        DatabasePath = AppDatabase().path();
        DatabaseOpened = true;
        RegisterReferenceWindow();
        RegisterRecordCommands();
        RegisterProductCard();
        RegisterRequirementWindow();
        InstallRequirementSlots();
        ReferenceRecordSeams().ShowDocumentEditor = [](QWidget* parent) {
            ShowStoreDocumentEditorForHandOvers(parent);
        };
        InstallFileGoneOffer([](const QString& gone) { return gone; });
        MainWindow().show();
        QApplication::processEvents();
    }
    void TearDown() override {
        jet::SetFileGoneHandler({});
        UnloadMainWindow();
        CloseAllWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RegisterDefaultWindowClass({});
        ReferenceRecordSeams() = {};
        DatabaseOpened = false;
        RequirementTest::TearDown();
    }

    // The list window of `mode`, opened from the main window with the row of `id` selected.
    static frmSprav* OpenList(int mode, std::int32_t id) {
        RefKind = mode;
        OpenTableWindow();
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* list = qobject_cast<frmSprav*>(widget);
                list != nullptr && list->isVisible() && list->WindowMode() == mode) {
                // A journal lists its period's documents when it is activated.
                list->Form_Activate();
                EXPECT_NE(record_rows::SelectRowWithId(list->MasterList(), id), nullptr)
                    << list->MasterList()->topLevelItemCount() << " rows";
                return list;
            }
        }
        ADD_FAILURE() << "no list of mode " << mode;
        return nullptr;
    }

    static QLineEdit* HeaderBox(const frmPFSch& document, const QString& caption) {
        for (int i = 0; document.FieldLabel(i) != nullptr; ++i) {
            if (document.FieldLabel(i)->text() == caption) {
                return qobject_cast<QLineEdit*>(document.FieldControl(i));
            }
        }
        return nullptr;
    }
};

enum class Closing { Ok, Cancel };

// One kind of window the user may have open when the working file vanishes.
struct WindowKind {
    const char* name;
    // Opens the window as the user does and runs `step` on it while it stands open; returns
    // once the window has closed (a modal one) or at once (a document window).
    std::function<void(const std::function<void(QWidget*)>& step)> open;
    std::function<void(QWidget*)> change;  // types the change
    std::function<void(QWidget*)> ok;
    std::vector<ui::Answer> beforeWrite;  // the answers OK needs before it writes
    std::vector<ui::Answer> afterWrite;   // and once it has written, to close
    std::function<void(QWidget*)> cancel;
    ui::Answer dropChanges;  // the answer of the closing question that drops the change
    // Whether the working database holds the change, and the data back as before it.
    std::function<bool()> saved;
    std::function<void()> undo;
};

// The working file vanishes while a window is open, a change typed there fails, and the rescue
// saves the copy and switches to it. The window stays and works on the copy: its OK stores
// the change in the copy, its Отмена closes it without a write, and the window it was opened
// from lives on.
TEST_F(RescueWindowsTest, WindowsLeftOpenByTheRescueSaveIntoTheCopyOrClose) {
    const std::vector<WindowKind> kinds = {
        {"the product card",
         [](const std::function<void(QWidget*)>& step) {
             QPointer<frmSprav> list = OpenList(ref_mode::Products, 1);
             ASSERT_TRUE(list);
             WhenShown<FrmProd>([step](FrmProd* card) { step(card); });
             EditRecord(*list, list->MasterList());
             EXPECT_TRUE(list) << "the list the card was opened from";
             if (list) {
                 list->close();
             }
         },
         [](QWidget* card) {
             static_cast<FrmProd*>(card)->fields()->setText(cards::kProductPlannedPrice, "99,5");
         },
         [](QWidget* card) { static_cast<FrmProd*>(card)->okButton()->click(); },
         {},
         {},
         [](QWidget* card) { static_cast<FrmProd*>(card)->cancelButton()->click(); },
         ui::Answer::No,
         [] { return Number("select * from products where id=1", "plpris") == 99.5; },
         [] { Run({"update products set plpris=0 where id=1"}); }},
        {"a store document",
         [](const std::function<void(QWidget*)>& step) {
             QPointer<frmSprav> journal = OpenList(ref_mode::Receipts, 1);
             ASSERT_TRUE(journal);
             WhenShown<frmPFSch>([step](frmPFSch* document) { step(document); });
             EditRecord(*journal, journal->MasterList());
             EXPECT_TRUE(journal) << "the journal the document was opened from";
             if (journal) {
                 journal->close();
             }
         },
         [](QWidget* window) {
             QLineEdit* invoice =
                 HeaderBox(*static_cast<frmPFSch*>(window), "№ накладной поставщика");
             ASSERT_NE(invoice, nullptr);
             invoice->setText("Н-77");
         },
         [](QWidget* document) { static_cast<frmPFSch*>(document)->OkButton()->click(); },
         {},
         {ui::Answer::No},  // kept as a draft
         [](QWidget* document) { static_cast<frmPFSch*>(document)->CancelButton()->click(); },
         ui::Answer::No,
         [] {
             return Value("select * from receipt where id=1", "nomerNaklText").toString() == "Н-77";
         },
         [] { Run({"update receipt set nomerNaklText=Null, status=0 where id=1"}); }},
        {"the menu-requirement",
         [](const std::function<void(QWidget*)>& step) {
             ASSERT_TRUE(OpenDayMenuRequirement(&MainWindow(), 1, 0));
             frmHPos* requirement = nullptr;
             for (QWidget* widget : QApplication::allWidgets()) {
                 if (auto* window = qobject_cast<frmHPos*>(widget); window && window->isVisible()) {
                     requirement = window;
                 }
             }
             ASSERT_NE(requirement, nullptr);
             step(requirement);
         },
         [](QWidget*) {},
         [](QWidget* requirement) { static_cast<frmHPos*>(requirement)->Command1_Click(); },
         {ui::Answer::No},  // no expense or approval yet
         {},
         [](QWidget* requirement) { requirement->parentWidget()->close(); },
         ui::Answer::Cancel,
         [] { return Count("select * from menutm where id_day_menu=1") == 1; },
         [] {
             Run({"delete from menutm", "update day_menu set status=0 where id=1"});
         }},
    };
    const QString working = AppDatabase().path();
    const auto queue = [this](const std::vector<ui::Answer>& answers) {
        for (const ui::Answer answer : answers) {
            presenter().QueueAnswer(answer);
        }
    };
    for (const WindowKind& kind : kinds) {
        for (const Closing closing : {Closing::Ok, Closing::Cancel}) {
            SCOPED_TRACE(std::string(kind.name) + (closing == Closing::Ok ? ", OK" : ", Отмена"));
            bool stepped = false;
            kind.open([&](QWidget* window) {
                stepped = true;
                QPointer<QWidget> guard(window);
                ASSERT_TRUE(QFile::rename(working, scratchPath("перемещен.mdb")));
                QFile::remove(scratchPath("перемещен.mdb"));
                const qsizetype before = messages().size();
                kind.change(window);
                queue(kind.beforeWrite);
                presenter().QueueAnswer(ui::Answer::Yes);  // save a copy and go on with it
                kind.ok(window);
                for (int turn = 0; turn < 3; ++turn) {
                    QApplication::processEvents();
                }
                const QStringList told = messages().mid(before);
                ASSERT_FALSE(told.isEmpty());
                EXPECT_TRUE(told.back().startsWith("База данных сохранена в файл " +
                                                   QDir::toNativeSeparators(working) +
                                                   ", и программа работает с ним."))
                    << told.join("\n").toStdString();
                EXPECT_TRUE(told.back().endsWith("в копию не вошло: внесите его снова."));
                ASSERT_TRUE(QFile::exists(working));
                EXPECT_FALSE(kind.saved()) << "the change that failed is not in the copy";
                ASSERT_TRUE(guard && guard->isVisible()) << "the window stays on the copy";

                if (closing == Closing::Ok) {
                    queue(kind.beforeWrite);
                    queue(kind.afterWrite);
                    kind.ok(window);
                } else {
                    presenter().QueueAnswer(kind.dropChanges);
                    kind.cancel(window);
                }
                QApplication::processEvents();
                EXPECT_TRUE(guard.isNull() || !guard->isVisible())
                    << "the window closed: " << messages().mid(before).join("\n").toStdString();
            });
            ASSERT_TRUE(stepped);
            EXPECT_EQ(kind.saved(), closing == Closing::Ok);
            EXPECT_EQ(AppDatabase().path(), working);
            kind.undo();
        }
    }
}

}  // namespace

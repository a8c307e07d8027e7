/*
 * Checks that an exception thrown in a slot connected through ConnectGuarded ends as a message to
 * the user and not as a crash. A small window offers a button, a check box and a combo box; the
 * tests work them in code, and the slots fail or succeed. A recording presenter takes the place of
 * real message boxes, so the tests can read the texts. A database table shows whether a failed
 * slot left anything written.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>
#include <stdexcept>

#include "common/guarded_connect.h"
#include "common/message_box.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "tests/common/working_database_fixture.h"

namespace {

class GuardedConnectTest : public WorkingDatabaseTest {
protected:
    // The window's own slot, connected as a member function.
    class Window : public QWidget {
    public:
        Window() {
            setWindowTitle(QStringLiteral("Окно"));
            save = new QPushButton(QStringLiteral("&Сохранить"), this);
            check = new QCheckBox(this);
            list = new QComboBox(this);
            list->addItems({QStringLiteral("а"), QStringLiteral("б")});
            ConnectGuarded(save, &QPushButton::clicked, this, &Window::Save);
        }
        void Save() {
            // The exception leaves the slot before any commit, so the transaction's destructor
            // undoes the insert while the stack unwinds. Rows() then finds an empty table.
            jet::Transaction transaction(AppDatabase());
            AppDatabase().Execute(QStringLiteral("insert into t (n) values (1)"));
            throw jet::Error(jet::kTableNotFound, QStringLiteral("Таблица «cc2» не найдена."));
        }
        QPushButton* save = nullptr;
        QCheckBox* check = nullptr;
        QComboBox* list = nullptr;
    };

    void SetUp() override {
        WorkingDatabaseTest::SetUp();
        Run({QStringLiteral("create table t (n long)")});
    }

    static int Rows() {
        jet::Recordset rows = AppDatabase().OpenRecordset(QStringLiteral("select * from t"));
        int count = 0;
        for (; !rows.EOF_(); rows.MoveNext()) {
            ++count;
        }
        return count;
    }

    // Declared before the scope that refers to it: members are destroyed in reverse order, so the
    // scope ends while the presenter still exists.
    ui::RecordingPresenter presenter_;
    ui::ScopedPresenter scope_{presenter_};
};

// A failing slot is shown, naming its control, its transaction is rolled back, and the window
// goes on serving its controls.
TEST_F(GuardedConnectTest, AFailingSlotIsShownAndWritesNothing) {
    Window window;
    // click() runs the slot before it returns, so the table and the messages can be checked at
    // once. The name in the message loses the "&" of the button's caption.
    window.save->click();
    EXPECT_EQ(Rows(), 0);
    ASSERT_EQ(presenter_.messages().size(), 1u);
    EXPECT_EQ(presenter_.messages().front().icon, ui::Icon::Critical);
    EXPECT_EQ(presenter_.texts(),
              QStringList({"Команда «Сохранить» не выполнена: ошибка 3078 — Таблица «cc2» не "
                           "найдена."}));

    // A slot taking the signal's argument gets it; one taking none is called without.
    std::vector<bool> states;
    ConnectGuarded(window.check, &QCheckBox::toggled, &window,
                   [&](bool on) { states.push_back(on); });
    int changes = 0;
    ConnectGuarded(window.list, &QComboBox::currentIndexChanged, &window, [&] { ++changes; });
    window.check->click();
    window.check->click();
    // The combo box selected its first item when it was filled, before this slot was connected, so
    // moving to item 1 is the only change counted.
    window.list->setCurrentIndex(1);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(changes, 1);
    // Still the one message from the failed save: slots that succeed show nothing.
    EXPECT_EQ(presenter_.messages().size(), 1u);
}

// The failure names the control the user worked: an action's text, else a tooltip, else the
// window's title.
TEST_F(GuardedConnectTest, TheFailureNamesTheControl) {
    Window window;
    auto* action = new QAction(QStringLiteral("&Печать"), &window);
    window.list->setToolTip(QStringLiteral("Выберите склад"));
    // An ordinary exception, unlike the database error above, has no error number, so the message
    // carries only its text.
    const auto fail = [] { throw std::runtime_error("out of range"); };
    ConnectGuarded(action, &QAction::triggered, &window, fail);
    ConnectGuarded(window.list, &QComboBox::currentIndexChanged, &window, fail);
    ConnectGuarded(window.check, &QCheckBox::toggled, &window, fail);
    action->trigger();
    window.list->setCurrentIndex(1);
    window.check->click();
    // The combo box has a tooltip and is named by it. The check box has neither text nor tooltip,
    // so the window's title stands in.
    EXPECT_EQ(presenter_.texts(),
              QStringList({"Команда «Печать» не выполнена: out of range",
                           "Команда «Выберите склад» не выполнена: out of range",
                           "Команда «Окно» не выполнена: out of range"}));
}

}  // namespace

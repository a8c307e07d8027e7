#include "tools/guide_screenshots/guide_tour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QTreeWidget>
#include <cstdio>

#include "app/frm_main.h"
#include "common/child_window.h"
#include "tools/guide_screenshots/guide_presenter.h"
#include "tools/guide_screenshots/modal_watcher.h"
#include "tools/guide_screenshots/window_shots.h"

namespace {

// Chooses the first item of every combo box of `window` that shows none, then presses OK.
void ChooseFirstAndConfirm(QWidget* window) {
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (combo->isVisible() && combo->currentIndex() < 0 && combo->count() > 0) {
            combo->setCurrentIndex(0);
        }
    }
    PressButton(window, QStringLiteral("OK"));
}

// Answers the message box on the screen with `button`.
void AnswerBox(QMessageBox::StandardButton button) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        std::fprintf(stderr, "no message box to answer\n");
        return;
    }
    if (QAbstractButton* answer = box->button(button)) {
        answer->click();
    }
}

// Saves the message box on the screen as `file` and answers it with `button`.
std::function<void()> SaveBox(const QString& file, QMessageBox::StandardButton button) {
    return [file, button] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            SavePicture(box, file);
        }
        AnswerBox(button);
    };
}

// Selects the first line of the active list window, so that its commands have a document.
void SelectFirstLine() {
    QMdiSubWindow* child = ActiveChild();
    if (child == nullptr) {
        return;
    }
    for (QTreeWidget* list : child->findChildren<QTreeWidget*>()) {
        if (list->isVisible() && list->topLevelItemCount() > 0) {
            list->setCurrentItem(list->topLevelItem(0));
            return;
        }
    }
}

// Runs the toolbar command `key` of the active list window as a click on its button does.
void ClickToolbar(const QString& key) {
    QMdiSubWindow* child = ActiveChild();
    ChildWindow* commands = child == nullptr ? nullptr : ChildCommands(child->widget());
    if (commands == nullptr) {
        std::fprintf(stderr, "no window for the button %s\n", key.toUtf8().constData());
        return;
    }
    commands->Toolbar1_ButtonClick(key);
    Settle(1200);
}

// Opens the menu `path` of the main window's menu bar (its object names, outermost first)
// and saves the innermost as `file`.
void SaveMenu(const QStringList& path, const QString& file) {
    QWidget* owner = MainWindow().menuBar();
    QMenu* menu = nullptr;
    QList<QMenu*> opened;
    for (const QString& name : path) {
        menu = owner->findChild<QMenu*>(name);
        if (menu == nullptr) {
            std::fprintf(stderr, "no menu %s\n", name.toUtf8().constData());
            break;
        }
        const QPoint at =
            opened.isEmpty()
                ? MainWindow().menuBar()->mapToGlobal(
                      MainWindow().menuBar()->actionGeometry(menu->menuAction()).bottomLeft())
                : opened.back()->mapToGlobal(
                      opened.back()->actionGeometry(menu->menuAction()).topRight());
        menu->popup(at);
        Settle(400);
        opened.append(menu);
        owner = menu;
    }
    if (menu != nullptr) {
        SavePicture(menu, file);
    }
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
        (*it)->close();
    }
    Settle(200);
}

// Maximizes `child` in the document area, so that every panel of a large window shows.
void ShowWhole(QMdiSubWindow* child) {
    if (child != nullptr) {
        child->showMaximized();
        Settle(800);
    }
}

// The visible top-level window of class `className`, or nullptr.
QWidget* TopLevelWindow(const char* className) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->inherits(className)) {
            return window;
        }
    }
    return nullptr;
}

// Chooses the first item starting with `text` in the visible combo box of the active window
// that offers one, as the user picks it.
void ChooseInCombo(const QString& text) {
    QMdiSubWindow* child = ActiveChild();
    if (child == nullptr) {
        return;
    }
    for (QComboBox* combo : child->findChildren<QComboBox*>()) {
        const int index = combo->findText(text, Qt::MatchStartsWith);
        if (combo->isVisible() && index >= 0) {
            combo->setCurrentIndex(index);
            Settle(800);
            return;
        }
    }
    std::fprintf(stderr, "no choice %s\n", text.toUtf8().constData());
}

// Opens the drop-down menu of the toolbar button `key` of the active window and saves it.
void SaveToolbarMenu(const QString& key, const QString& file) {
    QMdiSubWindow* child = ActiveChild();
    QToolBar* bar =
        child == nullptr ? nullptr : child->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QAction* action = nullptr;
    if (bar != nullptr) {
        for (QAction* candidate : bar->actions()) {
            if (candidate->objectName() == key) {
                action = candidate;
            }
        }
    }
    QWidget* button = action == nullptr ? nullptr : bar->widgetForAction(action);
    QMenu* menu = action == nullptr ? nullptr : action->menu();
    if (button == nullptr || menu == nullptr) {
        std::fprintf(stderr, "no menu of the button %s\n", key.toUtf8().constData());
        return;
    }
    menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
    Settle(400);
    SavePicture(menu, file);
    menu->close();
    Settle(200);
}

// A list or journal opened by its menu command and saved as it first shows.
void SaveList(const char* command, const char* file) {
    if (OpenByCommand(QString::fromUtf8(command)) != nullptr) {
        SaveActiveChild(QString::fromUtf8(file));
    }
}

}  // namespace

void RunGuideTour(GuidePresenter& presenter, ModalWatcher& watcher) {
    SavePicture(&MainWindow(), QStringLiteral("main-window.png"));

    // References, technology cards, the plan menu.
    OpenByCommand(QStringLiteral("mnuProducts1"));
    ChooseInCombo(QStringLiteral("Молоко"));
    SaveActiveChild(QStringLiteral("products.png"));
    CloseChildren();
    SaveList("mnuCards2", "tech-cards.png");
    CloseChildren();
    SaveList("mnuPlan", "plan-menu.png");
    CloseChildren();

    // Receiving products: the journal, then the first receipt as its window shows it.
    SaveList("mnuReceip", "receipts.png");
    SelectFirstLine();
    watcher.Expect(QStringLiteral("frmPFSch"), QStringLiteral("receipt.png"));
    ClickToolbar(QStringLiteral("keyEdit"));
    CloseChildren();
    SaveList("mnuOstatok", "stock.png");
    CloseChildren();

    // The day menu: the journal, the choice of a new one's plan day, the sample one.
    SaveList("mnuDayMenu", "day-menus.png");
    watcher.Expect(QStringLiteral("FrmDayMenu"), QStringLiteral("day-menu-new.png"));
    ClickToolbar(QStringLiteral("keyAdd"));
    SelectFirstLine();
    watcher.Expect(QStringLiteral("frmPFSch"), QStringLiteral("day-menu.png"));
    ClickToolbar(QStringLiteral("keyEdit"));
    CloseChildren();

    // Its menu-requirement, its printouts and its expense.
    SaveList("mnuM", "requirements.png");
    SelectFirstLine();
    ClickToolbar(QStringLiteral("keyEdit"));
    ShowWhole(ActiveChild());
    // A type of eaters shows the product list and the information panel.
    ChooseInCombo(QStringLiteral("сад"));
    SaveActiveChild(QStringLiteral("requirement.png"));
    SaveToolbarMenu(QStringLiteral("Den"), QStringLiteral("requirement-print.png"));
    ClickToolbar(QStringLiteral("keySav"));  // "Выполнить расход?": yes
    if (QWidget* expense = TopLevelWindow("frmPFSch")) {
        SavePicture(expense, QStringLiteral("expense.png"));
        PressButton(expense, QStringLiteral("OK"));  // executes: asked once, in the requirement
        Settle(1200);
    } else {
        std::fprintf(stderr, "the expense did not open\n");
    }
    CloseChildren();
    SaveList("mnuExpense", "expenses.png");
    CloseChildren();

    // A second menu for the same day, copied from the first: the store no longer holds what
    // the first one's expense took, so the copy's requirement falls short.
    OpenByCommand(QStringLiteral("mnuDayMenu"));
    SelectFirstLine();
    watcher.Expect(QStringLiteral("frmPFSch"), QString(),
                   [](QWidget* window) { PressButton(window, QStringLiteral("OK")); });
    ClickToolbar(QStringLiteral("keyCopy"));  // OK, then "Открыть меню-требование?": yes
    ShowWhole(ActiveChild());
    ChooseInCombo(QStringLiteral("сад"));
    ChooseInCombo(QStringLiteral("Недостаток"));
    SaveActiveChild(QStringLiteral("requirement-shortage.png"));
    presenter.Capture(QStringLiteral("нет необходимого количества"),
                      SaveBox(QStringLiteral("shortage.png"), QMessageBox::No));
    ClickToolbar(QStringLiteral("keySav"));  // "Выполнить расход?": yes
    // Closed without its expense, as the user who answered No leaves it.
    presenter.Answer(QStringLiteral("Утвердить меню-требование и выполнить расход?"),
                     ui::Answer::No);
    if (QMdiSubWindow* child = ActiveChild()) {
        child->showNormal();
    }
    CloseChildren();

    // Write-off of expired lots, orders.
    SaveList("mnuSpisanie", "write-offs.png");
    CloseChildren();
    SaveList("mnuOrder", "orders.png");
    CloseChildren();
    watcher.Expect(QStringLiteral("frmAvtPrich"), QStringLiteral("auto-order.png"));
    MainWindow().RunCommand(QStringLiteral("mnuAvtPrich"));
    Settle(800);

    // Analyses and reports.
    watcher.Expect(QStringLiteral("frmInput"), QString(), ChooseFirstAndConfirm);
    SaveList("mnuPM", "analysis-norms.png");
    CloseChildren();
    SaveMenu({QStringLiteral("mnuReports")}, QStringLiteral("reports-menu.png"));
    watcher.Expect(QStringLiteral("frmInput"), QStringLiteral("report-dialog.png"));
    MainWindow().RunCommand(QStringLiteral("mnuVedKon1"));
    Settle(800);

    // The archive. Restoring is not photographed: its drive list shows the machine's own mounts.
    presenter.Capture(QStringLiteral("Архив базы данных сохранен"),
                      SaveBox(QStringLiteral("archive.png"), QMessageBox::Ok));
    MainWindow().RunCommand(QStringLiteral("mnuToolsArh"));
    Settle(800);
}

// The main window's commands: the menu items and toolbar buttons with what each runs.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "app/frm_about.h"
#include "app/frm_login.h"
#include "app/frm_main.h"
#include "app/frm_parameters.h"
#include "app/main_menu_layout.h"
#include "app/main_toolbars.h"
#include "app/planned_days.h"
#include "calc/plan_days.h"
#include "common/action_log.h"
#include "common/app_database.h"
#include "common/child_window.h"
#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/reference_search.h"
#include "common/shared_state.h"
#include "common/shell_state.h"
#include "common/table_registry.h"
#include "common/window_opener.h"

namespace {

using namespace menu_argument;

// The mode travels in the shared RefKind, not as an argument, so it has to be set before the
// window is opened.
void OpenByMode(int mode) {
    RefKind = mode;
    OpenTableWindow(false);
}

// The printouts of the menus: item, printout, what the item passes.
struct PrintoutItem {
    const char* item;
    // Passed unchanged to RunMenuCommand as the command name, so editing this text changes which
    // command is asked for, not just a caption.
    const char* printout;
    // Combined by bitwise OR with the edition layout when byEdition is set, so the values used
    // here must not share bits with kRecentNorms.
    int argument;
    bool byEdition;  // the layout follows the norms edition
};

// clang-format off
const PrintoutItem kPrintoutItems[] = {
    {"mnuBrakeragGP", "Бракераж готовой продукции", 0, false},
    {"mnuKeyBrGotHassp", "Бракераж готовой продукции", 0, false},
    {"mnuOtBr", "Бракераж пищевых продуктов", 0, true},
    {"mnuBrakerajProd", "Бракераж пищевых продуктов", 0, true},
    {"mnuKeyBrSkorProd", "Бракераж пищевых продуктов", 0, true},
    {"mnuOtN1", "Накопительная ведомость нарастающим итогом", kExpense, false},
    {"mnuVed", "Накопительная ведомость нарастающим итогом", kExpense, false},
    {"mnuOtN3", "Накопительная ведомость нарастающим итогом", 0, false},
    {"mnuVed2", "Накопительная ведомость нарастающим итогом", 0, false},
    {"mnuOtN2", "Накопительная ведомость", kExpense, false},
    {"mnuVed1", "Накопительная ведомость", kExpense, false},
    {"mnuOtN4", "Накопительная ведомость", 0, false},
    {"mnuVed3", "Накопительная ведомость", 0, false},
    {"mnuVedROKUD1", "Накопительная ведомость расхода (ОКУД 0504038)", 0, false},
    {"mnuVedROKUD", "Накопительная ведомость расхода (ОКУД 0504038)", 0, false},
    {"mnuVedNacopOKUD", "Накопительная ведомость прихода (ОКУД 0504037)", 0, false},
    {"mnuVedPOKUD", "Накопительная ведомость прихода (ОКУД 0504037)", 0, false},
    {"mnuOtJ", "Журнал учета движения товаров на складе", 0, false},
    {"mnuJur", "Журнал учета движения товаров на складе", 0, false},
    {"MnuBookUsch", "Книга учета материальных ценностей", 0, false},
    {"MnuBookUschOtch", "Книга учета материальных ценностей", 0, false},
    {"mnuOtV", "Ведомость учета остатков продуктов и товаров на складе", 0, false},
    {"mnuVedost", "Ведомость учета остатков продуктов и товаров на складе", 0, false},
    {"mnuVedPos", "Оборотно-сальдовая ведомость по поставщикам", 0, false},
    {"mnuObrPos", "Оборотно-сальдовая ведомость по поставщикам", 0, false},
    {"mnuStr1", "Остатки продуктов на выбранную дату", 0, false},
    {"mnuStr", "Остатки продуктов на выбранную дату", 0, false},
    {"mnuSSS", "Накладная на внутреннее перемещение, передачу товаров", 0, false},
    {"mnuNaklSkl", "Накладная на внутреннее перемещение, передачу товаров", 0, false},
    {"mnuSlVedSkl", "Сличительная ведомость", 0, false},
    {"mnuSlVed", "Сличительная ведомость", 0, false},
    {"mnuInVed", "Инвентаризационная ведомость", 0, false},
    {"mnuCardPost", "Карточка поставщика", 0, false},
    {"mnuAnDD", "Анализ отклонения фактической себестоимости детодня от плана", 0, false},
    {"mnuVedKon", "Ведомость контроля за рационом питания", kBrutto, true},
    {"mnuVedKon1", "Ведомость контроля за рационом питания", 0, true},
    {"mnuOtchDetodni", "Отчет по детодням", 0, false},
    {"mnuExportXML", "Выгрузить в XML", 0, false},
};

// Items served by other parts of the program under their own names.
const char* const kServedItems[] = {
    "mnu1C", "mnuImpSbor", "mnuNewSanPiN", "mnuObnova", "mnuAvtPrich", "mnuAnyDesk", "mnuAA",
    "mnuSpravUD", "keyHass", "mnuTPemail", "mnuPMPovtor", "mnuAnKall", "mnuPM", "mnuAnProdCard",
};

// Buttons and drop-down items: the menu item whose command each runs.
const std::pair<const char*, const char*> kToolbarCommands[] = {
    {"keyUch", "mnuUchr"}, {"keyTip", "mnuTEating"}, {"keyNew", "mnuFileCr"},
    {"Open", "mnuFileOpen"}, {"Save", "mnuFileSaveAs"}, {"Print", "mnuFilePrint"},
    {"keyDiet", "mnuTypeMenu"}, {"kyePlan", "mnuPlan"}, {"keyPl", "mnuPM"},
    {"keyPlAn", "mnuAnKall"}, {"keyPlAnPov", "mnuPMPovtor"}, {"keyMenuDay", "mnuDayMenu"},
    {"keyMT", "mnuM"}, {"keyVedKontr", "mnuVedKon1"}, {"SpravProducts", "mnuProducts1"},
    {"keySod", "mnuVitaKol"}, {"keyNorm", "mnuNorms"}, {"keyBlu", "mnuNovCard"},
    {"SpravCards", "mnuCards1"}, {"keyBrakeraj", "mnuBrakeragGP"}, {"keyBr", "mnuBrakerajProd"},
    {"keyVitamin", "mnuRVitamin"}, {"keyStart", "mnuBrowser"}, {"keyHelp", "mnuHelpManual"},
    {"keyMailTP", "mnuTPemail"},
    {"keyVedBr", "mnuVedKon"}, {"keyVedNt", "mnuVedKon1"}, {"keyNet", "mnuSostav"},
    {"keyBru", "mnuSostav1"}, {"keyBl", "mnuCards1"}, {"keyTex", "mnuCards2"},
    {"keyVih", "mnuOutput"}, {"keyRez", "mnuRecipes"},
    {"keySkl", "mnuStorage1"}, {"keyPost", "mnuSupplier1"}, {"keySklad", "mnuOstatok"},
    {"keyZak", "mnuOrder"}, {"keyPrih", "mnuReceip"}, {"keyRasch", "mnuExpense"},
    {"keySps", "mnuSpisanie"}, {"keyJur", "mnuJur"}, {"kyeObr", "mnuObr1"},
    {"kyeVedUch", "mnuVedost"},
    {"keyNakprNar", "mnuVed2"}, {"keyNakpr", "mnuVed3"}, {"keyOKUD_Ved", "mnuVedPOKUD"},
    {"keyNakrasNar", "mnuVed"}, {"keyNakras", "mnuVed1"}, {"keyOKUD_Ved1", "mnuVedROKUD"},
};

// Journals that a separate program keeps: the item and its log line.
const std::pair<const char*, const char*> kSeparateJournals[] = {
    {"mnuKeyOsmotrHassp", "Кнопка журнал мед осмотров"},
    {"mnuJOsmPersHassp", "Кнопка журнал здоровья персонала"},
    {"mnuSkladHassp", "Кнопка журнал температурного режима"},
};
// clang-format on

bool HasToolbarCommand(const QString& key) {
    // Covers the drop-down items as well as the buttons, since both kinds of key stand in the
    // first column of the table.
    for (const auto& [button, item] : kToolbarCommands) {
        if (key == QLatin1String(button)) {
            return true;
        }
    }
    return false;
}

// The child window's toolbar button with this key, when the window has one.
QAction* ChildButton(QWidget* child, const QString& key) {
    // A child may hold several toolbars of this name; the first one that has the key wins. The
    // child must not be null, which ForwardToolbarKey checks beforehand.
    for (QToolBar* bar : child->findChildren<QToolBar*>(QStringLiteral("Toolbar1"))) {
        if (QAction* button = ToolbarAction(bar, key)) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

// Fills commands_, the map from item name to action that RunCommand searches. Assigning to a name
// already present replaces its action, so the order of the blocks matters: the special versions of
// served items such as mnuPM and mnuAnProdCard must stay below the general loop over kServedItems.
// Nothing is run here; each lambda reads the program's state when its item is chosen.
void frmMain::BuildCommands() {
    // Comes first, so a name registered both there and below ends up with the action from below.
    BuildFileCommands();
    for (const MainMenuEntry& entry : MainMenuEntries()) {
        // A negative mode means the entry opens no table window by mode; such an item gets its
        // command from another block, if it has one.
        if (entry.mode >= 0) {
            commands_[QString::fromUtf8(entry.name)] = [mode = entry.mode] { OpenByMode(mode); };
        }
    }
    for (const PrintoutItem& item : kPrintoutItems) {
        // The table row is copied into the lambda, while the edition is read at each run, so a
        // changed norms edition counts without rebuilding the map. For mnuVedKon with edition 3
        // the argument is kBrutto | kRecentNorms; with edition 2 it is kBrutto alone.
        commands_[QString::fromUtf8(item.item)] = [this, item] {
            RunPrintout(QString::fromUtf8(item.printout),
                        item.argument | (item.byEdition ? PrintoutEditionLayout() : 0));
        };
    }
    for (const char* item : kServedItems) {
        commands_[QString::fromUtf8(item)] = [name = QString::fromUtf8(item)] {
            RunMenuCommand(name);
        };
    }
    // The analyses of the main menu let the user choose the plan menu.
    for (const char* item : {"mnuPMPovtor", "mnuAnKall", "mnuPM"}) {
        // Replaces the plain actions that the loop above gave these three names. The flag is
        // cleared only on this route, which toolbar buttons such as keyPl also take; code that
        // calls RunMenuCommand directly leaves the flag as it was.
        commands_[QString::fromUtf8(item)] = [name = QString::fromUtf8(item)] {
            AnalysisMenuTypeKnown = false;
            RunMenuCommand(name);
        };
    }
    for (const auto& [item, logLine] : kSeparateJournals) {
        commands_[QString::fromUtf8(item)] = [line = QString::fromUtf8(logLine)] {
            ui::MsgBox(QStringLiteral("Этот журнал ведется в отдельной программе. О ее "
                                      "приобретении можно узнать в отделе продаж."),
                       ui::Icon::Information);
            // Logged after the message box returns, so the entry is written once the user has
            // dismissed the message.
            LogAction(line);
        };
    }
    // Each turnover statement counts its request before the printout.
    commands_[QStringLiteral("mnuObr")] = commands_[QStringLiteral("mnuObr1")] = [this] {
        // The OKUD statement below raises the same counter. MDIForm_Load sets it to 0, so choosing
        // mnuObr and then mnuObrOkud leaves it at 2. Both names of a pair hold a copy of one
        // action, so either counts once per choice.
        ++StatementDialogOpenCount;
        RunPrintout(QStringLiteral("Оборотно-сальдовая ведомость"));
    };
    commands_[QStringLiteral("mnuObr2")] = commands_[QStringLiteral("mnuObrOkud")] = [this] {
        ++StatementDialogOpenCount;
        RunPrintout(QStringLiteral("Оборотно-сальдовая ведомость (ОКУД 0504035)"));
    };
    // Both pairs must have the same type for the braced list to compile, so the argument has to
    // stay an int in each.
    for (const auto& [item, argument] :
         {std::pair{"mnuSostav", 0}, std::pair{"mnuSostav1", kBrutto}}) {
        commands_[QString::fromUtf8(item)] = [this, argument] {
            ui::MsgBox(
                QStringLiteral("Отчет составляется на основе данных журналов меню-требований."),
                ui::Icon::Information);
            RunPrintout(QStringLiteral("Отчет о химическом составе"), argument);
        };
    }
    // Replaces the action from kServedItems, adding the status message and clearing the flag so
    // that the type of menu is not taken as known.
    commands_[QStringLiteral("mnuAnProdCard")] = [this] {
        statusPanel1()->setText(QStringLiteral("Идет анализ плана-меню..."));
        AnalysisMenuTypeKnown = false;
        RunMenuCommand(QStringLiteral("mnuAnProdCard"));
    };

    commands_[QStringLiteral("mnuUchr")] = [] {
        LogAction(QStringLiteral("Открытие окна Данные организации"));
        // The window gets its record through shared variables, so all three are set before it is
        // asked for. Clearing CopyRowFlag keeps an earlier row copy from carrying over into the
        // organization's data.
        RefKind = ref_mode::Organization;
        CurrentRecordId = InfRowId();
        CopyRowFlag = false;
        RunMenuCommand(QStringLiteral("frmSD1"));
    };
    commands_[QStringLiteral("mnuNovCard")] = [] {
        // Zeroes the card and category left by earlier work, so the editor does not start from the
        // card last used. This must precede OpenByMode, which opens the window straight away.
        CurrentCardId = 0;
        CurrentCardCategoryId = 0;
        OpenByMode(ref_mode::CardEditor);
    };
    commands_[QStringLiteral("mnuDays")] = [this] { mnuDays_Click(); };

    // The active child window's commands.
    commands_[QStringLiteral("mnuFilePrint")] = [this] {
        // An active window for which ChildCommands gives no interface is passed over without a
        // message; the refresh command below does the same.
        if (ChildWindow* child = ChildCommands(ActiveChild())) {
            child->bPrint_Click();
        }
    };
    commands_[QStringLiteral("mnuViewRefresh")] = [this] {
        if (ChildWindow* child = ChildCommands(ActiveChild())) {
            child->ref();
        }
    };
    commands_[QStringLiteral("mnuFileClose")] = [this] {
        if (QMdiSubWindow* sub = mdiArea_->activeSubWindow()) {
            // Closing the frame sends the document window a close event, so it can still ask its
            // question or refuse.
            sub->close();
        }
    };
    // Only the first pair is written out in full; it fixes the element type for the braced ones
    // after it. Several items share a key on purpose of the table: mnuDS0 and mnuOpenPM both send
    // keyFind to the active child.
    for (const auto& [item, key] : {std::pair{"mnuDS0", "keyFind"},
                                    {"mnuDS1", "keyAdd"},
                                    {"mnuDS2", "keyEdit"},
                                    {"mnuDS3", "keyCopy"},
                                    {"mnuDS4", "keyDel"},
                                    {"mnuOpenPM", "keyFind"},
                                    {"keyAddPM", "keyAdd"},
                                    {"mnuEditPM", "keyEdit"},
                                    {"mnuDelPM", "keyDel"},
                                    {"mnuCopyPM", "keyCopy"},
                                    {"mnuCutPM", "keyCut"},
                                    {"mnuPastePM", "keyPaste"}}) {
        commands_[QString::fromUtf8(item)] = [this, key = QString::fromUtf8(key)] {
            ForwardToolbarKey(key);
        };
    }
    // The arguments stand for copy, clear and paste in that order, so cutting is a copy followed
    // by a clear.
    commands_[QStringLiteral("mnuEditCut")] = [this] { EditCommand(true, true, false); };
    commands_[QStringLiteral("mnuEditCopy")] = [this] { EditCommand(true, false, false); };
    commands_[QStringLiteral("mnuEditPaste")] = [this] { EditCommand(false, false, true); };

    commands_[QStringLiteral("mnuPoisk")] = [this] { mnuPoisk_Click(); };
    commands_[QStringLiteral("mnuPoiskd")] = [this] { mnuPoiskd_Click(); };

    // View toggles: the item's check mark has changed; the bar follows it.
    commands_[QStringLiteral("mnuViewToolbar")] = [this] {
        // A click toggles the check mark before this runs. When the command is started by name
        // through RunCommand the mark does not change, and the bar is only brought into line with
        // it.
        tbToolBar_->setVisible(Item(QStringLiteral("mnuViewToolbar"))->isChecked());
    };
    commands_[QStringLiteral("mnuOper")] = [this] {
        toolbar11_->setVisible(Item(QStringLiteral("mnuOper"))->isChecked());
    };
    commands_[QStringLiteral("mnuViewStatusBar")] = [this] {
        statusBar()->setVisible(Item(QStringLiteral("mnuViewStatusBar"))->isChecked());
    };
    // Goes through closeEvent like the window's close box, so the placement and check marks are
    // saved and the working copies emptied on this route too.
    commands_[QStringLiteral("mnuFileExit")] = [this] { close(); };

    commands_[QStringLiteral("mnuWindowCascade")] = [this] { mdiArea_->cascadeSubWindows(); };
    commands_[QStringLiteral("mnuWindowTileHorizontal")] = [this] { TileChildren(true); };
    commands_[QStringLiteral("mnuWindowTileVertical")] = [this] { TileChildren(false); };
    commands_[QStringLiteral("mnuHelpManual")] = [this] { mnuHelpManual_Click(); };
    commands_[QStringLiteral("mnuBrowser")] = [] { OpenAssistant(true); };
    commands_[QStringLiteral("mnuToolsOptions")] = [this] { ShowProgramSettings(this); };
    commands_[QStringLiteral("mnuHelpAbout")] = [this] {
        LogAction(QStringLiteral("О программе"));
        frmAbout(this).exec();
    };
    commands_[QStringLiteral("mnuToolsLock")] = [this] {
        // The dialog is a temporary that lives until exec() returns. Its result is not read here,
        // because the window stores the new password itself.
        frmLogin(frmLogin::Purpose::SetPassword, this).exec();
    };
}

// Connects menu items and toolbar buttons to their commands by name. The menus and toolbars must
// already be built, since the actions are looked up among this window's children. The command
// itself is searched for only when an item is triggered, so an item without one is connected all
// the same and its click does nothing.
void frmMain::ConnectItems() {
    for (const MainMenuEntry& entry : MainMenuEntries()) {
        QAction* item = Item(QString::fromUtf8(entry.name));
        // Skips names that have no action, items that merely open a submenu, and separators, since
        // none of these stands for a command.
        if (item != nullptr && item->menu() == nullptr && !item->isSeparator()) {
            ConnectGuarded(item, &QAction::triggered, this,
                           [this, name = QString::fromUtf8(entry.name)] { RunCommand(name); });
        }
    }
    for (QToolBar* bar : {tbToolBar_, toolbar11_}) {
        const bool mainToolbar = bar == tbToolBar_;
        for (QAction* button : bar->actions()) {
            if (button->isSeparator()) {
                continue;
            }
            ConnectGuarded(button, &QAction::triggered, this,
                           [this, button, mainToolbar] { OnToolbarAction(button, mainToolbar); });
            // The items of a drop-down list are not among the bar's own actions, so they are
            // connected separately. They pass on the bar's flag, which means that choosing one
            // from the main toolbar is logged like a button.
            if (QMenu* dropDown = button->menu()) {
                // A drop-down button with no command of its own opens its list wherever it is
                // clicked, so that a click never passes without anything to see.
                if (!HasToolbarCommand(button->objectName())) {
                    if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(button))) {
                        // In this mode a press opens the list and the button's own action is not
                        // triggered, so OnToolbarAction runs only for the item chosen from it.
                        tool->setPopupMode(QToolButton::InstantPopup);
                    }
                }
                for (QAction* item : dropDown->actions()) {
                    ConnectGuarded(item, &QAction::triggered, this, [this, item, mainToolbar] {
                        OnToolbarAction(item, mainToolbar);
                    });
                }
            }
        }
    }
    QMenu* windowMenu = findChild<QMenu*>(QStringLiteral("mnuWindow"));
    // The list is refilled each time the menu is about to open, so windows opened, closed or
    // renamed since then show correctly.
    ConnectGuarded(windowMenu, &QMenu::aboutToShow, this,
                   [this, windowMenu] { FillWindowList(windowMenu); });
}

// Translates the action's object name into a menu item and runs that item's command, so a button
// and its menu item cannot drift apart. For example, keyBr leads to mnuBrakerajProd, whose action
// in commands_ starts the printout with the edition layout. Two keys may share an item, as keyBl
// and SpravCards do with mnuCards1.
void frmMain::OnToolbarAction(QAction* action, bool mainToolbar) {
    if (mainToolbar) {
        // Written before the lookup, so a main toolbar button without a command still leaves its
        // line in the log.
        LogAction(QStringLiteral("Кнопка тулбара ") + action->text());
    }
    const QString key = action->objectName();
    for (const auto& [button, item] : kToolbarCommands) {
        if (key == QLatin1String(button)) {
            RunCommand(QString::fromUtf8(item));
            return;
        }
    }
}

QWidget* frmMain::ActiveChild() const {
    QMdiSubWindow* sub = mdiArea_->activeSubWindow();
    // Gives the document widget inside the frame, not the frame itself. It is null when no
    // document window is active, so code that uses the result directly has to test it.
    return sub ? sub->widget() : nullptr;
}

// A row command reaches the child only through its own button, and only while that button
// is there and usable, so the menu never does what the window itself would refuse.
void frmMain::ForwardToolbarKey(const QString& key) {
    QWidget* child = ActiveChild();
    ChildWindow* commands = child ? ChildCommands(child) : nullptr;
    QAction* button = child ? ChildButton(child, key) : nullptr;
    // All three must hold: the window takes commands, it has this button, and the button is
    // enabled. With keyDel greyed out in the child, choosing mnuDS4 therefore does nothing.
    if (commands != nullptr && button != nullptr && button->isEnabled()) {
        commands->Toolbar1_ButtonClick(key);
    }
}

// The edit items work on the whole text of the child's focused control.
void frmMain::EditCommand(bool copy, bool clear, bool paste) {
    QWidget* child = ActiveChild();
    // focusWidget() still names the child's control while the open menu holds the keyboard focus.
    // The test below also rejects the child window itself, because a widget is not its own
    // ancestor.
    QWidget* control = child ? child->focusWidget() : nullptr;
    if (control == nullptr || !child->isAncestorOf(control)) {
        return;
    }
    // Multi-line editors keep their contents in plainText and single-line ones in text, so
    // plainText is tried first. A control with neither property is left alone.
    const char* property = control->property("plainText").isValid() ? "plainText" : "text";
    if (!control->property(property).isValid()) {
        return;
    }
    // Copying has to come before clearing; the other way round, a cut would put an empty string on
    // the clipboard.
    if (copy) {
        QApplication::clipboard()->setText(control->property(property).toString());
    }
    if (clear) {
        control->setProperty(property, QString());
    }
    if (paste) {
        // Replaces the whole contents; nothing is inserted at the cursor and a selection is
        // ignored.
        control->setProperty(property, QApplication::clipboard()->text());
    }
}

void frmMain::mnuHelpManual_Click() {
    OpenUserManual();
}

// Works out which table the active window shows by comparing its title with the known captions,
// then opens the search for that table. SearchWindowCaption and SavedRefKind are overwritten even
// when the search turns out to be unavailable, while RefKind changes only once it is certain to
// open.
void frmMain::mnuPoisk_Click() {
    QWidget* child = ActiveChild();
    SearchWindowCaption = child ? child->windowTitle() : windowTitle();
    SavedRefKind = -1;
    // The first equal caption wins, so the lower mode is taken if two are alike. Both ends are
    // included, and windowCaption must have an entry for every index up to the last.
    for (int mode = 0; mode <= 43; ++mode) {
        if (ProgramTables().windowCaption[mode] == SearchWindowCaption) {
            SavedRefKind = mode;
            break;
        }
    }
    // A title matching caption 5 asks for nomTable=5; an unknown title asks for -1. When no rows
    // are listed for that number the command ends without a message.
    if (CountRecords(QStringLiteral("select * from nametable where nomTable=") +
                     QString::number(SavedRefKind) + QStringLiteral(";")) == 0) {
        return;
    }
    RefKind = ref_mode::Search;
    // Passes 0 when the table is the one last searched and kRebuild otherwise. MDIForm_Load sets
    // LastSearchKind to -1, so with that value still in place a search in table 5 passes kRebuild.
    RunMenuCommand(QStringLiteral("frmSD1.Search"), LastSearchKind == SavedRefKind ? 0 : kRebuild);
}

// Continues the last search if its windows are still there, and otherwise starts a new one. Two
// things are needed: a window titled as the list of the current RefKind, and a loaded frmSD1. The
// range test on RefKind guards the index into windowCaption.
void frmMain::mnuPoiskd_Click() {
    const QString listCaption =
        RefKind >= 0 && RefKind <= kLastMode ? ProgramTables().windowCaption[RefKind] : QString();
    bool listOpen = false;
    bool cardLoaded = false;
    for (QWidget* window : LoadedWindows()) {
        // Both flags gather over the whole loop, because the list and the search card are usually
        // different windows. An empty caption is excluded, or any untitled window would pass for
        // the list.
        listOpen = listOpen || (!listCaption.isEmpty() && window->windowTitle() == listCaption);
        cardLoaded = cardLoaded || window->inherits("frmSD1");
    }
    if (!listOpen || !cardLoaded) {
        mnuPoisk_Click();
        return;
    }
    ListSearching().findNext(ActiveChild());
}

// Opens the list of plan days, first offering to create the days when the table is empty. If rows
// already exist, no question is asked and nothing is created.
void frmMain::mnuDays_Click() {
    if (CountRecords(QStringLiteral("select * from days;")) == 0) {
        const QString answer = ui::InputBox(
            QStringLiteral("Введите количество дней, на которое Вы будете составлять план-меню "
                           "(например, для 10-дневного меню введите 10)."),
            kApplicationTitle, QStringLiteral("10"));
        if (answer.isEmpty()) {
            // An empty answer, whether cancelled or cleared, ends the command without opening the
            // list.
            return;
        }
        const std::optional<int> count = PlannedDayCount(answer);
        // Three outcomes follow. No count at all leads to a question, and only Yes goes on to the
        // list; a positive count, say 10, creates that many days first; any other count creates
        // nothing and opens the list as it is.
        if (!count) {
            if (ui::MsgBox(
                    QStringLiteral("Не введено количество дней! Открыть справочник плановых дней?"),
                    ui::Icon::Warning, ui::Buttons::YesNo) != ui::Answer::Yes) {
                return;
            }
        } else if (*count > 0) {
            // Every day made belongs to the first type of menu.
            const jet::Value firstType =
                LookupValue(QStringLiteral("select * from type_menu"), QStringLiteral("id"));
            try {
                // A database error here is reported and not passed on, so control still reaches
                // OpenByMode below.
                CreatePlanDays(AppDatabase(), std::int32_t(firstType.toDouble()), *count);
            } catch (const jet::Error& error) {
                // The list of plan days opens as it is, so the days can be typed in.
                ui::MsgBox(QStringLiteral("Плановые дни не созданы: ") + error.description(),
                           ui::Icon::Critical);
            }
        }
    }
    OpenByMode(ref_mode::PlanDays);
}

void frmMain::RunPrintout(const QString& printout, int argument) {
    RunMenuCommand(printout, argument);
}

int frmMain::PrintoutEditionLayout() const {
    const int edition = StoredNormsEdition();
    // Editions 3 and 4 add the kRecentNorms flag; any other value gives 0, which leaves the
    // argument unchanged when the two are combined by OR.
    return edition == 3 || edition == 4 ? kRecentNorms : 0;
}

// Shares the document area equally among the visible windows. Horizontal tiling stacks them at
// full width: three windows in an area 600 high get 200 each, with tops at 0, 200 and 400. The
// division is whole, so with a height of 602 the last 2 pixels stay uncovered.
void frmMain::TileChildren(bool horizontally) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        // Hidden and minimized windows take no share, so they are filtered out before the count is
        // made.
        if (sub->isVisible() && !sub->isMinimized()) {
            windows.append(sub);
        }
    }
    // Also keeps the divisions below from dividing by zero.
    if (windows.isEmpty()) {
        return;
    }
    // Document windows are positioned relative to the viewport, so its rectangle is used and not
    // that of the whole area with its scroll bars.
    const QRect area = mdiArea_->viewport()->rect();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        // A maximized window has to return to its normal state before it can take the tile's
        // geometry.
        windows[i]->showNormal();
        if (horizontally) {
            const int height = area.height() / count;
            windows[i]->setGeometry(0, i * height, area.width(), height);
        } else {
            const int width = area.width() / count;
            windows[i]->setGeometry(i * width, 0, width, area.height());
        }
    }
}

// The "&Окно" menu lists the open document windows below its own items.
void frmMain::FillWindowList(QMenu* menu) {
    // actions() returns a copy of the list, so entries can be removed from the menu during the
    // loop.
    for (QAction* action : menu->actions()) {
        // The property marks what an earlier opening added, the separator included; the menu's
        // fixed items do not carry it and stay.
        if (action->property("windowListEntry").toBool()) {
            menu->removeAction(action);
            // removeAction() only detaches the action, which the menu still owns, so without this
            // the old entries would pile up at every opening.
            action->deleteLater();
        }
    }
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (!windows.isEmpty()) {
        menu->addSeparator()->setProperty("windowListEntry", true);
    }
    int number = 1;
    for (QMdiSubWindow* sub : windows) {
        // The number becomes the keyboard shortcut, as in "&1 Title". The title is filled in last,
        // so a percent sign followed by a digit in it is not taken for a placeholder.
        QAction* action =
            menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(sub->windowTitle()));
        action->setProperty("windowListEntry", true);
        action->setCheckable(true);
        action->setChecked(sub == mdiArea_->activeSubWindow());
        // The lambda holds a plain pointer to the window. It relies on the list being rebuilt at
        // each opening; an entry kept longer could name a window that has since closed.
        ConnectGuarded(action, &QAction::triggered, this,
                       [this, sub] { mdiArea_->setActiveSubWindow(sub); });
    }
}

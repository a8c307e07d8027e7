// Toolbar and print commands of the reference window.
#include <QAction>
#include <QComboBox>
#include <QTreeWidget>

#include "calc/card_cost.h"
#include "common/action_log.h"
#include "common/app_database.h"
#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/reference_state.h"
#include "common/shared_state.h"
#include "reference/frm_sprav.h"
#include "reference/reference_modes.h"
#include "reference/reference_seams.h"

namespace {

// Shown by both print buttons when SetIds reports an empty master list. The print drop-down shows
// its own text, which speaks of documents in the plural.
const QString kEmptyListWarning = QStringLiteral(
    "Справочник пуст. Сначала заполните справочник, после чего можно будет распечатать "
    "документ.");

// Calls a registered routine with the window as its first argument and does nothing when none is
// registered. A command that must refresh the list only after real work tests the slot itself
// instead, as keyAvtoJ1 does.
template <typename Slot, typename... Args>
void Run(const Slot& slot, frmSprav& window, Args&&... args) {
    if (slot) {
        slot(window, std::forward<Args>(args)...);
    }
}

}  // namespace

// Prepares the shared state that the command routines read, then hands the key to DispatchKey.
// CopyRowFlag is cleared first, so a copy begun earlier does not carry over into this command.
void frmSprav::Toolbar1_ButtonClick(const QString& key) {
    CopyRowFlag = false;
    // Buttons carry no caption, so the caption's place stays empty.
    LogAction(QStringLiteral("Кнопка тулбара ") + QString() + QStringLiteral(" (") + windowTitle() +
              QStringLiteral(")"));
    // In these master-detail modes the commands work on the detail rows, so CommandListView points
    // to the detail list and CardFilterId carries the key of the owning master row. Without a
    // selected master row CardFilterId keeps its earlier value. DetailCommandMode in the events
    // file names the same five modes for the keyboard; a mode added here belongs there too.
    switch (windowMode_) {
        case ref_mode::Recipes:
        case ref_mode::Outputs:
        case ref_mode::VitaminContents:
        case ref_mode::Replacements:
        case ref_mode::Stock:
            if (QTreeWidgetItem* row = master_->currentItem(); row && row->isSelected()) {
                CardFilterId = RowId(row);
            }
            CommandListView = detail_;
            break;
        default:
            CommandListView = master_;
            break;
    }
    DispatchKey(key);
}

// Compares the key with each known button in turn; a key that matches none has no effect. The
// edit, copy and delete branches read CommandListView, so Toolbar1_ButtonClick must have set it
// before this runs.
void frmSprav::DispatchKey(const QString& key) {
    const ReferenceSeams& seams = ReferenceWindowSeams();
    const int mode = windowMode_;
    if (key == QLatin1String("keyPeresch")) {
        if (mode == ref_mode::Requirements && master_->topLevelItemCount() == 0) {
            ui::MsgBox(QStringLiteral("Не найдены меню-требования"));
        }
    } else if (key == QLatin1String("keyper")) {
        if (mode == ref_mode::Vitamins) {
            Run(seams.IncludeAllVitamins, *this);
        } else {
            RecalculateComposition();
        }
    } else if (key == QLatin1String("keyFind")) {
        OpenCompositionItem();
    } else if (key == QLatin1String("keyAdd")) {
        Run(seams.AddRecord, *this);
    } else if (key == QLatin1String("keyEdit")) {
        Run(seams.EditRecord, *this, CommandListView.data());
    } else if (key == QLatin1String("keyStoimBl")) {
        // The costs are recalculated for the filter's category alone. With nothing chosen in the
        // filter the calculation is left out, but the list is still refreshed.
        if (mode == ref_mode::Dishes || mode == ref_mode::TechCards) {
            if (const auto category = FilterValue()) {
                RecalcCardCosts(AppDatabase(), *category);
            }
            ref();
        }
    } else if (key == QLatin1String("keyVich")) {
        OpenOutputsCard();
    } else if (key == QLatin1String("keyCopy")) {
        Run(seams.CopyRecord, *this, CommandListView.data());
    } else if (key == QLatin1String("keyCopy1")) {
        CopyAllRows();
    } else if (key == QLatin1String("keyAn")) {
        AnalysePlanMenu();
    } else if (key == QLatin1String("keyAvtoJ1")) {
        // The slot is tested here and not through Run, because the refresh is needed only when the
        // journal was really filled.
        if (seams.FillVitaminJournal) {
            seams.FillVitaminJournal(*this);
            ref();
        }
    } else if (key == QLatin1String("keyDel")) {
        // The day-menu journal shows one list.
        Run(seams.DeleteRows, *this, mode == ref_mode::DayMenus ? master_ : CommandListView.data());
    } else if (key == QLatin1String("keyImp")) {
        Import();
    } else if (key == QLatin1String("keyExp")) {
        if (mode == ref_mode::Dishes) {
            RunMenuCommand(QStringLiteral("Экспорт технологических карт в XML"));
        }
    } else if (key == QLatin1String("keyDelAll")) {
        if (mode == ref_mode::Norms) {
            Run(seams.DeleteAllNormsOfEaterType, *this);
        }
    } else if (key == QLatin1String("PrintV")) {
        PrintButton();
    } else if (key == QLatin1String("PrintV1")) {
        PrintPlainButton();
    } else if (key == QLatin1String("keyUp")) {
        // The last argument is the direction: 0 moves the row up, 1 moves it down.
        Run(seams.MoveRowUpDown, *this, 0);
    } else if (key == QLatin1String("keyDown")) {
        Run(seams.MoveRowUpDown, *this, 1);
    } else if (key == QLatin1String("keyVvesti")) {
        if (mode == ref_mode::DayMenus || mode == ref_mode::Orders) {
            Run(seams.DeriveDocument, *this);
        }
    }
}

// Copies a whole set of rows to another owner, and the mode decides what that owner is: a product,
// a type of eaters, or a plan day or recipe for the modes without a case of their own.
void frmSprav::CopyAllRows() {
    const ReferenceSeams& seams = ReferenceWindowSeams();
    switch (windowMode_) {
        case ref_mode::SeasonLosses: {
            // A product name typed but not picked counts when an item has exactly that text.
            if (filter_->currentIndex() < 0 ||
                filter_->currentText() != filter_->itemText(filter_->currentIndex())) {
                const int typed = filter_->findText(filter_->currentText(),
                                                    Qt::MatchExactly | Qt::MatchCaseSensitive);
                if (typed < 0) {
                    return;  // nothing of that name to copy from
                }
                filter_->setCurrentIndex(typed);
            }
            if (const auto product = FilterValue()) {
                // The product goes to the copy routine through CopySourceId, so it has to be
                // stored before the routine is called.
                CopySourceId = *product;
                Run(seams.CopySeasonLossesToProduct, *this);
            }
            break;
        }
        case ref_mode::Norms:
            if (const auto eaterType = FilterValue()) {
                Run(seams.CopyNormsToEaterType, *this, *eaterType);
            }
            break;
        case ref_mode::Outputs:
            // Refreshes the window only when a copy routine is registered and has run.
            if (seams.CopyOutputsToEaterType) {
                seams.CopyOutputsToEaterType(*this);
                ref();
            }
            break;
        case ref_mode::Replacements:
            Run(seams.CopyReplacementsToProduct, *this);
            break;
        default:
            Run(seams.CopyPlanDayOrRecipe, *this);
            break;
    }
}

// Runs the registered sper routine for the current master row and then selects the row with the
// same key again. Without that routine nothing changes, not even CardFilterId.
void frmSprav::RecalculateComposition() {
    const ReferenceSeams& seams = ReferenceWindowSeams();
    if (!seams.sper) {
        return;
    }
    const std::int32_t id = RowId(master_->currentItem());
    CardFilterId = id;
    seams.sper(*this);
    // The row is looked up by its key and not by a kept pointer, so the selection is found again
    // even if the list was filled anew meanwhile. If the key is no longer listed, the selection
    // stays as it is.
    for (int i = 0; i < master_->topLevelItemCount(); ++i) {
        if (RowId(master_->topLevelItem(i)) == id) {
            SelectOnly(master_, master_->topLevelItem(i));
            break;
        }
    }
    if (windowMode_ == ref_mode::Recipes) {
        FillDetailList();
    }
}

// Needs the norms reference to be switched on in the settings; otherwise it explains why and
// leaves the shared analysis state untouched.
void frmSprav::AnalysePlanMenu() {
    if (!NormsReferenceOn()) {
        ui::MsgBox(QStringLiteral("Выполнить анализ плана-меню на соответствие нормам питания "
                                  "невозможно, так как отключен параметр \"Использовать "
                                  "справочник \"Нормы питания\" в настройках программы."),
                   ui::Icon::Warning);
        return;
    }
    // Passes the filter's menu type to the analysis. With nothing chosen, CurrentMenuTypeId keeps
    // the value it had.
    if (const auto menuType = FilterValue()) {
        CurrentMenuTypeId = *menuType;
    }
    AnalysisMenuTypeKnown = true;
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Идет анализ плана-меню..."));
    RunMenuCommand(QStringLiteral("mnuPM"));
}

// Dishes are imported by the XML menu command, other modes through the import window. RefKind is
// set to this window's mode before that window is shown, since another window may have changed it.
void frmSprav::Import() {
    if (windowMode_ == ref_mode::Dishes) {
        RunMenuCommand(QStringLiteral("Импорт технологических карт из XML"));
        return;
    }
    const ReferenceSeams& seams = ReferenceWindowSeams();
    if (!seams.ShowImportWindow) {
        return;
    }
    RefKind = windowMode_;
    seams.ShowImportWindow(*this);
    // The activation is run again before the refresh, so the toolbar row and filter are set up
    // when the rows are listed.
    Form_Activate();
    ref();
}

void frmSprav::bPrint_Click() {
    Run(ReferenceWindowSeams().bPrint_Click, *this);
}

// Prefers the registered printout routine and otherwise runs the menu command of the same caption
// with the same argument. The caption therefore serves as the key of the printout and must match
// the menu entry exactly.
void frmSprav::RunPrintout(const QString& caption, int argument) {
    const ReferenceSeams& seams = ReferenceWindowSeams();
    if (seams.RunPrintout) {
        seams.RunPrintout(*this, caption, argument);
    } else {
        RunMenuCommand(caption, argument);
    }
}

// The technology-card printout's layout by the sanitary-norm edition: 0 for editions 1-2, 1 for
// 3-4, 2 (the default layout) for any other.
int frmSprav::TechCardEditionArgument() const {
    const int edition = StoredNormsEdition();
    if (edition == 1 || edition == 2) {
        return 0;
    }
    return edition == 3 || edition == 4 ? 1 : 2;
}

// SetIds leaves three cases: a positive key prints, -1 warns that the list is empty, and 0, for a
// row that is not selected or has no readable key, does nothing.
void frmSprav::PrintButton() {
    SetIds();
    if (CurrentRecordId > 0) {
        if (windowMode_ == ref_mode::Dishes || windowMode_ == ref_mode::Recipes) {
            RunPrintout(QStringLiteral("Технологические карты"), TechCardEditionArgument());
        } else if (windowMode_ == ref_mode::Norms) {
            RunPrintout(QStringLiteral("Нормы питания"));
        } else {
            bPrint_Click();
        }
    } else if (CurrentRecordId < 0) {
        ui::MsgBox(kEmptyListWarning, ui::Icon::Warning);
    }
}

void frmSprav::PrintPlainButton() {
    SetIds();
    // Only an empty list stops this button. A key of 0 goes on to the switch, unlike in
    // PrintButton.
    if (CurrentRecordId < 0) {
        ui::MsgBox(kEmptyListWarning, ui::Icon::Warning);
        return;
    }
    switch (windowMode_) {
        case ref_mode::DayMenus:
            if (ui::MsgBox(QStringLiteral("Печатать меню в электронную таблицу?"),
                           ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes) {
                RunPrintout(QStringLiteral("Меню на день"), RowId(master_->currentItem()));
            }
            break;
        case ref_mode::VitaminJournal:
            if (ui::MsgBox(QStringLiteral("Печатать журнал витаминизации в электронную таблицу?"),
                           ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes) {
                RunPrintout(QStringLiteral("Журнал витаминизации"));
            }
            break;
        case ref_mode::Dishes:
        case ref_mode::Recipes:
            // Asks for layout 2, the default one, whatever norm edition is stored; PrintButton
            // picks the layout by edition.
            RunPrintout(QStringLiteral("Технологические карты"), 2);
            break;
        case ref_mode::VitaminContents:
        case ref_mode::Replacements:
            // These printouts need rows for the selected product, so an empty detail list ends the
            // command with a message.
            if (detail_->topLevelItemCount() == 0) {
                ui::MsgBox(QStringLiteral("У выбранного продукта нет данных. Печать невозможна."),
                           ui::Icon::Warning);
                break;
            }
            bPrint_Click();
            break;
        default:
            bPrint_Click();
            break;
    }
}

// The first two keys print without looking at the selected row. The calculation card has its own
// question, and the remaining entries go through the empty-list check and then the mode's
// printout.
void frmSprav::Toolbar1_ButtonMenuClick(const QString& key, const QString& text) {
    LogAction(QStringLiteral("Кнопка тулбара ") + text + QStringLiteral(" (") + windowTitle() +
              QStringLiteral(")"));
    if (key == QLatin1String("HimSostav")) {
        RunPrintout(QStringLiteral("Химический состав блюд"));
        return;
    }
    if (key == QLatin1String("keyCard")) {
        RunPrintout(QStringLiteral("Технологические карты"), TechCardEditionArgument());
        return;
    }
    if (key == QLatin1String("keyCalc") && windowMode_ == ref_mode::Dishes) {
        const ui::Answer answer = ui::MsgBox(
            QStringLiteral("Печатать Калькуляционную карточку в электронную таблицу? \"Да\" - на "
                           "100 г, \"Нет\" - по выходам категорий довольствующихся, \"Отмена\" "
                           "- не печатать."),
            ui::Icon::Question, ui::Buttons::YesNoCancel);
        if (answer == ui::Answer::Cancel) {
            return;
        }
        SetIds();
        // Argument 0 prints per 100 g (answer "Да"), 1 prints by the outputs of the eater
        // categories (answer "Нет").
        RunPrintout(QStringLiteral("Калькуляционная карточка"), answer == ui::Answer::Yes ? 0 : 1);
        return;
    }
    SetIds();
    if (CurrentRecordId < 0) {
        ui::MsgBox(QStringLiteral("Справочник пуст. Сначала заполните справочник, после чего можно "
                                  "будет распечатать документы."),
                   ui::Icon::Warning);
        return;
    }
    // Answering "Нет" here does not cancel: control falls through to bPrint_Click at the end. The
    // same question in PrintPlainButton prints nothing on "Нет".
    if (CurrentRecordId > 0 && windowMode_ == ref_mode::VitaminJournal) {
        if (ui::MsgBox(QStringLiteral("Печатать журнал витаминизации в электронную таблицу?"),
                       ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes) {
            RunPrintout(QStringLiteral("Журнал витаминизации"));
            return;
        }
    } else if (CurrentRecordId > 0 && windowMode_ == ref_mode::Norms) {
        if (ui::MsgBox(QStringLiteral("Печатать нормы питания в электронную таблицу?"),
                       ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes) {
            RunPrintout(QStringLiteral("Нормы питания"));
            return;
        }
    }
    bPrint_Click();
}

void frmSprav::SetIds() {
    if (master_->topLevelItemCount() == 0) {
        CurrentRecordId = -1;
        return;
    }
    QTreeWidgetItem* row = master_->currentItem();
    // Qt can keep a current item that is not selected, so both are tested. A current but
    // unselected row gives 0, just as an unreadable key does.
    CurrentRecordId = row != nullptr && row->isSelected() ? RowId(row) : 0;
}

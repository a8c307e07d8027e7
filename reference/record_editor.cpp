// Opening the editor of a row of the reference window's mode, and what follows its closing.
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

#include "calc/document_sum.h"
#include "calc/expired_write_off.h"
#include "common/app_database.h"
#include "common/choice_lists.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/reference_search.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/window_opener.h"
#include "platform/jet/recordset.h"
#include "platform/settings/settings.h"
#include "reference/frm_sprav.h"
#include "reference/list_choice_dialog.h"
#include "reference/record_commands.h"
#include "reference/record_seams.h"
#include "reference/reference_modes.h"

namespace record_rows {

// Qt reads the text in base ten, so the leading zero changes nothing: "17" becomes "017" and gives
// 17, a blank cell becomes "0" and gives 0, and "-5" becomes "0-5", which fails and also gives 0.
// A row that is not in a tree has no last column to read, hence the early 0.
std::int32_t HiddenId(const QTreeWidgetItem* row) {
    if (row == nullptr || row->treeWidget() == nullptr) {
        return 0;
    }
    const int column = row->treeWidget()->columnCount() - 1;
    bool number = false;
    const std::int32_t id = (QStringLiteral("0") + row->text(column).trimmed()).toInt(&number);
    return number ? id : 0;
}

// Qt keeps the current item and the selection apart: a row can stay current after the selection
// was cleared. Such a row counts as no choice here, so commands do not act on a row the user no
// longer sees marked.
QTreeWidgetItem* SelectedRow(const QTreeWidget* list) {
    if (list == nullptr) {
        return nullptr;
    }
    QTreeWidgetItem* row = list->currentItem();
    return row != nullptr && row->isSelected() ? row : nullptr;
}

// Only top-level rows are searched. Because HiddenId turns unreadable cells into 0, asking for id
// 0 finds the first row without a usable id. When nothing matches, the selection is left as it
// was.
QTreeWidgetItem* SelectRowWithId(QTreeWidget* list, std::int32_t id) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (HiddenId(row) == id) {
            frmSprav::SelectOnly(list, row);
            return row;
        }
    }
    return nullptr;
}

// With entry data 5, 7, 5 and `data` 5, the result is index 0, or index 2 when `last` is set.
// Entries whose data is no number compare as 0. Without a match the filter keeps its position and
// the answer is false.
bool ChooseFilterEntry(frmSprav& window, std::int32_t data, bool last) {
    QComboBox* filter = window.FilterCombo();
    int found = -1;
    for (int i = 0; i < filter->count(); ++i) {
        if (filter->itemData(i).toInt() == data) {
            found = i;
            if (!last) {
                break;
            }
        }
    }
    if (found < 0) {
        return false;
    }
    // Qt signals an index change only when the index really differs, so choosing the entry already
    // shown refreshes nothing by itself; callers that need fresh lists call ref() as well.
    filter->setCurrentIndex(found);
    return true;
}

// RefKind and the stored position are both set before the window opens. For mode 12 with the
// fourth filter entry chosen, "DG12" is written as 3; with no entry chosen it is -1. RefKind is
// not put back here.
void OpenPrerequisite(frmSprav& window, int mode) {
    RefKind = mode;
    settings::WriteSetting(QString::fromLatin1(settings::kUserSection),
                           QStringLiteral("DG") + QString::number(mode),
                           QString::number(window.FilterCombo()->currentIndex()));
    OpenTableWindow();
}

}  // namespace record_rows

using namespace record_rows;

namespace {

// Asks whether the filter would be seen if the window were shown, so the answer does not depend on
// the window itself being hidden at the moment.
bool FilterShown(frmSprav& window) {
    return window.FilterCombo()->isVisibleTo(&window);
}

// Uses the same "0" prefix as HiddenId: empty text gives 0, and so does text that is not a whole
// number. Callers can therefore treat 0 as "no such id".
std::int32_t LookupId(const QString& sql, std::int32_t id, const QString& field) {
    const jet::Value value = LookupValue(AppDatabase(), sql, {jet::Value(id)}, field);
    bool number = false;
    const std::int32_t result = (QStringLiteral("0") + value.toString()).toInt(&number);
    return number ? result : 0;
}

// The card or product editor has closed: its group in the filter, its row selected.
void ReselectCard(frmSprav& window, std::int32_t group, std::int32_t row) {
    // The filter is set first and the row is looked for only after ref(), so the search runs over
    // the list as ref() leaves it. With several entries for one group the last is taken.
    ChooseFilterEntry(window, group, true);
    window.ref();
    if (SelectRowWithId(window.MasterList(), row) != nullptr &&
        (window.WindowMode() == ref_mode::Dishes || window.WindowMode() == ref_mode::TechCards)) {
        window.FillDetailList();
    }
}

// The filter entry the saved row belongs to, for the modes that show one.
std::int32_t SavedRowFilterId(int mode) {
    // The key differs by mode: modes with a master list look up through CardMasterRowId, others
    // through the saved record's own id. The result 0 means the filter should stay where it is.
    switch (mode) {
        case ref_mode::Recipes:
        case ref_mode::Outputs:
            return LookupId(QStringLiteral("select id_type_meal from card_recipes where id=?"),
                            CardMasterRowId, QStringLiteral("id_type_meal"));
        case ref_mode::VitaminContents:
            return LookupId(QStringLiteral("select id_product_group from products where id=?"),
                            CardMasterRowId, QStringLiteral("id_product_group"));
        case ref_mode::Stock:
            return LookupId(QStringLiteral("select idss from storage where id=?"), CurrentRecordId,
                            QStringLiteral("idss"));
        // The query returns the very id it is given, so it merely confirms that this row still
        // exists in type_menu.
        case ref_mode::PlanDays:
            return LookupId(QStringLiteral("select id from type_menu where id=?"), CardFilterValue,
                            QStringLiteral("id"));
        case ref_mode::DishVolumes:
            return LookupId(QStringLiteral("select id_type_eating from sobblud where idso=?"),
                            CurrentRecordId, QStringLiteral("id_type_eating"));
        case ref_mode::SeasonLosses:
            return LookupId(QStringLiteral("select id_product from sezon where idsez=?"),
                            CurrentRecordId, QStringLiteral("id_product"));
        default:
            return 0;
    }
}

// A saved lot: the lots' consumption from the lot's date on (the receipt's date for a
// lot of a receipt; an opening lot without a date from the start of the records).
void RecalcLotConsumption(std::int32_t lotId) {
    const RecordSeams& seams = ReferenceRecordSeams();
    if (!seams.RecalcBatchConsumption) {
        return;
    }
    // The left join keeps lots that have no receipt in the result; an inner join would drop them
    // and their own rddate would never be read.
    const jet::Value day = LookupValue(
        AppDatabase(),
        QStringLiteral("select iif(storage.status=0,receipt.rdate,rddate) as d from storage left "
                       "join receipt on storage.id_receipt=receipt.id where storage.id=?"),
        {jet::Value(lotId)}, QStringLiteral("d"));
    const QDate from = day.isNull() || day.toString().isEmpty() ? QDate(1990, 1, 1)
                                                                : day.toDateTime().date();
    seams.RecalcBatchConsumption(AppDatabase(), from);
}

// Both the document editor and the frmSD1 card end here. DialogConfirmed equal to -1 means saved:
// the lists are refilled, the filter follows the record and its row is selected. Otherwise only
// the focus returns to `list`, which may be null. The Norms and Stock steps at the end run in
// either case.
void AfterCard(frmSprav& window, QTreeWidget* list) {
    const int mode = window.WindowMode();
    CardContext.baseVitamin = false;
    if (DialogConfirmed == -1) {
        if (mode == ref_mode::Norms) {
            ChooseFilterEntry(window, CardFilterValue, true);
        }
        // Consumption is recalculated before the lists are filled below, so they are read after
        // the new figures exist.
        if (mode == ref_mode::Stock) {
            RecalcLotConsumption(CurrentRecordId);
        }
        // These modes refill the detail list and leave the master list alone; Norms, whose filter
        // may just have moved, needs ref() first. All other modes refresh through ref() only.
        if (mode == ref_mode::Outputs || mode == ref_mode::Norms ||
            mode == ref_mode::VitaminContents || mode == ref_mode::Replacements) {
            if (mode == ref_mode::Norms) {
                window.ref();
            }
            window.FillDetailList();
        } else {
            window.ref();
        }
        // The card may have moved the record to another group. The filter then follows it, since
        // otherwise the saved row would not be in the list searched below.
        switch (mode) {
            case ref_mode::Recipes:
            case ref_mode::Outputs:
            case ref_mode::VitaminContents:
            case ref_mode::Stock:
            case ref_mode::PlanDays:
            case ref_mode::DishVolumes:
            case ref_mode::SeasonLosses: {
                const std::int32_t entry = SavedRowFilterId(mode);
                QComboBox* filter = window.FilterCombo();
                if (filter->count() > 0 && entry > 0) {
                    const int index = filter->findData(entry);
                    // A missing entry leaves the filter alone, and an entry already shown is not
                    // set again.
                    if (index >= 0 && index != filter->currentIndex()) {
                        filter->setCurrentIndex(index);
                    }
                }
                break;
            }
            default:
                break;
        }
        // Here the saved record is a detail row under a master row. The master row must be
        // selected and its details filled before the detail row can be found by CurrentRecordId.
        if (mode == ref_mode::Recipes || mode == ref_mode::VitaminContents ||
            mode == ref_mode::Stock) {
            window.ref();
            if (SelectRowWithId(window.MasterList(), CardMasterRowId) != nullptr) {
                window.FillDetailList();
            }
            SelectRowWithId(window.DetailList(), CurrentRecordId);
            window.DetailList()->setFocus();
        } else if (list != nullptr) {
            SelectRowWithId(list, CurrentRecordId);
        }
    } else if (list != nullptr) {
        list->setFocus();
    }
    if (mode == ref_mode::Norms) {
        window.FillDetailList();
    }
    // Runs after a cancelled card too. A lot with status 0 belongs to a receipt, whose sum depends
    // on its lots; CurrentDocumentId is left pointing at that receipt.
    if (mode == ref_mode::Stock && CurrentRecordId != 0) {
        jet::Recordset lot;
        // If the query fails, the error is logged and `lot` stays closed, so the isOpen() test
        // below skips the sum instead of stopping the command.
        SkipAndLogErrors([&] {
            lot = AppDatabase().OpenRecordset(QStringLiteral("select * from storage where id=?"),
                                              {jet::Value(CurrentRecordId)},
                                              jet::RecordsetType::Snapshot);
        });
        if (lot.isOpen() && !lot.EOF_() && lot.value(QStringLiteral("status")).toInt() == 0) {
            CurrentDocumentId = lot.value(QStringLiteral("id_receipt")).toInt();
            UpdateDocumentSum(AppDatabase(), 24, CurrentDocumentId, true);
        }
    }
}

// The menu-requirements of the day menu being worked on.
std::vector<ChoiceListItem> RequirementsOfTheDayMenu() {
    // Reads the shared RequirementDayMenuId, so that must be set before the call, as
    // OpenDayMenuRequirement does at its start.
    ListQueryContext requirements;
    requirements.dayMenuId = RequirementDayMenuId;
    return ChoiceListItems(42, requirements);
}

void ShowDocumentEditor(frmSprav& window) {
    // Cleared before the editor opens; a -1 left by an earlier dialog would otherwise make
    // AfterCard treat a cancelled document as saved.
    DialogConfirmed = 0;
    if (const auto& show = ReferenceRecordSeams().ShowDocumentEditor) {
        show(&window);
    }
}

}  // namespace

// When nothing was written off, no shared state is touched. Otherwise the window mode and RefKind
// are switched for the editor and set to `mode` afterwards, while CurrentDocumentId stays on the
// write-off.
void OfferExpiredWriteOff(frmSprav& window, int mode, bool keepRecordId) {
    const std::optional<std::int32_t> written = RunExpiredWriteOff(AppDatabase());
    if (!written) {
        return;
    }
    const std::int32_t kept = CurrentRecordId;
    CurrentRecordId = *written;
    window.SetWindowMode(ref_mode::WriteOffs);
    RefKind = ref_mode::WriteOffs;
    CurrentDocumentId = CurrentRecordId;
    ShowDocumentEditor(window);
    window.SetWindowMode(mode);
    RefKind = mode;
    // Callers that still need their own record ask for it back. For example, with record 8 current
    // and write-off 31 made, CurrentRecordId is 8 again afterwards.
    if (keepRecordId) {
        CurrentRecordId = kept;
    }
}

bool OpenDayMenuRequirement(QWidget* parent, std::int32_t dayMenuId, std::int32_t requirementId) {
    RequirementDayMenuId = dayMenuId;
    CurrentRecordId = requirementId;
    const RecordSeams& seams = ReferenceRecordSeams();
    jet::Database& database = AppDatabase();
    // Both helpers capture by reference and read the shared ids when called, so a document picked
    // later in this function is the one loaded. An unset seam counts as failure and nothing is
    // opened.
    const auto load = [&] {
        return seams.LoadMenuRequirement && seams.LoadMenuRequirement(database, CurrentRecordId);
    };
    const auto calc = [&] {
        return seams.CalcMenuRequirement &&
               seams.CalcMenuRequirement(database, RequirementDayMenuId);
    };
    // A stored requirement already open stands in its one window: it is brought forward, not
    // loaded into a second working copy beside it.
    const auto showOpen = [] {
        return BringDocumentWindowForward(ref_mode::Requirement, CurrentRecordId);
    };
    bool ready = false;
    if (CurrentRecordId != 0) {
        if (showOpen()) {
            return true;
        }
        ready = load();
    } else {
        const QString sql = QStringLiteral("select * from menutm where id_day_menu=") +
                            QString::number(RequirementDayMenuId) + QLatin1Char(';');
        // No stored document: one is calculated at once. Otherwise the user is asked, and Yes
        // calculates a new one. After any other answer, a single stored document is opened
        // directly, while two or more lead to the choice list.
        const int stored = CountRecords(database, sql);
        if (stored == 0) {
            ready = calc();
        } else if (ui::MsgBox(QStringLiteral("Уже есть составленные меню-требования. Создать новый "
                                             "документ меню-требования?"),
                              ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes) {
            ready = calc();
        } else if (stored > 1) {
            const ListChoice choice = ListChoiceDialog(
                parent, QStringLiteral("Выберите меню-требование"),
                QStringLiteral("Меню-требования"), RequirementsOfTheDayMenu(), false, 1);
            // Closing the list ends quietly; confirming it without a row gives a warning. Either
            // way CurrentRecordId is not set to a stored document.
            if (choice.outcome == ListChoice::Outcome::NotConfirmed) {
                return false;
            }
            if (choice.outcome == ListChoice::Outcome::NoChoice) {
                ui::MsgBox(QStringLiteral("Не был выбран документ меню-требования."),
                           ui::Icon::Warning);
                return false;
            }
            CurrentRecordId = choice.id;
            if (showOpen()) {
                return true;
            }
            ready = load();
        } else {
            CurrentRecordId = LookupValue(database, sql, QStringLiteral("idm")).toInt();
            if (showOpen()) {
                return true;
            }
            ready = load();
        }
    }
    // On failure the two published ids keep their values; only the window is not opened.
    if (!ready) {
        return false;
    }
    RefKind = 50;
    RequirementCallerKind = 50;
    OpenTableWindow();
    return true;
}

// Publishes the row's context in shared variables, then takes one of three roads by mode: a table
// window for cards, products and menu-requirements, the document editor, or the frmSD1 card for
// all the rest. The caller sets CurrentRecordId beforehand; 0 stands for a new record.
void OpenRecordEditor(frmSprav& window, QTreeWidget* list) {
    const int mode = window.WindowMode();
    if (!RequireReferenceFilled(mode)) {
        return;
    }
    // A search card or document editor left open does not stay beside the new editor.
    for (QWidget* other : LoadedWindows()) {
        if (other != &window && (other->inherits("frmSD1") || other->inherits("frmPFSch"))) {
            other->close();
        }
    }
    QComboBox* filter = window.FilterCombo();
    const bool filterShown = FilterShown(window);
    // A hidden filter can still hold an index, so its data counts only while the filter is shown.
    const bool filterChosen = filterShown && filter->currentIndex() >= 0;
    if (mode == ref_mode::Stock) {
        // A new lot must not inherit the document of the lot handled before it.
        if (CurrentRecordId == 0) {
            CurrentDocumentId = 0;
        }
        CardContext.stockWindowLot = true;
    }
    if (mode == ref_mode::Recipes || mode == ref_mode::Replacements) {
        // The card edits a detail row, so it needs the id of the selected master row, 0 when none
        // is selected. AfterCard uses CardMasterRowId to find that row again.
        CardFilterId = HiddenId(SelectedRow(window.MasterList()));
        CardMasterRowId = CardFilterId;
    }
    if (filterChosen) {
        CardFilterValue = filter->currentData().toInt();
    }
    if (mode == ref_mode::Norms) {
        CardContext.editedNormGroupName =
            LookupValue(AppDatabase(), QStringLiteral("select * from norms where id=?"),
                        {jet::Value(CurrentRecordId)}, QStringLiteral("gname"))
                .toString();
    }
    RefKind = mode;
    if (filterChosen) {
        CardOwnerId = filter->currentData().toInt();
    }
    if (mode == ref_mode::TechCards) {
        // This mode passes the position of the entry instead of its data: for index 3 with data
        // 12, CardFilterValue becomes 3 while CardOwnerId keeps 12.
        CardFilterValue = filter->currentIndex();
    }

    switch (mode) {
        case ref_mode::CardEditor:
        case ref_mode::ProductEditor:
            OpenTableWindow();
            return;
        case ref_mode::Dishes:
        case ref_mode::TechCards:
            // For a copy, CurrentCardId is already set by the caller and must not be overwritten
            // with the source row's id. Dishes leaves it to the caller in both cases.
            if (mode == ref_mode::TechCards && !CopyRowFlag) {
                CurrentCardId = CurrentRecordId;
            }
            CurrentCardCategoryId = filterChosen ? filter->currentData().toInt() : 0;
            // OpenTableWindow goes by RefKind, so it is switched to the card editor for the call
            // and then returned to the window's mode. The shared category and card ids are read
            // again afterwards, so changes made to them meanwhile decide what is selected.
            RefKind = ref_mode::CardEditor;
            OpenTableWindow();
            RefKind = mode;
            ReselectCard(window, CurrentCardCategoryId, CurrentCardId);
            return;
        case ref_mode::Products:
            ProductCardId = CurrentRecordId;
            ProductCardGroupId = filterChosen ? filter->currentData().toInt() : 0;
            RefKind = ref_mode::ProductEditor;
            OpenTableWindow();
            RefKind = mode;
            ReselectCard(window, ProductCardGroupId, ProductCardId);
            return;
        case ref_mode::Requirements: {
            // The write-off's own document road runs in between and hands its ids over.
            const std::int32_t dayMenuId = RequirementDayMenuId;
            // The record id is kept, since the next call opens the requirement by it; without that
            // it would receive the write-off's id.
            OfferExpiredWriteOff(window, mode, true);
            OpenDayMenuRequirement(&window, dayMenuId, CurrentRecordId);
            return;
        }
        case ref_mode::DayMenus:
        case ref_mode::Expenses:
        case ref_mode::Receipts:
        case ref_mode::WriteOffs:
        case ref_mode::Orders:
            CurrentDocumentId = CurrentRecordId;
            // Tested here because the helper silently does nothing without the seam, and AfterCard
            // would then run although no editor was shown.
            if (!ReferenceRecordSeams().ShowDocumentEditor) {
                return;
            }
            ShowDocumentEditor(window);
            AfterCard(window, list);
            return;
        default:
            break;
    }
    // When a recipe line is copied, the source is the selected row of the detail list, whichever
    // list the command came from.
    if (mode == ref_mode::Recipes && CopyRowFlag) {
        CurrentRecordId = HiddenId(SelectedRow(window.DetailList()));
    }
    if (mode == ref_mode::Outputs) {
        // Replaces the filter's data set above with CardFilterId, which this function does not
        // fill for Outputs, so the caller must have set it.
        CardFilterValue = CardFilterId;
        CardOwnerId = CardFilterId;
    }
    // Cleared so that only this card's own confirmation reaches AfterCard. If the card cannot be
    // run, AfterCard is skipped and the lists stay as they are.
    DialogConfirmed = 0;
    if (!RunMenuCommand(QStringLiteral("frmSD1"))) {
        return;
    }
    AfterCard(window, list);
}

#include "store/store_document_editor.h"

#include "common/app_database.h"
#include "common/guarded_connect.h"
#include "common/program_variables.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "store/auto_expense.h"
#include "store/frm_pfsch.h"

namespace {

// An automatic expense is stored before its window opens; the window then shows it.
std::optional<StoreDocumentRequest> Prepared(jet::Database& database,
                                             StoreDocumentRequest request) {
    if (request.kind == ref_mode::Expenses && request.autoExpense && request.documentId == 0) {
        const std::optional<std::int32_t> id = WriteAutoExpenseHeader(
            database,
            request.autoExpenseDate.isValid() ? request.autoExpenseDate : QDate::currentDate());
        if (!id) {
            // The opener reads the new header's id here: none, never an earlier document's.
            CurrentDocumentId = 0;
            return std::nullopt;
        }
        request.documentId = *id;
    }
    return request;
}

// What older callers read once the editor has closed.
void HandBack(const StoreDocumentResult& result, int kind) {
    CurrentRecordId = result.documentId;
    if (result.confirmed) {
        DialogConfirmed = -1;
        CopyRowFlag = false;
    }
    if (kind == ref_mode::Expenses && ExpenseFromJournalFlag) {
        RefKind = ref_mode::Requirements;
        OpenTableWindow();
    }
    // The journals of requirements and day menus, already in front behind the editor, are not
    // activated again: they list the status the expense gave its requirement here.
    if (kind == ref_mode::Expenses && result.confirmed) {
        RefreshTableWindows(ref_mode::Requirements);
        RefreshTableWindows(ref_mode::DayMenus);
    }
}

}  // namespace

StoreDocumentRequest StoreDocumentRequestFromHandOvers() {
    StoreDocumentRequest request;
    request.kind = RefKind;
    request.copy = CopyRowFlag;
    request.documentId = CopyRowFlag && CopySourceId > 0 ? CopySourceId : CurrentRecordId;
    request.derived = DerivedDocumentFlag;
    request.planDayList = PlanDayList;
    request.menuTypeStatus = MenuTypeStatus;
    request.dayMenuTypeId = SelectedMenuTypeId;
    return request;
}

StoreDocumentResult ShowStoreDocumentEditor(jet::Database& database,
                                            const StoreDocumentRequest& request,
                                            QWidget* parent) {
    DialogConfirmed = 0;
    const std::optional<StoreDocumentRequest> prepared = Prepared(database, request);
    if (!prepared) {
        return {};
    }
    frmPFSch window(database, *prepared, parent);
    if (!window.loaded()) {
        return {};
    }
    window.exec();
    return window.result();
}

frmPFSch* OpenStoreDocumentEditor(jet::Database& database, const StoreDocumentRequest& request,
                                  QWidget* parent, bool show) {
    DialogConfirmed = 0;
    const std::optional<StoreDocumentRequest> prepared = Prepared(database, request);
    if (!prepared) {
        return nullptr;
    }
    auto* window = new frmPFSch(database, *prepared, parent);
    if (!window->loaded()) {
        delete window;
        return nullptr;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    CurrentDocumentId = window->documentId();
    const int kind = prepared->kind;
    ConnectGuarded(window, &QDialog::finished, window,
                   [window, kind] { HandBack(window->result(), kind); });
    // An automatic expense stays hidden: its writer shows it once the rows are written.
    if (show && !prepared->autoExpense) {
        window->setModal(false);
        window->show();
    }
    return window;
}

void ShowStoreDocumentEditorForHandOvers(QWidget* parent) {
    const StoreDocumentRequest request = StoreDocumentRequestFromHandOvers();
    const StoreDocumentResult result =
        ShowStoreDocumentEditor(AppDatabase(), request, parent);
    if (result.opened) {
        HandBack(result, request.kind);
    }
}

#pragma once

#include <QDate>
#include <cstdint>

#include "platform/jet/database.h"

class QWidget;
class frmPFSch;

// Opening the store document editor frmPFSch on a day menu, an expense, a receipt, a write-off
// or an order. A caller builds a request and reads the result; the program-wide hand-over
// values (RefKind, CurrentRecordId, CopyRowFlag, CopySourceId, CurrentDocumentId,
// DerivedDocumentFlag) are read into a request and written back from the result only where
// older callers need them.

struct StoreDocumentRequest {
    int kind = 0;                 // 11, 22, 24, 25 or 28
    std::int32_t documentId = 0;  // the header shown; 0 for a new document
    bool copy = false;            // a new copy of `documentId`
    // A receipt or an order the program has just composed: its sum is recomputed on opening.
    bool derived = false;
    // An expense the program writes without the user: its header is stored at once, dated
    // `autoExpenseDate`, and the window stays hidden.
    bool autoExpense = false;
    QDate autoExpenseDate;
    // The user has just chosen to execute this expense: its OK executes it without asking again.
    bool executionChosen = false;
    // A new day menu: its plan days ("T*D/T*D"), the grouping of its type of menu (1 by dish
    // categories) and the type it takes when the plan days name none.
    QString planDayList;
    int menuTypeStatus = 0;
    std::int32_t dayMenuTypeId = 0;
};

struct StoreDocumentResult {
    bool opened = false;     // false: the document was not found (the user was told)
    bool confirmed = false;  // the header was stored while the window was open
    std::int32_t documentId = 0;  // the document the window held when it closed
};

// The request the hand-over values describe.
StoreDocumentRequest StoreDocumentRequestFromHandOvers();

// Shows the editor modally and returns once it has closed.
StoreDocumentResult ShowStoreDocumentEditor(jet::Database& database,
                                            const StoreDocumentRequest& request,
                                            QWidget* parent);

// Opens the editor without waiting: shown modeless, or only loaded (`show` false). The window
// deletes itself when closed. Nothing when the document was not found or an automatic
// expense's header could not be stored.
frmPFSch* OpenStoreDocumentEditor(jet::Database& database, const StoreDocumentRequest& request,
                                  QWidget* parent, bool show);

// The modal editor for the hand-over values, handing back CurrentRecordId, CurrentDocumentId
// and DialogConfirmed as the older callers read them.
void ShowStoreDocumentEditorForHandOvers(QWidget* parent);

#include "store/auto_expense.h"

#include "common/ref_mode.h"
#include "common/skipped_error.h"
#include "store/document_layouts.h"
#include "store/header_save.h"
#include "store/header_values.h"

std::optional<std::int32_t> WriteAutoExpenseHeader(jet::Database& database, const QDate& date) {
    // Through the editor's own header save, which numbers it within its date's year.
    const StoreDocumentLayout layout = DocumentLayout(ref_mode::Expenses, {});
    HeaderSaveRequest request;
    request.autoExpense = true;
    request.fields = NewHeader(layout, {date, QString(), 0}).fields;
    HeaderSaveResult saved;
    try {
        saved = SaveHeaderOrThrow(database, layout, request);
    } catch (const jet::Error& error) {
        // A failing file or disk ends the caller's transaction: its own failure is the one to
        // tell, not the header's.
        if (error.cause() == jet::Error::Cause::Storage) {
            throw;
        }
        LogSkippedError(error);
        return std::nullopt;
    }
    if (saved.outcome != HeaderSaveOutcome::Saved) {
        return std::nullopt;
    }
    return saved.documentId;
}

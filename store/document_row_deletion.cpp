/*
 * Deletes selected rows, all rows or the empty header of a document, and a norm together with its
 * rows. The functions that reach the database share one path: open a transaction, delete dependent
 * rows before the record they belong to, and commit last; an engine error skips the commit and
 * lands in a handler that tells the user and returns a failure. The row deletions also bring the
 * document's sum up to date before the commit, so rows and sum change together.
 */
#include "store/document_row_deletion.h"

#include "calc/document_sum.h"
#include "common/engine_error_text.h"
#include "common/message_box.h"
#include "common/ref_mode.h"
#include "common/sql_identifier.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"
#include "store/document_layouts.h"

namespace {

// `what` is joined directly to the error text, so it must bring its own leading space. The default
// ending suits row deletions; the header deletion passes another.
void ShowNotDeleted(const jet::Error& error,
                    const QString& what = QStringLiteral(" Строка не удалена.")) {
    ui::MsgBox(UnexpectedErrorMessage(error) + what, ui::Icon::None, ui::Buttons::Ok);
}

// The key as the list holds it, read as a whole number; a text that is no number is a type
// mismatch.
jet::Value KeyOf(const QString& text) {
    return jet::Value(jet::Value(text).clng());
}

// The dish may go only after its number of eaters, because the second statement checks that none
// is left. With eater types 1 and 2 under a dish, deleting type 1 keeps the dish, and deleting
// type 2, even in the same selection, removes it. In the opposite order the last type would still
// be found and the dish would stay.
void DeleteDayMenuRow(jet::Database& database, const DocumentListRow& row) {
    const jet::Value dish = KeyOf(row.key);
    database.Execute(QStringLiteral("delete from quantity_eating where id_day_menu_point=? and "
                                    "id_type_eating=?"),
                     {dish, KeyOf(row.eaterType)});
    database.Execute(QStringLiteral("delete from day_menu_point where id=? and not exists (select "
                                    "1 from quantity_eating where id_day_menu_point=?)"),
                     {dish, dish});
}

// A document's sum follows its rows; a day menu and a norm keep no sum of rows.
void UpdateSum(jet::Database& database, int kind, std::int32_t documentId) {
    if (kind != ref_mode::Norms && kind != ref_mode::DayMenus) {
        WriteDocumentSum(database, kind, documentId);
    }
}

}  // namespace

RowDeletion DeleteDocumentRows(jet::Database& database, int kind, std::int32_t documentId,
                               const std::vector<DocumentListRow>& rows) {
    const StoreDocumentLayout layout = DocumentLayout(kind, {});
    // A kind without a rows table returns "not deleted" with no message, unlike an engine error.
    if (layout.rowsTable.isEmpty()) {
        return {};
    }
    const QString key = kind == ref_mode::Norms ? QStringLiteral("idnp") : QStringLiteral("id");
    // Table and column names cannot be bound to "?", so they are built into the text through
    // SqlIdentifier; only the key is a parameter.
    const QString deleteOne = QStringLiteral("delete from ") + SqlIdentifier(layout.rowsTable) +
                              QStringLiteral(" where ") + SqlIdentifier(key) + QStringLiteral("=?");
    try {
        // Keys are converted inside the transaction: if the third is no number, the first two
        // deletions are not committed either.
        jet::Transaction transaction(database);
        for (const DocumentListRow& row : rows) {
            if (kind == ref_mode::DayMenus) {
                DeleteDayMenuRow(database, row);
            } else {
                database.Execute(deleteOne, {KeyOf(row.key)});
            }
        }
        UpdateSum(database, kind, documentId);
        transaction.Commit();
        // The count is the size of the selection, not a number of records reported by the engine.
        return {true, static_cast<int>(rows.size())};
    } catch (const jet::Error& error) {
        ShowNotDeleted(error);
        return {};
    }
}

bool DeleteAllDocumentRows(jet::Database& database, int kind, std::int32_t documentId) {
    const StoreDocumentLayout layout = DocumentLayout(kind, {});
    if (layout.rowsTable.isEmpty() || documentId == 0) {
        return false;
    }
    try {
        jet::Transaction transaction(database);
        // The numbers of eaters are found through the dishes, so they must go while the dishes
        // still exist.
        if (kind == ref_mode::DayMenus) {
            database.Execute(QStringLiteral("delete from quantity_eating where id_day_menu_point "
                                            "in (select id from day_menu_point where "
                                            "id_day_menu=?)"),
                             {jet::Value(documentId)});
        }
        database.Execute(QStringLiteral("delete from ") + SqlIdentifier(layout.rowsTable) +
                             QStringLiteral(" where ") + SqlIdentifier(layout.rowsLink) +
                             QStringLiteral("=?"),
                         {jet::Value(documentId)});
        UpdateSum(database, kind, documentId);
        transaction.Commit();
        return true;
    } catch (const jet::Error& error) {
        ShowNotDeleted(error);
        return false;
    }
}

bool DeleteNormCopy(jet::Database& database, std::int32_t normId) {
    try {
        jet::Transaction transaction(database);
        database.Execute(QStringLiteral("delete from norms_point where id_norms=?"),
                         {jet::Value(normId)});
        database.Execute(QStringLiteral("delete from norms where id=?"), {jet::Value(normId)});
        transaction.Commit();
        return true;
    } catch (const jet::Error& error) {
        ShowNotDeleted(error);
        return false;
    }
}

bool DeleteEmptyNewDocument(jet::Database& database, int kind, std::int32_t documentId) {
    // Day menus and norms are turned away here, before any query.
    if (kind != ref_mode::Expenses && kind != ref_mode::Receipts && kind != ref_mode::WriteOffs &&
        kind != ref_mode::Orders) {
        return false;
    }
    const StoreDocumentLayout layout = DocumentLayout(kind, {});
    try {
        // The rows are counted inside the transaction that deletes, so none slips in between.
        jet::Transaction transaction(database);
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select count(*) as n from ") + SqlIdentifier(layout.rowsTable) +
                QStringLiteral(" where ") + SqlIdentifier(layout.rowsLink) + QStringLiteral("=?"),
            {jet::Value(documentId)});
        if (rows.value(0).toInt() != 0) {
            // Leaves without a commit; nothing has been changed at this point.
            return false;
        }
        database.Execute(QStringLiteral("delete from ") + SqlIdentifier(layout.headerTable) +
                             QStringLiteral(" where id=?"),
                         {jet::Value(documentId)});
        transaction.Commit();
        return true;
    } catch (const jet::Error& error) {
        ShowNotDeleted(error, QStringLiteral(" Документ не удален."));
        return false;
    }
}

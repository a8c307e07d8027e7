/*
 * Carries out OK on a store document in three steps: asking whether to execute it or keep a draft,
 * writing the status, and recalculating lots from the document's date. WriteDocumentOk changes the
 * header and, for an expense, the linked menu-requirements and day menu in one transaction.
 * RecalcAfterDocumentOk works outside that transaction and reads the date back from the stored
 * header, so it belongs after a successful write. NormOkWritesHeader is a separate rule for norms,
 * which have no status here.
 */
#include "store/document_ok.h"

#include "common/message_box.h"
#include "common/ref_mode.h"
#include "common/sql_identifier.h"
#include "common/table_registry.h"
#include "platform/jet/recordset.h"
#include "store/save_error.h"

namespace {

// Norms and day menus are left out, so WriteDocumentOk turns them away before it opens a
// transaction.
bool IsApprovable(int kind) {
    return kind == ref_mode::Expenses || kind == ref_mode::Receipts ||
           kind == ref_mode::WriteOffs || kind == ref_mode::Orders;
}

// The header table of a kind, and the column holding the date its recalculation starts from
// (empty: none).
QString HeaderTable(int kind) {
    // An expense is looked up under ExpenseDocuments instead of its own kind; the other kinds go
    // to ModeTable unchanged.
    return ModeTable(kind == ref_mode::Expenses ? ref_mode::ExpenseDocuments : kind);
}
QString DateColumn(int kind) {
    switch (kind) {
        case ref_mode::Expenses:
            return QStringLiteral("ddate");
        case ref_mode::Receipts:
            return QStringLiteral("rdate");
        case ref_mode::WriteOffs:
            return QStringLiteral("wdate");
        // Orders come here, which is why approving one starts no recalculation.
        default:
            return {};
    }
}

// The day menu whose menu-requirement the expense executed, found through the requirement's
// menutm link; 0 when no menu-requirement names the expense.
std::int32_t DayMenuOfExpense(jet::Database& database, std::int32_t expenseId) {
    // If several links exist, the ordering makes the choice stable: the lowest idm wins, then the
    // lowest idtm.
    jet::Recordset link = database.OpenRecordset(
        QStringLiteral("select menutm.id_day_menu from menutr, menutm where menutr.idm=menutm.idm "
                       "and menutr.id_ex=? order by menutr.idm, menutm.idtm"),
        {jet::Value(expenseId)}, jet::RecordsetType::Snapshot);
    return link.EOF_() ? 0 : link.value(QStringLiteral("id_day_menu")).toInt();
}

// Leaves one executed expense per day menu. The expense just approved is excluded from both
// updates, so the status WriteDocumentOk has already given it stays.
void ApproveExpenseRequirement(jet::Database& database, std::int32_t expenseId,
                               std::int32_t dayMenuId) {
    // The other menu-requirements of the day menu and their expenses become drafts.
    database.Execute(
        QStringLiteral("update expence_docum set status=0 where id in (select menutr.id_ex from "
                       "menutr, menutm where menutr.idm=menutm.idm and menutm.id_day_menu=? and "
                       "menutr.id_ex<>?)"),
        {jet::Value(dayMenuId), jet::Value(expenseId)});
    database.Execute(
        QStringLiteral("update menutr set status=0 where id_ex<>? and idm in (select idm from "
                       "menutm where id_day_menu=?)"),
        {jet::Value(expenseId), jet::Value(dayMenuId)});
}

// Gives the requirement and the day menu the status of the expense, for executing and for drafting
// alike. If several requirements name the expense, only the one with the lowest idm changes.
void SetRequirementStatus(jet::Database& database, std::int32_t expenseId, int status,
                          std::int32_t dayMenuId) {
    database.Execute(QStringLiteral("update menutr set status=? where idm in (select min(idm) "
                                    "from menutr where id_ex=?)"),
                     {jet::Value(status), jet::Value(expenseId)});
    database.Execute(QStringLiteral("update day_menu set status=? where id=?"),
                     {jet::Value(status), jet::Value(dayMenuId)});
}

}  // namespace

std::optional<DocumentOkChoice> AskDocumentOk(int kind) {
    const bool order = kind == ref_mode::Orders;
    const QString verb = order ? QStringLiteral("Утвердить") : QStringLiteral("Выполнить");
    const QString text = verb + QLatin1Char(' ') + ProgramTables().itemCaption[kind].toLower() +
                         QStringLiteral("? \"Да\" - ") + verb.toLower() +
                         QStringLiteral(
                             ", \"Нет\" - сохранить как черновик, \"Отмена\" - "
                             "вернуться.");
    switch (ui::MsgBox(text, ui::Icon::Question, ui::Buttons::YesNoCancel)) {
        case ui::Answer::Yes:
            return DocumentOkChoice::Execute;
        case ui::Answer::No:
            return DocumentOkChoice::Draft;
        // Any answer other than Yes or No counts as Cancel, and the caller gets no choice to
        // write.
        default:
            return std::nullopt;
    }
}

// The result has three meanings: nothing when no change was kept, 0 when the document was written
// but no day menu is linked to it, and otherwise the id of the day menu that changed with it.
std::optional<std::int32_t> WriteDocumentOk(jet::Database& database, int kind,
                                            std::int32_t documentId, DocumentOkChoice choice,
                                            const QDate& date) {
    if (!IsApprovable(kind) || documentId <= 0) {
        return std::nullopt;
    }
    const bool expense = kind == ref_mode::Expenses;
    // Executed is stored as -1 and a draft as 0; the same value later goes to the requirement and
    // the day menu.
    const int status = choice == DocumentOkChoice::Execute ? -1 : 0;
    try {
        jet::Transaction transaction(database);
        const std::int32_t dayMenuId = expense ? DayMenuOfExpense(database, documentId) : 0;
        const QString header = SqlIdentifier(HeaderTable(kind));
        database.Execute(
            QStringLiteral("update ") + header + QStringLiteral(" set status=? where id=?"),
            {jet::Value(status), jet::Value(documentId)});
        // The count belongs to the latest statement, so it has to be read before another Execute
        // replaces it.
        if (database.RecordsAffected() == 0) {
            // The header is gone: nothing to approve, and its links are left alone.
            return std::nullopt;
        }
        if (expense) {
            // Drafting skips this block: the expense keeps its stored date, and the other
            // requirements of the day menu keep their status.
            if (choice == DocumentOkChoice::Execute) {
                database.Execute(QStringLiteral("update expence_docum set ddate=? where id=?"),
                                 {jet::Value::Date(date), jet::Value(documentId)});
                ApproveExpenseRequirement(database, documentId, dayMenuId);
            }
            SetRequirementStatus(database, documentId, status, dayMenuId);
        }
        transaction.Commit();
        return dayMenuId;
    } catch (const jet::Error& error) {
        ShowDocumentSaveError(error);
        return std::nullopt;
    }
}

// Returns what the recalculation reported, or false when it did not run. The flag is cleared only
// on Execute; a draft leaves it alone, and so does an order, which returns at the first check.
bool RecalcAfterDocumentOk(jet::Database& database, int kind, std::int32_t documentId,
                           DocumentOkChoice choice, bool& requirementExpenseRunning,
                           const LotRecalculation& recalc) {
    const QString dateColumn = DateColumn(kind);
    if (dateColumn.isEmpty()) {
        return false;
    }
    const bool execute = choice == DocumentOkChoice::Execute;
    // For receipts and write-offs the flag is cleared before the recalculation. For an expense it
    // keeps its value until the recalculation is over and is cleared at the end.
    if (execute && kind != ref_mode::Expenses) {
        requirementExpenseRunning = false;
    }
    bool done = false;
    try {
        jet::Recordset header = database.OpenRecordset(
            QStringLiteral("select ") + SqlIdentifier(dateColumn) + QStringLiteral(" from ") +
                SqlIdentifier(HeaderTable(kind)) + QStringLiteral(" where id=?"),
            {jet::Value(documentId)}, jet::RecordsetType::Snapshot);
        // A header that no longer exists gives a null value, which the check below treats like a
        // missing date.
        const jet::Value stored = header.EOF_() ? jet::Value() : header.value(dateColumn);
        // Without a stored date there is no day to recalculate from.
        if (recalc && !stored.isNull() && stored.toDate().isValid()) {
            done = recalc(database, stored.toDate());
        }
    } catch (const jet::Error& error) {
        // After the message the method carries on, so the flag is still cleared below and done
        // remains false.
        ShowDocumentSaveError(error);
    }
    if (execute) {
        requirementExpenseRunning = false;
    }
    return done;
}

// A pending norm copy is enough by itself: its row was stored before the user confirmed it, so OK
// writes the header even if no field was edited.
bool NormOkWritesHeader(bool headerModified, bool copyRowFlag, bool normCopyPending) {
    return headerModified || copyRowFlag || normCopyPending;
}

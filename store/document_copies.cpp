/*
 * Copies stored documents row by row, taking the table names from the document's layout and the
 * list of copied fields from its kind. CopyDocument opens the transaction, lets the caller write
 * the header, and only then adds the rows, because each row needs the new header's id. For a day
 * menu every copied row also brings its quantity_eating records. StoreNormCopy follows its own
 * path for norms: it writes the header itself and leaves the rows to one insert statement.
 */
#include "store/document_copies.h"

#include <QStringList>

#include "common/ref_mode.h"
#include "common/sql_identifier.h"
#include "store/save_error.h"

namespace {

// The fields a copied row takes from its source row, besides the link to its header.
QStringList CopiedFields(int kind) {
    switch (kind) {
        case ref_mode::DayMenus:
            return {"id_card_recipe", "id_eating"};
        case ref_mode::Expenses:
            return {"id_storage", "quantity", "id_type_eating"};
        case ref_mode::Receipts:
            return {"id_product",       "quantity", "id_ed_izmer", "cost",
                    "date_realization", "status",   "idss"};
        case ref_mode::WriteOffs:
            return {"id_storage", "quantity", "why"};
        case ref_mode::Orders:
            return {"id_product", "quantity", "id_ed_izmer", "cost", "idss"};
        // Norms end up here too, since StoreNormCopy copies them without this list.
        default:
            return {};
    }
}

// Shared by the check for rows and by the copying, so both look at the same set. Ordering by id
// adds the copies in the order of the source rows.
QString SourceRowsSql(const StoreDocumentLayout& layout) {
    return QStringLiteral("select * from ") + SqlIdentifier(layout.rowsTable) +
           QStringLiteral(" where ") + SqlIdentifier(layout.rowsLink) +
           QStringLiteral("=? order by id");
}

// The caller opens counts once and passes it in for each row, so this method only adds to it. A
// source row without counts adds nothing.
void CopyEaterCounts(jet::Database& database, std::int32_t sourceRowId, std::int32_t targetRowId,
                     jet::Recordset& counts) {
    jet::Recordset source = database.OpenRecordset(
        QStringLiteral("select * from quantity_eating where id_day_menu_point=? order by id"),
        {jet::Value(sourceRowId)}, jet::RecordsetType::Snapshot);
    for (; !source.EOF_(); source.MoveNext()) {
        counts.AddNew();
        counts.setValue(QStringLiteral("id_day_menu_point"), targetRowId);
        counts.setValue(QStringLiteral("id_type_eating"),
                        source.value(QStringLiteral("id_type_eating")));
        counts.setValue(QStringLiteral("quantity"), source.value(QStringLiteral("quantity")));
        counts.Update();
    }
}

void CopyRows(jet::Database& database, const StoreDocumentLayout& layout, std::int32_t sourceId,
              std::int32_t targetId) {
    const bool dayMenu = layout.kind == ref_mode::DayMenus;
    const QStringList fields = CopiedFields(layout.kind);
    jet::Recordset source = database.OpenRecordset(SourceRowsSql(layout), {jet::Value(sourceId)},
                                                   jet::RecordsetType::Snapshot);
    // Opened for adding only; the source rows come from the separate snapshot, so rows added here
    // cannot turn up in the loop.
    jet::Recordset target =
        database.OpenRecordset(QStringLiteral("select * from ") + SqlIdentifier(layout.rowsTable) +
                               QStringLiteral(" where id=0"));
    std::optional<jet::Recordset> counts;
    if (dayMenu) {
        counts.emplace(
            database.OpenRecordset(QStringLiteral("select * from quantity_eating where id=0")));
    }
    for (; !source.EOF_(); source.MoveNext()) {
        target.AddNew();
        // Jet assigns the new id at AddNew, and it has to be read before Update, after which the
        // added row is no longer the current one.
        const std::int32_t rowId = target.value(QStringLiteral("id")).toInt();
        for (const QString& field : fields) {
            target.setValue(field, source.value(field));
        }
        // The link is left out of the copied fields because it must name the new header; taking it
        // from the source would attach the copy to the old document.
        target.setValue(layout.rowsLink, targetId);
        target.Update();
        // The counts come after Update, when the row they refer to has been written.
        if (dayMenu) {
            CopyEaterCounts(database, source.value(QStringLiteral("id")).toInt(), rowId, *counts);
        }
    }
}

}  // namespace

bool SourceHasRows(jet::Database& database, const StoreDocumentLayout& layout,
                   std::int32_t sourceId) {
    // A layout without a rows table, such as the empty one of an unserved kind, gives no table
    // name to build the query from.
    if (layout.rowsTable.isEmpty()) {
        return false;
    }
    return !database
                .OpenRecordset(SourceRowsSql(layout), {jet::Value(sourceId)},
                               jet::RecordsetType::Snapshot)
                .EOF_();
}

QString CopyRowsQuestion(int kind) {
    return kind == ref_mode::DayMenus
               ? QStringLiteral("Копируемое меню на день уже составлено. Копировать строки меню?")
               : QStringLiteral(
                     "У копируемого документа уже был заполнен список продуктов. "
                     "Копировать список продуктов?");
}

DocumentCopy CopyDocument(jet::Database& database, const StoreDocumentLayout& layout,
                          std::int32_t sourceId, bool withRows,
                          const std::function<std::optional<std::int32_t>()>& storeHeader) {
    try {
        jet::Transaction transaction(database);
        const std::optional<std::int32_t> documentId = storeHeader();
        if (!documentId) {
            // Leaving without Commit also undoes whatever storeHeader wrote before it refused.
            return {CopyResult::Refused, 0, false};
        }
        if (withRows) {
            CopyRows(database, layout, sourceId, *documentId);
        }
        transaction.Commit();
        // The last value repeats the request: it is true even when the source turned out to have
        // no rows.
        return {CopyResult::Copied, *documentId, withRows};
    } catch (const jet::Error& error) {
        // The transaction object is already destroyed when the handler starts, so it is not held
        // open while the user reads the message.
        ShowDocumentSaveError(error);
        return {CopyResult::Failed, 0, false};
    }
}

// Unlike CopyDocument, this has no handler of its own: an error ends the transaction without
// Commit and goes on to the caller.
std::optional<std::int32_t> StoreNormCopy(jet::Database& database, std::int32_t sourceId) {
    jet::Transaction transaction(database);
    jet::Recordset source =
        database.OpenRecordset(QStringLiteral("select * from norms where id=?"),
                               {jet::Value(sourceId)}, jet::RecordsetType::Snapshot);
    if (source.EOF_()) {
        return std::nullopt;
    }
    jet::Recordset target =
        database.OpenRecordset(QStringLiteral("select * from norms where id=0"));
    target.AddNew();
    const std::int32_t copyId = target.value(QStringLiteral("id")).toInt();
    for (const char* field : {"id_type_eating", "gname", "norm", "id_product"}) {
        target.setValue(QString::fromLatin1(field), source.value(QString::fromLatin1(field)));
    }
    target.Update();
    // The first parameter is a constant in the select list, so every selected row is inserted
    // under the new norm's id; the second picks the source's rows.
    database.Execute(
        QStringLiteral("insert into norms_point (id_norms, id_eating, kol) select ?, "
                       "id_eating, kol from norms_point where id_norms=? order by idnp"),
        {jet::Value(copyId), jet::Value(sourceId)});
    transaction.Commit();
    return copyId;
}

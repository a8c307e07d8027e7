#include "calc/document_sum.h"

#include "calc/sql_values.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/table_registry.h"
#include "db/skip_errors.h"
#include "platform/jet/error.h"

bool UpdateDocumentSum(jet::Database& database, int kind, std::int32_t documentId, bool /*flag*/) {
    return SkipErrors([&] { WriteDocumentSum(database, kind, documentId); });
}

void WriteDocumentSum(jet::Database& database, int kind, std::int32_t documentId) {
    if (kind == 11 || kind < 0 || kind > kLastMode) {
        return;
    }
    const QString header = ModeTable(kind == 22 ? 26 : kind);
    int lineKind = 20;
    switch (kind) {
        case 22:
            lineKind = 22;
            break;
        case 25:
            lineKind = 21;
            break;
        case 24:
            lineKind = 19;
            break;
        default:
            break;
    }
    const QString join = (kind == 24 || kind == 28)
                             ? QStringLiteral(" as u where")
                             : QStringLiteral(" as u,storage as s where s.id=u.id_storage and");
    jet::Recordset document = database.OpenRecordset(QStringLiteral("select * from ") + header +
                                                     QStringLiteral(" where id=") +
                                                     SqlId(documentId) + QStringLiteral(";"));
    if (document.EOF_()) {
        return;
    }
    // Read directly, not through LookupValue: a failing sum must not be written as no sum.
    jet::Recordset sum =
        database.OpenRecordset(QStringLiteral("select sum(cost*u.quantity) as summa from ") +
                                   ModeTable(lineKind) + join + QStringLiteral(" id_") + header +
                                   QStringLiteral("=") + SqlId(documentId) + QStringLiteral(";"),
                               jet::RecordsetType::Snapshot);
    const jet::Value total = sum.EOF_() ? jet::Value() : sum.value(QStringLiteral("summa"));
    document.Edit();
    document.setValue(QStringLiteral("sum"),
                      total.isNumeric()
                          ? jet::Value(jet::RoundHalfEven(total.toDouble(), StoredRoundingDigits()))
                          : jet::Value());
    document.Update();
}

QDateTime BatchSaleByDate(jet::Database& database, std::int32_t productId, const QDateTime& start) {
    try {
        jet::Recordset product =
            database.OpenRecordset(QStringLiteral("select *from products where id=") +
                                       SqlId(productId) + QStringLiteral(";"),
                                   jet::RecordsetType::Snapshot);
        if (product.EOF_()) {
            return start;
        }
        const jet::Value amount = product.value(QStringLiteral("time_storage"));
        if (amount.isNull()) {
            return start;
        }
        const int n = amount.toInt();
        switch (product.value(QStringLiteral("time_period")).toInt()) {
            case 1:
                return start.addSecs(static_cast<qint64>(n) * 3600);
            case 2:
                return start.addDays(n);
            case 3:
                return start.addDays(static_cast<qint64>(n) * 7);
            case 4:
                return start.addMonths(n);
            case 5:
                return start.addYears(n);
            default:
                return start;
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return start;
    }
}

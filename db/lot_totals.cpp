/*
 * Describes two per-lot sums keyed by id_storage, one over expense rows and one over
 * spisanie_point rows, each tied to a document table with its own date field and status.
 */
#include "db/lot_totals.h"

const jet::KeptSumsDefinition& LotExpenseTotals() {
    // The strings are matched by position, so swapping two still compiles but describes other
    // tables or fields.
    static const jet::KeptSumsDefinition definition{
        QStringLiteral("__lot_expense_totals"), QStringLiteral("expense"),
        QStringLiteral("id_storage"),           QStringLiteral("quantity"),
        QStringLiteral("id_expence_docum"),     QStringLiteral("expence_docum"),
        QStringLiteral("ddate"),                QStringLiteral("status")};
    return definition;
}

const jet::KeptSumsDefinition& LotWriteOffTotals() {
    static const jet::KeptSumsDefinition definition{
        QStringLiteral("__lot_writeoff_totals"), QStringLiteral("spisanie_point"),
        QStringLiteral("id_storage"),            QStringLiteral("quantity"),
        QStringLiteral("id_spisanie"),           QStringLiteral("spisanie"),
        QStringLiteral("wdate"),                 QStringLiteral("status")};
    return definition;
}

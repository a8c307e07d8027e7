/*
 * Gives the expense and write-off lines the indexes and kept sums that balance reading uses. Each
 * step runs under its own SkipErrors, so one that fails does not keep the later ones from being
 * tried.
 */
#include "db/reading_indexes.h"

#include "db/lot_totals.h"
#include "db/skip_errors.h"
#include "platform/jet/covering_index.h"

void EnsureReadingIndexes(jet::Database& database) {
    SkipErrors([&] {
        // The quantity is held in the index beside the keys, so summing a lot needs no read of the
        // table rows.
        jet::EnsureCoveringIndex(database, QStringLiteral("expense"), QStringLiteral("balance"),
                                 {QStringLiteral("id_storage"), QStringLiteral("id_expence_docum"),
                                  QStringLiteral("quantity")});
    });
    SkipErrors([&] {
        jet::EnsureCoveringIndex(database, QStringLiteral("spisanie_point"),
                                 QStringLiteral("balance"),
                                 {QStringLiteral("id_storage"), QStringLiteral("id_spisanie"),
                                  QStringLiteral("quantity")});
    });
    SkipErrors([&] { jet::EnsureKeptSums(database, LotExpenseTotals()); });
    SkipErrors([&] { jet::EnsureKeptSums(database, LotWriteOffTotals()); });
}

#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"
#include "store/document_layouts.h"

// The total under a document's rows and where it is kept.

// "Итого: " + the total in roubles and kopecks + " " + the currency; for a day menu priced by
// the last receipts, whose portions are rounded dish by dish, "Итого (c учетом округлений по
// каждому блюду): " instead.
QString TotalLabel(double total, const QString& currency, bool roundedPerDish = false);

// Keeps a day menu's total as listed, unrounded, with the position of its price basis.
// Errors go to the caller.
void StoreDayMenuTotal(jet::Database& database, std::int32_t dayMenuId, double total,
                       int basisPosition);

// Whether the day menu is executed (its menu-requirement approved, status -1): its stored
// figures are those its requirement and expense were made with. Errors go to the caller.
bool DayMenuExecuted(jet::Database& database, std::int32_t dayMenuId);

// The total an executed day menu keeps, which its requirement and expense were made with; none
// for a day menu not executed (or one kept without a total). Errors go to the caller.
std::optional<double> ExecutedDayMenuTotal(jet::Database& database, std::int32_t dayMenuId);

// The note under an executed day menu whose rows, listed by today's cards and prices, no longer
// come to the total it keeps; empty while they still do.
QString ExecutedTotalNote(double keptTotal, double listedTotal);

// Keeps a store document's total in its header, rounded half to even to kopecks. Errors go to
// the caller.
void StoreDocumentTotal(jet::Database& database, const StoreDocumentLayout& layout,
                        std::int32_t documentId, double total);

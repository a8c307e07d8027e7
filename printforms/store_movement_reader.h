#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"

// The movements of the store's lots over a period, read once for every statement.
//
// A lot counts when it has a status of its own (an opening lot, dated by its own date or,
// without one, 1 January 1990) or belongs to an approved receipt (dated by the receipt);
// approved expenses and write-offs take from it. A date counts as the whole day. Quantities
// are in the lot's own unit. An issue dated before the period from a lot dated in it is a
// movement of the period, as the lot had no balance before it.

enum class MovementKind { Opening, Receipt, Expense, WriteOff };

struct LotMovement {
    MovementKind kind = MovementKind::Receipt;
    QDate date;
    std::int32_t documentId = 0;  // receipt, expence_docum or spisanie id; 0 for an opening lot
    QString documentNumber;       // №docum as stored
    std::int32_t lineId = 0;      // the lot for its arrival, else the expense or write-off line
    QString reason;               // why a write-off line was written off
    double quantity = 0;          // positive for receipts and issues alike
};

struct LotMovements {
    std::int32_t lotId = 0;
    std::int32_t productId = 0;
    QString productName;
    QString productCode;  // products.schif
    std::int32_t unitId = 0;
    QString unitName;
    std::int32_t storeId = 0;
    double cost = 0;  // price of the lot's unit
    bool opening = false;
    std::int32_t supplierId = 0;  // the receipt's supplier; 0 for an opening lot
    QString supplierName;

    double openingBalance = 0;  // at the end of the day before the period
    double receipts = 0;        // received in the period (the lot itself, when dated in it)
    double expenses = 0;        // issued by expenses in the period
    double writeOffs = 0;       // written off in the period
    // The period's receipt (the lot itself), expenses and write-offs, by date, kind, document.
    std::vector<LotMovement> movements;

    double issues() const { return expenses + writeOffs; }
    double closingBalance() const { return openingBalance + receipts - issues(); }
};

struct MovementFilter {
    QDate start;
    QDate end;
    std::optional<std::int32_t> storeId;    // all stores when empty
    std::optional<std::int32_t> productId;  // all products when empty
    // False reads only the balances and the period's totals of each lot, leaving its
    // movements empty: less to read for the statements that print no movement.
    bool movements = true;
    // False reads the period's movements only: a lot with none in the period is left out and
    // no balance before the period is read (each is left 0).
    bool balances = true;
};

// Every counting lot dated up to the period's end, with its balance before the period and its
// movements in it; ordered by product name, unit, price and lot. Errors of the database go to
// the caller.
std::vector<LotMovements> ReadStoreMovements(jet::Database& database, const MovementFilter& filter);

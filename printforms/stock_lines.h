#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "printforms/store_movement_reader.h"

// The store's lots summed into the rows of a statement: one row per product and unit, or per
// product, unit and lot price. Sums are quantity × the lot's price, unrounded.
struct StockLine {
    std::int32_t productId = 0;
    std::int32_t unitId = 0;
    QString name;
    QString code;
    QString unit;
    double lotPrice = 0;  // the lots' price when the rows go by price
    double openingQuantity = 0, openingSum = 0;
    double receiptQuantity = 0, receiptSum = 0;
    double issueQuantity = 0, issueSum = 0;
    double closingQuantity = 0, closingSum = 0;

    // The row's price: its lots' price, or over several prices the sum ÷ the quantity of
    // the closing balance (the receipts when nothing is left); 0 when there is no quantity.
    double price() const;
};

// `lots` as ReadStoreMovements orders them.
std::vector<StockLine> SumStockLines(const std::vector<LotMovements>& lots, bool byPrice);

// The balance of each lot at the end of `day` (within the period read): the opening balance
// and the period's movements up to that day.
double LotBalanceOn(const LotMovements& lot, const QDate& day);

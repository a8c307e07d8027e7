#include "printforms/stock_lines.h"

double StockLine::price() const {
    if (closingQuantity != 0) {
        return closingSum / closingQuantity;
    }
    if (receiptQuantity != 0) {
        return receiptSum / receiptQuantity;
    }
    return openingQuantity != 0 ? openingSum / openingQuantity : lotPrice;
}

std::vector<StockLine> SumStockLines(const std::vector<LotMovements>& lots, bool byPrice) {
    std::vector<StockLine> lines;
    for (const LotMovements& lot : lots) {
        const bool same = !lines.empty() && lines.back().productId == lot.productId &&
                          lines.back().unitId == lot.unitId &&
                          (!byPrice || lines.back().lotPrice == lot.cost);
        if (!same) {
            StockLine line;
            line.productId = lot.productId;
            line.unitId = lot.unitId;
            line.name = lot.productName;
            line.code = lot.productCode;
            line.unit = lot.unitName;
            line.lotPrice = lot.cost;
            lines.push_back(line);
        }
        StockLine& line = lines.back();
        line.openingQuantity += lot.openingBalance;
        line.openingSum += lot.openingBalance * lot.cost;
        line.receiptQuantity += lot.receipts;
        line.receiptSum += lot.receipts * lot.cost;
        line.issueQuantity += lot.issues();
        line.issueSum += lot.issues() * lot.cost;
        line.closingQuantity += lot.closingBalance();
        line.closingSum += lot.closingBalance() * lot.cost;
    }
    return lines;
}

double LotBalanceOn(const LotMovements& lot, const QDate& day) {
    double balance = lot.openingBalance;
    for (const LotMovement& movement : lot.movements) {
        if (movement.date > day) {
            break;
        }
        const bool arrives =
            movement.kind == MovementKind::Receipt || movement.kind == MovementKind::Opening;
        balance += arrives ? movement.quantity : -movement.quantity;
    }
    return balance;
}

#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

// The store's journal of goods movement: per product and unit, the balance before the period,
// each approved lot, expense and write-off of the period, and the balance after it.

inline const QString kGoodsMovementJournal =
    QStringLiteral("Журнал учета движения товаров на складе");

// One movement of a product in the store.
struct GoodsMovement {
    enum Kind { Receipt = 0, Expense = 1, WriteOff = 2 };
    QDate date;
    Kind kind = Receipt;
    std::int32_t id = 0;  // the lot, expense line or write-off line
    QString document;  // "Приход № 5", "Ввод остатков", "Расход № 3", "Списание № 2"
    QString party;        // the supplier, the kitchen or the reason of the write-off
    double quantity = 0;  // in the lot's unit, positive either way
};

// A product and unit of the store over the period.
struct ProductMovements {
    std::int32_t productId = 0;
    std::int32_t unitId = 0;
    QString name;
    QString unit;
    QString code;
    double opening = 0;                    // the balance at the end of the day before the period
    std::vector<GoodsMovement> movements;  // by date, kind, id
    double closing = 0;  // opening + receipts - issues: the store list's balance on `end`
};

// Counted as the store list counts its balance: a lot counts when it is an approved opening lot
// (its date `rddate`, else 01.01.1990) or belongs to an approved receipt (its `rdate`); only
// approved expenses and write-offs of counted lots; each date takes its whole day. Every
// product with a lot counted up to `end`, or only those of `products` when given, by name.
std::vector<ProductMovements> ReadGoodsMovements(jet::Database& database, std::int32_t storeId,
                                                 const std::vector<std::int32_t>& products,
                                                 const QDate& start, const QDate& end);

// The journal of the store from `start` to `end` into the template's sheet: a section per
// product, "Кладовщик" under the last one. Refused when no product has a counted lot.
FormFill FillGoodsMovementJournal(jet::Database& database, sheet::Workbook& book,
                                  std::int32_t storeId, const std::vector<std::int32_t>& products,
                                  const QDate& start, const QDate& end);

// The store's name, empty for an unknown store.
QString StoreName(jet::Database& database, std::int32_t storeId);

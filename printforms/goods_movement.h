#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"
#include "printforms/store_movement_reader.h"

namespace sheet {
class Workbook;
}

// The store's journal of goods movement: per product and unit, the balance before the period,
// each approved lot, expense and write-off of the period, and the balance after it.

inline const QString kGoodsMovementJournal =
    QStringLiteral("Журнал учета движения товаров на складе");

// One line of a product's section.
struct GoodsMovement {
    MovementKind kind = MovementKind::Receipt;
    QDate date;
    QString document;  // "Приход № 5", "Ввод остатков", "Расход № 3", "Списание № 2"
    QString party;        // the supplier, the kitchen or the reason of the write-off
    double quantity = 0;  // in the lot's unit, positive either way

    bool incoming() const { return kind == MovementKind::Opening || kind == MovementKind::Receipt; }
};

// A product and unit of the store over the period.
struct ProductMovements {
    std::int32_t productId = 0;
    std::int32_t unitId = 0;
    QString name;
    QString unit;
    QString code;
    double opening = 0;                    // the balance at the end of the day before the period
    std::vector<GoodsMovement> movements;  // by date, kind, document, line
    double closing = 0;  // opening + receipts - issues: the store list's balance on `end`
};

// The store's lots as ReadStoreMovements counts them, a section per product and unit: every
// product with a lot counted up to `end`, or only those of `products` when given, by name.
std::vector<ProductMovements> GoodsMovementSections(jet::Database& database,
                                                    std::int32_t storeId,
                                                    const std::vector<std::int32_t>& products,
                                                    const QDate& start, const QDate& end);

// The journal of the store from `start` to `end` into the template's sheet: a section per
// product, "Кладовщик" under the last one. Refused when no product has a counted lot.
FormFill FillGoodsMovementJournal(jet::Database& database, sheet::Workbook& book,
                                  std::int32_t storeId, const std::vector<std::int32_t>& products,
                                  const QDate& start, const QDate& end);

// The store's name, empty for an unknown store.
QString StoreName(jet::Database& database, std::int32_t storeId);

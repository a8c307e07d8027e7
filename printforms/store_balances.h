#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kStoreBalances = QStringLiteral("Остатки продуктов на выбранную дату");

// The store's balance of each product and unit at the end of `date`, counted as the store list
// counts it, by product name. Refused when the store holds no counted lot.
FormFill FillStoreBalances(jet::Database& database, sheet::Workbook& book, std::int32_t storeId,
                           const QDate& date);

#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"
#include "printforms/report_questions.h"

namespace sheet {
class Workbook;
}

// The costing card of a dish (unified form ОП-1): its products, the nested cards taken apart and
// summed, with the norm, price and sum for 100 dishes, then the raw set's cost, the markup and
// the sale price of one dish.

inline const QString kCostingCard = QStringLiteral("Калькуляционная карточка");

// Fills the template's sheet for the card `cardId`: one calculation for 100 dishes of 100 g, or
// (`byOutputs`) one per active type of eaters with an output for the dish, by id. The norm is
// the brutto per 100 g × the output ÷ 1000 in kg; prices per kg as `prices` asks. A product
// without a price reads "нет цены" in its price and sum cells and adds nothing: a note under the
// table names it as left out of the raw set's cost and the sale price, and the user is warned
// with the same text. Refused for an unknown card or one without products, and by outputs for a
// dish without an output for any active type.
FormFill FillCostingCard(jet::Database& database, sheet::Workbook& book, std::int32_t cardId,
                         bool byOutputs, const CostingCardAnswer& prices);

// Asks the date and prices of the card (ReportDialogs().askCostingCard) and prints it; a cancel
// prints nothing. True when a file was saved.
bool PrintCostingCard(jet::Database& database, std::int32_t cardId, bool byOutputs);

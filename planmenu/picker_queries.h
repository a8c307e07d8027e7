#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"
#include "platform/jet/value.h"

// The card queries of the dish picker and the rows its two lists show.

enum class DishSearchField { DishName, Product };

// Which cards a query lists.
enum class DishCardQueryMode {
    ChosenDish = 0,  // the card `cardId`
    EveryCard = 1,
    Search = 2,          // the cards whose name, or one of whose products, holds the text
    ChosenAtOutput = 3,  // the card `cardId`, its nutrients for `output` grams
};

struct DishCardQuery {
    QString sql;
    std::vector<jet::Value> parameters;
};

// The query of `mode`, ordered by dish name. With a type of eaters (`eaterTypeId` not 0) the
// nutrients are those of the card's output for that type (of `output` grams in
// ChosenAtOutput), else per 100 g. The search ignores letter case, Cyrillic included; its
// text goes to LIKE as a pattern and lists a card once however many of its products match.
DishCardQuery QueryDishCards(DishCardQueryMode mode, std::int32_t eaterTypeId, std::int32_t cardId,
                             std::int32_t output, const QString& searchText, DishSearchField field);

// Column texts of a card row, in the lists' order.
enum DishCardColumn {
    kDishName,
    kDishProtein,
    kDishFat,
    kDishCarbohydrates,
    kDishCalories,
    kDishOutput,
    kDishCardId,
    kDishColumnCount
};

// The rows of the query, kDishColumnCount texts each; an `outputOverride` of 0 or more stands
// in the output column. A query that cannot be opened gives no rows.
std::vector<QStringList> ReadDishCardRows(jet::Database& database, const DishCardQuery& query,
                                          std::int32_t outputOverride);

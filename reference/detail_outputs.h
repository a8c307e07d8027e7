#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"
#include "reference/detail_rows.h"

// A vitamin shown in the dish lists: its id and short name.
struct ShownVitamin {
    std::int32_t id = 0;
    QString shortName;
};

// The vitamins shown on cards, in the order the vitamin table gives them; empty when the table
// cannot be read.
std::vector<ShownVitamin> ShownVitamins(jet::Database& database);

// The row that closes the group of type of eaters `eaterTypeId` in the composition of dish
// `dishId`: "Выход блюда, г", the portion weights joined by "/", per-portion nutrients and
// vitamins, the actual cost of a portion by today's receipt prices and the planned cost, in
// bold and the caption colour. Without an output of an active type of eaters for the dish it
// holds the caption alone, unstyled.
DetailRow DishOutputRow(jet::Database& database, std::int32_t dishId, std::int32_t eaterTypeId,
                        const ListColumnLayout& layout, const std::vector<ShownVitamin>& vitamins,
                        const QDate& today);

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/jet/database.h"

// Documents the program composes from other documents: a receipt from an order, a day menu from
// plan-menu days. Each is written in one transaction; a database error rolls it back and goes
// to the caller.

// The sale-by date of a lot of `productId` received on `day`: from the product's shelf life
// when its unit of time is 1 to 5; a null date for another unit or a missing product.
QDate LotSaleByDate(jet::Database& database, std::int32_t productId, const QDate& day);

// Writes an approved receipt dated now for the order, with its sum and supplier and the next
// receipt number of the year, and one lot per order line. Answers the receipt's id. The order's
// own state is left to the caller.
std::int32_t BuildReceiptFromOrder(jet::Database& database, std::int32_t orderId);

// The approved orders without a receipt yet.
int CountOpenOrders(jet::Database& database);

// A (type of menu, planned day) pair chosen for a day menu.
using PlanDayPair = std::pair<std::int32_t, std::int32_t>;

// "T*D/T*D" of the usable pairs (both ids above 0), in their order.
QString PlanDayListText(const std::vector<PlanDayPair>& pairs);

struct DayMenuFill {
    std::int32_t dayMenuId = 0;  // 0: no pair was usable
    QStringList skippedDishes;   // names of the dishes left out, in the order met
};
// Thrown when the chosen plan menus group their dishes differently (by dish categories and by
// meals); nothing is written.
struct MixedPlanGrouping {};
// Builds a day menu dated today from the plan-menu days of the usable pairs: one point per dish
// and meal (dish category for a type of menu grouped by categories), each with a zero eater
// quantity per active type of eaters of its type of menu. A dish without an output for those
// types of eaters or without recipe lines is left out and named.
DayMenuFill FillDayMenuFromPlan(jet::Database& database, const std::vector<PlanDayPair>& pairs);

// The message naming the dishes left out ("Блюдо "…" не добавлено, …"); empty when none.
QString SkippedDishesMessage(const QStringList& names);

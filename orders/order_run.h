#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "calc/plan_days.h"
#include "orders/order_days.h"
#include "orders/order_document.h"
#include "platform/jet/database.h"

// The automatic order run: for each menu type of the order settings with a type of eaters in
// use, the user chooses the first planned day; the plan-menu demand of the days covered becomes
// needs per product, set against today's store balances, and one approved order is written
// from the shortfalls and shown.

// What the day dialog shows for one menu type.
struct OrderDayChoice {
    std::int32_t menuTypeId = 0;
    QString caption;  // the menu type's name
    std::vector<PlanDay> days;
    std::int32_t preselectedDayId = 0;  // the recommended day; 0: the first day
    QString note;                       // empty: no note
};

struct OrderRunPorts {
    // The first day chosen, or nothing when the user cancelled (the run then ends).
    std::function<std::optional<std::int32_t>(const OrderDayChoice&)> chooseFirstDay;
    // Shows the order just written in the store document editor, modally.
    std::function<void(std::int32_t orderId)> showOrder;
};

enum class OrderRunOutcome { Cancelled, NothingShort, Ordered, Failed };

struct OrderRunResult {
    OrderRunOutcome outcome = OrderRunOutcome::NothingShort;
    std::int32_t orderId = 0;
    std::vector<OrderedMenuType> menuTypes;
};

// The choice offered for menu type `menuTypeId` covering `dayCount` days.
OrderDayChoice BuildOrderDayChoice(jet::Database& database, std::int32_t menuTypeId, int dayCount);

// The whole run on `today`. Tells the user when nothing is short, when it failed ("Автозаказ
// не выполнен: " and the reason; no order is written) and which products it left out for want
// of a unit factor.
OrderRunResult RunAutoOrder(jet::Database& database, const OrderRunPorts& ports,
                            const QDate& today);

#include "orders/order_days.h"

#include <algorithm>

#include "calc/plan_days.h"
#include "common/query_helpers.h"

std::vector<std::int32_t> OrderedDays(jet::Database& database, std::int32_t menuTypeId,
                                      std::int32_t firstDayId, int dayCount) {
    std::vector<std::int32_t> days;
    const int count = std::max(dayCount, 1);
    for (int place = 0; place < count; ++place) {
        const std::int32_t day =
            PlanDayAfter(database, firstDayId, place, menuTypeId, PastLastDay::Wrap);
        if (day == 0) {
            return {};
        }
        days.push_back(day);
    }
    return days;
}

QString OrderDayCondition(const std::vector<std::int32_t>& days) {
    QString condition;
    for (const std::int32_t day : days) {
        condition += (condition.isEmpty() ? QStringLiteral(" pm.id_day = ")
                                          : QStringLiteral(" or pm.id_day = ")) +
                     QString::number(day);
    }
    return condition;
}

DayRecommendation RecommendFirstDay(jet::Database& database, std::int32_t menuTypeId,
                                    int dayCount) {
    DayRecommendation recommendation;
    jet::Recordset latest = database.OpenRecordset(
        QStringLiteral("select zakaz.id_day from zakaz, orders where orders.id=zakaz.id_orders "
                       "and zakaz.id_type_menu=? order by orders.odate desc, orders.id desc, "
                       "zakaz.IDZ desc"),
        {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
    if (latest.EOF_()) {
        return recommendation;
    }
    recommendation.lastFirstDayId = latest.value(0).toInt();
    recommendation.dayId = PlanDayAfter(database, recommendation.lastFirstDayId,
                                        std::max(dayCount, 1), menuTypeId, PastLastDay::Wrap);
    if (recommendation.dayId == 0) {
        return recommendation;
    }
    const auto dayName = [&](std::int32_t dayId) {
        return LookupValue(database, QStringLiteral("select dname from days where id=?"),
                           {jet::Value(dayId)}, QStringLiteral("dname"))
            .toString();
    };
    recommendation.note = QStringLiteral("Примечание: Последний заказ рассчитывался с ") +
                          dayName(recommendation.lastFirstDayId) +
                          QStringLiteral(". Рекомендуем начать с ") +
                          dayName(recommendation.dayId) + QStringLiteral(".");
    return recommendation;
}

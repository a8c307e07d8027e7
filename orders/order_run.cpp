#include "orders/order_run.h"

#include "common/action_log.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "orders/order_balances.h"
#include "orders/order_demand.h"
#include "platform/jet/error.h"

namespace {

struct SettingsRow {
    std::int32_t settingsId = 0;
    std::int32_t menuTypeId = 0;
    std::int32_t storeId = 0;
    int dayCount = 0;
};

// Settings rows with at least one type of eaters in use, in the order they were saved.
std::vector<SettingsRow> ActiveSettings(jet::Database& database) {
    std::vector<SettingsRow> rows;
    jet::Recordset settings = database.OpenRecordset(
        QStringLiteral("select IDAvt, id_type_menu, id_storge, day from AvtZak where exists "
                       "(select 1 from AvtZak_Point, type_eating where "
                       "type_eating.id=AvtZak_Point.id_type_eating and type_eating.status=-1 "
                       "and AvtZak_Point.IDAvt=AvtZak.IDAvt) order by IDAvt"),
        jet::RecordsetType::Snapshot);
    for (; !settings.EOF_(); settings.MoveNext()) {
        rows.push_back({settings.value(0).toInt(), settings.value(1).toInt(),
                        settings.value(2).toInt(), settings.value(3).toInt()});
    }
    return rows;
}

void ClearRunTables(jet::Database& database) {
    for (const char* table : {"VREM_TAB", "VREM_OS", "VREM_TAB_KOL"}) {
        database.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
}

}  // namespace

OrderDayChoice BuildOrderDayChoice(jet::Database& database, std::int32_t menuTypeId, int dayCount) {
    OrderDayChoice choice;
    choice.menuTypeId = menuTypeId;
    choice.caption = LookupValue(database, QStringLiteral("select tname from type_menu where id=?"),
                                 {jet::Value(menuTypeId)}, QStringLiteral("tname"))
                         .toString();
    choice.days = MenuTypeDays(database, menuTypeId);
    if (choice.days.empty()) {
        return choice;
    }
    const DayRecommendation recommendation = RecommendFirstDay(database, menuTypeId, dayCount);
    choice.preselectedDayId = recommendation.dayId;
    choice.note = recommendation.note;
    return choice;
}

OrderRunResult RunAutoOrder(jet::Database& database, const OrderRunPorts& ports,
                            const QDate& today) {
    OrderRunResult result;
    QStringList leftOut;
    try {
        {
            jet::Transaction transaction(database);
            ClearRunTables(database);
            FillOrderBalances(database, today);
            transaction.Commit();
        }
        for (const SettingsRow& settings : ActiveSettings(database)) {
            const std::optional<std::int32_t> firstDay = ports.chooseFirstDay(
                BuildOrderDayChoice(database, settings.menuTypeId, settings.dayCount));
            if (!firstDay) {
                result.outcome = OrderRunOutcome::Cancelled;
                return result;
            }
            result.menuTypes.push_back({settings.menuTypeId, *firstDay});
            const QString condition = OrderDayCondition(
                OrderedDays(database, settings.menuTypeId, *firstDay, settings.dayCount));
            LogAction(QStringLiteral("Выполняется автозаказ с условием ") + condition);
            if (condition.isEmpty()) {
                continue;
            }
            jet::Transaction transaction(database);
            database.Execute(QStringLiteral("DELETE FROM VREM_TAB_KOL"));
            CollectOrderDemand(database, settings.menuTypeId, settings.settingsId, condition);
            for (const QString& name : ComputeOrderNeeds(database, settings.storeId, today)) {
                if (!leftOut.contains(name)) {
                    leftOut << name;
                }
            }
            SetNeedsAgainstBalances(database, settings.storeId);
            transaction.Commit();
        }
        result.orderId = WriteOrderDocument(database, result.menuTypes, today);
    } catch (const jet::Error& error) {
        result.outcome = OrderRunOutcome::Failed;
        ui::MsgBox(QStringLiteral("Автозаказ не выполнен: ") + error.description(),
                   ui::Icon::Warning);
        return result;
    }
    if (result.orderId == 0) {
        ui::MsgBox(QStringLiteral("На указанные дни продуктов на складе достаточное количество. "
                                  "Автозаказ не выполнен."),
                   ui::Icon::Information);
    } else {
        result.outcome = OrderRunOutcome::Ordered;
    }
    if (!leftOut.isEmpty()) {
        ui::MsgBox(QStringLiteral("В заказ не включены продукты, у единицы измерения которых не "
                                  "задан вес в граммах: ") +
                       leftOut.join(QStringLiteral(", ")),
                   ui::Icon::Warning);
    }
    if (result.orderId != 0) {
        ports.showOrder(result.orderId);
    }
    return result;
}

#include "orders/order_reminder.h"

#include <algorithm>

#include "calc/expired_write_off.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "platform/jet/error.h"

namespace {

constexpr int kMaxDayCount = 5;

void CapFirstDayCount(jet::Database& database) {
    jet::Transaction transaction(database);
    database.Execute(
        QStringLiteral("UPDATE AvtZak SET day=? WHERE day>? AND IDAvt=(select min(IDAvt) from "
                       "AvtZak)"),
        {kMaxDayCount, kMaxDayCount});
    transaction.Commit();
}

}  // namespace

bool AutoOrderDue(jet::Database& database, int dayCount, const QDate& today) {
    const jet::Value latest = LookupValue(
        database,
        QStringLiteral("select max(odate) as v from zakaz, orders where orders.id=zakaz.id_orders "
                       "and orders.status=-1"),
        QStringLiteral("v"));
    if (!latest.isNumeric()) {
        return true;
    }
    return latest.toDate().addDays(std::max(dayCount, 1)) <= today;
}

void CheckAutoOrderDue(jet::Database& database, const OrderReminderPorts& ports,
                       const QDate& today) {
    if (!InfSwitch(database, QStringLiteral("VestSkl"))) {
        return;
    }
    try {
        CapFirstDayCount(database);
        jet::Recordset counted = database.OpenRecordset(
            QStringLiteral("select AvtZak.day from AvtZak, AvtZak_Point where "
                           "AvtZak.IDAvt=AvtZak_Point.IDAvt and AvtZak_Point.kol>0 order by "
                           "AvtZak.IDAvt, AvtZak_Point.IDAP"),
            jet::RecordsetType::Snapshot);
        if (counted.EOF_() || !AutoOrderDue(database, counted.value(0).toInt(), today)) {
            return;
        }
    } catch (const jet::Error& error) {
        ui::MsgBox(QStringLiteral("Автозаказ не выполнен: ") + error.description(),
                   ui::Icon::Warning);
        return;
    }
    if (CountRecords(database, QStringLiteral("select id from plan_menu")) == 0) {
        ui::MsgBox(QStringLiteral("Невозможно выполнить автоматический заказ продуктов питания, "
                                  "так как не заполнен справочник \"План-меню\"."),
                   ui::Icon::Warning);
        return;
    }
    ui::MsgBox(QStringLiteral("Необходимо выполнить заказ продуктов."), ui::Icon::Information);
    if (const std::optional<std::int32_t> written = RunExpiredWriteOff(database)) {
        ports.showWriteOff(*written);
    }
    ports.runOrder();
}

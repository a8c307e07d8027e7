#include "calc/plan_days.h"

#include <vector>

#include "calc/sql_values.h"
#include "common/message_box.h"
#include "common/program_values.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "platform/jet/error.h"

bool CreatePlanDays(jet::Database& database, std::int32_t menuTypeId, int count) {
    const int existing =
        LookupValue(database,
                    QStringLiteral("select count(id)as v from days where id_type_menu=") +
                        SqlId(menuTypeId) + QStringLiteral(";"),
                    QStringLiteral("v"))
            .toInt();
    if (existing > 0) {
        return false;
    }
    if (count == 0) {
        const QString name = LookupValue(database,
                                         QStringLiteral("select * from type_menu where id=") +
                                             SqlId(menuTypeId) + QStringLiteral(";"),
                                         QStringLiteral("tname"))
                                 .toString();
        const QString answer =
            ui::InputBox(QStringLiteral("Введите количество дней, на которое Вы будете составлять "
                                        "план-меню \"") +
                             name +
                             QStringLiteral("\" (например, для 10-дневного меню введите 10)."),
                         kApplicationTitle, QStringLiteral("10"))
                .trimmed();
        if (answer.isEmpty()) {
            return false;
        }
        double number = 0;
        if (!jet::ParseNumber(answer, &number) || number != static_cast<int>(number) ||
            number < -32768 || number > 32767) {
            ui::MsgBox(QStringLiteral("Количество дней должно быть целым числом от 1 до 32767."),
                       ui::Icon::Warning);
            return false;
        }
        count = static_cast<int>(number);
        if (count == 0) {
            ui::MsgBox(QStringLiteral("Не введено количество дней!"), ui::Icon::Warning);
            return false;
        }
    }
    if (count <= 0) {
        return false;
    }
    jet::Transaction transaction(database);
    jet::Recordset days = database.OpenRecordset(QStringLiteral("select * from days;"));
    for (int i = 1; i <= count; ++i) {
        days.AddNew();
        days.setValue(QStringLiteral("dname"), QStringLiteral("День ") + QString::number(i));
        days.setValue(QStringLiteral("id_type_menu"), menuTypeId);
        days.Update();
    }
    transaction.Commit();
    return true;
}

std::int32_t PlanDayAfter(jet::Database& database, std::int32_t dayId, std::int32_t places,
                          std::int32_t menuTypeId, PastLastDay pastLast) {
    if (places < 0) {
        return 0;
    }
    std::vector<std::int32_t> cycle;
    try {
        jet::Recordset days =
            database.OpenRecordset(QStringLiteral("select * from days where id_type_menu=") +
                                       SqlId(menuTypeId) + QStringLiteral(" order by id;"),
                                   jet::RecordsetType::Snapshot);
        for (; !days.EOF_(); days.MoveNext()) {
            cycle.push_back(days.value(QStringLiteral("id")).toInt());
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return 0;
    }
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        if (cycle[i] == dayId) {
            std::size_t target = i + static_cast<std::size_t>(places);
            if (pastLast == PastLastDay::Wrap) {
                target %= cycle.size();
            }
            return target < cycle.size() ? cycle[target] : 0;
        }
    }
    return 0;
}

std::vector<PlanDay> MenuTypeDays(jet::Database& database, std::int32_t menuTypeId) {
    std::vector<PlanDay> days;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select id, dname from days where id_type_menu=? order by id"),
        {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        days.push_back({rows.value(0).toInt(), rows.value(1).toString()});
    }
    return days;
}

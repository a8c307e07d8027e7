#include "calc/dish_repeats.h"

#include <algorithm>
#include <vector>

#include "calc/sql_values.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "platform/jet/error.h"

namespace {

// The first two ids of the query, 0 for those missing.
std::pair<std::int32_t, std::int32_t> FirstTwoIds(jet::Database& database, const QString& sql) {
    std::pair<std::int32_t, std::int32_t> ids{0, 0};
    try {
        jet::Recordset rows = database.OpenRecordset(sql, jet::RecordsetType::Snapshot);
        if (!rows.EOF_()) {
            ids.first = rows.value(QStringLiteral("id")).toInt();
            rows.MoveNext();
            if (!rows.EOF_()) {
                ids.second = rows.value(QStringLiteral("id")).toInt();
            }
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    return ids;
}

}  // namespace

NeighbourDaySet NeighbourDays(jet::Database& database, std::int32_t menuTypeId,
                              std::int32_t dayId) {
    NeighbourDaySet neighbours;
    const QString days =
        QStringLiteral("select top 2 id from days where id_type_menu=") + SqlId(menuTypeId);
    const QString day = SqlId(dayId);
    std::tie(neighbours.AfterDayA, neighbours.AfterDayB) =
        FirstTwoIds(database, dayId > 0 ? QStringLiteral("select * from (") + days +
                                              QStringLiteral(" and id >") + day +
                                              QStringLiteral(" order by id asc) order by id desc")
                                        : days + QStringLiteral(" ORDER BY id desc"));
    if (neighbours.AfterDayA == 0) {
        std::tie(neighbours.AfterDayA, neighbours.AfterDayB) =
            FirstTwoIds(database, QStringLiteral("select * from (") + days +
                                      QStringLiteral(" order by id asc) order by id desc"));
    }
    const QString first =
        QStringLiteral("select top 1 id from days where id_type_menu=") + SqlId(menuTypeId);
    if (neighbours.AfterDayB == 0) {
        neighbours.AfterDayB =
            LookupValue(database, first + QStringLiteral(" order by id asc"), QStringLiteral("id"))
                .toInt();
    }
    std::tie(neighbours.BeforeDayA, neighbours.BeforeDayB) =
        FirstTwoIds(database, dayId > 0 ? QStringLiteral("select * from (") + days +
                                              QStringLiteral(" and id <") + day +
                                              QStringLiteral(" order by id desc ) order by id asc")
                                        : days + QStringLiteral(" ORDER BY id asc"));
    if (neighbours.BeforeDayA == 0) {
        std::tie(neighbours.BeforeDayA, neighbours.BeforeDayB) =
            FirstTwoIds(database, days + QStringLiteral(" order by id desc"));
    }
    if (neighbours.BeforeDayB == 0) {
        neighbours.BeforeDayB =
            LookupValue(database, first + QStringLiteral(" order by id desc"), QStringLiteral("id"))
                .toInt();
    }
    return neighbours;
}

bool FindDishRepeats(jet::Database& database, const DishRepeatQuery& query) {
    const std::int32_t menuTypeId = query.menuTypeId;
    const std::int32_t cardId = query.cardId;
    const std::int32_t dayId = query.dayId;
    const QString base =
        QStringLiteral(
            "select dname, d.id from plan_menu as p, days as d where d.id=p.id_day and "
            "id_card_recipes=") +
        SqlId(cardId) + QStringLiteral(" and id_type_menu=") + SqlId(menuTypeId);
    const QString excluded = query.leftOutRowId > 0
                                 ? QStringLiteral(" and p.id<>") + SqlId(query.leftOutRowId)
                                 : QString();
    if (query.gapTest) {
        try {
            std::vector<std::int32_t> cycle;
            jet::Recordset days =
                database.OpenRecordset(QStringLiteral("select id from days where id_type_menu=") +
                                           SqlId(menuTypeId) + QStringLiteral(" order by id"),
                                       jet::RecordsetType::Snapshot);
            for (; !days.EOF_(); days.MoveNext()) {
                cycle.push_back(days.value(QStringLiteral("id")).toInt());
            }
            jet::Recordset rows = database.OpenRecordset(base + QStringLiteral(" order by d.id"),
                                                         jet::RecordsetType::Snapshot);
            std::ptrdiff_t previous = -1;
            for (; !rows.EOF_(); rows.MoveNext()) {
                const std::ptrdiff_t position =
                    std::find(cycle.begin(), cycle.end(),
                              rows.value(QStringLiteral("id")).toInt()) -
                    cycle.begin();
                if (previous >= 0 && position - previous <= 2) {
                    return true;
                }
                previous = position;
            }
        } catch (const jet::Error& error) {
            LogSkippedError(error);
        }
    }
    const auto countOn = [&](std::int32_t a, std::int32_t b) {
        return CountRecords(database, base + QStringLiteral(" and (d.id=") + SqlId(a) +
                                          QStringLiteral(" or d.id=") + SqlId(b) +
                                          QStringLiteral(") ") + excluded +
                                          QStringLiteral(" order by d.id"));
    };
    const NeighbourDaySet neighbours = NeighbourDays(database, menuTypeId, dayId);
    if (countOn(neighbours.BeforeDayA, neighbours.BeforeDayB) >= 1 ||
        countOn(neighbours.AfterDayA, neighbours.AfterDayB) >= 1) {
        return true;
    }
    const int onDay = CountRecords(database, base + QStringLiteral(" and (d.id=") + SqlId(dayId) +
                                                 QStringLiteral(" ) ") + excluded +
                                                 QStringLiteral(" order by d.id"));
    return onDay >= (query.needTwo ? 2 : 1);
}

bool CanAddDishToPlanDay(jet::Database& database, const PlanDayDish& dish) {
    const std::int32_t dayId = dish.dayId;
    const std::int32_t cardId = dish.cardId;
    const std::int32_t mealId = dish.mealId;
    const int menuTypeStatus = dish.menuTypeStatus;
    const QString meal =
        menuTypeStatus == 2 ? QStringLiteral(" and id_eating=") + SqlId(mealId) : QString();
    const QString where = QStringLiteral(" from plan_menu where id_day=") + SqlId(dayId) +
                          QStringLiteral(" and id_card_recipes=") + SqlId(cardId) + meal +
                          QStringLiteral(";");
    if (LookupValue(database, QStringLiteral("select count(id)as v") + where, QStringLiteral("v"))
            .toInt() == 0) {
        return true;
    }
    bool conflict = dish.keptRowId == 0;
    if (!conflict) {
        try {
            jet::Recordset rows = database.OpenRecordset(QStringLiteral("select id") + where,
                                                         jet::RecordsetType::Snapshot);
            for (; !rows.EOF_() && !conflict; rows.MoveNext()) {
                conflict = rows.value(QStringLiteral("id")).toInt() != dish.keptRowId;
            }
        } catch (const jet::Error& error) {
            LogSkippedError(error);
        }
    }
    if (!conflict) {
        return true;
    }
    const auto name = [&](const QString& table, std::int32_t id, const QString& field) {
        return LookupValue(database,
                           QStringLiteral("select * from ") + table + QStringLiteral(" where id=") +
                               SqlId(id),
                           field)
            .toString();
    };
    QString text = QStringLiteral("Выполнение операции невозможно. Блюдо \"") +
                   name(QStringLiteral("card_recipes"), cardId, QStringLiteral("cname")) +
                   QStringLiteral("\" ");
    if (menuTypeStatus == 2) {
        text += QStringLiteral("для ") +
                name(QStringLiteral("eating"), mealId, QStringLiteral("ename")) +
                QStringLiteral("а");
    }
    text += QStringLiteral(" в дне \"") +
            name(QStringLiteral("days"), dayId, QStringLiteral("dname")) +
            QStringLiteral("\" уже добавлено.");
    ui::MsgBox(text, ui::Icon::Warning);
    return false;
}

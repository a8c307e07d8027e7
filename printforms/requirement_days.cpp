#include "printforms/requirement_days.h"

#include "calc/sql_values.h"

std::map<std::int32_t, int> DayMenusEaters(jet::Database& database,
                                           const std::vector<std::int32_t>& dayMenus) {
    std::map<std::int32_t, int> eaters;
    for (const std::int32_t dayMenu : dayMenus) {
        jet::Recordset counts = database.OpenRecordset(
            QStringLiteral("SELECT q.id_type_eating, max(q.quantity) AS n "
                           "FROM quantity_eating AS q INNER JOIN day_menu_point AS p "
                           "ON p.id = q.id_day_menu_point WHERE p.id_day_menu = ? "
                           "GROUP BY q.id_type_eating"),
            {jet::Value(dayMenu)}, jet::RecordsetType::Snapshot);
        for (; !counts.EOF_(); counts.MoveNext()) {
            eaters[counts[QStringLiteral("id_type_eating")].toInt()] +=
                counts[QStringLiteral("n")].toInt();
        }
    }
    return eaters;
}

std::vector<RequirementDay> ApprovedRequirements(jet::Database& database, const QDate& start,
                                                 const QDate& end) {
    std::vector<RequirementDay> days;
    std::map<std::int32_t, std::size_t> byId;
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT r.IDM, r.[date] AS d, m.ID_day_menu FROM menutr AS r "
                       "LEFT JOIN menutm AS m ON m.IDM = r.IDM WHERE r.status = -1 AND r.[date] >= ") +
            SqlDate(start) + QStringLiteral(" AND r.[date] ") + SqlUpToEndOf(end) +
            QStringLiteral(" ORDER BY r.[date], r.IDM, m.ID_day_menu"),
        jet::RecordsetType::Snapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const std::int32_t id = rs[QStringLiteral("IDM")].toInt();
        auto found = byId.find(id);
        if (found == byId.end()) {
            found = byId.emplace(id, days.size()).first;
            days.push_back({id, rs[QStringLiteral("d")].toDate(), {}, {}});
        }
        if (!rs[QStringLiteral("ID_day_menu")].isNull()) {
            days[found->second].dayMenus.push_back(rs[QStringLiteral("ID_day_menu")].toInt());
        }
    }
    for (RequirementDay& day : days) {
        day.eaters = DayMenusEaters(database, day.dayMenus);
    }
    return days;
}

std::vector<EaterType> ChildrenTypes(jet::Database& database) {
    std::vector<EaterType> types;
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT id, ename, shname FROM type_eating WHERE Pes IS NULL OR Pes <> -1 "
                       "ORDER BY id"),
        jet::RecordsetType::Snapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        types.push_back({rs[QStringLiteral("id")].toInt(), rs[QStringLiteral("ename")].toString(),
                         rs[QStringLiteral("shname")].toString()});
    }
    return types;
}

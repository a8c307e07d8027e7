#include "orders/order_settings.h"

#include <cmath>
#include <limits>

#include "common/query_helpers.h"

namespace {

// A type of eaters' short name as a list shows it.
QString ListName(const QString& name) {
    QString text = name;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

// The number in `text` with "," or "." as its decimal point; nothing when it is no number.
std::optional<double> TypedNumber(const QString& text) {
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::vector<SettingsTab> SettingsTabs(jet::Database& database) {
    std::vector<SettingsTab> tabs;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select distinct tm.id, tm.tname from type_menu as tm, type_eating as te "
                       "where te.status=-1 and te.id_type_menu=tm.id order by tm.id"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        tabs.push_back({rows.value(0).toInt(), rows.value(1).toString()});
    }
    return tabs;
}

std::optional<int> LoadSettingsWorkCopy(jet::Database& database) {
    {
        jet::Transaction transaction(database);
        database.Execute(QStringLiteral(
            "DELETE FROM AvtZak_Point WHERE id_type_eating NOT IN (select id from type_eating)"));
        database.Execute(QStringLiteral(
            "DELETE FROM AvtZak_Point WHERE IDAvt IN (select IDAvt from AvtZak where not exists "
            "(select 1 from type_eating where type_eating.id_type_menu=AvtZak.id_type_menu))"));
        database.Execute(
            QStringLiteral("DELETE FROM AvtZak WHERE not exists (select 1 from type_eating where "
                           "type_eating.id_type_menu=AvtZak.id_type_menu)"));
        database.Execute(QStringLiteral(
            "INSERT INTO AvtZak_Point (IDAvt, id_type_eating, kol) SELECT a.IDAvt, te.id, 0 FROM "
            "AvtZak AS a, type_eating AS te WHERE te.id_type_menu=a.id_type_menu AND not exists "
            "(select 1 from AvtZak_Point AS p where p.IDAvt=a.IDAvt and "
            "p.id_type_eating=te.id) ORDER BY a.IDAvt, te.id"));
        transaction.Commit();
    }
    jet::Transaction transaction(database);
    database.Execute(QStringLiteral("DELETE FROM AVTZAK1"));
    database.Execute(QStringLiteral(
        "INSERT INTO AVTZAK1 (id_storge, id_type_menu, day, id_type_eating, kol, status) SELECT "
        "a.id_storge, a.id_type_menu, a.day, p.id_type_eating, p.kol, -1 FROM AvtZak AS a, "
        "AvtZak_Point AS p WHERE a.IDAvt=p.IDAvt ORDER BY a.IDAvt, p.IDAP"));
    transaction.Commit();
    const jet::Value day = LookupValue(
        database, QStringLiteral("select day from AVTZAK1 order by IDAv"), QStringLiteral("day"));
    if (CountRecords(database, QStringLiteral("select IDAv from AVTZAK1")) == 0) {
        return std::nullopt;
    }
    return day.toInt();
}

SettingsTabState ShowSettingsTab(jet::Database& database, std::int32_t menuTypeId, int dayCount) {
    SettingsTabState state;
    const QString workRows = QStringLiteral(
        "select w.IDAv, w.status, w.id_storge, te.id, te.shname, w.kol from AVTZAK1 AS w, "
        "type_eating AS te where te.status=-1 and w.id_type_eating=te.id and w.id_type_menu=? "
        "order by w.IDAv");
    {
        jet::Recordset rows = database.OpenRecordset(workRows, {jet::Value(menuTypeId)},
                                                     jet::RecordsetType::Snapshot);
        if (!rows.EOF_()) {
            state.inUse = rows.value(1).toBool();
            state.storeId = rows.value(2).toInt();
            for (; !rows.EOF_(); rows.MoveNext()) {
                state.rows.push_back({rows.value(3).toInt(), ListName(rows.value(4).toString()),
                                      rows.value(5).toInt(), rows.value(0).toInt()});
            }
            return state;
        }
    }
    jet::Transaction transaction(database);
    jet::Recordset types = database.OpenRecordset(
        QStringLiteral("select id, shname from type_eating where status=-1 and id_type_menu=? "
                       "order by id"),
        {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
    for (; !types.EOF_(); types.MoveNext()) {
        const std::int32_t eaterTypeId = types.value(0).toInt();
        database.Execute(QStringLiteral("INSERT INTO AVTZAK1 (id_storge, id_type_menu, day, "
                                        "id_type_eating, kol, status) VALUES (0,?,?,?,0,0)"),
                         {menuTypeId, dayCount, eaterTypeId});
        state.rows.push_back({eaterTypeId, ListName(types.value(1).toString()), 0, 0});
    }
    transaction.Commit();
    return state;
}

void SetTabInUse(jet::Database& database, std::int32_t menuTypeId, bool inUse) {
    database.Execute(QStringLiteral("UPDATE AVTZAK1 SET status=? WHERE id_type_menu=?"),
                     {jet::Value(inUse), menuTypeId});
}

void SetTabStore(jet::Database& database, std::int32_t menuTypeId, std::int32_t storeId) {
    database.Execute(QStringLiteral("UPDATE AVTZAK1 SET id_storge=? WHERE id_type_menu=?"),
                     {storeId, menuTypeId});
}

std::int32_t SetEaterCount(jet::Database& database, std::int32_t menuTypeId,
                           std::int32_t eaterTypeId, int count, std::int32_t storeId, int dayCount,
                           bool inUse) {
    jet::Transaction transaction(database);
    database.Execute(
        QStringLiteral("UPDATE AVTZAK1 SET kol=? WHERE id_type_menu=? AND id_type_eating=?"),
        {count, menuTypeId, eaterTypeId});
    if (database.RecordsAffected() == 0) {
        database.Execute(QStringLiteral("INSERT INTO AVTZAK1 (id_storge, id_type_menu, day, "
                                        "id_type_eating, kol, status) VALUES (?,?,?,?,?,?)"),
                         {storeId, menuTypeId, dayCount, eaterTypeId, count, jet::Value(inUse)});
    }
    const std::int32_t workId =
        LookupValue(database,
                    QStringLiteral("select IDAv from AVTZAK1 where id_type_menu=? and "
                                   "id_type_eating=? order by IDAv"),
                    {menuTypeId, eaterTypeId}, QStringLiteral("IDAv"))
            .toInt();
    transaction.Commit();
    return workId;
}

void SaveSettings(jet::Database& database, bool useOrders, int dayCount) {
    jet::Transaction transaction(database);
    database.Execute(QStringLiteral("DELETE FROM AvtZak"));
    database.Execute(QStringLiteral("DELETE FROM AvtZak_Point"));
    if (useOrders) {
        jet::Recordset work = database.OpenRecordset(
            QStringLiteral("select id_storge, id_type_menu, id_type_eating, kol from AVTZAK1 "
                           "where status=-1 order by id_type_menu, IDAv"),
            jet::RecordsetType::Snapshot);
        jet::Recordset settings = database.OpenRecordset(QStringLiteral("select * from AvtZak"));
        std::int32_t menuTypeId = 0;
        std::int32_t settingsId = 0;
        for (; !work.EOF_(); work.MoveNext()) {
            if (work.value(1).toInt() != menuTypeId || settingsId == 0) {
                menuTypeId = work.value(1).toInt();
                settings.AddNew();
                settingsId = settings.value(QStringLiteral("IDAvt")).toInt();
                settings.setValue(QStringLiteral("id_storge"), work.value(0));
                settings.setValue(QStringLiteral("id_type_menu"), menuTypeId);
                settings.setValue(QStringLiteral("day"), dayCount);
                settings.Update();
            }
            database.Execute(QStringLiteral("INSERT INTO AvtZak_Point (IDAvt, id_type_eating, "
                                            "kol) VALUES (?,?,?)"),
                             {settingsId, work.value(2), work.value(3)});
        }
    }
    transaction.Commit();
}

void ClearSettingsWorkCopy(jet::Database& database) {
    database.Execute(QStringLiteral("DELETE FROM AVTZAK1"));
}

std::optional<int> ParseDayCount(const QString& text) {
    const std::optional<double> value = TypedNumber(text);
    if (!value || *value < 1 || *value != std::trunc(*value) ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::optional<int> ParseEaterCount(const QString& text) {
    const std::optional<double> value = TypedNumber(text);
    if (!value) {
        return std::nullopt;
    }
    const double whole = std::trunc(*value);
    if (whole < 1 || whole > 32767) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

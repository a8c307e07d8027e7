#include "planmenu/plan_menu_list.h"

#include "platform/jet/recordset.h"

namespace {

ListColumn Column(const QString& caption, int divisor, int minTwips, const QString& field,
                  ListSortKind sort) {
    ListColumn column;
    column.caption = caption;
    column.divisor = divisor;
    column.minTwips = minTwips;
    column.field = field;
    column.sort = sort;
    return column;
}

QString GroupField(int menuTypeStatus) {
    return GroupsByDishCategory(menuTypeStatus) ? QStringLiteral("tname") : QStringLiteral("ename");
}

// The dishes of a day with their group: by dish category or by meal.
QString DishesSql(int menuTypeStatus, const QString& dayParameter) {
    const QString head = QStringLiteral(
        "select c.id as cid, p.id, cname, [number] & iif(numrec is null,'',' (' & numrec & ')') "
        "as nom, ");
    if (GroupsByDishCategory(menuTypeStatus)) {
        return head + QStringLiteral("t.id as gid, tname, c.id from card_recipes as c, plan_menu "
                                     "as p, type_meal as t where p.id_card_recipes=c.id and "
                                     "p.id_day=") +
               dayParameter + QStringLiteral(" and c.id_type_meal=t.id order by t.id,p.id;");
    }
    return head + QStringLiteral("e.id as gid, ename, c.id from card_recipes as c, plan_menu as p, "
                                 "eating as e where p.id_card_recipes=c.id and p.id_day=") +
           dayParameter + QStringLiteral(" and p.id_eating=e.id order by e.id,p.id,c.id;");
}

}  // namespace

QString DishGroupCaption(int menuTypeStatus) {
    return GroupsByDishCategory(menuTypeStatus) ? QStringLiteral("Категория блюда")
                                                : QStringLiteral("Прием пищи");
}

ListColumnLayout PlanDayListLayout() {
    return {Column(QString(), 0, 0, QString(), kSortText),
            Column(QStringLiteral("День"), 2, 1000, QStringLiteral("dname"), kSortText),
            Column(QStringLiteral("id"), 0, 0, QStringLiteral("id"), kSortNumber)};
}

ListColumnLayout DayDishListLayout(int menuTypeStatus) {
    return {Column(QString(), 0, 0, QString(), kSortText),
            Column(DishGroupCaption(menuTypeStatus), 6, 2000, GroupField(menuTypeStatus), kSortText),
            Column(QStringLiteral("Блюдо"), 2, 5000, QStringLiteral("cname"), kSortText),
            Column(QStringLiteral("Номер рецептуры"), 6, 1000, QStringLiteral("nom"), kSortText),
            Column(QStringLiteral("cid"), 0, 0, QStringLiteral("c.id"), kSortNumber),
            Column(QStringLiteral("pid"), 0, 0, QStringLiteral("p.id"), kSortNumber)};
}

std::vector<PlanDayRow> ReadPlanDays(jet::Database& database, std::int32_t menuTypeId) {
    std::vector<PlanDayRow> rows;
    jet::Recordset days = database.OpenRecordset(
        QStringLiteral("select id, dname from days where id_type_menu=? order by id"),
        std::vector<jet::Value>{menuTypeId}, jet::RecordsetType::Snapshot);
    for (; !days.EOF_(); days.MoveNext()) {
        QString name = days.value(QStringLiteral("dname")).toString();
        name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        rows.push_back({days.value(QStringLiteral("id")).toInt(), name});
    }
    return rows;
}

std::vector<DayDishRow> ReadDayDishes(jet::Database& database, std::int32_t dayId,
                                      int menuTypeStatus) {
    std::vector<DayDishRow> rows;
    jet::Recordset dishes =
        database.OpenRecordset(DishesSql(menuTypeStatus, QStringLiteral("?")),
                               std::vector<jet::Value>{dayId}, jet::RecordsetType::Snapshot);
    const QString groupField = GroupField(menuTypeStatus);
    for (; !dishes.EOF_(); dishes.MoveNext()) {
        DayDishRow row;
        row.planMenuId = dishes.value(QStringLiteral("p.id")).toInt();
        row.cardId = dishes.value(QStringLiteral("cid")).toInt();
        row.groupId = dishes.value(QStringLiteral("gid")).toInt();
        row.groupName = dishes.value(groupField).toString().replace(QStringLiteral("\r\n"),
                                                                    QStringLiteral(" "));
        row.dishName = dishes.value(QStringLiteral("cname")).toString().replace(
            QStringLiteral("\r\n"), QStringLiteral(" "));
        row.number = dishes.value(QStringLiteral("nom")).toString();
        rows.push_back(row);
    }
    return rows;
}

DishOutputsList BuildDishOutputsList(jet::Database& database, std::int32_t menuTypeId,
                                     int menuTypeStatus, std::int32_t dayId) {
    DishOutputsList list;
    list.layout = {Column(QString(), 0, 0, QString(), kSortText),
                   Column(DishGroupCaption(menuTypeStatus), 6, 2000, GroupField(menuTypeStatus),
                          kSortText),
                   Column(QStringLiteral("Блюдо"), 4, 5000, QStringLiteral("cname"), kSortText),
                   Column(QStringLiteral("Номер рецептуры"), 8, 1000, QStringLiteral("nom"),
                          kSortText)};
    std::vector<QString> captions;
    jet::Recordset eaters = database.OpenRecordset(
        QStringLiteral("select shname from type_eating where id_type_menu=? and status=-1 "
                       "order by id"),
        std::vector<jet::Value>{menuTypeId}, jet::RecordsetType::Snapshot);
    for (; !eaters.EOF_(); eaters.MoveNext()) {
        captions.push_back(eaters.value(QStringLiteral("shname")).toString().replace(
            QLatin1Char('.'), QLatin1Char('_')));
    }
    const int divisor = 14 * static_cast<int>(captions.size());
    for (const QString& caption : captions) {
        list.layout.push_back(Column(caption, divisor, 1000, QStringLiteral("out"), kSortText));
    }
    list.layout.push_back(Column(QStringLiteral("cid"), 0, 0, QStringLiteral("cid"), kSortNumber));
    list.layout.push_back(Column(QStringLiteral("p.id"), 0, 0, QStringLiteral("p.id"), kSortNumber));
    for (const ListColumn& column : list.layout) {
        list.detailFields << column.caption;
        list.mainFields << column.field;
    }
    list.outputsTemplate =
        QStringLiteral("TRANSFORM First(output1) AS [out] select  output.id_card_recipe from  "
                       "output, type_eating where output.id_type_eating = type_eating.id and "
                       "output.id_card_recipe= @id@  and id_type_menu=") +
        QString::number(menuTypeId) +
        QStringLiteral(" group by  output.id_card_recipe PIVOT CStr([type_eating].[shname]);");
    list.dishesSql = DishesSql(menuTypeStatus, QString::number(dayId));
    return list;
}

QString ListRowStatusLine(int rowIndex, int rowCount, int selectedCount, bool multiSelection) {
    QString line = QStringLiteral("Строка: ") + QString::number(rowIndex) +
                   QStringLiteral(". Всего строк: ") + QString::number(rowCount) +
                   QStringLiteral(". ");
    if (multiSelection) {
        line += QStringLiteral("Выделено строк: ") + QString::number(selectedCount) +
                QStringLiteral(".");
    }
    return line;
}

int MenuTypeStatusOf(jet::Database& database, std::int32_t menuTypeId) {
    jet::Recordset type = database.OpenRecordset(
        QStringLiteral("select status from type_menu where id=?"),
        std::vector<jet::Value>{menuTypeId}, jet::RecordsetType::Snapshot);
    return type.EOF_() ? 0 : type.value(QStringLiteral("status")).toInt();
}

#include "reference/derived_documents.h"

#include <QDateTime>

#include "calc/document_sum.h"
#include "common/document_numbering.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"

namespace {

using jet::RecordsetType;

jet::Recordset ReadSnapshot(jet::Database& database, const QString& sql,
                            const std::vector<jet::Value>& parameters) {
    return database.OpenRecordset(sql, parameters, RecordsetType::Snapshot);
}

bool Exists(jet::Database& database, const QString& sql, const std::vector<jet::Value>& parameters) {
    return !ReadSnapshot(database, sql, parameters).EOF_();
}

const QString kOpenOrders = QStringLiteral(
    "select o.id from orders as o where o.status=-1 and o.status1=0");

// The grouping of a type of menu: 1 by dish categories, anything else by meals.
int StatusOfMenuType(jet::Database& database, std::int32_t menuType) {
    jet::Recordset row =
        ReadSnapshot(database, QStringLiteral("select status from type_menu where id=?"),
                     {jet::Value(menuType)});
    return row.EOF_() ? 0 : row.value(QStringLiteral("status")).toInt();
}

bool Usable(const PlanDayPair& pair) {
    return pair.first > 0 && pair.second > 0;
}

}  // namespace

QDate LotSaleByDate(jet::Database& database, std::int32_t productId, const QDate& day) {
    jet::Recordset product = ReadSnapshot(
        database, QStringLiteral("select time_storage, time_period from products where id=?"),
        {jet::Value(productId)});
    if (product.EOF_()) {
        return {};
    }
    const int period = product.value(QStringLiteral("time_period")).toInt();
    if (period < 1 || period > 5) {
        return {};
    }
    return BatchSaleByDate(database, productId, QDateTime(day, QTime(0, 0))).date();
}

int CountOpenOrders(jet::Database& database) {
    jet::Recordset rows = ReadSnapshot(database, kOpenOrders, {});
    int count = 0;
    for (; !rows.EOF_(); rows.MoveNext()) {
        ++count;
    }
    return count;
}

std::int32_t BuildReceiptFromOrder(jet::Database& database, std::int32_t orderId) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const QString number = NextDocumentNumber(database, 24);
    jet::Transaction transaction(database);
    jet::Recordset order = ReadSnapshot(database, QStringLiteral("select * from orders where id=?"),
                                        {jet::Value(orderId)});
    jet::Recordset receipt = database.OpenRecordset(QStringLiteral("select * from receipt"));
    receipt.AddNew();
    const std::int32_t receiptId = receipt.value(QStringLiteral("id")).toInt();
    receipt.setValue(QStringLiteral("rdate"), jet::Value::Date(today));
    receipt.setValue(QStringLiteral("rtime"), jet::Value::Date(jet::DateTimeToSerial(now) -
                                                               jet::DateToSerial(today)));
    if (!order.EOF_()) {
        receipt.setValue(QStringLiteral("sum"), order.value(QStringLiteral("sum")));
        receipt.setValue(QStringLiteral("id_supplier"), order.value(QStringLiteral("id_supplier")));
    }
    receipt.setValue(QStringLiteral("№docum"), number);
    receipt.setValue(QStringLiteral("status"), -1);
    receipt.Update();
    receipt.Close();

    jet::Recordset lots = database.OpenRecordset(QStringLiteral("select * from storage where 1=0"));
    for (jet::Recordset line =
             ReadSnapshot(database,
                          QStringLiteral("select * from order_point where id_orders=? "
                                         "order by id"),
                          {jet::Value(orderId)});
         !line.EOF_(); line.MoveNext()) {
        const jet::Value product = line.value(QStringLiteral("id_product"));
        lots.AddNew();
        lots.setValue(QStringLiteral("id_product"), product);
        lots.setValue(QStringLiteral("quantity"), line.value(QStringLiteral("quantity")));
        lots.setValue(QStringLiteral("id_receipt"), receiptId);
        lots.setValue(QStringLiteral("idss"), line.value(QStringLiteral("idss")));
        const QDate saleBy = LotSaleByDate(database, product.toInt(), today);
        if (saleBy.isValid()) {
            lots.setValue(QStringLiteral("date_realization"), jet::Value::Date(saleBy));
        }
        lots.setValue(QStringLiteral("cost"), line.value(QStringLiteral("cost")));
        lots.setValue(QStringLiteral("id_ed_izmer"), line.value(QStringLiteral("id_ed_izmer")));
        lots.setValue(QStringLiteral("status"), 0);
        lots.Update();
    }
    lots.Close();
    transaction.Commit();
    return receiptId;
}

QString PlanDayListText(const std::vector<PlanDayPair>& pairs) {
    QStringList items;
    for (const PlanDayPair& pair : pairs) {
        if (Usable(pair)) {
            items.append(QString::number(pair.first) + QLatin1Char('*') +
                         QString::number(pair.second));
        }
    }
    return items.join(QLatin1Char('/'));
}

DayMenuFill FillDayMenuFromPlan(jet::Database& database, const std::vector<PlanDayPair>& pairs) {
    DayMenuFill fill;
    std::vector<PlanDayPair> used;
    std::vector<int> statuses;
    for (const PlanDayPair& pair : pairs) {
        if (Usable(pair)) {
            used.push_back(pair);
            statuses.push_back(StatusOfMenuType(database, pair.first));
        }
    }
    if (used.empty()) {
        return fill;
    }
    for (int status : statuses) {
        if ((status == 1) != (statuses.front() == 1)) {
            throw MixedPlanGrouping{};
        }
    }
    const QString number = NextDayMenuNumber();
    jet::Transaction transaction(database);
    jet::Recordset header = database.OpenRecordset(QStringLiteral("select * from day_menu"));
    header.AddNew();
    fill.dayMenuId = header.value(QStringLiteral("id")).toInt();
    header.setValue(QStringLiteral("ddate"), jet::Value::Date(QDate::currentDate()));
    header.setValue(QStringLiteral("id_type_menu"), used.front().first);
    header.setValue(QStringLiteral("sum"), 0);
    header.setValue(QStringLiteral("nom"), number);
    header.setValue(QStringLiteral("idd_tm"), PlanDayListText(used));
    header.Update();
    header.Close();

    jet::Recordset points =
        database.OpenRecordset(QStringLiteral("select * from day_menu_point where 1=0"));
    for (std::size_t p = 0; p < used.size(); ++p) {
        const jet::Value menuType(used[p].first);
        const bool byCategory = statuses[p] == 1;
        std::vector<jet::Value> eaterTypes;
        for (jet::Recordset type =
                 ReadSnapshot(database,
                              QStringLiteral("select id from type_eating where "
                                             "status=-1 and id_type_menu=? order by id"),
                              {menuType});
             !type.EOF_(); type.MoveNext()) {
            eaterTypes.push_back(type.value(QStringLiteral("id")));
        }
        for (jet::Recordset plan =
                 ReadSnapshot(database,
                              QStringLiteral("select * from plan_menu where id_day=? "
                                             "order by id_eating, id"),
                              {jet::Value(used[p].second)});
             !plan.EOF_(); plan.MoveNext()) {
            const jet::Value dish = plan.value(QStringLiteral("id_card_recipes"));
            const bool hasOutput = Exists(
                database,
                QStringLiteral("select id from output where id_card_recipe=? and id_type_eating "
                               "in (select id from type_eating where not status=0 and "
                               "id_type_menu=?)"),
                {dish, menuType});
            const bool hasLines = Exists(
                database, QStringLiteral("select id from recipes where id_card_recipes=?"), {dish});
            if (!hasOutput || !hasLines) {
                jet::Recordset card = ReadSnapshot(
                    database, QStringLiteral("select cname from card_recipes where id=?"), {dish});
                const QString name =
                    card.EOF_() ? QString() : card.value(QStringLiteral("cname")).toString();
                if (!name.isEmpty()) {
                    fill.skippedDishes.append(name);
                }
                continue;
            }
            const jet::Value group =
                plan.value(byCategory ? QStringLiteral("id_type_meal") : QStringLiteral("id_eating"));
            jet::Value point;
            {
                jet::Recordset found = ReadSnapshot(
                    database,
                    QStringLiteral("select id from day_menu_point where id_day_menu=? and "
                                   "id_card_recipe=? and id_eating=?"),
                    {jet::Value(fill.dayMenuId), dish, group});
                if (!found.EOF_()) {
                    point = found.value(QStringLiteral("id"));
                }
            }
            if (point.isNull()) {
                points.AddNew();
                point = points.value(QStringLiteral("id"));
                points.setValue(QStringLiteral("id_day_menu"), fill.dayMenuId);
                points.setValue(QStringLiteral("id_card_recipe"), dish);
                points.setValue(QStringLiteral("id_eating"), group);
                points.Update();
            }
            // A dish met twice at one meal gets quantity rows only for the types it lacks.
            for (const jet::Value& eaterType : eaterTypes) {
                if (Exists(database,
                           QStringLiteral("select id from quantity_eating where "
                                          "id_day_menu_point=? and id_type_eating=?"),
                           {point, eaterType})) {
                    continue;
                }
                database.Execute(QStringLiteral("insert into quantity_eating (id_day_menu_point, "
                                                "id_type_eating, quantity) values (?, ?, 0)"),
                                 {point, eaterType});
            }
        }
    }
    points.Close();
    transaction.Commit();
    return fill;
}

QString SkippedDishesMessage(const QStringList& names) {
    if (names.isEmpty()) {
        return {};
    }
    QString text;
    for (const QString& name : names) {
        text += QStringLiteral(",\"") + name + QLatin1Char('"');
    }
    text.remove(0, 1);
    if (text.size() > 800) {
        text = text.right(800) + QStringLiteral("...");
    }
    const bool one = names.size() == 1;
    return (one ? QStringLiteral("Блюдо ") : QStringLiteral("Блюда ")) + text +
           QStringLiteral(" не добавлен") + (one ? QStringLiteral("о") : QStringLiteral("ы")) +
           QStringLiteral(", так как нет данных о выходах и рецептур") +
           (one ? QStringLiteral("е") : QStringLiteral("ах")) + QLatin1Char('.');
}

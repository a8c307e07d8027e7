#include "requirement/sample_documents.h"

#include <QDateTime>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "calc/document_sum.h"
#include "db/schema_messages.h"
#include "requirement/requirement_calc.h"
#include "requirement/working_copy.h"

namespace {

using Fields = std::vector<std::pair<QString, jet::Value>>;

constexpr int kEatersPerPoint = 15;
// What a product the requirement does not need is ordered and received in.
constexpr double kUnneededQuantity = 10;
constexpr double kWriteOffQuantity = 5;
// Balances are compared at this precision: the lots keep single-precision quantities.
constexpr int kBalanceDigits = 5;

// A computation that could not make the requirement: told with its own description.
struct RequirementNotComputed {
    QString description;
};

// Adds one row to `table` and returns the key the table gave it.
std::int32_t Insert(jet::Database& database, const QString& table, const QString& key,
                    const Fields& fields) {
    jet::Recordset row = database.OpenRecordset(QStringLiteral("select * from ") + table +
                                                QStringLiteral(" where 1=0"));
    row.AddNew();
    const std::int32_t id = row.value(key).toInt();
    for (const auto& [field, value] : fields) {
        row.setValue(field, value);
    }
    row.Update();
    return id;
}

jet::Recordset Read(jet::Database& database, const QString& sql,
                    const std::vector<jet::Value>& parameters = {}) {
    return database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
}

// The field of the query's first row; none without rows.
std::optional<jet::Value> First(jet::Database& database, const QString& sql,
                                const std::vector<jet::Value>& parameters, const QString& field) {
    jet::Recordset rows = Read(database, sql, parameters);
    if (rows.EOF_()) {
        return std::nullopt;
    }
    return rows.value(field);
}

jet::Value Today() {
    return jet::Value::Date(QDate::currentDate());
}

// A time of day as the database keeps one: a date-and-time on day 0.
jet::Value TimeOfDay(int hour, int minute) {
    return jet::Value::Date((hour * 60 + minute) / (24.0 * 60));
}

// The day menu's menu type and, from a plan, its first planned day.
struct MenuSource {
    jet::Value menuTypeId;
    std::optional<std::int32_t> planDayId;
};

MenuSource ChooseMenuSource(jet::Database& database) {
    if (!Read(database, QStringLiteral("select id from plan_menu")).EOF_()) {
        jet::Recordset day =
            Read(database, QStringLiteral("select id, id_type_menu from days order by id"));
        if (!day.EOF_()) {
            return {day.value(QStringLiteral("id_type_menu")),
                    day.value(QStringLiteral("id")).toInt()};
        }
    }
    return {First(database, QStringLiteral("select id from type_menu order by id"), {},
                  QStringLiteral("id"))
                .value_or(jet::Value()),
            std::nullopt};
}

void AddPoint(jet::Database& database, std::int32_t dayMenuId, const jet::Value& cardId,
              const jet::Value& mealId) {
    Insert(database, QStringLiteral("day_menu_point"), QStringLiteral("id"),
           {{QStringLiteral("id_card_recipe"), cardId},
            {QStringLiteral("id_day_menu"), jet::Value(dayMenuId)},
            {QStringLiteral("id_eating"), mealId}});
}

void AddPlanPoints(jet::Database& database, std::int32_t dayMenuId, std::int32_t planDayId) {
    jet::Recordset rows =
        Read(database, QStringLiteral("select * from plan_menu where id_day=? order by id"),
             {jet::Value(planDayId)});
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value meal = rows.value(QStringLiteral("id_eating"));
        AddPoint(database, dayMenuId, rows.value(QStringLiteral("id_card_recipes")),
                 meal.toInt() == 0 ? rows.value(QStringLiteral("id_type_meal")) : meal);
    }
}

// Without a plan: the first card named like each of a few everyday dishes.
void AddWordPoints(jet::Database& database, std::int32_t dayMenuId, const jet::Value& menuTypeId) {
    std::optional<jet::Value> firstMeal = First(
        database, QStringLiteral("select id from eating order by id"), {}, QStringLiteral("id"));
    if (!firstMeal) {
        firstMeal = jet::Value(Insert(database, QStringLiteral("eating"), QStringLiteral("id"),
                                      {{QStringLiteral("ename"), QStringLiteral("ОБЕД")},
                                       {QStringLiteral("time"), TimeOfDay(8, 0)}}));
    }
    const bool byMeals = First(database, QStringLiteral("select status from type_menu where id=?"),
                               {menuTypeId}, QStringLiteral("status"))
                             .value_or(jet::Value(0))
                             .toInt() == 2;
    for (const char* word : {"суп", "каша", "хлеб", "чай"}) {
        jet::Recordset card = Read(
            database,
            QStringLiteral("select id, id_type_meal from card_recipes where lcase(cname) like ? "
                           "order by id"),
            {jet::Value(QStringLiteral("*%1*").arg(QString::fromUtf8(word)))});
        if (!card.EOF_()) {
            AddPoint(database, dayMenuId, card.value(QStringLiteral("id")),
                     byMeals ? *firstMeal : card.value(QStringLiteral("id_type_meal")));
        }
    }
}

void AddEaters(jet::Database& database, std::int32_t dayMenuId, const jet::Value& menuTypeId) {
    std::vector<jet::Value> types;
    for (jet::Recordset rows =
             Read(database,
                  QStringLiteral("select id from type_eating where id_type_menu=? order by id"),
                  {menuTypeId});
         !rows.EOF_(); rows.MoveNext()) {
        types.push_back(rows.value(QStringLiteral("id")));
    }
    for (jet::Recordset points =
             Read(database,
                  QStringLiteral("select id from day_menu_point where id_day_menu=? order by id"),
                  {jet::Value(dayMenuId)});
         !points.EOF_(); points.MoveNext()) {
        for (const jet::Value& type : types) {
            Insert(database, QStringLiteral("quantity_eating"), QStringLiteral("id"),
                   {{QStringLiteral("id_day_menu_point"), points.value(QStringLiteral("id"))},
                    {QStringLiteral("id_type_eating"), type},
                    {QStringLiteral("quantity"), jet::Value(kEatersPerPoint)}});
        }
    }
}

// Computes the day menu's requirement into a working copy, stores its lines under the
// requirement and removes that working copy again.
void CopyComputedLines(jet::Database& database, std::int32_t dayMenuId,
                       std::int32_t requirementId) {
    // Nobody watches a new database being filled.
    const WorkingCopyResult copy =
        ComputeRequirement(database, {.dayMenuId = dayMenuId, .quiet = true});
    if (!copy.done()) {
        throw RequirementNotComputed{copy.failure};
    }
    database.Execute(
        QStringLiteral("insert into menutr_point (id_product, id_type_eating, id_eating, id_card, "
                       "kol, kolv, kolN, kolNv, output, idm) select id_product, id_type_eating, "
                       "id_eating, id_card, kol, kolv, kolN, kolNv, output, ? from menutr_point1 "
                       "where idm1=? order by idmp1"),
        {jet::Value(requirementId), jet::Value(copy.workingCopyId)},
        jet::ExecuteOption::FailOnError);
    ClearTempRequirement(database, copy.workingCopyId);
}

struct OrderedProduct {
    jet::Value productId;
    jet::Value unitId;
    jet::Value price;
    double quantity = 0;
};

// Every product of the day menu's dishes and of their nested cards, with what the requirement
// needs of it in its unit.
std::vector<OrderedProduct> ProductsToOrder(jet::Database& database, std::int32_t dayMenuId,
                                            std::int32_t requirementId) {
    std::vector<OrderedProduct> products;
    jet::Recordset rows =
        Read(database,
             QStringLiteral(
                 "select p.id, p.id_ed_izmer, p.plpris, (select sum(kolv) from menutr_point as m "
                 "where m.idm=? and m.id_product=p.id) as need from products as p where p.id in "
                 "(select r.id_product from day_menu_point as d, recipes as r where "
                 "d.id_card_recipe=r.id_card_recipes and d.id_day_menu=? and r.iscard<>-1 and "
                 "r.iscomment<>-1 and r.isvariant<>-1) or p.id in (select id_product from "
                 "menutr_point where idm=?) order by p.id"),
             {jet::Value(requirementId), jet::Value(dayMenuId), jet::Value(requirementId)});
    for (; !rows.EOF_(); rows.MoveNext()) {
        const double need = rows.value(QStringLiteral("need")).toDouble();
        products.push_back(
            {rows.value(QStringLiteral("id")), rows.value(QStringLiteral("id_ed_izmer")),
             rows.value(QStringLiteral("plpris")), need > 0 ? need : kUnneededQuantity});
    }
    return products;
}

void AddSuppliers(jet::Database& database, std::vector<std::int32_t>& ids) {
    const Fields suppliers[] = {
        {{QStringLiteral("sname"), QStringLiteral("ООО «Хлебозавод»")},
         {QStringLiteral("phone"), QStringLiteral("(383) 200-10-10")},
         {QStringLiteral("contact"), QStringLiteral("Смирнова Ольга Ивановна")},
         {QStringLiteral("address"), QStringLiteral("630000, г. Новосибирск, ул. Мирная, д. 1")}},
        {{QStringLiteral("sname"), QStringLiteral("ООО «Овощебаза»")},
         {QStringLiteral("phone"), QStringLiteral("(383) 200-20-20")},
         {QStringLiteral("contact"), QStringLiteral("Кузнецов Петр Сергеевич")},
         {QStringLiteral("address"), QStringLiteral("630001, г. Новосибирск, ул. Полевая, д. 2")},
         {QStringLiteral("director"), QStringLiteral("Кузнецов П. С.")}},
    };
    for (const Fields& supplier : suppliers) {
        ids.push_back(Insert(database, QStringLiteral("supplier"), QStringLiteral("id"), supplier));
    }
}

// The write-off of a part of the first lot: what it still holds after the expense, at most
// kWriteOffQuantity.
void AddWriteOffLine(jet::Database& database, std::int32_t writeOffId, std::int32_t lotId) {
    const jet::Value lot(lotId);
    const double received =
        First(database, QStringLiteral("select quantity from storage where id=?"), {lot},
              QStringLiteral("quantity"))
            ->toDouble();
    const double spent =
        First(database, QStringLiteral("select sum(quantity) as q from expense where id_storage=?"),
              {lot}, QStringLiteral("q"))
            ->toDouble();
    const double held = jet::RoundHalfEven(received - spent, kBalanceDigits);
    if (held <= 0) {
        return;
    }
    Insert(database, QStringLiteral("spisanie_point"), QStringLiteral("id"),
           {{QStringLiteral("id_spisanie"), jet::Value(writeOffId)},
            {QStringLiteral("id_storage"), lot},
            {QStringLiteral("quantity"), jet::Value(std::min(held, kWriteOffQuantity))},
            {QStringLiteral("why"), QStringLiteral("Истек срок реализации")}});
}

void AddVitaminRecord(jet::Database& database) {
    const std::optional<jet::Value> vitamin =
        First(database, QStringLiteral("select id from vitamin where shname=? order by id"),
              {jet::Value(QStringLiteral("C"))}, QStringLiteral("id"));
    const std::optional<jet::Value> compote =
        First(database,
              QStringLiteral("select id from card_recipes where lcase(cname) like ? order by id"),
              {jet::Value(QStringLiteral("*компот*"))}, QStringLiteral("id"));
    if (!vitamin || !compote) {
        return;
    }
    Insert(database, QStringLiteral("vitamin_report"), QStringLiteral("id"),
           {{QStringLiteral("id_vitamin"), *vitamin},
            {QStringLiteral("id_cards_recipes"), *compote},
            {QStringLiteral("vdate"), Today()},
            {QStringLiteral("time1"), TimeOfDay(8, 0)},
            {QStringLiteral("time2"), TimeOfDay(8, 30)},
            {QStringLiteral("quantity_eatings"), jet::Value(40)},
            {QStringLiteral("quantity_vita"), jet::Value(0.005)},
            {QStringLiteral("qv"), jet::Value(0.2)}});
}

void WriteSamples(jet::Database& database) {
    const QDateTime now = QDateTime::currentDateTime();
    const jet::Value today = Today();
    const jet::Value yes(true);
    const jet::Value number(QStringLiteral("1"));
    const MenuSource source = ChooseMenuSource(database);

    const std::int32_t dayMenuId =
        Insert(database, QStringLiteral("day_menu"), QStringLiteral("id"),
               {{QStringLiteral("ddate"), today},
                {QStringLiteral("status"), yes},
                {QStringLiteral("id_type_menu"), source.menuTypeId},
                {QStringLiteral("nom"), number},
                {QStringLiteral("filtr"), jet::Value(0)},
                {QStringLiteral("idd_tm"),
                 source.planDayId ? jet::Value(source.menuTypeId.toString() + QLatin1Char('*') +
                                               QString::number(*source.planDayId))
                                  : jet::Value()}});
    if (source.planDayId) {
        AddPlanPoints(database, dayMenuId, *source.planDayId);
    } else {
        AddWordPoints(database, dayMenuId, source.menuTypeId);
    }
    AddEaters(database, dayMenuId, source.menuTypeId);

    const std::int32_t storeId =
        First(database, QStringLiteral("select idss from storages order by idss"), {},
              QStringLiteral("idss"))
            .value_or(jet::Value(0))
            .toInt();
    std::vector<std::int32_t> suppliers;
    AddSuppliers(database, suppliers);

    const std::int32_t requirementId =
        Insert(database, QStringLiteral("MENUTR"), QStringLiteral("IDM"),
               {{QStringLiteral("date"), today},
                {QStringLiteral("status"), yes},
                {QStringLiteral("date_m"), today},
                {QStringLiteral("nom_m"), number}});
    Insert(database, QStringLiteral("MENUTM"), QStringLiteral("IDTM"),
           {{QStringLiteral("IDM"), jet::Value(requirementId)},
            {QStringLiteral("ID_day_menu"), jet::Value(dayMenuId)},
            {QStringLiteral("IDSkl"), jet::Value(0)}});
    CopyComputedLines(database, dayMenuId, requirementId);

    std::vector<OrderedProduct> products = ProductsToOrder(database, dayMenuId, requirementId);
    // The first product comes with what the write-off takes on top of what the day needs, so
    // the sample write-off has its line whatever the menu spends.
    if (!products.empty()) {
        products.front().quantity += kWriteOffQuantity;
    }
    const std::int32_t orderId = Insert(database, QStringLiteral("orders"), QStringLiteral("id"),
                                        {{QStringLiteral("odate"), today},
                                         {QStringLiteral("№docum"), number},
                                         {QStringLiteral("status"), yes},
                                         {QStringLiteral("status1"), yes}});
    for (const OrderedProduct& product : products) {
        Insert(database, QStringLiteral("order_point"), QStringLiteral("id"),
               {{QStringLiteral("id_product"), product.productId},
                {QStringLiteral("id_orders"), jet::Value(orderId)},
                {QStringLiteral("id_ed_izmer"), product.unitId},
                {QStringLiteral("cost"), product.price},
                {QStringLiteral("IDSS"), jet::Value(storeId)},
                {QStringLiteral("quantity"), jet::Value(product.quantity)}});
    }
    WriteDocumentSum(database, 28, orderId);

    const std::int32_t receiptId =
        Insert(database, QStringLiteral("receipt"), QStringLiteral("id"),
               {{QStringLiteral("№docum"), number},
                {QStringLiteral("id_supplier"), jet::Value(suppliers.front())},
                {QStringLiteral("rdate"), today},
                {QStringLiteral("rtime"),
                 jet::Value::Date(jet::DateTimeToSerial(now) - jet::DateToSerial(now.date()))},
                {QStringLiteral("status"), yes}});
    std::vector<std::int32_t> lots;
    for (const OrderedProduct& product : products) {
        lots.push_back(Insert(database, QStringLiteral("storage"), QStringLiteral("id"),
                              {{QStringLiteral("id_product"), product.productId},
                               {QStringLiteral("quantity"), jet::Value(product.quantity)},
                               {QStringLiteral("date_realization"),
                                jet::Value::Date(QDate::currentDate().addDays(1))},
                               {QStringLiteral("id_receipt"), jet::Value(receiptId)},
                               {QStringLiteral("cost"), product.price},
                               {QStringLiteral("id_ed_izmer"), product.unitId},
                               {QStringLiteral("status"), jet::Value(false)},
                               {QStringLiteral("IDSS"), jet::Value(storeId)},
                               {QStringLiteral("rddate"), today}}));
    }
    WriteDocumentSum(database, 24, receiptId);

    const std::int32_t expenseId =
        Insert(database, QStringLiteral("expence_docum"), QStringLiteral("id"),
               {{QStringLiteral("№docum"), number},
                {QStringLiteral("ddate"), today},
                {QStringLiteral("status"), yes}});
    for (jet::Recordset needs = Read(
             database,
             QStringLiteral("select s.id, m.id_type_eating, sum(m.kolv) as need from storage as "
                            "s, menutr_point as m where s.id_receipt=? and m.idm=? and "
                            "m.id_product=s.id_product group by s.id, m.id_type_eating order by "
                            "s.id, m.id_type_eating"),
             {jet::Value(receiptId), jet::Value(requirementId)});
         !needs.EOF_(); needs.MoveNext()) {
        const double need = needs.value(QStringLiteral("need")).toDouble();
        if (need <= 0) {
            continue;
        }
        Insert(database, QStringLiteral("expense"), QStringLiteral("id"),
               {{QStringLiteral("id_storage"), needs.value(QStringLiteral("id"))},
                {QStringLiteral("quantity"), jet::Value(need)},
                {QStringLiteral("id_expence_docum"), jet::Value(expenseId)},
                {QStringLiteral("id_type_eating"), needs.value(QStringLiteral("id_type_eating"))}});
    }
    WriteDocumentSum(database, 22, expenseId);
    const jet::Value expenseSum =
        *First(database, QStringLiteral("select sum from expence_docum where id=?"),
               {jet::Value(expenseId)}, QStringLiteral("sum"));
    database.Execute(QStringLiteral("update day_menu set sum=? where id=?"),
                     {expenseSum, jet::Value(dayMenuId)}, jet::ExecuteOption::FailOnError);
    database.Execute(QStringLiteral("update menutr set stoim=?, id_ex=? where idm=?"),
                     {expenseSum, jet::Value(expenseId), jet::Value(requirementId)},
                     jet::ExecuteOption::FailOnError);

    const std::int32_t writeOffId =
        Insert(database, QStringLiteral("spisanie"), QStringLiteral("id"),
               {{QStringLiteral("№docum"), number},
                {QStringLiteral("wdate"), today},
                {QStringLiteral("status"), yes}});
    if (!lots.empty()) {
        AddWriteOffLine(database, writeOffId, lots.front());
    }
    WriteDocumentSum(database, 25, writeOffId);

    AddVitaminRecord(database);
}

}  // namespace

bool SeedSampleDocuments(jet::Database& database) {
    try {
        jet::Transaction transaction(database);
        WriteSamples(database);
        transaction.Commit();
        return true;
    } catch (const RequirementNotComputed& failure) {
        ShowFillFailed(QStringLiteral("Ошибка: 0 ") + failure.description);
    } catch (const std::exception& error) {
        ShowFillFailed(error);
    }
    return false;
}

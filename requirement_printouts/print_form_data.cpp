/*
 * Turns the stored tables into plain structs that the printout layouts can use without querying
 * again. ReadDishColumns comes first: it builds the dish columns from the day menu or from the
 * stored requirement's lines, then ReadEaters fills in their eaters. ReadColumnQuantities takes
 * those same columns and hands each stored line to the first one that fits, so both need the same
 * menuTypeStatus. Costs run separately: the eater categories go into ReadCategoryCosts, and its
 * per-eater figures go with the same categories into DayCostOf, paired by index throughout. Apart
 * from their own local recordsets, the functions share no state.
 */
#include "requirement_printouts/print_form_data.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "calc/sql_values.h"
#include "common/figure_text.h"
#include "platform/jet/recordset.h"
#include "requirement/requirement_cost.h"

namespace {

QString Text(const jet::Value& value) {
    return value.toString();
}

// Gives each column the number of eaters of its type on the first of its dish's number rows of
// the day menu (of its meal where `byMeal`), by row id, and the largest of them: every number row
// of the day read once, in that order, not twice for each column.
void ReadEaters(jet::Database& database, std::int32_t dayMenuId, bool byMeal,
                std::vector<FormDishColumn>& columns) {
    // What the number rows of one type, card and meal come to: the value of the earliest row, even
    // when that is Null, and the maximum over the rows that hold a number. Rows of Null, 12 and 30
    // give a Null first and a largest of 30.
    struct Eaters {
        jet::Value first;
        std::optional<double> largest;  // none while every number is Null
    };
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    // Keyed by type, card and meal. The meal part is 0 in every key when meals do not matter,
    // which pools a card's rows from all meals under one key; the lookup below must build its key
    // the same way.
    std::map<Key, Eaters> dishes;
    // The sort by line id and then number row id decides which row counts as the first one.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select q.id_type_eating as tid, d.id_card_recipe as cid, d.id_eating as "
                       "mid, q.quantity as quantity from quantity_eating as q, day_menu_point as "
                       "d where d.id=q.id_day_menu_point and d.id_day_menu=? order by d.id, q.id"),
        {dayMenuId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value quantity = rows.value(QStringLiteral("quantity"));
        // try_emplace leaves an entry that is already there untouched, so only the earliest row of
        // a key sets `first`; later rows can change nothing but `largest`.
        const auto [dish, added] =
            dishes.try_emplace(Key{rows.value(QStringLiteral("tid")).toInt(),
                                   rows.value(QStringLiteral("cid")).toInt(),
                                   byMeal ? rows.value(QStringLiteral("mid")).toInt() : 0},
                               Eaters{quantity, std::nullopt});
        if (!quantity.isNull()) {
            // The first number is compared with itself instead of with a starting 0, so the
            // maximum comes from stored numbers alone.
            dish->second.largest =
                std::max(dish->second.largest.value_or(quantity.toDouble()), quantity.toDouble());
        }
    }
    for (FormDishColumn& column : columns) {
        // Several columns may find the same entry, as when a card has two outputs at one meal:
        // they differ in output, which is not part of the key, and so show the same eaters.
        const auto found = dishes.find({column.typeId, column.cardId, byMeal ? column.mealId : 0});
        column.firstEaters = found == dishes.end() ? jet::Value(QString()) : found->second.first;
        column.largestEaters = found == dishes.end() ? 0 : found->second.largest.value_or(0);
    }
}

// Grouped by dish category: the day menu's lines with a number of eaters other than 0 and an
// output of the card for the type, one column per category, card and type in the order given.
std::vector<FormDishColumn> DayMenuColumns(jet::Database& database, std::int32_t dayMenuId,
                                           bool staff) {
    // Both orders start with the dish category, which keeps a group's columns side by side. Within
    // it the staff's columns go by type and then menu line, the children's by card and then type.
    const QString order =
        staff ? QStringLiteral("c.id_type_meal, e.id, t.id, dmp.id, dmp.id_card_recipe")
              : QStringLiteral("c.id_type_meal, e.id, dmp.id_card_recipe, t.id, dmp.id");
    // All joins are inner, so a card without an output row for the type gives no column. A Null
    // number of eaters fails the <>0 test and drops out like a 0.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral(
            "select e.id as gid, e.tname as gname, c.id as cid, c.cname as cname, t.id as tid, "
            "t.shname as shname, o.output1 as output from day_menu_point as dmp, card_recipes "
            "as c, type_meal as e, type_eating as t, quantity_eating as qe, output as o where "
            "o.id_card_recipe=c.id and o.id_type_eating=t.id and qe.quantity<>0 and "
            "qe.id_type_eating=t.id and e.id=c.id_type_meal and c.id=dmp.id_card_recipe and "
            "dmp.id=qe.id_day_menu_point and dmp.id_day_menu=? and t.pes=? order by ") +
            order,
        {dayMenuId, staff ? -1 : 0}, jet::RecordsetType::Snapshot);
    std::vector<FormDishColumn> columns;
    // A card on several menu lines comes back once per line. In the staff order other dishes can
    // stand between the repeats, as with cards 5, 7, 5 for one type, so comparing with the
    // previous row would not be enough.
    std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>> seen;
    for (; !rows.EOF_(); rows.MoveNext()) {
        FormDishColumn column;
        column.groupId = rows.value(QStringLiteral("gid")).toInt();
        column.cardId = rows.value(QStringLiteral("cid")).toInt();
        column.typeId = rows.value(QStringLiteral("tid")).toInt();
        // The first row of a category, card and type wins, and its output is the one the column
        // keeps. mealId stays 0 in these columns.
        if (!seen.insert({column.groupId, column.cardId, column.typeId}).second) {
            continue;
        }
        column.groupName = Text(rows.value(QStringLiteral("gname")));
        column.cardName = Text(rows.value(QStringLiteral("cname")));
        column.typeShortName = Text(rows.value(QStringLiteral("shname")));
        column.output = rows.value(QStringLiteral("output")).toDouble();
        columns.push_back(column);
    }
    return columns;
}

// Grouped by meals: each distinct card, output, type of eaters and meal of the stored lines.
std::vector<FormDishColumn> RequirementColumns(jet::Database& database, std::int32_t requirementId,
                                               bool staff) {
    const QString order = staff ? QStringLiteral("e.id, t.id, c.cname, c.id, m.output")
                                : QStringLiteral("max(m.idmp)");
    // Grouping makes the rows distinct and still allows sorting by max(m.idmp), which is not
    // selected; select distinct would not accept that order.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral(
            "select c.id as cid, c.cname as cname, m.output as output, t.id as tid, t.shname as "
            "shname, e.id as mid, e.ename as ename from menutr_point as m, card_recipes as c, "
            "eating as e, type_eating as t where m.id_card=c.id and m.id_eating=e.id and "
            "m.id_type_eating=t.id and m.idm=? and t.pes=? group by c.id, c.cname, m.output, "
            "t.id, t.shname, e.id, e.ename order by ") +
            order,
        {requirementId, staff ? -1 : 0}, jet::RecordsetType::Snapshot);
    std::vector<FormDishColumn> columns;
    for (; !rows.EOF_(); rows.MoveNext()) {
        FormDishColumn column;
        column.mealId = rows.value(QStringLiteral("mid")).toInt();
        column.groupId = column.mealId;
        column.groupName = Text(rows.value(QStringLiteral("ename")));
        column.cardId = rows.value(QStringLiteral("cid")).toInt();
        column.cardName = Text(rows.value(QStringLiteral("cname")));
        column.typeId = rows.value(QStringLiteral("tid")).toInt();
        column.typeShortName = Text(rows.value(QStringLiteral("shname")));
        // Converted the same way as in ReadColumnQuantities, which compares the two outputs for
        // exact equality to match a line to its column.
        column.output = rows.value(QStringLiteral("output")).toDouble();
        columns.push_back(column);
    }
    return columns;
}

// Expects the query to name its fields `id` and `shname`. Code and eaters keep their defaults
// unless the caller fills them in.
EaterCategory CategoryOf(const jet::Recordset& rows) {
    EaterCategory category;
    category.id = rows.value(QStringLiteral("id")).toInt();
    category.shortName = Text(rows.value(QStringLiteral("shname")));
    return category;
}

}  // namespace

RequirementHeader ReadRequirementHeader(jet::Database& database) {
    RequirementHeader header;
    // Only the first row returned is read; further rows would be ignored.
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select * from INF"), jet::RecordsetType::Snapshot);
    if (rows.EOF_()) {
        return header;
    }
    header.present = true;
    // The names arrive as plain character pointers, so QStringLiteral, which needs a literal,
    // cannot be used here.
    const auto field = [&rows](const char* name) { return rows.value(QString::fromLatin1(name)); };
    header.naim = field("naim");
    header.struktur = field("struktur");
    header.okpo = field("okpo");
    header.inn = field("inn");
    header.famdir = field("famdir");
    header.imdir = field("imdir");
    header.otchdir = field("otchdir");
    header.famk = field("famk");
    header.imk = field("imk");
    header.otchk = field("otchk");
    header.fammat = field("fammat");
    header.immat = field("immat");
    header.otchmat = field("otchmat");
    return header;
}

QString OneLineName(const jet::Value& name) {
    // Only the pair is replaced; a lone CR or LF stays in the name.
    return name.toString().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

DayMenuFacts ReadDayMenuFacts(jet::Database& database, std::int32_t dayMenuId) {
    DayMenuFacts facts;
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select ddate, nom from day_menu where id=?"),
                               {dayMenuId}, jet::RecordsetType::Snapshot);
    // Without such a day menu the date stays an invalid QDate, which a caller must expect before
    // using it in a cost query.
    if (!rows.EOF_()) {
        facts.date = rows.value(QStringLiteral("ddate")).toDate();
        facts.number = rows.value(QStringLiteral("nom"));
    }
    return facts;
}

std::vector<EaterCategory> ReadEaterCategories(jet::Database& database, std::int32_t dayMenuId,
                                               bool childrenOnly) {
    // The maximum is taken over the menu's lines, not their sum, since the same eaters are entered
    // again for each dish: 20 on one line and 25 on another give 25. The optional condition has to
    // go in before the group by.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral(
            "select t.id as id, t.shname as shname, max(qe.quantity) as q, t.kod as kod from "
            "type_eating as t, quantity_eating as qe, day_menu_point as dmp where "
            "qe.id_type_eating=t.id and dmp.id_day_menu=? and dmp.id=qe.id_day_menu_point") +
            (childrenOnly ? QStringLiteral(" and t.pes=0") : QString()) +
            QStringLiteral(" group by t.id, t.shname, t.kod order by t.id"),
        {dayMenuId}, jet::RecordsetType::Snapshot);
    std::vector<EaterCategory> categories;
    for (; !rows.EOF_(); rows.MoveNext()) {
        EaterCategory category = CategoryOf(rows);
        category.code = rows.value(QStringLiteral("kod"));
        category.eaters = rows.value(QStringLiteral("q")).toDouble();
        categories.push_back(category);
    }
    return categories;
}

// The categories come back with eaters at 0, because the query only tests the numbers. Passed to
// DayCostOf, such a list would give no per-eater figure; ReadEaterCategories supplies the numbers.
std::vector<EaterCategory> ReadActiveCategories(jet::Database& database, std::int32_t dayMenuId,
                                                bool staff) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select distinct t.id as id, t.shname as shname from quantity_eating as "
                       "q, day_menu_point as dm, type_eating as t where "
                       "dm.id=q.id_day_menu_point and dm.id_day_menu=? and q.quantity>0 and "
                       "t.id=q.id_type_eating and t.pes=? order by t.id"),
        {dayMenuId, staff ? -1 : 0}, jet::RecordsetType::Snapshot);
    std::vector<EaterCategory> categories;
    for (; !rows.EOF_(); rows.MoveNext()) {
        categories.push_back(CategoryOf(rows));
    }
    return categories;
}

// Looks at the table of types alone, so the id does not depend on which types the day menu has.
std::optional<std::int32_t> StaffPairTypeId(jet::Database& database) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select id from type_eating where pes=-1 order by id"),
        jet::RecordsetType::Snapshot);
    if (rows.EOF_()) {
        return std::nullopt;
    }
    return rows.value(QStringLiteral("id")).toInt();
}

double StaffEaters(jet::Database& database, std::int32_t dayMenuId) {
    // One row per staff type comes back and only the first is used: type 4 with 12 eaters and type
    // 5 with 30 give 12, neither 30 nor 42.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select max(qe.quantity) as q from type_eating as t, quantity_eating as "
                       "qe, day_menu_point as dmp where qe.id_type_eating=t.id and "
                       "dmp.id_day_menu=? and dmp.id=qe.id_day_menu_point and t.pes=-1 group by "
                       "t.id order by t.id"),
        {dayMenuId}, jet::RecordsetType::Snapshot);
    return rows.EOF_() ? 0 : rows.value(QStringLiteral("q")).toDouble();
}

double PlannedEaterCost(jet::Database& database, std::int32_t typeEatingId, const QDate& onDate) {
    // Newest first, so the top row is the cost in force on the day. An empty cost there is not
    // replaced by an older row's.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select stoim from plstoim where id_type_eating=? and pldate") +
            SqlUpToEndOf(onDate) + QStringLiteral(" order by pldate desc"),
        {typeEatingId}, jet::RecordsetType::Snapshot);
    return rows.EOF_() ? 0 : rows.value(QStringLiteral("stoim")).toDouble();
}

CategoryCosts ReadCategoryCosts(jet::Database& database,
                                const std::vector<EaterCategory>& categories, const QDate& onDate,
                                std::int32_t dayMenuId, std::int32_t requirementId,
                                std::int32_t storeId, int digits) {
    CategoryCosts costs;
    std::vector<std::int32_t> typeIds;
    for (const EaterCategory& category : categories) {
        typeIds.push_back(category.id);
    }
    // One call covers all the types. The ids go in category order, and the loop below relies on
    // the results coming back in that order.
    const std::vector<RequirementCost> actuals =
        CalcEaterCosts(database, dayMenuId, typeIds, onDate, requirementId, storeId);
    for (std::size_t i = 0; i < categories.size(); ++i) {
        costs.planned.push_back(
            KopeckAmount(PlannedEaterCost(database, categories[i].id, onDate), digits));
        const RequirementCost& actual = actuals[i];
        // An actual cost that could not be computed stays empty instead of becoming 0, so that
        // DayCostOf can withhold the total.
        costs.actual.push_back(actual.value
                                   ? std::optional<double>(KopeckAmount(*actual.value, digits))
                                   : std::nullopt);
        costs.unpriced += actual.unpriced;
    }
    // One product may lack a price in several categories' rations; it is named once.
    costs.unpriced.removeDuplicates();
    costs.unpriced.sort(Qt::CaseInsensitive);
    return costs;
}

// perEater must hold an entry for each category, in the same order. With 20 eaters at 100.50 and
// 10 at 80, the total is 2010 + 800 = 2810, and per eater 2810 / 30, about 93.67, where a plain
// average of the two costs would give 90.25.
DayCost DayCostOf(const std::vector<EaterCategory>& categories,
                  const std::vector<std::optional<double>>& perEater, int digits) {
    KopeckTotal total;
    double eaters = 0;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // One missing cost leaves both figures empty, even when that category has no eaters.
        if (!perEater[i]) {
            return {};
        }
        total.Add(KopeckAmount(*perEater[i] * categories[i].eaters, digits));
        eaters += categories[i].eaters;
    }
    DayCost cost{total.value(), std::nullopt};
    // Guards the division; with no eaters the total is still returned.
    if (eaters > 0) {
        cost.perEater = KopeckAmount(total.value() / eaters, digits);
    }
    return cost;
}

DayCost DayCostOf(const std::vector<EaterCategory>& categories, const std::vector<double>& perEater,
                  int digits) {
    // The explicit vector of optionals selects the other overload, not this one again. Every cost
    // is present, so the total is never withheld.
    return DayCostOf(categories,
                     std::vector<std::optional<double>>(perEater.begin(), perEater.end()), digits);
}

std::vector<FormDishColumn> ReadDishColumns(jet::Database& database, std::int32_t dayMenuId,
                                            std::int32_t requirementId, int menuTypeStatus,
                                            bool staff) {
    const bool byCategory = menuTypeStatus == 1;
    std::vector<FormDishColumn> columns = byCategory
                                              ? DayMenuColumns(database, dayMenuId, staff)
                                              : RequirementColumns(database, requirementId, staff);
    // Eaters are told apart by meal just when the columns are; category columns carry meal 0 and
    // must be looked up without one.
    ReadEaters(database, dayMenuId, !byCategory, columns);
    return columns;
}

std::vector<PrintedProduct> ReadPrintedProducts(jet::Database& database,
                                                std::int32_t requirementId) {
    // The left join keeps a product whose unit is not found, while distinct folds a product's many
    // stored lines into one row.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral(
            "select distinct trim(p.pname) as pnam, p.id as id, trim(e.ename) as enam, "
            "trim(p.schif) as sch, e.koef as koef from (menutr_point as m inner join products as "
            "p on p.id=m.id_product) left join ed_izmer as e on e.id=p.id_ed_izmer where m.idm=? "
            "order by trim(p.pname), p.id"),
        {requirementId}, jet::RecordsetType::Snapshot);
    std::vector<PrintedProduct> products;
    for (; !rows.EOF_(); rows.MoveNext()) {
        PrintedProduct product;
        product.id = rows.value(QStringLiteral("id")).toInt();
        product.name = Text(rows.value(QStringLiteral("pnam")));
        product.unit = Text(rows.value(QStringLiteral("enam")));
        product.code = Text(rows.value(QStringLiteral("sch")));
        const jet::Value factor = rows.value(QStringLiteral("koef"));
        // The factor stays empty both without a unit row and when the unit's koef is Null.
        if (!factor.isNull()) {
            product.unitFactor = factor.toDouble();
        }
        products.push_back(product);
    }
    return products;
}

std::vector<ColumnQuantities> ReadColumnQuantities(jet::Database& database,
                                                   std::int32_t requirementId, int menuTypeStatus,
                                                   const std::vector<FormDishColumn>& columns,
                                                   bool gross) {
    // Entry i belongs to columns[i]. A column that issues nothing keeps an empty map.
    std::vector<ColumnQuantities> quantities(columns.size());
    const bool byCategory = menuTypeStatus == 1;
    // The order by idmp matters for the result: it decides which line's per-portion quantity is
    // the one kept.
    jet::Recordset lines = database.OpenRecordset(
        QStringLiteral("select id_product, id_card, id_type_eating, id_eating, output, kol, kolN, "
                       "kolv, kolNv from menutr_point where idm=? order by idmp"),
        {requirementId}, jet::RecordsetType::Snapshot);
    const QString perPortionField = gross ? QStringLiteral("kol") : QStringLiteral("kolN");
    const QString allPortionsField = gross ? QStringLiteral("kolv") : QStringLiteral("kolNv");
    for (; !lines.EOF_(); lines.MoveNext()) {
        const std::int32_t card = lines.value(QStringLiteral("id_card")).toInt();
        const std::int32_t type = lines.value(QStringLiteral("id_type_eating")).toInt();
        const std::int32_t meal = lines.value(QStringLiteral("id_eating")).toInt();
        const double output = lines.value(QStringLiteral("output")).toDouble();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const FormDishColumn& column = columns[i];
            // By categories, card and type are enough, so the lines of all meals and outputs meet
            // in one column. A line that fits no column is left out, as staff lines are when only
            // the children's columns are passed.
            if (column.cardId != card || column.typeId != type ||
                (!byCategory && (column.mealId != meal || column.output != output))) {
                continue;
            }
            // The entry is created at zero by the first line of the product, so a product missing
            // from the map is one the column does not issue.
            ColumnQuantity& quantity =
                quantities[i][lines.value(QStringLiteral("id_product")).toInt()];
            // The per-portion quantity is overwritten while the quantities for all portions add
            // up: lines of 0.05 and 1.0, then 0.06 and 1.2, leave 0.06 and 2.2.
            quantity.perPortion = lines.value(perPortionField).toDouble();
            quantity.allPortions += lines.value(allPortionsField).toDouble();
            // Without this stop, a line that fits two columns would be counted twice in the
            // product's totals.
            break;
        }
    }
    return quantities;
}

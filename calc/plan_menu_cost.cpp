#include "calc/plan_menu_cost.h"

#include <QDate>

#include "calc/calc_state.h"
#include "calc/card_expansion.h"
#include "calc/season_loss.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/query_helpers.h"
#include "platform/jet/error.h"
#include "platform/jet/querydefs.h"

std::optional<double> CalcPlanMenuCost(jet::Database& database, std::int32_t ownerId,
                                       std::int32_t eaterTypeId, int scope, std::int32_t rowGroup,
                                       bool /*flag*/, std::int32_t dishId) {
    ExpansionVisitCount = 0;
    ExpansionBudgetExceeded = false;
    PlanPriceCost = 0;
    const QString selectHead = QStringLiteral(
        "SELECT iscard,r.id,r.id_product,Round(r.brutto*output1/100, 2) as bruttto,"
        "r.netto*output1/100 as nettto,\"1\",r.id_card_recipes as sIdCard,r.id_card_recipes FROM "
        "recipes AS r,output as o,plan_menu as p");
    const QString nestedHead = QStringLiteral(
        "SELECT iscard,r.id,r.id_product,r.brutto*output1/100 as bruttto,r.netto*output1/100 as "
        "nettto,p.id_card_recipes FROM recipes AS r,output as o,plan_menu as p");
    QString joinDays;
    QString ownerTest;
    if (scope == static_cast<int>(PlanMenuCostScope::WholeMenu)) {
        joinDays = QStringLiteral(
            ",days as d Where d.id=p.id_day and r.id_card_recipes =p.id_card_recipes and "
            "d.id_type_menu=");
    } else {
        joinDays = QStringLiteral(" Where r.id_card_recipes =p.id_card_recipes and p.id_day=");
    }
    const QString outputs =
        QStringLiteral(" and o.id_card_recipe=p.id_card_recipes and o.id_type_eating=") +
        SqlId(eaterTypeId);
    QString tail = SqlId(ownerId);
    if (scope == static_cast<int>(PlanMenuCostScope::WholeMenu) ||
        scope == static_cast<int>(PlanMenuCostScope::Day)) {
        tail += outputs;
    } else {
        tail += QStringLiteral(" and (p.id_eating=") + SqlId(rowGroup) +
                QStringLiteral(" or p.id_type_meal=") + SqlId(rowGroup) + QStringLiteral(")") +
                outputs;
    }
    QString nestedSql = nestedHead + joinDays + tail;
    QString selection = selectHead + joinDays + tail;
    if (scope != static_cast<int>(PlanMenuCostScope::WholeMenu) &&
        scope != static_cast<int>(PlanMenuCostScope::Day) &&
        scope != static_cast<int>(PlanMenuCostScope::RowGroup)) {
        nestedSql += QStringLiteral(" and p.id_card_recipes=") + SqlId(dishId);
        selection += QStringLiteral(" and r.id_card_recipes=") + SqlId(dishId);
    }
    nestedSql += QStringLiteral(" and isCard=-1 And iscomment<>-1 and isvariant<>-1;");
    selection += QStringLiteral(" and isCard<>-1 And iscomment<>-1 and isvariant<>-1;");

    {
        jet::Recordset nested = database.OpenRecordset(nestedSql, jet::RecordsetType::Snapshot);
        for (; !nested.EOF_(); nested.MoveNext()) {
            CardExpansionSql.clear();
            const std::optional<QString> members = ExpandNestedCard(
                database, nested.value(QStringLiteral("id_product")).toInt(),
                jet::RoundHalfEven(nested.value(QStringLiteral("nettto")).toDouble(), 2),
                nested.value(QStringLiteral("id_card_recipes")).toInt());
            if (!members) {
                break;
            }
            selection += *members;
        }
    }
    if (ExpansionBudgetExceeded) {
        PlanPriceCost = 0;
        return std::nullopt;
    }

    const QString today = SqlUpToEndOf(QDate::currentDate());
    CreateQuery(database, QStringLiteral("cc2"), selection);
    CreateQuery(
        database, QStringLiteral("dateMax2"),
        QStringLiteral(
            "SELECT s.id_product, max(iif(s.status=-1,iif(not rddate is null,rddate,#01/01/1990#),"
            "rdate)) AS dd FROM ((cc2 LEFT JOIN storage AS s ON cc2.[id_product]=s.id_product) "
            "LEFT JOIN receipt AS r ON r.id=s.id_receipt) LEFT JOIN ed_izmer AS e ON "
            "e.id=s.id_ed_izmer Where IIf(s.Status = -1, s.Status, r.Status) = -1 and iscard<>-1 "
            "and iif(s.status=-1,iif(not rddate is null,rddate,#01/01/1990#),rdate)") +
            today + QStringLiteral(" GROUP BY cc2.[id_product], s.id_product;"));
    CreateQuery(
        database, QStringLiteral("dateCost2"),
        QStringLiteral(
            "select max(st1) as st,pid from (SELECT distinct s.id_product AS pid, (s.cost/e.koef) "
            "AS st1 FROM ((((dateMax2 LEFT JOIN storage AS s ON "
            "dateMax2.[id_product]=s.id_product) "
            "LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer) left join products as pr on "
            "pr.id=s.id_product) left join receipt as r on r.id=s.id_receipt) left join ed_izmer "
            "as ee on pr.id_ed_izmer=ee.id Where not (s.cost / e.koef) is Null and IIf(s.Status = "
            "-1, s.Status, r.Status) = -1 and IIf(s.Status = -1,iif(not rddate is "
            "null,rddate,#01/01/1990#),rdate)=dd  GROUP BY s.id_product, s.cost, "
            "e.koef,pr.plpris, ee.koef) group by pid"));
    CreateQuery(database, QStringLiteral("dateCost3"),
                QStringLiteral(
                    "select max(st11) as st1,pid from (SELECT distinct p.id AS pid, (iif(p.plpris "
                    "is null,0,p.plpris)/ee.koef) AS st11 FROM products as p left join ed_izmer as "
                    "ee on p.id_ed_izmer=ee.id    GROUP BY p.id,p.plpris, ee.koef) group by pid"));
    const bool seasonal = SeasonalLossesOn(database);

    double result = 0;
    double planCost = 0;
    {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral(
                "select * FROM (cc2 LEFT JOIN dateCost2 ON cc2.id_product=dateCost2.pid) "
                "left join datecost3 on cc2.id_product=datecost3.pid"),
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            double quantity = rows.value(QStringLiteral("bruttto")).toDouble();
            const jet::Value delivery = rows.value(QStringLiteral("st"));
            const jet::Value plan = rows.value(QStringLiteral("st1"));
            if (seasonal) {
                quantity =
                    ApplySeasonLoss(database, QDate::currentDate(),
                                    rows.value(QStringLiteral("id_product")).toInt(), quantity);
            } else if (plan.isNull()) {
                continue;
            }
            result += jet::RoundHalfEven(quantity * delivery.toDouble(), RoundingDigits);
            planCost += jet::RoundHalfEven(quantity * plan.toDouble(), RoundingDigits);
        }
    }
    PlanPriceCost = planCost;
    return result;
}

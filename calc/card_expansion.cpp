#include "calc/card_expansion.h"

#include "calc/expansion_path.h"
#include "calc/sql_values.h"
#include "common/query_helpers.h"
#include "platform/jet/error.h"
#include "platform/jet/querydefs.h"

namespace {

// The walk through nested cards runs the same few statements for every card it visits: the
// card and its grams are bound, so each is translated and prepared once.

int NestedLineCount(jet::Database& database, const QString& sql,
                    const std::vector<jet::Value>& parameters = {}) {
    return LookupValue(database, sql, parameters, QStringLiteral("w")).toInt();
}

int NestedCardCount(jet::Database& database, std::int32_t cardId) {
    return NestedLineCount(database,
                           QStringLiteral("select count(id) as w from recipes where iscard=-1 and "
                                          "iscomment=0 and isvariant=0 and id_card_recipes=?;"),
                           {jet::Value(cardId)});
}

// The grams a text of SqlSingle stands for, as the statement it was written into read them.
jet::Value SingleValue(const QString& text) {
    return jet::Value(text.toDouble());
}

// Opens `sql` and calls `visit` for each row. A failing statement is thrown: an expansion that
// left out a card's lines would give a plausible, wrong result.
template <typename Visit>
void ForEachRow(jet::Database& database, const QString& sql,
                const std::vector<jet::Value>& parameters, Visit visit) {
    jet::Recordset rows = database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        visit(rows);
    }
}
template <typename Visit>
void ForEachRow(jet::Database& database, const QString& sql, Visit visit) {
    ForEachRow(database, sql, {}, visit);
}

// Calls `visit` with each nested card of `cardId` (not the card itself; neither comment nor
// variant lines) and its grams at `grams` grams of the card.
template <typename Visit>
void ForEachNestedLine(jet::Database& database, std::int32_t cardId, const QString& grams,
                       Visit visit) {
    ForEachRow(database,
               QStringLiteral("SELECT id_product,netto*?/100 as nettto FROM recipes Where "
                              "id_card_recipes = ? And isCard=-1 and iscomment=0 and isvariant=0;"),
               {SingleValue(grams), jet::Value(cardId)}, [&](const jet::Recordset& row) {
                   const std::int32_t nestedId = row.value(QStringLiteral("id_product")).toInt();
                   if (nestedId != cardId) {
                       visit(nestedId,
                             static_cast<float>(row.value(QStringLiteral("nettto")).toDouble()));
                   }
               });
}

// Appends the members of card `cardId` to `sql`; false when the budget refused the visit.
bool ExpandNested(jet::Database& database, std::int32_t cardId, double grams,
                  std::int32_t topCardId, ExpansionPath& path, ExpansionBudget& budget,
                  QString& sql) {
    if (++budget.visits > kExpansionVisitBudget) {
        budget.exceeded = true;
        return false;
    }
    if (!path.Enter(cardId)) {
        return true;
    }
    const QString multiplier = SqlNumber(grams);
    const QString card = SqlId(cardId);
    sql += QStringLiteral("union all SELECT iscard,r.id,r.id_product,round(r.brutto*") +
           multiplier + QStringLiteral("/100,2) as bruttto,round(r.netto*") + multiplier +
           QStringLiteral("/100,2) as nettto, rule_okr,") + SqlId(topCardId) +
           QStringLiteral(" ,") + card +
           QStringLiteral(
               " FROM recipes AS r, products as p  Where  p.id=r.id_product and "
               "r.id_card_recipes = ") +
           card + QStringLiteral(" and isCard<>-1 And iscomment<>-1 and isvariant<>-1;");
    const int nested = NestedLineCount(
        database,
        QStringLiteral("select count(id) as w from recipes where iscard=-1 and id_card_recipes=?;"),
        {jet::Value(cardId)});
    if (nested > 0) {
        ForEachRow(
            database,
            QStringLiteral("SELECT iscard,r.id,r.id_product,r.netto*?/100 as nettto FROM recipes "
                           "AS r, card_recipes as p  Where  p.id=r.id_product and  "
                           "r.id_card_recipes = ? And isCard=-1 And iscomment<>-1 and "
                           "isvariant<>-1;"),
            {jet::Value(grams), jet::Value(cardId)}, [&](const jet::Recordset& row) {
                const std::int32_t nestedId = row.value(QStringLiteral("id_product")).toInt();
                if (nestedId == cardId) {
                    return;
                }
                ExpandNested(database, nestedId,
                             jet::RoundHalfEven(row.value(QStringLiteral("nettto")).toDouble(), 2),
                             topCardId, path, budget, sql);
            });
    }
    path.Leave();
    return true;
}

// Appends the product lines `lines(card, grams)` gives for card `cardId` at `grams` grams, then
// those of each nested card at its grams; a card already on the path is not entered again.
template <typename Lines>
void AppendNestedLines(jet::Database& database, std::int32_t cardId, float grams,
                       ExpansionPath& path, QString& sql, const Lines& lines) {
    if (!path.Enter(cardId)) {
        return;
    }
    const QString m = SqlSingle(grams);
    sql += lines(SqlId(cardId), m);
    ForEachNestedLine(database, cardId, m, [&](std::int32_t nestedId, float nestedGrams) {
        AppendNestedLines(database, nestedId, nestedGrams, path, sql, lines);
    });
    path.Leave();
}

void AppendNestedPlanMenuProducts(jet::Database& database, std::int32_t cardId, float grams,
                                  std::int32_t eaterTypeId, int consumers, ExpansionPath& path,
                                  QString& sql) {
    AppendNestedLines(
        database, cardId, grams, path, sql, [&](const QString& card, const QString& m) {
            return QStringLiteral("union all select id_product,brutto*") + m +
                   QStringLiteral("/100,\"") + SqlId(eaterTypeId) +
                   QStringLiteral("\",id_card_recipes,") + QString::number(consumers) +
                   QStringLiteral(
                       ",null from recipes where iscard=0 and iscomment<>-1 and "
                       "isvariant<>-1 and id_card_recipes=") +
                   card + QStringLiteral(";");
        });
}

void AppendNestedDayMenuProducts(jet::Database& database, std::int32_t cardId, float grams,
                                 std::int32_t eaterTypeId, int eaters, ExpansionPath& path,
                                 QString& sql) {
    AppendNestedLines(database, cardId, grams, path, sql,
                      [&](const QString& card, const QString& m) {
                          return QStringLiteral("union all select id_product,brutto*") + m +
                                 QStringLiteral("/100,netto*") + m + QStringLiteral("/100,\"") +
                                 SqlId(eaterTypeId) + QStringLiteral("\",id_card_recipes,\"\",\"") +
                                 QString::number(eaters) +
                                 QStringLiteral(
                                     "\" from recipes where iscard=0 and iscomment<>-1 and "
                                     "isvariant<>-1 and id_card_recipes=") +
                                 card + QStringLiteral(";");
                      });
}

void AppendNestedCardProducts(jet::Database& database, std::int32_t cardId, float grams,
                              float allEatersGrams, ExpansionPath& path, QString& sql) {
    if (!path.Enter(cardId)) {
        return;
    }
    const QString card = SqlId(cardId);
    const QString w = SqlSingle(grams);
    const QString w1 = SqlSingle(allEatersGrams);
    sql += QStringLiteral("union all select pname,rule_okr,p.id,brutto*") + w +
           QStringLiteral("/100 as w,brutto*") + w1 + QStringLiteral("/koef/100 as w1,netto*") + w +
           QStringLiteral("/100 as n,netto*") + w1 +
           QStringLiteral(
               "/koef/100 as n1 from recipes as r,products as p,ed_izmer as e where "
               "r.id_product=p.id and p.id_ed_izmer=e.id and iscard=0 and "
               "iscomment<>-1 and isvariant<>-1 and r.id_card_recipes=") +
           card + QStringLiteral(";");
    if (NestedCardCount(database, cardId) > 0) {
        ForEachRow(
            database,
            QStringLiteral("SELECT id_product,iscard,id, netto*?/100 as nettto,netto*?/100 as "
                           "nettto1 FROM recipes AS r Where id_card_recipes = ? And isCard=-1 and "
                           "iscomment=0 and isvariant=0 order by id_card_recipes desc;"),
            {SingleValue(w), SingleValue(w1), jet::Value(cardId)}, [&](const jet::Recordset& row) {
                const std::int32_t nestedId = row.value(QStringLiteral("id_product")).toInt();
                if (nestedId != cardId) {
                    AppendNestedCardProducts(
                        database, nestedId,
                        static_cast<float>(row.value(QStringLiteral("nettto")).toDouble()),
                        static_cast<float>(row.value(QStringLiteral("nettto1")).toDouble()), path,
                        sql);
                }
            });
    }
    path.Leave();
}

}  // namespace

std::optional<QString> ExpandNestedCard(jet::Database& database, std::int32_t cardId,
                                        double multiplier, std::int32_t topCardId,
                                        ExpansionBudget& budget) {
    ExpansionPath path;
    if (topCardId != cardId) {
        path.Enter(topCardId);
    }
    QString sql;
    if (!ExpandNested(database, cardId, multiplier, topCardId, path, budget, sql)) {
        return std::nullopt;
    }
    return sql;
}

void ReplaceCardQuery(jet::Database& database, const QString& sql) {
    jet::QueryDefs& queries = database.queryDefs();
    const QString name = QStringLiteral("cc");
    try {
        // A query of the connection: rebuilding it writes nothing into the file, a cc kept in
        // the file stays hidden behind it, and the same text again leaves cc as it is, so the
        // statements that read it stay prepared.
        queries.ReplaceTemporary(name, sql);
    } catch (const jet::Error&) {
        // No cc of an earlier expansion is left to be read as this one's.
        while (queries.exists(name)) {
            queries.Delete(name);
        }
        throw;
    }
}

void PlanMenuProductsSql(jet::Database& database, const QString& dayCondition,
                         std::int32_t eaterTypeId, int consumers, std::int32_t menuTypeId) {
    const QString type = SqlId(eaterTypeId);
    QString sql =
        QStringLiteral(
            "select p.id, (brutto*output1/100) AS kol1, t.id AS tid,pm.id_card_recipes,") +
        QString::number(consumers) +
        QStringLiteral(
            " as koltip, rule_okr FROM plan_menu AS pm, type_eating AS t, recipes AS r, output AS "
            "o,  products AS p Where  iscomment<>-1 and isvariant<>-1 and iscard=0 and not "
            "t.status=0 And t.id = o.id_type_eating And pm.id_card_recipes = r.id_card_recipes And "
            "pm.id_card_recipes = o.id_card_recipe  And t.id = ") +
        type + QStringLiteral(" And p.id = r.id_product and (") + dayCondition +
        QStringLiteral(");");
    const int nested = NestedLineCount(
        database,
        QStringLiteral(
            "select count(r.id) as w FROM plan_menu AS pm, type_eating AS t, recipes AS r, "
            "output AS o,  card_recipes AS p Where  iscomment<>-1 and isvariant<>-1 and "
            "iscard=-1  And t.id = o.id_type_eating And pm.id_card_recipes = r.id_card_recipes "
            "And pm.id_card_recipes = o.id_card_recipe  And t.id =") +
            type + QStringLiteral(" And p.id = r.id_product and (") + dayCondition +
            QStringLiteral(");"));
    if (nested > 0) {
        ForEachRow(
            database,
            QStringLiteral(
                "select r.id_product,netto*output1/100 as w,pm.id_card_recipes as dish FROM "
                "plan_menu AS pm, type_eating AS "
                "t, recipes AS r, output AS o Where iscomment<>-1 and isvariant<>-1 and "
                "iscard=-1 And t.id = o.id_type_eating And pm.id_card_recipes = "
                "r.id_card_recipes and not t.status=0 And pm.id_card_recipes = o.id_card_recipe  "
                "And t.id =") +
                type + QStringLiteral(" and t.id_type_menu=") + SqlId(menuTypeId) +
                QStringLiteral(" and (") + dayCondition + QStringLiteral(");"),
            [&](const jet::Recordset& row) {
                ExpansionPath path;
                path.Enter(row.value(QStringLiteral("dish")).toInt());
                AppendNestedPlanMenuProducts(
                    database, row.value(QStringLiteral("id_product")).toInt(),
                    static_cast<float>(row.value(QStringLiteral("w")).toDouble()), eaterTypeId,
                    consumers, path, sql);
            });
    }
    ReplaceCardQuery(database, sql);
}

void DayMenuProductsSql(jet::Database& database, std::int32_t dayMenuId, std::int32_t eaterTypeId) {
    const QString day = SqlId(dayMenuId);
    const QString type = SqlId(eaterTypeId);
    QString sql =
        QStringLiteral(
            "select p.id, brutto*output1/100 AS kol1,netto*output1/100 AS kol1N, t.id AS "
            "tid,dmp.id_card_recipe,brutto*output1/100 as brut,qe.quantity FROM quantity_eating "
            "AS qe, type_eating AS t, recipes AS r, output AS o, day_menu_point AS dmp, products "
            "AS p Where qe.quantity>0 and iscomment<>-1 and isvariant<>-1 and iscard=0 and "
            "qe.id_day_menu_point=dmp.id And qe.id_type_eating = t.id And t.id = o.id_type_eating "
            "And dmp.id_card_recipe = r.id_card_recipes and not t.status=0 And dmp.id_card_recipe "
            "= o.id_card_recipe And dmp.id_day_menu = ") +
        day + QStringLiteral(" And t.id = ") + type + QStringLiteral(" And p.id = r.id_product;");
    const QString nestedFrom = QStringLiteral(
        " FROM quantity_eating AS qe, type_eating AS t, recipes AS r, output AS o, "
        "day_menu_point AS dmp Where qe.quantity>0 and iscomment<>-1 and isvariant<>-1");
    const QString nestedWhere = QStringLiteral(
        " and iscard=-1 and qe.id_day_menu_point=dmp.id And qe.id_type_eating = t.id And t.id = "
        "o.id_type_eating And dmp.id_card_recipe = r.id_card_recipes And dmp.id_card_recipe = "
        "o.id_card_recipe And dmp.id_day_menu = ? And t.id = ?;");
    ForEachRow(database,
               QStringLiteral("select r.id_product,netto*output1/100 as "
                              "w,qe.quantity,dmp.id_card_recipe as dish") +
                   nestedFrom + QStringLiteral(" and not t.status=0") + nestedWhere,
               {jet::Value(dayMenuId), jet::Value(eaterTypeId)}, [&](const jet::Recordset& row) {
                   ExpansionPath path;
                   path.Enter(row.value(QStringLiteral("dish")).toInt());
                   AppendNestedDayMenuProducts(
                       database, row.value(QStringLiteral("id_product")).toInt(),
                       static_cast<float>(row.value(QStringLiteral("w")).toDouble()), eaterTypeId,
                       row.value(QStringLiteral("quantity")).toInt(), path, sql);
               });
    ReplaceCardQuery(database, sql);
}

QString CardProductsSql(jet::Database& database, std::int32_t cardId, std::int32_t eaterTypeId,
                        float eaters) {
    const QString n = SqlNumber(static_cast<double>(eaters));
    const QString where = QStringLiteral(
        " from recipes as r,output as o,card_recipes as p where r.id_product=p.id and "
        "iscard=-1 and iscomment<>-1 and isvariant<>-1 and o.id_card_recipe=r.id_card_recipes "
        "and o.id_type_eating=? and o.id_card_recipe=?;");
    const std::vector<jet::Value> typeAndCard{jet::Value(eaterTypeId), jet::Value(cardId)};
    QString sql =
        QStringLiteral("select pname,rule_okr,p.id,brutto*output1/100 as w,brutto*output1*") + n +
        QStringLiteral("/koef/100 as w1,netto*output1/100 as n,netto*output1*") + n +
        QStringLiteral(
            "/koef/100 as n1 from recipes as r,output as o,products as p,ed_izmer as e where "
            "r.id_product=p.id and p.id_ed_izmer=e.id and iscard=0 and iscomment<>-1 and "
            "isvariant<>-1 and o.id_card_recipe=r.id_card_recipes and o.id_type_eating=") +
        SqlId(eaterTypeId) + QStringLiteral(" and o.id_card_recipe=") + SqlId(cardId) +
        QStringLiteral(";");
    if (NestedLineCount(database, QStringLiteral("select count(r.id) as w") + where, typeAndCard) >
        0) {
        std::vector<jet::Value> parameters{jet::Value(static_cast<double>(eaters))};
        parameters.insert(parameters.end(), typeAndCard.begin(), typeAndCard.end());
        ForEachRow(database,
                   QStringLiteral("select \" \",p.id,netto*output1/100 as w,netto*output1*?/100 "
                                  "as w1") +
                       where,
                   parameters, [&](const jet::Recordset& row) {
                       ExpansionPath path;
                       path.Enter(cardId);
                       AppendNestedCardProducts(
                           database, row.value(QStringLiteral("id")).toInt(),
                           static_cast<float>(row.value(QStringLiteral("w")).toDouble()),
                           static_cast<float>(row.value(QStringLiteral("w1")).toDouble()), path,
                           sql);
                   });
    }
    ReplaceCardQuery(database, sql);
    // The grouped product id is named plainly: the database layer does not yet resolve the
    // qualified "p.id" of a saved query's column from outside it.
    return QStringLiteral(
        "select d.rule_okr,d.id,ww, ww1, nn,nn1,products.pname from (select pname,rule_okr,id,"
        "sum(w) as ww,sum(w1) as ww1,sum(n) as nn,sum(n1) as nn1 from cc group by "
        "id,pname,rule_okr) as d, products where d.id=products.id  order by products.pname;");
}

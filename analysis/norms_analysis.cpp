/*
 * Compares the average daily plan of each product with its norm, per type of eaters, and builds
 * the list rows from the result. CalcNormsAnalysis refills the work table, adds it up into
 * ccTotals and stores the comparison in jjj. NormsListRows reads both tables, so it has to follow
 * a calculation that returned Done, on the same connection, as ccTotals is temporary. Once
 * DropNormsWorkTable has removed jjj, the list needs a new calculation.
 */
#include "analysis/norms_analysis.h"

#include <vector>

#include "analysis/analysis_period.h"
#include "analysis/norm_groups.h"
#include "analysis/plan_quantities.h"
#include "calc/work_queries.h"
#include "platform/jet/tabledefs.h"

namespace {

// cc's rows, kept on the connection for the norms and the missing-norm list, so that the work
// table is added up once.
const QString kPlanTotals = QStringLiteral("ccTotals");

// DROP TABLE fails on a table that does not exist, hence the lookup. The name enters the SQL
// unquoted, so pass plain fixed names.
void DropTableIfPresent(jet::Database& database, const QString& name) {
    if (database.tableDefs().exists(name)) {
        database.Execute(QStringLiteral("DROP TABLE ") + name);
    }
}

}  // namespace

NormsOutcome CalcNormsAnalysis(jet::Database& database, std::int32_t menuTypeId) {
    const int days = AnalysedDayCount(database, menuTypeId);
    // Returns before any work table is touched, so an earlier result stays in place. Past this
    // point days is at least 1 and can divide the plan in zads1.
    if (days <= 0) {
        return NormsOutcome::NoDays;
    }
    // The work tables change together, and their many rows are written at one commit.
    jet::Transaction transaction(database);
    database.Execute(QStringLiteral("DELETE FROM vremTablAnaliz"));
    // The select into at the end creates jjj anew and would fail if the table still existed.
    DropTableIfPresent(database, QStringLiteral("jjj"));

    const QString dayFilter = BuildAnalysisDayFilter(database, menuTypeId, 0);
    std::vector<std::int32_t> eaterTypes;
    {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select id from type_eating where status=-1 and id_type_menu=? "
                           "order by id"),
            {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            eaterTypes.push_back(rows.value(0).toInt());
        }
    }
    for (const std::int32_t eaterType : eaterTypes) {
        AddPlanQuantities(database, menuTypeId, eaterType, dayFilter);
    }

    // Grouped by the ids alone: a type of eaters and a product have one name each in the work
    // table, and sorting its many rows by names is slow.
    CreateQuery(database, QStringLiteral("cc"),
                QStringLiteral("select first(pname) as pname, round(sum(plano),2) as p, tid, pid, "
                               "first(shname) as shname from vremTablAnaliz group by tid, pid"));
    // The totals of an earlier run on this connection would likewise block the select into.
    DropTableIfPresent(database, kPlanTotals);
    database.tableDefs().SelectIntoTemporary(QStringLiteral("select cc.* into ") + kPlanTotals +
                                             QStringLiteral(" from cc"));
    const QString d = QString::number(days);
    const QString planned = QStringLiteral("sum(iif(cc.p is null,0,cc.p))");
    // Norms lead the left joins, so a product with a norm but no plan stays, with plan 0 and its
    // name taken from products. The totals table gets the alias cc, which the text in planned
    // relies on. With 1400 planned over 7 days and a norm of 250, plan is 200, otkl 80 and
    // otklRazn -50; the iif on n.norm avoids dividing by a zero norm.
    CreateQuery(
        database, QStringLiteral("zads1"),
        QStringLiteral("SELECT t.id_type_menu, n.id_product, t.id, iif(isnull(cc.shname), "
                       "t.shname, cc.shname) as tt, iif(isnull(cc.pname), p.pname, cc.pname) as "
                       "pp, round(") +
            planned + QLatin1Char('/') + d +
            QStringLiteral(",2) as plan, n.norm, iif(n.norm>0, round(((") + planned +
            QStringLiteral("/n.norm/") + d + QStringLiteral(")*100),2),0) as otkl, iif(n.norm>0, round(") +
            planned + QLatin1Char('/') + d +
            QStringLiteral("-n.norm,2),0) as otklRazn, n.gname FROM ((norms as n left join "
                           "type_eating as t on n.id_type_eating=t.id) left join ") +
            kPlanTotals +
            QStringLiteral(" as cc on "
                           "cc.pid=n.id_product and cc.tid=n.id_type_eating) left join products "
                           "as p on n.id_product=p.id where not n.norm is null and "
                           "t.id_type_menu=") +
            QString::number(menuTypeId) +
            QStringLiteral(" and t.status=-1 group by t.shname, t.id, cc.shname, cc.pname, "
                           "p.pname, n.norm, n.gname, n.id_product, t.id_type_menu"));
    database.Execute(QStringLiteral("select zads1.* into jjj from zads1"));
    transaction.Commit();
    return NormsOutcome::Done;
}

AnalysisRows NormsListRows(jet::Database& database, std::int32_t menuTypeId) {
    AnalysisRows rows;
    {
        // Planned products with no norms row for the same type of eaters; zads1 starts from norms
        // and so cannot show them.
        jet::Recordset missing = database.OpenRecordset(
            QStringLiteral("select distinct c.pname, c.shname from ") + kPlanTotals +
                QStringLiteral(" as c where not exists (select * from norms as n where "
                               "n.id_product=c.pid and n.id_type_eating=c.tid) order by "
                               "c.shname, c.pname"),
            jet::RecordsetType::Snapshot);
        if (!missing.EOF_()) {
            rows.push_back(NormHeading(QStringLiteral("Продукты, которые есть в ПМ, но нет в нормах")));
        }
        QString eaterType;
        // The flag gives the first row its heading even when shname is empty and so equals the
        // initial eaterType.
        for (bool first = true; !missing.EOF_(); missing.MoveNext(), first = false) {
            const QString shname = missing.value(QStringLiteral("shname")).toString();
            if (first || shname != eaterType) {
                eaterType = shname;
                rows.push_back(NormHeading(shname, CellColour::Highlight));
            }
            AnalysisRow row(kNormColumns);
            row.cells[1].text = AnalysisText(missing.value(QStringLiteral("pname")).toString());
            row.cells[3].text = QStringLiteral("-");
            row.cells[4].text = QStringLiteral(" ");
            row.cells[5].text = QStringLiteral(" ");
            rows.push_back(std::move(row));
        }
    }
    rows.push_back(NormHeading(QStringLiteral("Итог")));

    // A planned product is listed; a group with nothing planned is represented by its named
    // product of lowest id, so that its norm still appears. With products 5, 8 and 12 all
    // unplanned only 5 is listed; once 8 has a plan, only 8 is. The sort keeps types and groups
    // together, as AppendNormGroups needs.
    std::vector<NormLine> lines;
    {
        // Each group of a type of eaters is summed up once: whether any of its products is
        // planned and its lowest product; asked per row, the work table was read again for
        // every norm.
        jet::Recordset listed = database.OpenRecordset(
            QStringLiteral(
                "select z1.tt, z1.gname, z1.norm, z1.pp, z1.plan from jjj as z1 left join "
                "(select z2.id, z2.gname, max(iif(z2.plan>0,1,0)) as planned, "
                "min(iif(z2.pp is null,null,z2.id_product)) as lowest from jjj as z2 group by "
                "z2.id, z2.gname) as g on g.id=z1.id and g.gname=z1.gname where "
                "z1.id_type_menu=? and not z1.pp is null and (z1.plan>0 or (g.planned=0 and "
                "z1.id_product=g.lowest)) order by z1.tt, z1.id, z1.gname, z1.pp"),
            {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
        lines = ReadNormLines(listed, false);
    }
    AppendNormGroups(rows, lines, false);
    rows.emplace_back(kNormColumns);
    return rows;
}

// Drops at most one table a call: ref2 goes only when there is no jjj. ccTotals stays until the
// next calculation replaces it.
void DropNormsWorkTable(jet::Database& database) {
    for (const QString& name : {QStringLiteral("jjj"), QStringLiteral("ref2")}) {
        if (database.tableDefs().exists(name)) {
            database.Execute(QStringLiteral("DROP TABLE ") + name);
            return;
        }
    }
}

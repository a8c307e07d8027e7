/*
 * Builds the norms list through a chain of work objects: sumpm totals vremTablAnaliz by day, type
 * of eaters and product, zads joins those totals to the norms, and ref2 holds the result of zads
 * as a table. The lines are then read back from ref2 in heading order and grouped into rows. The
 * queries and the table have fixed names, so each call replaces what the previous one left.
 */
#include "analysis/norms_detail.h"

#include <vector>

#include "analysis/norm_groups.h"
#include "calc/work_queries.h"
#include "platform/jet/tabledefs.h"

AnalysisRows NormsDayRows(jet::Database& database, std::int32_t menuTypeId, std::int32_t dayId) {
    const bool allDays = dayId == -1;
    // Grouped by ids: the names follow from them, and sorting many rows by names is slow.
    CreateQuery(database, QStringLiteral("sumpm"),
                QStringLiteral("SELECT tid, round(sum(plano),2) as plan, first(pname) as pname, "
                               "first(shname) as shname, pid, dname, did from vremTablAnaliz") +
                    (allDays ? QString() : QStringLiteral(" where did=") + QString::number(dayId)) +
                    QStringLiteral(" group by did, tid, pid, dname"));
    // The inner join to sumpm drops norms whose product is not planned. The plan is already
    // rounded to 2 digits here, so a total of 0.004 counts as 0 and is left out too.
    CreateQuery(database, QStringLiteral("zads"),
                QStringLiteral(
                    "SELECT DISTINCT t.id_type_menu, sumpm.did, sumpm.dname as dd, t.id as tid, "
                    "iif(isnull(sumpm.shname), t.shname, sumpm.shname) as ss, "
                    "iif(isnull(sumpm.pname), products.pname, sumpm.pname) as pp, sumpm.plan, "
                    "n.norm, n.gname FROM ((type_eating as t inner join norms as n on "
                    "t.id=n.id_type_eating) left join products on products.id=n.id_product) "
                    "inner join sumpm on sumpm.pid=n.id_product and sumpm.tid=n.id_type_eating "
                    "where t.id_type_menu=") +
                    QString::number(menuTypeId) +
                    QStringLiteral(" and t.status=-1 and not n.norm is null and sumpm.plan>0"));
    {
        // SELECT INTO makes a new table and needs the name free, so the old ref2 goes first, under
        // the same commit.
        jet::Transaction transaction(database);
        if (database.tableDefs().exists(QStringLiteral("ref2"))) {
            database.Execute(QStringLiteral("DROP TABLE ref2"));
        }
        database.Execute(QStringLiteral("select zads.* into ref2 from zads"));
        transaction.Commit();
    }

    std::vector<NormLine> lines;
    {
        // Sorting by ss and then tid keeps two types of eaters with the same name apart, so their
        // groups do not mix.
        jet::Recordset listed = database.OpenRecordset(
            QStringLiteral("select dd, ss as tt, gname, norm, pp, plan from ref2 where "
                           "id_type_menu=? order by did, ss, tid, gname, pp"),
            {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
        lines = ReadNormLines(listed, allDays);
    }
    AnalysisRows rows;
    AppendNormGroups(rows, lines, allDays);
    rows.emplace_back(kNormColumns);
    return rows;
}

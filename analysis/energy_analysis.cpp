#include "analysis/energy_analysis.h"

#include <optional>
#include <utility>

#include "analysis/analysis_period.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/figure_text.h"
#include "common/query_helpers.h"

namespace {

QString FactorField(EnergyFactor factor) {
    switch (factor) {
        case EnergyFactor::Protein:
            return QStringLiteral("protein");
        case EnergyFactor::Fat:
            return QStringLiteral("fat");
        case EnergyFactor::Carbohydrates:
            return QStringLiteral("carbohyd");
        case EnergyFactor::Calories:
            break;
    }
    return QStringLiteral("calories");
}

double ShareScale(jet::Database& database, std::int32_t menuTypeId) {
    const double scale =
        LookupValue(database, QStringLiteral("select sumdolpotr from type_menu where id=?"),
                    {jet::Value(menuTypeId)}, QStringLiteral("sumdolpotr"))
            .toDouble();
    return scale == 0 ? 100 : scale;
}

AnalysisRow TypeHeading(const QString& name) {
    AnalysisRow row(3);
    row.cells[1] = {AnalysisText(name), true, CellColour::Highlight};
    row.cells[2].text = QStringLiteral(" ");
    row.cells[3].text = QStringLiteral(" ");
    return row;
}

// The bounds of a meal's norm text: "20 - 25", or "5" for a share of exactly that; none when
// the text does not read as numbers (a meal without a norm).
std::optional<std::pair<double, double>> NormBounds(const QString& norm) {
    const QStringList parts = QString(norm).replace(u',', u'.').split(u'-');
    if (parts.size() > 2) {
        return std::nullopt;
    }
    bool lowOk = false;
    bool highOk = false;
    const double low = parts.front().trimmed().toDouble(&lowOk);
    const double high = parts.back().trimmed().toDouble(&highOk);
    if (!lowOk || !highOk) {
        return std::nullopt;
    }
    return std::pair{low, high};
}

// A share is marked when it is missing or lies outside its meal's norm.
bool ShareBreaksNorm(const jet::Value& share, const QString& norm) {
    if (share.isNull()) {
        return true;
    }
    const std::optional<std::pair<double, double>> bounds = NormBounds(norm);
    // Shares are rounded to one decimal: a bound is met to that precision.
    constexpr double kHalfStep = 0.05;
    return bounds && (share.toDouble() < bounds->first - kHalfStep ||
                      share.toDouble() > bounds->second + kHalfStep);
}

AnalysisRow MealRow(const jet::Recordset& source) {
    AnalysisRow row(3);
    const jet::Value share = source.value(QStringLiteral("prozz"));
    const CellColour colour =
        ShareBreaksNorm(share, source.value(QStringLiteral("norma")).toString())
            ? CellColour::Red
            : CellColour::Default;
    row.cells[1] = {AnalysisText(source.value(QStringLiteral("ename")).toString()), false, colour};
    row.cells[2] = {share.isNull() ? QString() : FigureText(share.toDouble()), false, colour};
    row.cells[3] = {AnalysisText(source.value(QStringLiteral("norma")).toString()), false, colour};
    return row;
}

// Types of eaters remembered across both lists: a heading is written where the type differs
// from that of the last row that had one.
class TypeHeadings {
public:
    void Add(AnalysisRows& rows, const jet::Value& type) {
        if (type.isNull() || type.toString() == last_) {
            return;
        }
        last_ = type.toString();
        rows.push_back(TypeHeading(last_));
    }

private:
    QString last_;
};

}  // namespace

EnergyLists CalcEnergyDistribution(jet::Database& database, std::int32_t menuTypeId,
                                   EnergyFactor factor) {
    const QString dayFilter = BuildAnalysisDayFilter(database, menuTypeId, 0);
    const QString g = dayFilter.isEmpty() ? QString() : QStringLiteral(" and ") + dayFilter;
    const QString amount = QStringLiteral("round(sum(o.output1*c.") + FactorField(factor) +
                           QStringLiteral("/100),1)");
    const QString scale = SqlNumber(ShareScale(database, menuTypeId));
    const QString menuType = QString::number(menuTypeId);
    const QString normText =
        QStringLiteral("iif(w.status, w.proz1 & \" - \" & w.proz2, w.proz1)");
    const QString planRows = QStringLiteral(
        "((plan_menu as pl inner join card_recipes as c on pl.id_card_recipes=c.id) inner join "
        "[output] as o on c.id=o.id_card_recipe) inner join days on days.id=pl.id_day");

    CreateQuery(database, QStringLiteral("qq"),
                QStringLiteral("select distinct eating.id, eating.ename, ") + normText +
                    QStringLiteral(" as norma from eating, rasps_call as w where "
                                   "eating.id=w.id_eating"));
    CreateQuery(
        database, QStringLiteral("qq2"),
        QStringLiteral("select t.id as tid, t.shname as tshname, eating.ename, eating.id as eid, ") +
            amount + QStringLiteral(" as cal, dd.calf, round(") + amount +
            QStringLiteral("/dd.calf*") + scale +
            QStringLiteral(",1) as prozz from (((") + planRows +
            QStringLiteral(") inner join type_eating as t on t.id=o.id_type_eating) left join "
                           "eating on eating.id=pl.id_eating) inner join (select t.id as ttid, ") +
            amount + QStringLiteral(" as calf from (") + planRows +
            QStringLiteral(") inner join type_eating as t on t.id=o.id_type_eating where "
                           "t.id_type_menu=days.id_type_menu and not t.status=0 and "
                           "days.id_type_menu=") +
            menuType + g +
            QStringLiteral(" group by t.id) as dd on dd.ttid=t.id where "
                           "t.id_type_menu=days.id_type_menu and not t.status=0 and "
                           "days.id_type_menu=") +
            menuType + g +
            QStringLiteral(" group by t.id, eating.id, t.shname, eating.ename, dd.calf"));

    EnergyLists lists;
    TypeHeadings headings;
    {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("SELECT qq.ename, qq.norma, qq.id, qq2.tshname as tt, qq2.tid, "
                           "qq2.prozz from qq left join qq2 on qq.id=qq2.eid order by qq.id, "
                           "qq2.tshname, qq2.tid"),
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            headings.Add(lists.summary, rows.value(QStringLiteral("tt")));
            lists.summary.push_back(MealRow(rows));
        }
    }
    {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select t.id, t.shname as tt, eating.ename, days.dname, days.id as "
                           "did, ") +
                normText + QStringLiteral(" as norma, round(") + amount +
                QStringLiteral("/dt.calf*") + scale + QStringLiteral(",1) as prozz from ((((") +
                planRows +
                QStringLiteral(") inner join type_eating as t on t.id=o.id_type_eating) left "
                               "join eating on eating.id=pl.id_eating) inner join (select "
                               "pl.id_day as tday, o.id_type_eating as ttype, ") +
                amount + QStringLiteral(" as calf from ((plan_menu as pl inner join card_recipes "
                                        "as c on pl.id_card_recipes=c.id) inner join [output] as "
                                        "o on c.id=o.id_card_recipe) inner join days on days.id="
                                        "pl.id_day where days.id_type_menu=") +
                menuType +
                QStringLiteral(" group by pl.id_day, o.id_type_eating) as dt on dt.tday=pl.id_day and "
                                        "dt.ttype=o.id_type_eating) left join rasps_call as w on "
                                        "w.id_eating=eating.id where "
                                        "t.id_type_menu=days.id_type_menu and not t.status=0 and "
                                        "days.id_type_menu=") +
                menuType + g +
                QStringLiteral(" group by days.id, t.id, eating.id, t.shname, eating.ename, "
                               "days.dname, w.status, w.proz1, w.proz2, dt.calf order by days.id, "
                               "t.shname, eating.id"),
            jet::RecordsetType::Snapshot);
        QString day;
        for (; !rows.EOF_(); rows.MoveNext()) {
            const jet::Value dayName = rows.value(QStringLiteral("dname"));
            if (!dayName.isNull() && dayName.toString() != day) {
                day = dayName.toString();
                AnalysisRow heading(3);
                heading.cells[1] = {AnalysisText(day), true, CellColour::Red};
                heading.cells[2].text = QStringLiteral(" ");
                heading.cells[3].text = QStringLiteral(" ");
                lists.byDay.push_back(std::move(heading));
            }
            headings.Add(lists.byDay, rows.value(QStringLiteral("tt")));
            lists.byDay.push_back(MealRow(rows));
        }
    }
    return lists;
}

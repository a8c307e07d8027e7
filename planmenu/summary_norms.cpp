#include "planmenu/summary_norms.h"

#include <map>

#include "calc/dish_volume.h"
#include "calc/plan_menu_cost.h"
#include "common/figure_text.h"
#include "common/main_window_port.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "common/table_registry.h"
#include "planmenu/tablet_numbers.h"
#include "platform/jet/value.h"

namespace {

struct EaterType {
    std::int32_t id = 0;
    QString shortName;
};

struct Vitamin {
    std::int32_t id = 0;
    QString shortName;
};

struct SummaryLine {
    QString caption;
    QString key;
    bool bold = false;
};

const QString kJoins = QStringLiteral(
    " FROM (((((plan_menu AS pl LEFT JOIN card_recipes AS c ON pl.id_card_recipes=c.id) LEFT "
    "JOIN [output] AS o ON o.id_card_recipe=c.id) LEFT JOIN days ON days.id=pl.id_day) LEFT "
    "JOIN type_eating AS t ON t.id=o.id_type_eating) LEFT JOIN fnorms AS fn ON "
    "fn.id_type_eating=t.id) ");
const QString kBase = QStringLiteral(
    " WHERE t.id_type_menu=days.id_type_menu AND days.id_type_menu=? AND NOT t.status=0 ");

QString Number(double value, int digits) {
    return FigureText(jet::RoundHalfEven(value, digits));
}

// The value followed by " (norm)" when the norm is stored.
QString WithNorm(double value, const jet::Value& norm) {
    QString text = Number(value, StoredRoundingDigits());
    if (!norm.isNull() && !norm.toString().isEmpty()) {
        text += QStringLiteral(" (") + FigureText(norm.toDouble()) + QLatin1Char(')');
    }
    return text;
}

std::vector<SummaryLine> Lines(SummaryScope scope, const std::vector<Vitamin>& vitamins,
                               const QString& currency) {
    const QString volume = DishVolumeCaption + QStringLiteral(", г");
    const QString firstCost = QStringLiteral("Стоимость по факт.(по плановым)ценам|чел,") + currency;
    const QString secondCost =
        QStringLiteral("Стоимость по факт.(по плановым)ценам|чел, ") + currency;
    const auto nutrients = [](std::vector<SummaryLine>& lines, const QStringList& keys) {
        const QStringList captions = {QStringLiteral("Белки, г"), QStringLiteral("Жиры, г"),
                                      QStringLiteral("Углеводы, г"),
                                      QStringLiteral("Калории, ккал")};
        for (int i = 0; i < 4; ++i) {
            lines.push_back({captions[i], keys[i]});
        }
    };
    const auto vitaminLines = [&](std::vector<SummaryLine>& lines, QChar mark) {
        for (const Vitamin& vitamin : vitamins) {
            lines.push_back({vitamin.shortName + QStringLiteral(", мг"), mark + vitamin.shortName});
        }
    };
    std::vector<SummaryLine> lines;
    if (scope == SummaryScope::WholeMenu) {
        lines.push_back({QStringLiteral("В целом:"), QString(), true});
        nutrients(lines, {"pp", "ff", "car", "cal"});
        vitaminLines(lines, QLatin1Char('$'));
        lines.push_back({firstCost, QStringLiteral("stoim")});
        lines.push_back({volume, QStringLiteral("sumOutBlud")});
        lines.push_back({QStringLiteral("В среднем:"), QString(), true});
        nutrients(lines, {"ppp", "fff", "carr", "call"});
        vitaminLines(lines, QLatin1Char('#'));
        lines.push_back({secondCost, QStringLiteral("stoimm")});
        lines.push_back({DishVolumeCaption, QStringLiteral("sumOutBludd")});
    } else {
        lines.push_back({QString(), QString()});
        nutrients(lines, {"pp", "ff", "car", "cal"});
        vitaminLines(lines, QLatin1Char('$'));
        lines.push_back({secondCost, QStringLiteral("stoim")});
        lines.push_back({volume, QStringLiteral("sumOutBlud")});
    }
    return lines;
}

struct Costs {
    std::optional<double> actual;
    double planned = 0;
};

// The costs of the summary's types of eaters: over the whole period each planned day's cost is
// rounded and added up in the order of the days; a type with a day that cannot be costed has
// none.
std::map<std::int32_t, Costs> CostsOfTypes(jet::Database& database,
                                           const std::vector<EaterType>& eaterTypes,
                                           const SummaryRequest& request) {
    std::map<std::int32_t, Costs> totals;
    SkipAndLogErrors([&] {
        PlanMenuCostRequest costRequest;
        for (const EaterType& type : eaterTypes) {
            costRequest.eaterTypeIds.push_back(type.id);
        }
        if (request.scope != SummaryScope::WholeMenu) {
            costRequest.scope = request.scope == SummaryScope::Day ? PlanMenuCostScope::Day
                                                                   : PlanMenuCostScope::RowGroup;
            costRequest.ownerId = request.dayId;
            costRequest.rowGroup = request.groupId;
            for (const auto& [key, cost] : CalcPlanMenuCosts(database, costRequest)) {
                totals[key.first] = cost ? Costs{cost->actual, cost->planned} : Costs{};
            }
            for (const EaterType& type : eaterTypes) {
                totals.try_emplace(type.id, Costs{0.0, 0});
            }
            return;
        }
        costRequest.ownerId = request.menuTypeId;
        costRequest.byDay = true;
        const PlanMenuCosts byDay = CalcPlanMenuCosts(database, costRequest);
        std::vector<std::int32_t> days;
        jet::Recordset dayRows = database.OpenRecordset(
            QStringLiteral("select id from days where id_type_menu=? order by id"),
            {jet::Value(request.menuTypeId)}, jet::RecordsetType::Snapshot);
        for (; !dayRows.EOF_(); dayRows.MoveNext()) {
            days.push_back(dayRows.value(0).toInt());
        }
        for (const EaterType& type : eaterTypes) {
            Costs total{0.0, 0};
            const int digits = StoredRoundingDigits();
            for (const std::int32_t day : days) {
                PlanMenuCost cost;  // a day without dishes costs nothing
                if (const auto found = byDay.find({type.id, day}); found != byDay.end()) {
                    if (!found->second) {
                        total.actual.reset();
                        break;
                    }
                    cost = *found->second;
                }
                total.actual = jet::RoundHalfEven(
                    jet::RoundHalfEven(cost.actual, digits) + *total.actual, digits);
                total.planned = jet::RoundHalfEven(total.planned + cost.planned, digits);
            }
            totals[type.id] = total;
        }
    });
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Стоимость посчитана"));
    return totals;
}

QString CostText(const Costs& costs, double divisor = 1) {
    if (!costs.actual) {
        return {};
    }
    return MoneyText(*costs.actual / divisor) + QLatin1Char('(') +
           MoneyText(costs.planned / divisor) + QLatin1Char(')');
}

}  // namespace

PlanMenuSummary CalcPlanMenuSummary(jet::Database& database, const SummaryRequest& request) {
    PlanMenuSummary summary;
    if (!request.listsHaveRows) {
        return summary;
    }
    const std::int32_t m = request.menuTypeId;
    const std::int32_t d = request.dayId;
    summary.dayCaption = LookupValue(database, QStringLiteral("select dname from days where id=?"),
                                     {jet::Value(d)}, QStringLiteral("dname"))
                             .toString();
    summary.groupCaption = request.groupName;
    const auto hide = [&] {
        summary.shown = false;
        CurrentMainWindowPort().SetStatusText(QString());
        return summary;
    };
    if (CountRecords(database, QStringLiteral("select id from plan_menu where id_day=") +
                                   QString::number(d)) == 0) {
        return hide();
    }
    std::vector<EaterType> eaterTypes;
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select id, shname from type_eating where id_type_menu=? and not "
                           "status=0 order by shname"),
            {jet::Value(m)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            eaterTypes.push_back({rows.value(0).toInt(), rows.value(1).toString()});
        }
    });
    if (eaterTypes.empty()) {
        return hide();
    }
    summary.layout.push_back({QString(), 0, 0, kAlignLeft, QString(), {}});
    summary.layout.push_back({QStringLiteral("Показатель"), 3, 500, kAlignRight, QString(), {}});
    std::map<std::int32_t, int> columnOf;
    for (const EaterType& type : eaterTypes) {
        columnOf[type.id] = static_cast<int>(summary.layout.size());
        summary.layout.push_back({type.shortName, 3, 500, kAlignCenter, QString(), {}});
    }

    std::vector<Vitamin> vitamins;
    if (request.vitaminsShown) {
        SkipAndLogErrors([&] {
            jet::Recordset rows = database.OpenRecordset(
                QStringLiteral("select id, shname from vitamin where ispCard=true;"),
                jet::RecordsetType::Snapshot);
            for (; !rows.EOF_(); rows.MoveNext()) {
                vitamins.push_back({rows.value(0).toInt(), rows.value(1).toString()});
            }
        });
    }
    const std::vector<SummaryLine> lines =
        Lines(request.scope, vitamins, MainCurrencyShortName(database));
    const int columns = static_cast<int>(summary.layout.size());
    for (const SummaryLine& line : lines) {
        TabletStatsRow row;
        row.cells.resize(columns);
        row.cells[1] = {line.caption, line.bold, false};
        summary.rows.push_back(row);
    }
    const auto lineOf = [&](const QString& key) {
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            if (lines[i].key == key) {
                return i;
            }
        }
        return -1;
    };
    const auto set = [&](const QString& key, int column, const QString& text) {
        if (const int line = lineOf(key); line >= 0) {
            summary.rows[line].cells[column].text = text;
        }
    };

    // Dish categories group the days of status 1; any other status groups them by meal.
    const int status = LookupValue(database, QStringLiteral("select status from type_menu where "
                                                            "id=?"),
                                   {jet::Value(m)}, QStringLiteral("status"))
                           .toInt();
    const bool byMeal = status != 1;
    QString scopeSql;
    std::vector<jet::Value> parameters{jet::Value(m)};
    if (request.scope != SummaryScope::WholeMenu) {
        scopeSql = QStringLiteral(" AND days.id=? ");
        parameters.push_back(jet::Value(d));
    }
    if (request.scope == SummaryScope::Group) {
        scopeSql += byMeal ? QStringLiteral(" AND pl.id_eating=? ")
                           : QStringLiteral(" AND pl.id_type_meal=? ");
        parameters.push_back(jet::Value(request.groupId));
    }
    const int dayCount =
        LookupValue(database, QStringLiteral("select count(id) as n from days where "
                                             "id_type_menu=?"),
                    {jet::Value(m)}, QStringLiteral("n"))
            .toInt();
    const double perDay = dayCount > 0 ? dayCount : 1;
    const int factRow = request.scope == SummaryScope::WholeMenu ? lineOf("sumOutBlud") + 1 : 0;

    const QString nutrientSql =
        QStringLiteral("SELECT t.id, sum(output1*protein/100) AS pp, sum(output1*fat/100) AS ff, "
                       "sum(output1*carbohyd/100) AS car, sum(output1*calories/100) AS cal, "
                       "sum(output1) AS outs, fn.nprotein, fn.nfat, fn.ncarbohyd, "
                       "fn.ncalories") +
        kJoins + kBase + scopeSql +
        QStringLiteral(" GROUP BY t.id, fn.nfat, fn.nprotein, fn.ncarbohyd, fn.ncalories");
    // Found at the first type of eaters shown, for all of them at once.
    std::optional<std::map<std::int32_t, Costs>> costs;
    SkipAndLogErrors([&] {
        jet::Recordset rows =
            database.OpenRecordset(nutrientSql, parameters, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const std::int32_t type = rows.value(0).toInt();
            const auto found = columnOf.find(type);
            if (found == columnOf.end()) {
                continue;
            }
            const int column = found->second;
            summary.rows[factRow].cells[column] = {QStringLiteral("Факт(норма)"), true, false};
            const double values[4] = {rows.value(1).toDouble(), rows.value(2).toDouble(),
                                      rows.value(3).toDouble(), rows.value(4).toDouble()};
            const jet::Value norms[4] = {rows.value(6), rows.value(7), rows.value(8),
                                         rows.value(9)};
            const double outputs = rows.value(5).toDouble();
            if (request.scope == SummaryScope::WholeMenu) {
                const char* totals[4] = {"pp", "ff", "car", "cal"};
                const char* averages[4] = {"ppp", "fff", "carr", "call"};
                for (int i = 0; i < 4; ++i) {
                    set(totals[i], column, Number(values[i], StoredRoundingDigits()));
                    set(averages[i], column, WithNorm(values[i] / perDay, norms[i]));
                }
                set("sumOutBlud", column, Number(outputs, 0));
                set("sumOutBludd", column, Number(outputs / perDay, 0));
            } else {
                const char* keys[4] = {"pp", "ff", "car", "cal"};
                for (int i = 0; i < 4; ++i) {
                    set(keys[i], column, WithNorm(values[i], norms[i]));
                }
                if (request.scope == SummaryScope::Group && byMeal) {
                    set("sumOutBlud", column,
                        Number(outputs, 3) + DishVolumeText(database, type, request.groupId));
                } else {
                    set("sumOutBlud", column, FigureText(outputs));
                }
            }
            if (request.costShown) {
                if (!costs) {
                    costs = CostsOfTypes(database, eaterTypes, request);
                }
                const auto cost = costs->find(type);
                const Costs none;
                const Costs& shown = cost != costs->end() ? cost->second : none;
                set("stoim", column, CostText(shown));
                if (request.scope == SummaryScope::WholeMenu) {
                    set("stoimm", column, CostText(shown, perDay));
                }
            }
        }
    });

    // One query per vitamin; the day and group scopes also count dishes without vitamin lines.
    for (const Vitamin& vitamin : vitamins) {
        const QString vitaminSql =
            QStringLiteral("SELECT t.id, sum(output1*card_vitamin.kol/100) AS s") +
            QStringLiteral(
                " FROM ((((plan_menu AS pl LEFT JOIN card_recipes AS c ON pl.id_card_recipes=c.id) "
                "LEFT JOIN [output] AS o ON o.id_card_recipe=c.id) LEFT JOIN days ON "
                "days.id=pl.id_day) LEFT JOIN type_eating AS t ON t.id=o.id_type_eating) LEFT "
                "JOIN card_vitamin ON card_vitamin.id_card_recipes=c.id ") +
            kBase + scopeSql +
            (request.scope == SummaryScope::WholeMenu
                 ? QStringLiteral(" AND card_vitamin.id_vitamin=? ")
                 : QStringLiteral(" AND (card_vitamin.id_vitamin=? OR card_vitamin.id_vitamin "
                                  "IS NULL) ")) +
            QStringLiteral(" GROUP BY t.id");
        std::vector<jet::Value> vitaminParameters = parameters;
        vitaminParameters.push_back(jet::Value(vitamin.id));
        SkipAndLogErrors([&] {
            jet::Recordset rows = database.OpenRecordset(vitaminSql, vitaminParameters,
                                                         jet::RecordsetType::Snapshot);
            for (; !rows.EOF_(); rows.MoveNext()) {
                const std::int32_t type = rows.value(0).toInt();
                const auto found = columnOf.find(type);
                if (found == columnOf.end()) {
                    continue;
                }
                const double norm = jet::RoundHalfEven(
                    LookupValue(database,
                                QStringLiteral("select fnorms_vit.kol from fnorms_vit, fnorms "
                                               "where fnorms_vit.idf=fnorms.idf and "
                                               "fnorms.id_type_eating=? and "
                                               "fnorms_vit.id_vitamin=?"),
                                {jet::Value(type), jet::Value(vitamin.id)},
                                QStringLiteral("kol"))
                        .toDouble(),
                    4);
                const QString normText =
                    norm > 0 ? QLatin1Char('(') + FigureText(norm) + QLatin1Char(')') : QString();
                const double amount = rows.value(1).toDouble();  // an empty sum reads 0
                if (request.scope == SummaryScope::WholeMenu) {
                    set(QLatin1Char('$') + vitamin.shortName, found->second, Number(amount, 4));
                    set(QLatin1Char('#') + vitamin.shortName, found->second,
                        Number(amount / perDay, 4) + normText);
                } else {
                    set(QLatin1Char('$') + vitamin.shortName, found->second,
                        Number(amount, 4) + normText);
                }
            }
        });
    }
    return summary;
}

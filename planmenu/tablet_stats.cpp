#include "planmenu/tablet_stats.h"

#include "calc/plan_menu_cost.h"
#include "common/figure_text.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "planmenu/tablet_numbers.h"
#include "platform/jet/value.h"

namespace {

enum StatsLine { kDishLine = 0, kMealLine = 1, kDayLine = 2, kAverageLine = 3, kNormLine = 4 };

struct TabletVitamin {
    std::int32_t id = 0;
    QString shortName;
};

std::vector<TabletVitamin> CardVitamins(jet::Database& database) {
    std::vector<TabletVitamin> vitamins;
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select id, shname from vitamin where ispCard=true;"),
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            vitamins.push_back(TabletVitamin{rows.value(0).toInt(), rows.value(1).toString()});
        }
    });
    return vitamins;
}

ListColumnLayout StatsLayout(jet::Database& database, const std::vector<TabletVitamin>& vitamins,
                             bool costShown) {
    ListColumnLayout layout{
        {QString(), 0, 0, kAlignLeft, QString(), {}},
        {QStringLiteral("Показатели в разрезе"), 7, 500, kAlignRight, QString(), {}},
        {QStringLiteral("Белки, г"), 13, 500, kAlignCenter, QStringLiteral("pp"), {}},
        {QStringLiteral("Белки, %"), 13, 500, kAlignCenter, QStringLiteral("pp*"), {}},
        {QStringLiteral("Жиры, г"), 13, 500, kAlignCenter, QStringLiteral("ff"), {}},
        {QStringLiteral("Жиры, %"), 13, 500, kAlignCenter, QStringLiteral("ff*"), {}},
        {QStringLiteral("Углеводы, г"), 13, 500, kAlignCenter, QStringLiteral("car"), {}},
        {QStringLiteral("Углеводы, %"), 13, 500, kAlignCenter, QStringLiteral("car*"), {}},
        {QStringLiteral("Калории, ккал"), 13, 500, kAlignCenter, QStringLiteral("cal"), {}},
    };
    for (const TabletVitamin& vitamin : vitamins) {
        layout.push_back({vitamin.shortName + QStringLiteral(", мг"), 20, 150, kAlignCenter,
                          QLatin1Char('$') + vitamin.shortName, {}});
    }
    if (costShown) {
        const QString currency = MainCurrencyShortName(database);
        layout.push_back({QStringLiteral("Стоимость по факт. ценам|чел,") + currency, 9, 500,
                          kAlignCenter, QStringLiteral("stoim"), {}});
        layout.push_back({QStringLiteral("Стоимость по плановым ценам|чел,") + currency, 9, 500,
                          kAlignCenter, QStringLiteral("stoimpl"), {}});
    }
    return layout;
}

// The joins and conditions of the meal, day and average queries; parameters: type of eaters,
// menu type, menu type.
const QString kFrom = QStringLiteral(
    " FROM ((((plan_menu AS pl LEFT JOIN card_recipes AS c ON pl.id_card_recipes=c.id) LEFT "
    "JOIN [output] AS o ON c.id=o.id_card_recipe) LEFT JOIN days ON days.id=pl.id_day) LEFT "
    "JOIN type_eating AS t ON t.id=o.id_type_eating) ");
const QString kWhere = QStringLiteral(
    " Where t.id_type_menu = days.id_type_menu And Not t.status = 0 And t.ID = ? And "
    "days.id_type_menu = ? And t.id_type_menu = ?");
const QString kVitaminFrom = QStringLiteral(
    " FROM (((((plan_menu AS pl LEFT JOIN card_recipes AS c ON pl.id_card_recipes=c.id) LEFT "
    "JOIN [output] AS o ON c.id=o.id_card_recipe) LEFT JOIN days ON days.id=pl.id_day) LEFT "
    "JOIN type_eating AS t ON t.id=o.id_type_eating)  left join card_vitamin on "
    "card_vitamin.id_card_recipes=c.id) ");

QString Sums(const QString& divisor) {
    const auto sum = [&](const QString& field, const QString& name) {
        return QStringLiteral("round(sum(output1*") + field + QStringLiteral("/100)") + divisor +
               QStringLiteral(",2) AS ") + name;
    };
    return sum(QStringLiteral("calories"), QStringLiteral("cal")) + QLatin1Char(',') +
           sum(QStringLiteral("protein"), QStringLiteral("pp")) + QLatin1Char(',') +
           sum(QStringLiteral("fat"), QStringLiteral("ff")) + QLatin1Char(',') +
           sum(QStringLiteral("carbohyd"), QStringLiteral("car"));
}

// A query of one line with its parameters, and its vitamin query (taking the vitamin id last).
struct LineQuery {
    QString sql;
    std::vector<jet::Value> parameters;
    QString vitaminSql;
};

struct LineValues {
    bool opened = false;
    bool hasRow = false;
    jet::Value cal, pp, ff, car, output1, cardId, idf;
};

LineValues ReadLine(jet::Database& database, const LineQuery& query) {
    LineValues values;
    SkipAndLogErrors([&] {
        jet::Recordset row =
            database.OpenRecordset(query.sql, query.parameters, jet::RecordsetType::Snapshot);
        values.opened = true;
        if (row.EOF_()) {
            return;
        }
        values.hasRow = true;
        values.cal = row.value(QStringLiteral("cal"));
        values.pp = row.value(QStringLiteral("pp"));
        values.ff = row.value(QStringLiteral("ff"));
        values.car = row.value(QStringLiteral("car"));
        if (row.fieldIndex(QStringLiteral("output1")) >= 0) {
            values.output1 = row.value(QStringLiteral("output1"));
            values.cardId = row.value(QStringLiteral("id_card_recipe"));
        }
        if (row.fieldIndex(QStringLiteral("idf")) >= 0) {
            values.idf = row.value(QStringLiteral("idf"));
        }
    });
    return values;
}

QString Rounded(const jet::Value& value, int digits) {
    if (value.isNull() || value.toString().isEmpty()) {
        return {};
    }
    return FigureText(jet::RoundHalfEven(value.toDouble(), digits));
}

struct TabletCosts {
    std::optional<double> actual;
    std::optional<double> planned;
};

// A cost of the plan menu; none when it cannot be computed.
TabletCosts CostOfPlanMenu(jet::Database& database, std::int32_t owner, std::int32_t eaterType,
                           PlanMenuCostScope scope, std::int32_t rowGroup, std::int32_t dish) {
    TabletCosts costs;
    SkipAndLogErrors([&] {
        const std::optional<PlanMenuCost> cost = CalcPlanMenuCost(
            database, owner, eaterType, static_cast<int>(scope), rowGroup, false, dish);
        if (cost) {
            costs.actual = jet::RoundHalfEven(cost->actual, StoredRoundingDigits());
            costs.planned = cost->planned;
        }
    });
    return costs;
}

QString TabletCostText(const std::optional<double>& cost) {
    return cost ? MoneyText(*cost) : QString();
}

}  // namespace

std::optional<double> EnergySharePercent(double grams, double kcalPerGram, double kilocalories) {
    if (kilocalories == 0) {
        return std::nullopt;
    }
    return jet::RoundHalfEven(grams * kcalPerGram * 100 / kilocalories, 1);
}

double PlannedDayCost(jet::Database& database, std::int32_t eaterTypeId, const QDate& today) {
    const jet::Value cost = LookupValue(
        database,
        QStringLiteral("select pldate, stoim from PLSTOIM where id_type_eating=? and pldate <=? "
                       "order by pldate desc;"),
        {jet::Value(eaterTypeId), jet::Value::Date(today)}, QStringLiteral("stoim"));
    return jet::ValLocal(cost.toString());
}

TabletStats CalcTabletStats(jet::Database& database, const TabletStatsRequest& request) {
    const std::vector<TabletVitamin> vitamins =
        request.vitaminsShown ? CardVitamins(database) : std::vector<TabletVitamin>{};
    TabletStats stats;
    stats.layout = StatsLayout(database, vitamins, request.costShown);
    const int columnCount = static_cast<int>(stats.layout.size());
    static const QString kCaptions[] = {
        QStringLiteral("блюда"), QStringLiteral("приема пищи"), QStringLiteral("дня"),
        QStringLiteral("меню (среднесуточное)"), QStringLiteral("норм (среднесуточное)")};
    stats.rows.resize(5);
    for (int line = 0; line < 5; ++line) {
        stats.rows[line].cells.resize(columnCount);
        stats.rows[line].cells[1] = TabletStatsCell{kCaptions[line], line == kNormLine, false};
    }

    const std::int32_t t = request.eaterTypeId;
    const std::int32_t m = request.menuTypeId;
    const TabletCellIds& cell = request.cell;
    const int dayCount = LookupValue(database,
                                     QStringLiteral("select count(id) as kol from days where "
                                                    "id_type_menu = ?"),
                                     {jet::Value(m)}, QStringLiteral("kol"))
                             .toInt();

    const QString vitaminSelect =
        QStringLiteral("SELECT round(sum(output1*kol/100)%1,4) AS kolvit ") + kVitaminFrom +
        kWhere + QStringLiteral(" and card_vitamin.id_vitamin = ?");
    std::array<LineQuery, 5> queries;
    queries[kDishLine] = {
        QStringLiteral("SELECT *,  round((output1*calories/100),2) AS cal, "
                       "round((output1*protein/100),2) AS pp,round((output1*fat/100),2) AS ff,"
                       "round((output1*carbohyd/100),2) AS car From card_recipes, output where "
                       "card_recipes.id = output.id_card_recipe and  card_recipes.ID = ? And "
                       "id_type_eating = ?;"),
        {jet::Value(cell.cardId), jet::Value(t)},
        QString()};
    queries[kMealLine] = {QStringLiteral("SELECT t.id, ") + Sums(QString()) + kFrom + kWhere +
                              QStringLiteral(" and pl.id_eating =? and days.id=?"),
                          {jet::Value(t), jet::Value(m), jet::Value(m), jet::Value(cell.mealId),
                           jet::Value(cell.dayId)},
                          vitaminSelect.arg(QString()) +
                              QStringLiteral(" and pl.id_eating =? and days.id=?")};
    queries[kDayLine] = {
        QStringLiteral("SELECT t.id, ") + Sums(QString()) + kFrom + kWhere +
            QStringLiteral(" and days.id=?"),
        {jet::Value(t), jet::Value(m), jet::Value(m), jet::Value(cell.dayId)},
        vitaminSelect.arg(QString()) + QStringLiteral(" and days.id=?")};
    const QString perDay = QStringLiteral("/") + QString::number(dayCount);
    queries[kAverageLine] = {
        QStringLiteral("SELECT t.id, ") + Sums(perDay) + kFrom + kWhere +
            QStringLiteral(" GROUP BY t.id"),
        {jet::Value(t), jet::Value(m), jet::Value(m)},
        vitaminSelect.arg(perDay)};
    queries[kMealLine].sql += QStringLiteral(" GROUP BY t.id");
    queries[kDayLine].sql += QStringLiteral(" GROUP BY t.id");
    queries[kNormLine] = {
        QStringLiteral("select *, nfat as ff, nprotein as pp, ncarbohyd as car, ncalories as "
                       "cal from fnorms where id_type_eating = ?"),
        {jet::Value(t)},
        QString()};

    // Costs of each line; the norms line holds the planned cost of a day.
    std::array<TabletCosts, 5> costs;
    if (request.costShown) {
        const double planned = PlannedDayCost(database, t, request.today);
        costs[kNormLine] = {planned, planned};
        costs[kDishLine] = {0.0, 0.0};
        costs[kMealLine] = {0.0, 0.0};
        costs[kDayLine] = {0.0, 0.0};
        if (cell.cardId != 0) {
            costs[kDishLine] = CostOfPlanMenu(database, cell.dayId, t, PlanMenuCostScope::Dish,
                                            cell.mealId, cell.cardId);
        }
        if (cell.mealId != 0) {
            costs[kMealLine] = CostOfPlanMenu(database, cell.dayId, t,
                                            PlanMenuCostScope::RowGroup, cell.mealId, 0);
        }
        if (cell.dayId != 0) {
            costs[kDayLine] =
                CostOfPlanMenu(database, cell.dayId, t, PlanMenuCostScope::Day, 0, 0);
        }
        TabletCosts whole = CostOfPlanMenu(database, m, t, PlanMenuCostScope::WholeMenu, 0, 0);
        const int divisor = dayCount == 0 ? 1 : dayCount;
        if (whole.actual) {
            whole.actual = jet::RoundHalfEven(*whole.actual / divisor, StoredRoundingDigits());
            whole.planned = jet::RoundHalfEven(*whole.planned / divisor, StoredRoundingDigits());
        }
        costs[kAverageLine] = whole;
    }

    const std::array<StatsLine, 5> order = {kNormLine, kDishLine, kMealLine, kDayLine,
                                            kAverageLine};
    for (const StatsLine line : order) {
        const LineValues values = ReadLine(database, queries[line]);
        if (!values.opened) {
            continue;
        }
        TabletStatsRow& row = stats.rows[line];
        const TabletStatsRow& norms = stats.rows[kNormLine];
        const bool compared = line == kDayLine || line == kAverageLine;
        for (int column = 2; column < columnCount; ++column) {
            const QString& key = stats.layout[column].field;
            TabletStatsCell& target = row.cells[column];
            target.bold = line == kNormLine;
            const double normValue = CellNumber(norms.cells[column].text);
            if (key.endsWith(QLatin1Char('*'))) {
                const QString nutrient = key.chopped(1);
                const EnergyShareNorm range = nutrient == QLatin1String("pp") ? kProteinShareNorm
                                              : nutrient == QLatin1String("ff")
                                                  ? kFatShareNorm
                                                  : kCarbohydrateShareNorm;
                if (line == kDishLine || line == kMealLine) {
                    target.text = QStringLiteral(" ");
                } else if (line == kNormLine) {
                    target.text =
                        FigureText(range.low) + QStringLiteral(" - ") + FigureText(range.high);
                } else if (!values.hasRow) {
                    target.text = QStringLiteral("-");
                } else {
                    const jet::Value& grams = nutrient == QLatin1String("pp")   ? values.pp
                                              : nutrient == QLatin1String("ff") ? values.ff
                                                                                : values.car;
                    const double factor = nutrient == QLatin1String("ff") ? kFatKcalPerGram
                                          : nutrient == QLatin1String("pp")
                                              ? kProteinKcalPerGram
                                              : kCarbohydrateKcalPerGram;
                    const std::optional<double> share =
                        EnergySharePercent(CellNumber(grams.toString()), factor,
                                           CellNumber(values.cal.toString()));
                    if (share) {
                        target.text = FigureText(*share);
                        target.red = *share < range.low || *share > range.high;
                    }
                }
            } else if (key.startsWith(QLatin1Char('$'))) {
                const std::int32_t vitaminId = vitamins[column - 9].id;
                jet::Value amount;
                if (line == kNormLine) {
                    if (!values.hasRow) {
                        continue;
                    }
                    const jet::Value norm = LookupValue(
                        database,
                        QStringLiteral("select kol from fnorms_vit where idf=? and id_vitamin=?;"),
                        {values.idf, jet::Value(vitaminId)}, QStringLiteral("kol"));
                    target.text = FigureText(jet::RoundHalfEven(norm.toDouble(), 4));
                    continue;
                }
                if (line == kDishLine) {
                    if (!values.hasRow) {
                        continue;
                    }
                    amount = LookupValue(database,
                                         QStringLiteral("select (?*kol/100) as k from "
                                                        "card_vitamin where id_card_recipes=? "
                                                        "and id_vitamin=?;"),
                                         {values.output1, values.cardId, jet::Value(vitaminId)},
                                         QStringLiteral("k"));
                } else {
                    std::vector<jet::Value> parameters = queries[line].parameters;
                    parameters.push_back(jet::Value(vitaminId));
                    // The vitamin query names the vitamin last but its day and meal after it.
                    std::vector<jet::Value> ordered(parameters.begin(), parameters.begin() + 3);
                    ordered.push_back(jet::Value(vitaminId));
                    ordered.insert(ordered.end(), parameters.begin() + 3, parameters.end() - 1);
                    amount = LookupValue(database, queries[line].vitaminSql, ordered,
                                         QStringLiteral("kolvit"));
                }
                target.text = Rounded(amount, 4);
                target.red = compared && !target.text.isEmpty() &&
                             normValue > CellNumber(target.text);
            } else if (key == QLatin1String("stoim") || key == QLatin1String("stoimpl")) {
                const TabletCosts& cost = costs[line];
                target.text =
                    TabletCostText(key == QLatin1String("stoim") ? cost.actual : cost.planned);
                target.red = compared && !target.text.isEmpty() &&
                             !norms.cells[column].text.isEmpty() &&
                             CellNumber(target.text) > normValue;
            } else {
                const jet::Value& value = key == QLatin1String("pp")   ? values.pp
                                          : key == QLatin1String("ff") ? values.ff
                                          : key == QLatin1String("car")
                                              ? values.car
                                              : values.cal;
                target.text = values.hasRow ? Rounded(value, 2) : QStringLiteral("-");
                target.red = compared && normValue > CellNumber(target.text);
            }
        }
    }
    return stats;
}

#include "printforms/plan_menu_dishes.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "planmenu/plan_menu_list.h"
#include "platform/jet/recordset.h"
#include "platform/sheet/workbook.h"
#include "printforms/card_products.h"
#include "printforms/form_sheet.h"
#include "printforms/plan_menu_data.h"
#include "printforms/plan_menu_sheets.h"
#include "printforms/ration_statement.h"

namespace {

constexpr int kDishesHeadingRow = 4;
constexpr int kDishesDataRow = 5;
constexpr int kFigures = 5;  // protein, fat, carbohydrates, energy, vitamin C
constexpr int kFirstFigureColumn = 4;
constexpr int kEnergyColumn = 7;
constexpr int kRecipeColumn = 9;
constexpr int kCostColumn = 10;
constexpr int kPercentDecimals = 1;

using Figures = std::array<double, kFigures>;

struct Card {
    QString name;
    QString recipe;
    Figures per100g{};
};

struct Meal {
    QString name;
    QString norm;  // the share of the day's energy the meal should carry, as stored
};

std::map<std::int32_t, Card> ReadCards(jet::Database& database) {
    std::map<std::int32_t, Card> cards;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select id, cname, numRec, protein, fat, carbohyd, calories, c from "
                       "card_recipes"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        cards[rows.value(QStringLiteral("id")).toInt()] = {
            rows.value(QStringLiteral("cname")).toString(),
            rows.value(QStringLiteral("numRec")).toString(),
            {rows.value(QStringLiteral("protein")).toDouble(),
             rows.value(QStringLiteral("fat")).toDouble(),
             rows.value(QStringLiteral("carbohyd")).toDouble(),
             rows.value(QStringLiteral("calories")).toDouble(),
             rows.value(QStringLiteral("c")).toDouble()}};
    }
    return cards;
}

std::map<std::int32_t, Meal> ReadMeals(jet::Database& database) {
    std::map<std::int32_t, Meal> meals;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select e.id, e.ename, iif(w.status, w.proz1 & ' - ' & w.proz2, w.proz1) "
                       "AS norma from eating AS e LEFT JOIN rasps_call AS w ON "
                       "e.id=w.id_eating order by e.id, w.idrc"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        meals.emplace(rows.value(QStringLiteral("id")).toInt(),
                      Meal{rows.value(QStringLiteral("ename")).toString(),
                           rows.value(QStringLiteral("norma")).toString()});
    }
    return meals;
}

// The type's physiological norms in the figures' order; nothing without a row.
std::optional<Figures> ReadNorms(jet::Database& database, std::int32_t eaterTypeId) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select nprotein, nfat, ncarbohyd, ncalories, nC from FNORMS where "
                       "id_type_eating=? order by IDF"),
        std::vector<jet::Value>{eaterTypeId}, jet::RecordsetType::Snapshot);
    if (rows.EOF_()) {
        return std::nullopt;
    }
    return Figures{rows.value(QStringLiteral("nprotein")).toDouble(),
                   rows.value(QStringLiteral("nfat")).toDouble(),
                   rows.value(QStringLiteral("ncarbohyd")).toDouble(),
                   rows.value(QStringLiteral("ncalories")).toDouble(),
                   rows.value(QStringLiteral("nC")).toDouble()};
}

struct Sums {
    Figures figures{};
    double cost = 0;
    void Add(const Sums& other) {
        for (int i = 0; i < kFigures; ++i) {
            figures[i] += other.figures[i];
        }
        cost += other.cost;
    }
};

struct Context {
    jet::Database& database;
    const std::vector<PlanDayRow>& days;
    const std::vector<PlannedDish>& dishes;
    const std::map<std::int32_t, Card>& cards;
    const std::map<std::int32_t, Meal>& meals;
    const std::map<std::int32_t, double>& prices;
    CardProducts& products;
    bool withCost;
};

class SheetWriter {
public:
    SheetWriter(sheet::Workbook& book, const sheet::Worksheet& ws, const Context& context)
        : book_(book), ws_(ws), c_(context) {}

    void Write(const MenuEaterType& type) {
        const std::map<std::int32_t, double> outputs = DishOutputs(c_.database, type.id);
        int rows = 4;
        std::vector<std::int32_t> mealOrder;
        for (const PlanDayRow& day : c_.days) {
            rows += 2;
            std::int32_t previous = -1;
            bool first = true;
            for (const PlannedDish& dish : c_.dishes) {
                if (dish.dayId != day.id) {
                    continue;
                }
                if (first || dish.mealId != previous) {
                    ++rows;
                    if (std::find(mealOrder.begin(), mealOrder.end(), dish.mealId) ==
                        mealOrder.end()) {
                        mealOrder.push_back(dish.mealId);
                    }
                }
                ++rows;
                previous = dish.mealId;
                first = false;
            }
        }
        std::sort(mealOrder.begin(), mealOrder.end());
        rows += static_cast<int>(mealOrder.size());
        ExtendDataRows(ws_, kDishesDataRow, rows);

        row_ = kDishesDataRow;
        Sums period;
        std::map<std::int32_t, double> mealEnergy;
        for (std::size_t d = 0; d < c_.days.size(); ++d) {
            Caption(QStringLiteral("День %1").arg(d + 1));
            Sums day;
            Sums meal;
            std::int32_t mealId = 0;
            bool open = false;
            for (const PlannedDish& dish : c_.dishes) {
                if (dish.dayId != c_.days[d].id) {
                    continue;
                }
                if (open && dish.mealId != mealId) {
                    Total(QStringLiteral("Итого за прием"), meal, c_.withCost);
                    mealEnergy[mealId] += meal.figures[3];
                    day.Add(meal);
                    meal = Sums();
                }
                const bool firstOfMeal = !open || dish.mealId != mealId;
                mealId = dish.mealId;
                open = true;
                Dish(dish, firstOfMeal, OutputOf(outputs, dish.cardId), meal);
            }
            if (open) {
                Total(QStringLiteral("Итого за прием"), meal, c_.withCost);
                mealEnergy[mealId] += meal.figures[3];
                day.Add(meal);
            }
            Total(QStringLiteral("Итого за день"), day, c_.withCost);
            period.Add(day);
        }
        Total(QStringLiteral("Итого за период"), period, c_.withCost);
        const double dayCount = static_cast<double>(c_.days.size());
        Sums mean;
        for (int i = 0; i < kFigures; ++i) {
            mean.figures[i] = period.figures[i] / dayCount;
        }
        mean.cost = period.cost / dayCount;
        Total(QStringLiteral("Среднее значение за день"), mean, c_.withCost);
        const std::optional<Figures> norms = ReadNorms(c_.database, type.id);
        Text(2, QStringLiteral("Норма"));
        if (norms) {
            for (int i = 0; i < kFigures; ++i) {
                SetRounded(ws_.Cells(row_, kFirstFigureColumn + i), (*norms)[i], kNutrientDecimals);
            }
        }
        Bold();
        ++row_;
        Text(2, QStringLiteral("Отклонение от нормы, %"));
        if (norms) {
            for (int i = 0; i < kFigures; ++i) {
                if ((*norms)[i] != 0) {
                    SetRounded(ws_.Cells(row_, kFirstFigureColumn + i),
                               (mean.figures[i] - (*norms)[i]) / (*norms)[i] * 100,
                               kPercentDecimals);
                }
            }
        }
        Bold();
        ++row_;
        for (std::int32_t id : mealOrder) {
            const auto meal = c_.meals.find(id);
            const Meal known = meal == c_.meals.end() ? Meal{} : meal->second;
            QString caption = QStringLiteral("Доля энергии за прием, %: ") + known.name;
            if (!known.norm.isEmpty()) {
                caption += QStringLiteral(" (норма ") + known.norm + QStringLiteral(")");
            }
            Text(2, caption);
            if (period.figures[3] != 0) {
                SetRounded(ws_.Cells(row_, kEnergyColumn), mealEnergy[id] / period.figures[3] * 100,
                           kPercentDecimals);
            }
            ++row_;
        }
        FrameTable(book_, ws_, kDishesHeadingRow, 1, row_ - 1,
                   c_.withCost ? kCostColumn : kRecipeColumn);
    }

private:
    void Text(int column, const QString& text) {
        ws_.Cells(row_, column).setCellValue(sheet::CellValue::Text(text));
    }
    void Bold() {
        ws_.Range(row_, 1, row_, c_.withCost ? kCostColumn : kRecipeColumn).font().setBold(true);
    }
    void Caption(const QString& text) {
        Text(1, text);
        Bold();
        ++row_;
    }
    void Numbers(const Sums& sums, bool cost) {
        for (int i = 0; i < kFigures; ++i) {
            SetRounded(ws_.Cells(row_, kFirstFigureColumn + i), sums.figures[i], kNutrientDecimals);
        }
        if (cost) {
            SetRounded(ws_.Cells(row_, kCostColumn), sums.cost, kMoneyDecimals);
        }
    }
    void Total(const QString& caption, const Sums& sums, bool cost) {
        Text(2, caption);
        Numbers(sums, cost);
        Bold();
        ++row_;
    }
    void Dish(const PlannedDish& dish, bool firstOfMeal, std::optional<double> output, Sums& meal) {
        if (firstOfMeal) {
            const auto found = c_.meals.find(dish.mealId);
            Text(1, found == c_.meals.end() ? QString() : found->second.name);
        }
        const auto card = c_.cards.find(dish.cardId);
        if (card != c_.cards.end()) {
            Text(2, card->second.name);
            Text(kRecipeColumn, card->second.recipe);
        }
        if (output && card != c_.cards.end()) {
            SetRounded(ws_.Cells(row_, 3), *output, kGramDecimals);
            Sums sums;
            for (int i = 0; i < kFigures; ++i) {
                sums.figures[i] = card->second.per100g[i] * *output / 100.0;
            }
            if (c_.withCost) {
                sums.cost = PortionCost(c_.products, c_.prices, dish.cardId, *output);
            }
            Numbers(sums, c_.withCost);
            meal.Add(sums);
        }
        ++row_;
    }

    sheet::Workbook& book_;
    sheet::Worksheet ws_;
    const Context& c_;
    int row_ = kDishesDataRow;
};

}  // namespace

FormFill FillPlanMenuDishes(jet::Database& database, sheet::Workbook& book, std::int32_t menuTypeId,
                            bool withCost) {
    const std::optional<PlanMenuCoverage> plan = ReadPlanMenuCoverage(database, menuTypeId);
    if (!plan) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const std::map<std::int32_t, Card> cards = ReadCards(database);
    const std::map<std::int32_t, Meal> meals = ReadMeals(database);
    const std::map<std::int32_t, double> prices = PlanPricesPerKg(database);
    CardProducts products(database);
    const Context context{database, plan->days, plan->dishes, cards, meals, prices, products,
                          withCost};
    if (!withCost) {
        book.Worksheets(1).Columns(kCostColumn).Delete();
    }
    std::vector<sheet::Worksheet> sheets =
        PlanMenuSheets(database, book, plan->menuType, plan->types);
    for (std::size_t i = 0; i < plan->types.size(); ++i) {
        SheetWriter(book, sheets[i], context).Write(plan->types[i]);
    }
    sheets.front().Select();
    return FormFill::Saved(kPlanMenuDishes + QLatin1Char(' ') + plan->menuType);
}

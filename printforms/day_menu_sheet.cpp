#include "printforms/day_menu_sheet.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "platform/jet/recordset.h"
#include "platform/sheet/workbook.h"
#include "printforms/card_products.h"
#include "printforms/form_sheet.h"
#include "printforms/plan_menu_data.h"
#include "printforms/ration_statement.h"

namespace {

// The template's block: the type's line, the headings and the styled data row; a blank row
// parts two blocks.
constexpr int kBlockTop = 4;
constexpr int kBlockPatternRows = 3;
constexpr int kDayMenuCostColumn = 9;
constexpr int kNutrients = 4;

struct Dish {
    std::int32_t mealId = 0;
    QString meal;
    std::int32_t cardId = 0;
    QString name;
    QString recipe;
    std::array<double, kNutrients> per100g{};
};

struct Eaters {
    std::int32_t typeId = 0;
    QString name;
    int count = 0;
};

std::vector<Dish> ReadDishes(jet::Database& database, std::int32_t dayMenuId) {
    std::vector<Dish> dishes;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT p.id_eating, e.ename, p.id_card_recipe, c.cname, c.numRec, "
                       "c.protein, c.fat, c.carbohyd, c.calories FROM (day_menu_point AS p LEFT "
                       "JOIN eating AS e ON p.id_eating=e.id) LEFT JOIN card_recipes AS c ON "
                       "p.id_card_recipe=c.id WHERE p.id_day_menu=? ORDER BY p.id_eating, p.id"),
        std::vector<jet::Value>{dayMenuId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        dishes.push_back({rows.value(QStringLiteral("id_eating")).toInt(),
                          rows.value(QStringLiteral("ename")).toString(),
                          rows.value(QStringLiteral("id_card_recipe")).toInt(),
                          rows.value(QStringLiteral("cname")).toString(),
                          rows.value(QStringLiteral("numRec")).toString(),
                          {rows.value(QStringLiteral("protein")).toDouble(),
                           rows.value(QStringLiteral("fat")).toDouble(),
                           rows.value(QStringLiteral("carbohyd")).toDouble(),
                           rows.value(QStringLiteral("calories")).toDouble()}});
    }
    return dishes;
}

// The types of eaters of the day menu that have eaters: each type's largest count over the
// menu's dishes, by type id.
std::vector<Eaters> ReadEaters(jet::Database& database, std::int32_t dayMenuId) {
    std::vector<Eaters> eaters;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT q.id_type_eating, t.ename, max(q.quantity) AS n FROM "
                       "(quantity_eating AS q INNER JOIN day_menu_point AS p ON "
                       "q.id_day_menu_point=p.id) LEFT JOIN type_eating AS t ON "
                       "q.id_type_eating=t.id WHERE p.id_day_menu=? GROUP BY q.id_type_eating, "
                       "t.ename ORDER BY q.id_type_eating"),
        std::vector<jet::Value>{dayMenuId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const int count = rows.value(QStringLiteral("n")).toInt();
        if (count > 0) {
            eaters.push_back({rows.value(QStringLiteral("id_type_eating")).toInt(),
                              rows.value(QStringLiteral("ename")).toString(), count});
        }
    }
    return eaters;
}

struct DayMenuSums {
    std::array<double, kNutrients> nutrients{};
    double cost = 0;
    void Add(const DayMenuSums& other) {
        for (int i = 0; i < kNutrients; ++i) {
            nutrients[i] += other.nutrients[i];
        }
        cost += other.cost;
    }
};

class BlockWriter {
public:
    BlockWriter(const sheet::Worksheet& ws, bool withCosts) : ws_(ws), withCosts_(withCosts) {}

    void Dish(int row, const ::Dish& dish, bool firstOfMeal, std::optional<double> output,
              std::optional<double> cost, DayMenuSums& meal) {
        if (firstOfMeal) {
            Text(row, 1, dish.meal);
        }
        Text(row, 2, dish.name);
        Text(row, 8, dish.recipe);
        if (!output) {
            return;
        }
        SetRounded(ws_.Cells(row, 3), *output, kGramDecimals);
        DayMenuSums sums;
        for (int i = 0; i < kNutrients; ++i) {
            sums.nutrients[i] = dish.per100g[i] * *output / 100.0;
        }
        if (cost) {
            sums.cost = *cost;
        }
        Figures(row, sums, withCosts_ && cost);
        meal.Add(sums);
    }

    void Total(int row, const QString& caption, const DayMenuSums& sums) {
        Text(row, 2, caption);
        Figures(row, sums, withCosts_);
        ws_.Range(row, 1, row, withCosts_ ? kDayMenuCostColumn : kDayMenuCostColumn - 1)
            .font()
            .setBold(true);
    }

private:
    void Text(int row, int column, const QString& text) {
        ws_.Cells(row, column).setCellValue(sheet::CellValue::Text(text));
    }
    void Figures(int row, const DayMenuSums& sums, bool cost) {
        for (int i = 0; i < kNutrients; ++i) {
            SetRounded(ws_.Cells(row, 4 + i), sums.nutrients[i], kNutrientDecimals);
        }
        if (cost) {
            SetRounded(ws_.Cells(row, kDayMenuCostColumn), sums.cost, kMoneyDecimals);
        }
    }

    sheet::Worksheet ws_;
    bool withCosts_;
};

}  // namespace

FormFill FillDayMenu(jet::Database& database, sheet::Workbook& book, std::int32_t dayMenuId,
                     bool withCosts) {
    jet::Recordset menu = database.OpenRecordset(
        QStringLiteral("select ddate, id_type_menu from day_menu where id=?"),
        std::vector<jet::Value>{dayMenuId}, jet::RecordsetType::Snapshot);
    if (menu.EOF_()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const QDate date = menu.value(QStringLiteral("ddate")).toDate();
    const QString menuType =
        MenuTypeName(database, menu.value(QStringLiteral("id_type_menu")).toInt());
    const std::vector<Dish> dishes = ReadDishes(database, dayMenuId);
    const std::vector<Eaters> types = ReadEaters(database, dayMenuId);
    if (dishes.empty() || types.empty()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const std::map<std::int32_t, double> prices = PlanPricesPerKg(database);
    CardProducts cards(database);
    sheet::Worksheet ws = book.ActiveSheet();
    if (!withCosts) {
        ws.Columns(kDayMenuCostColumn).Delete();
    }
    const int lastColumn = withCosts ? kDayMenuCostColumn : kDayMenuCostColumn - 1;
    const QString title = QStringLiteral("Меню на ") + FormDate(date);
    WriteFormHeading(database, ws, title, menuType);
    BlockWriter writer(ws, withCosts);
    int top = kBlockTop;
    int last = top;
    for (std::size_t t = 0; t < types.size(); ++t) {
        const bool more = t + 1 < types.size();
        if (more) {
            ws.Rows(top, top + kBlockPatternRows - 1)
                .CopyTo(ws.Cells(top + kBlockPatternRows + 1, 1));
        }
        ws.Cells(top, 1).setCellValue(sheet::CellValue::Text(types[t].name + QStringLiteral(": ") +
                                                             QString::number(types[t].count) +
                                                             QStringLiteral(" чел.")));
        const std::map<std::int32_t, double> outputs = DishOutputs(database, types[t].typeId);
        int meals = 0;
        for (std::size_t i = 0; i < dishes.size(); ++i) {
            meals += i == 0 || dishes[i].mealId != dishes[i - 1].mealId ? 1 : 0;
        }
        const int first = top + 2;
        ExtendDataRows(ws, first, static_cast<int>(dishes.size()) + meals + 1);
        int row = first;
        DayMenuSums day;
        DayMenuSums meal;
        for (std::size_t i = 0; i < dishes.size(); ++i) {
            const bool firstOfMeal = i == 0 || dishes[i].mealId != dishes[i - 1].mealId;
            const std::optional<double> output = OutputOf(outputs, dishes[i].cardId);
            writer.Dish(row++, dishes[i], firstOfMeal, output,
                        output ? std::optional<double>(
                                     PortionCost(cards, prices, dishes[i].cardId, *output))
                               : std::nullopt,
                        meal);
            if (i + 1 == dishes.size() || dishes[i + 1].mealId != dishes[i].mealId) {
                writer.Total(row++, QStringLiteral("Итого за прием"), meal);
                day.Add(meal);
                meal = DayMenuSums();
            }
        }
        writer.Total(row, QStringLiteral("Итого за день"), day);
        last = row;
        FrameTable(book, ws, top + 1, 1, last, lastColumn);
        if (more) {
            top = last + 2;
        }
    }
    if (types.size() > 1) {
        sheet::PageSetup page = ws.pageSetup();
        page.repeatRows.reset();
        ws.setPageSetup(page);
    }
    WriteSignatures(database, ws, last + 2,
                    {{QStringLiteral("Повар"), Signatory::Cook},
                     {QStringLiteral("Врач (диетсестра)"), Signatory::Doctor}});
    return FormFill::Saved(title);
}

#include "planmenu/tablet_model.h"

#include <QStringList>

#include "calc/sql_values.h"
#include "common/figure_text.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "planmenu/tablet_numbers.h"
#include "platform/jet/querydefs.h"
#include "platform/jet/value.h"

QString TabletModel::cellKey(int row, int column) const {
    if (column < 0 || column >= static_cast<int>(cellKeys.size()) || row < 0 ||
        row >= static_cast<int>(cellKeys[column].size())) {
        return {};
    }
    return cellKeys[column][row];
}

std::int32_t TabletModel::mealIdAt(int row, int column) const {
    if (column < 0 || column >= static_cast<int>(mealIds.size()) || row < 0 ||
        row >= static_cast<int>(mealIds[column].size())) {
        return 0;
    }
    return mealIds[column][row];
}

std::int32_t TabletModel::dayIdAt(int column) const {
    if (column < 0 || column >= static_cast<int>(dayIds.size())) {
        return 0;
    }
    return dayIds[column];
}

std::pair<int, int> TabletModel::findPlanMenuRow(std::int32_t planMenuId) const {
    if (planMenuId == 0) {
        return {-1, -1};
    }
    for (int column = 0; column < static_cast<int>(cellKeys.size()); ++column) {
        for (int row = 0; row < static_cast<int>(cellKeys[column].size()); ++row) {
            const QStringList parts = cellKeys[column][row].split(QLatin1Char('*'));
            if (parts.size() == 4 && parts[3].toInt() == planMenuId) {
                return {row, column};
            }
        }
    }
    return {-1, -1};
}

TabletCellIds TabletCellIdsAt(const TabletModel& model, int row, int column) {
    TabletCellIds ids;
    const QStringList parts = model.cellKey(row, column).split(QLatin1Char('*'));
    if (parts.size() == 4) {
        ids.cardId = parts[0].toInt();
        ids.mealId = parts[1].toInt();
        ids.dayId = parts[2].toInt();
        ids.planMenuId = parts[3].toInt();
    }
    if (const std::int32_t day = model.dayIdAt(column); day != 0) {
        ids.dayId = day;
    }
    if (const std::int32_t meal = model.mealIdAt(row, column); meal != 0) {
        ids.mealId = meal;
        return ids;
    }
    if (row >= 1 && ids.mealId == 0) {
        for (int above = row - 1; above >= 0; --above) {
            if (const std::int32_t meal = model.mealIdAt(above, column); meal != 0) {
                ids.mealId = meal;
                break;
            }
        }
    }
    return ids;
}

namespace {

constexpr int kCaptionRowTwips = 240;
constexpr int kDishRowTwips = 480;

struct Meal {
    std::int32_t id = 0;
    QString name;
    int places = 0;  // the most dishes any day of the menu type has in this meal
    int captionRow = 0;
};

// A norm of a meal: a single value, or a range when its row says so and has an upper value.
struct MealNorm {
    double low = 0;
    double high = 0;
    bool range = false;

    QString text() const {
        return FigureText(low) + (range ? QStringLiteral("-") + FigureText(high) : QString());
    }
};

void DropSavedQueries(jet::Database& database) {
    const QStringList names = database.queryDefs().names();
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        if (it->compare(QStringLiteral("calf"), Qt::CaseInsensitive) == 0 ||
            it->compare(QStringLiteral("calfIt"), Qt::CaseInsensitive) == 0) {
            database.queryDefs().Delete(*it);
        }
    }
}

// Energy and nutrients per planned day, and the energy of every dish output per meal and day,
// of menu type `menuType` for type of eaters `eaterType`.
void MakeEnergyQueries(jet::Database& database, std::int32_t menuType, std::int32_t eaterType) {
    const QString m = SqlId(menuType);
    const QString t = SqlId(eaterType);
    database.queryDefs().Create(
        QStringLiteral("calfIt"),
        QStringLiteral(
            "select t.id,t.shname,  round(sum(output1*calories/100),1) as calf, "
            "round(sum(output1*protein/100),1) AS prot,round(sum(output1*fat/100),1) AS fatt,"
            "round(sum(output1*carbohyd/100),1) AS carb, days.id_type_menu,days.id  From "
            "((((plan_menu as pl left join card_recipes as c on pl.id_card_recipes=c.id) left "
            "join output as o on c.id=o.id_card_recipe) left join days on days.id=pl.id_day ) "
            "left join type_eating as t on t.id=o.id_type_eating)  where  "
            "t.id_type_menu=days.id_type_menu  and not t.status=0  and t.id=") +
            t + QStringLiteral("  and  days.id_type_menu=") + m +
            QStringLiteral(" and  t.id_type_menu=") + m +
            QStringLiteral(" group by t.id,shname,  days.id_type_menu,days.id order by shname"));
    database.queryDefs().Create(
        QStringLiteral("calf"),
        QStringLiteral(
            "SELECT t.id, t.shname, eating.ename, eating.id, output1*calories/100 AS cal, "
            "output1,calories, id_card_recipes, days.id  FROM ((((plan_menu AS pl LEFT JOIN "
            "card_recipes AS c ON pl.id_card_recipes=c.id) LEFT JOIN [output] AS o ON "
            "c.id=o.id_card_recipe) LEFT JOIN days ON days.id=pl.id_day) LEFT JOIN type_eating "
            "AS t ON t.id=o.id_type_eating) LEFT JOIN eating ON eating.id=pl.id_eating  Where "
            "t.id_type_menu = days.id_type_menu And Not t.status = 0 And days.id_type_menu = ") +
            m + QStringLiteral(" And t.ID = ") + t + QStringLiteral(" ORDER BY t.shname;"));
}

std::vector<Meal> ReadMeals(jet::Database& database, std::int32_t menuType) {
    std::vector<Meal> meals;
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select distinct ename, eating.id from plan_menu, eating, days where "
                           "plan_menu.id_day =days.id and plan_menu.id_eating = eating.id and "
                           "id_type_menu=? order by eating.id;"),
            {jet::Value(menuType)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            meals.push_back(Meal{rows.value(1).toInt(), rows.value(0).toString(), 0, 0});
        }
    });
    for (Meal& meal : meals) {
        meal.places = LookupValue(
                          database,
                          QStringLiteral(
                              "select max(i) as dkol from (select count(id_card_recipes) as i, "
                              "id_day from plan_menu, eating, days where plan_menu.id_day "
                              "=days.id and plan_menu.id_eating = eating.id and id_type_menu=? "
                              "and id_eating=? group by id_day);"),
                          {jet::Value(menuType), jet::Value(meal.id)}, QStringLiteral("dkol"))
                          .toInt();
    }
    return meals;
}

MealNorm ReadNorm(jet::Database& database, const QString& sql,
                  const std::vector<jet::Value>& parameters, const QString& lowField,
                  const QString& highField) {
    MealNorm norm;
    SkipAndLogErrors([&] {
        jet::Recordset row = database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
        if (row.EOF_()) {
            return;
        }
        norm.low = row.value(lowField).toDouble();
        if (row.value(QStringLiteral("status")).toBool()) {
            norm.high = row.value(highField).toDouble();
            norm.range = norm.high != 0;
        }
    });
    return norm;
}

struct DayDish {
    std::int32_t planMenuId = 0;
    std::int32_t cardId = 0;
    QString caption;
};

std::vector<DayDish> ReadDishes(jet::Database& database, std::int32_t dayId,
                                std::int32_t mealId) {
    std::vector<DayDish> dishes;
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select pl.id, c.id, c.cname, c.[number], c.numrec from plan_menu as "
                           "pl inner join card_recipes as c on pl.id_card_recipes = c.id where "
                           "pl.id_day = ? and pl.id_eating = ? order by pl.id"),
            {jet::Value(dayId), jet::Value(mealId)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            QString caption = rows.value(2).toString() + QStringLiteral(" - ") +
                              rows.value(3).toString();
            if (const QString numrec = rows.value(4).toString(); !numrec.isEmpty()) {
                caption += QStringLiteral(" (") + numrec + QLatin1Char(')');
            }
            dishes.push_back(DayDish{rows.value(0).toInt(), rows.value(1).toInt(), caption});
        }
    });
    return dishes;
}

void MarkCaption(TabletCell& cell) {
    cell.face = TabletCellFace::Caption;
    cell.raised = true;
    cell.centred = true;
    cell.columnSpan = 2;
}

}  // namespace

TabletModel BuildTabletModel(jet::Database& database, std::int32_t menuTypeId,
                             std::int32_t eaterTypeId) {
    TabletModel model;
    std::vector<std::pair<std::int32_t, QString>> days;
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("SELECT id, dname From days where id_type_menu=? order by id;"),
            {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            days.emplace_back(rows.value(0).toInt(), rows.value(1).toString());
        }
    });
    SkipAndLogErrors([&] {
        DropSavedQueries(database);
        MakeEnergyQueries(database, menuTypeId, eaterTypeId);
    });

    std::vector<Meal> meals = days.empty() ? std::vector<Meal>{} : ReadMeals(database, menuTypeId);
    int rowCount = 1;
    for (Meal& meal : meals) {
        meal.captionRow = rowCount;
        rowCount += 2 * meal.places + 3;
    }
    if (!days.empty()) {
        rowCount = std::max(rowCount, 2);
    }
    const int dayCount = static_cast<int>(days.size());
    model.rowCount = rowCount;
    model.columnCount = 1 + 3 * dayCount;
    model.cells.assign(rowCount, std::vector<TabletCell>(model.columnCount));
    model.rowHeights.assign(rowCount, -1);
    model.columnWidths.assign(model.columnCount, 0);
    model.columnWidths[0] = kTabletFixedColumnTwips;
    model.dayIds.assign(model.columnCount, 0);
    model.mealIds.assign(model.columnCount, std::vector<std::int32_t>(rowCount, 0));
    model.cellKeys.assign(model.columnCount, std::vector<QString>(rowCount));
    model.cells[0][0].face = TabletCellFace::Caption;

    // Norms depend on the meal and the type of eaters alone.
    std::vector<MealNorm> volumeNorms;
    std::vector<MealNorm> energyNorms;
    for (const Meal& meal : meals) {
        volumeNorms.push_back(ReadNorm(
            database,
            QStringLiteral("select * from sobblud where id_type_eating =? and id_eating = ?;"),
            {jet::Value(eaterTypeId), jet::Value(meal.id)}, QStringLiteral("objemMin"),
            QStringLiteral("objemMax")));
        energyNorms.push_back(ReadNorm(
            database, QStringLiteral("select * from rasps_call where id_eating = ? order by idrc;"),
            {jet::Value(meal.id)}, QStringLiteral("proz1"), QStringLiteral("proz2")));
    }
    double menuShare = LookupValue(database, QStringLiteral("select * from type_menu where id=?;"),
                                   {jet::Value(menuTypeId)}, QStringLiteral("sumdolpotr"))
                           .toDouble();
    if (menuShare == 0) {
        menuShare = 100;
    }

    for (int k = 0; k < dayCount; ++k) {
        const auto& [dayId, dayName] = days[k];
        const int c = 1 + 3 * k;
        const double dayEnergy =
            LookupValue(database, QStringLiteral("select calf From calfIt where [days.id]=?"),
                        {jet::Value(dayId)}, QStringLiteral("calf"))
                .toDouble();
        TabletCell& dayCaption = model.cells[0][c];
        dayCaption.text = dayName;
        MarkCaption(dayCaption);
        model.cells[0][c + 1].text = dayName;
        model.dayIds[c] = dayId;
        model.dayIds[c + 1] = dayId;
        model.columnWidths[c] = kTabletSectionTwipsDefault;
        model.columnWidths[c + 1] = kTabletOutputColumnTwips;
        model.columnWidths[c + 2] = 0;

        for (std::size_t m = 0; m < meals.size(); ++m) {
            const Meal& meal = meals[m];
            const int h = meal.captionRow;
            TabletCell& mealCaption = model.cells[h][c];
            mealCaption.text = meal.name;
            MarkCaption(mealCaption);
            mealCaption.bold = true;
            model.cells[h][c + 1].text = meal.name;
            model.mealIds[c][h] = meal.id;
            model.mealIds[c + 1][h] = meal.id;
            model.rowHeights[h] = kCaptionRowTwips;
            model.cells[h][0].face = TabletCellFace::Caption;

            int r = h;
            int number = 1;
            double volume = 0;
            for (const DayDish& dish : ReadDishes(database, dayId, meal.id)) {
                if (r + 1 >= h + 1 + 2 * meal.places) {
                    break;  // the dish places were counted by card ids; a row without one
                }
                ++r;
                const jet::Value output = LookupValue(
                    database,
                    QStringLiteral(
                        "select * from output where id_card_recipe=? and id_type_eating = ? ;"),
                    {jet::Value(dish.cardId), jet::Value(eaterTypeId)}, QStringLiteral("output1"));
                TabletCell& caption = model.cells[r][c];
                caption.text = dish.caption;
                caption.raised = true;
                const QString key = QStringLiteral("%1*%2*%3*%4")
                                        .arg(dish.cardId)
                                        .arg(meal.id)
                                        .arg(dayId)
                                        .arg(dish.planMenuId);
                model.cellKeys[c][r] = key;
                model.cellKeys[c + 1][r] = key;
                model.rowHeights[r] = kDishRowTwips;
                TabletCell& place = model.cells[r][0];
                place.text = QString::number(number++);
                place.face = TabletCellFace::Caption;
                place.centred = true;
                TabletCell& outputCell = model.cells[r][c + 1];
                outputCell.centred = true;
                if (!output.isNull() && !output.toString().isEmpty()) {
                    const double grams = jet::RoundHalfEven(output.toDouble(), 0);
                    outputCell.text = FigureText(grams);
                    volume += grams;
                }
                ++r;
                model.rowHeights[r] = 0;
            }
            for (int place = 0; place < meal.places; ++place) {
                model.rowHeights[h + 1 + 2 * place] = kDishRowTwips;
                model.rowHeights[h + 2 + 2 * place] = 0;
            }

            bool breached = false;
            const int v = h + 2 * meal.places + 1;
            const MealNorm& volumeNorm = volumeNorms[m];
            model.rowHeights[v] = kCaptionRowTwips;
            model.cells[v][c] = TabletCell{
                QStringLiteral("Суммарный объем (") + volumeNorm.text() + QStringLiteral("г)"),
                TabletCellFace::Summary};
            model.cells[v][c + 1] =
                TabletCell{FigureText(volume), TabletCellFace::Summary, false, false, true};
            model.mealIds[c][v] = meal.id;
            model.mealIds[c + 1][v] = meal.id;
            model.cells[v][0].face = TabletCellFace::Caption;
            if ((volumeNorm.range && volume > volumeNorm.high) || volume < volumeNorm.low) {
                model.cells[v][c + 1].red = true;
                breached = true;
            }

            const int e = v + 1;
            const MealNorm& energyNorm = energyNorms[m];
            model.rowHeights[e] = kCaptionRowTwips;
            const jet::Value mealEnergy = LookupValue(
                database,
                QStringLiteral("SELECT sum(cal) as s  from calf where [eating.id]=? and [days.id]=? ;"),
                {jet::Value(meal.id), jet::Value(dayId)}, QStringLiteral("s"));
            const double share = TabletEnergyShare(
                mealEnergy.isNull() || mealEnergy.toString().isEmpty()
                    ? std::optional<double>{}
                    : std::optional<double>{mealEnergy.toDouble()},
                dayEnergy, menuShare);
            model.cells[e][c] = TabletCell{
                QStringLiteral("Калорийность (") + energyNorm.text() + QStringLiteral("%)"),
                TabletCellFace::Summary};
            model.cells[e][c + 1] =
                TabletCell{FigureText(share), TabletCellFace::Summary, false, false, true};
            model.mealIds[c][e] = meal.id;
            model.mealIds[c + 1][e] = meal.id;
            model.cells[e][0].face = TabletCellFace::Caption;
            const bool shareBreached = energyNorm.range
                                           ? (share > energyNorm.high || share < energyNorm.low)
                                           : share != energyNorm.low;
            if (shareBreached) {
                model.cells[e][c + 1].red = true;
                breached = true;
            }
            if (breached) {
                dayCaption.red = true;
                mealCaption.red = true;
            }
        }
    }
    return model;
}

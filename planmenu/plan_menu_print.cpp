#include "planmenu/plan_menu_print.h"

#include <algorithm>
#include <vector>

#include "planmenu/plan_menu_list.h"
#include "platform/jet/recordset.h"

namespace {

const QString kDishesSanpin = QStringLiteral("План-меню по блюдам (по СанПиН)");
const QString kDishes = QStringLiteral("План-меню по блюдам");
const QString kDishesCalc = QStringLiteral("План-меню по блюдам (с калькуляцией)");
const QString kProductsSanpin = QStringLiteral("План-меню по продуктам (по СанПиН)");
const QString kProducts = QStringLiteral("План-меню по продуктам");
const QString kProductsCalc = QStringLiteral("План-меню по продуктам (с калькуляцией)");

bool SanpinForm(int newSanpin, int lastEdition) { return newSanpin >= 1 && newSanpin <= lastEdition; }

void AppendCardParts(jet::Database& database, std::int32_t cardId, float output,
                     std::vector<std::int32_t>& path, QString& sql) {
    if (std::find(path.begin(), path.end(), cardId) != path.end()) {
        return;
    }
    path.push_back(cardId);
    // The query language writes a decimal point.
    const QString factor = QString::number(static_cast<double>(output), 'g', 7);
    sql += QStringLiteral("union all SELECT pname,ename,netto*") + factor +
           QStringLiteral("/100/koef as neto1,brutto*") + factor +
           QStringLiteral(
               "/100/koef as bruto1,p.id FROM recipes AS r,products AS p,ed_izmer as e "
               "Where e.id=p.id_ed_izmer and iif(iscomment=0,p.id=r.id_product,p.id=1) "
               "and iscard<>-1 and r.id_card_recipes=") +
           QString::number(cardId) + QStringLiteral(" and iscomment=0 and isvariant=0;");
    std::vector<std::pair<std::int32_t, float>> nested;
    jet::Recordset lines = database.OpenRecordset(
        QStringLiteral("SELECT id_product, netto FROM recipes Where id_card_recipes=? And "
                       "isCard=-1 and iscomment=0 and isvariant=0 order by id"),
        std::vector<jet::Value>{cardId}, jet::RecordsetType::Snapshot);
    for (; !lines.EOF_(); lines.MoveNext()) {
        nested.emplace_back(lines.value(QStringLiteral("id_product")).toInt(),
                            static_cast<float>(lines.value(QStringLiteral("netto")).toDouble() *
                                               static_cast<double>(output) / 100.0));
    }
    for (const auto& [card, grams] : nested) {
        AppendCardParts(database, card, grams, path, sql);
    }
    path.pop_back();
}

}  // namespace

QString CardProductsForPrintSql(jet::Database& database, std::int32_t cardId, float output) {
    std::vector<std::int32_t> path;
    QString sql;
    AppendCardParts(database, cardId, output, path, sql);
    return sql;
}

PlanMenuPrintout PlanMenuPrintoutFor(int menuTypeStatus, int newSanpin, PrintBy by) {
    if (GroupsByDishCategory(menuTypeStatus)) {
        return {QStringLiteral("План-меню по категориям блюд"),
                by == PrintBy::Products ? plan_print::kByProducts : 0};
    }
    const bool sanpin = SanpinForm(newSanpin, 4);
    if (by == PrintBy::Dishes) {
        return sanpin ? PlanMenuPrintout{kDishesSanpin, 0} : PlanMenuPrintout{kDishes, 0};
    }
    return sanpin ? PlanMenuPrintout{kProductsSanpin, 0} : PlanMenuPrintout{kProducts, 0};
}

std::optional<PlanMenuPrintout> PrintMenuItemPrintout(const QString& key, int newSanpin) {
    if (key == QLatin1String("keyPrintPMP")) {
        return PlanMenuPrintout{QStringLiteral("План-меню (планшет)"), 0};
    }
    if (key == QLatin1String("keypl")) {
        return SanpinForm(newSanpin, 4) ? PlanMenuPrintout{kProductsSanpin, 0}
                                        : PlanMenuPrintout{kProducts, 0};
    }
    if (key == QLatin1String("keyplCalcS")) {
        return PlanMenuPrintout{kProductsSanpin, plan_print::kWithCalculation};
    }
    if (key == QLatin1String("keyplCalc")) {
        return PlanMenuPrintout{kProductsCalc, 0};
    }
    // The dishes form of edition 4 is the older one.
    if (key == QLatin1String("keyPlan")) {
        return SanpinForm(newSanpin, 3) ? PlanMenuPrintout{kDishesSanpin, 0}
                                        : PlanMenuPrintout{kDishes, 0};
    }
    if (key == QLatin1String("keyPlanCalcS")) {
        return PlanMenuPrintout{kDishesSanpin, plan_print::kWithCalculation};
    }
    if (key == QLatin1String("keyPlanCalc")) {
        return PlanMenuPrintout{kDishesCalc, 0};
    }
    if (key == QLatin1String("keyCard")) {
        return TechCardsPrintout(newSanpin);
    }
    return std::nullopt;
}

PlanMenuPrintout TechCardsPrintout(int newSanpin) {
    int form = 2;
    if (newSanpin == 1 || newSanpin == 2) {
        form = 0;
    } else if (newSanpin == 3 || newSanpin == 4) {
        form = 1;
    }
    return {QStringLiteral("Технологические карты"), form};
}

PlanMenuPrintout CalculationCardPrintout(bool per100g) {
    return {QStringLiteral("Калькуляционная карточка"),
            per100g ? plan_print::kPer100g : plan_print::kByEaterOutputs};
}

QString PlanMenuPrintQuestion() {
    return QStringLiteral(
        "Печатать план-меню в электронную таблицу? \"Да\" - по блюдам, \"Нет\" - по "
        "продуктам, \"Отмена\" - не печатать.");
}

QString CalculationCardPrintQuestion() {
    return QStringLiteral(
        "Печатать Калькуляционную карточку в электронную таблицу? \"Да\" - на 100 г, \"Нет\" "
        "- по выходам категорий довольствующихся, \"Отмена\" - не печатать.");
}

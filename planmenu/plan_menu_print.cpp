#include "planmenu/plan_menu_print.h"

#include "planmenu/plan_menu_list.h"

namespace {

const QString kDishesSanpin = QStringLiteral("План-меню по блюдам (по СанПиН)");
const QString kDishes = QStringLiteral("План-меню по блюдам");
const QString kDishesCalc = QStringLiteral("План-меню по блюдам (с калькуляцией)");
const QString kProductsSanpin = QStringLiteral("План-меню по продуктам (по СанПиН)");
const QString kProducts = QStringLiteral("План-меню по продуктам");
const QString kProductsCalc = QStringLiteral("План-меню по продуктам (с калькуляцией)");

bool SanpinForm(int newSanpin, int lastEdition) { return newSanpin >= 1 && newSanpin <= lastEdition; }

}  // namespace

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
    return QStringLiteral("Печатать план-меню в Excel? \"Да\" - по блюдам, \"Нет\" - по "
                          "продуктам, \"Отмена\" - не печатать.");
}

QString CalculationCardPrintQuestion() {
    return QStringLiteral("Печатать Калькуляционную карточку в Excel? \"Да\" - на 100 г, \"Нет\" "
                          "- по выходам категорий довольствующихся, \"Отмена\" - не печатать.");
}

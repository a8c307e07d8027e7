#include "planmenu/frm_pm_toolbar.h"

const std::vector<PlanMenuToolbarButton>& PlanMenuToolbarButtons() {
    using K = PlanMenuButtonKind;
    static const std::vector<PlanMenuToolbarButton> buttons = {
        {"keyTable", K::Check, "view-list-details", "Режим таблицы", true, true},
        {"keyMap", K::Check, "view-grid", "Режим планшета", true, true},
        {"keyPm", K::Separator, {}, {}, true, true},
        {"keyAdd", K::Button, "document-new", "Новая запись", true, true},
        {"keyEdit", K::Button, "document-edit", "Изменить", true, true},
        {"keyCopy", K::Button, "edit-copy", "Копировать", true, true},
        {"keyCopy1", K::Button, "edit-copy", "Копировать день", true, true},
        {"keyDel", K::Button, "edit-delete", "Удалить", true, true},
        {"keyPC", K::Separator, {}, {}, false, true},
        {"keyCut", K::Button, "edit-cut", "Вырезать", false, true},
        {"keyPaste", K::Button, "edit-paste", "Вставить", false, false},
        {"keySepAll1", K::Separator, {}, {}, false, true},
        {"keyDelAll11", K::Button, "edit-clear", "Удалить план-меню", false, true},
        {"keySepImp", K::Separator, {}, {}, true, true},
        {"keyUp", K::Button, "go-up", "Переместить строку вверх", true, true},
        {"keyDown", K::Button, "go-down", "Переместить строку вниз", true, true},
        {"SepBlu", K::Separator, {}, {}, true, true},
        {"keyFind", K::DropDown, "document-open", "Открыть рецептуру", false, false},
        {"keySepP", K::Separator, {}, {}, true, true},
        {"PrintV", K::DropDown, "document-print", "Печать", true, true},
        {"PrintV1", K::Button, "document-print", "Печать", false, true},
        {"keySep", K::Separator, {}, {}, true, true},
        {"keyAn", K::DropDown, "office-chart-bar",
         "Анализ плана-меню на соответствие нормам питания", false, true},
        {"keySepP1", K::Separator, {}, {}, false, true},
        {"keySepAll", K::Placeholder, {}, {}, true, true},
        {"keysepudpl", K::Separator, {}, {}, true, true},
        {"keyDelAll", K::Button, "edit-clear", "Удалить план-меню", true, true},
    };
    return buttons;
}

std::vector<PlanMenuToolbarMenuItem> PlanMenuButtonMenu(const QString& key) {
    if (key == QLatin1String("keyFind")) {
        return {{"keyFind1", "Найти блюдо"}, {"keyFindOpen", "Открыть рецептуру"}};
    }
    if (key == QLatin1String("keyAn")) {
        return {{"keyAnn", "Анализ плана-меню на соответствие нормам питания"},
                {"keyAnPr", "Анализ распределения пищевых веществ и энергии плана-меню"},
                {"keyAnPrPov", "Анализ плана-меню на повтор блюд в разрезе 3х дней"},
                {"keyAnProd", "Анализ продуктов в разрезе блюд плана-меню"}};
    }
    if (key == QLatin1String("PrintV")) {
        return {{"keyPrintPMP", "План-меню (планшет)", false},
                {"printSep1", "-"},
                {"keyPlan", "План-меню по блюдам (по СанПиН)"},
                {"keyPlanCalcS", "План-меню по блюдам с калькуляцией (по СанПиН)"},
                {"keyPlanCalc", "План-меню по блюдам (с калькуляцией)"},
                {"printSep2", "-"},
                {"keypl", "План-меню по продуктам (по СанПиН)"},
                {"keyplCalcS", "План-меню по продуктам с калькуляцией (по СанПиН)"},
                {"keyplCalc", "План-меню по продуктам (с калькуляцией)"},
                {"keySepTK", "-"},
                {"keyCard", "Технологические карты"},
                {"keyCalc", "Калькуляционная карточка"},
                {"HimSostav", "Химический состав блюд", false},
                {"", "-", false}};
    }
    return {};
}

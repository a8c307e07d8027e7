#include "reference/window_setup.h"

#include <map>

#include "reference/reference_modes.h"

namespace {

using K = ToolbarItemKind;

QStringList Keys(std::initializer_list<const char*> keys) {
    QStringList list;
    for (const char* key : keys) {
        list.append(QString::fromLatin1(key));
    }
    return list;
}

}  // namespace

const std::vector<ToolbarItem>& ToolbarItems() {
    static const std::vector<ToolbarItem> items = {
        {"keyAdd", K::Button, "Новая запись", "document-new"},
        {"keyEdit", K::Button, "Изменить", "document-open"},
        {"keyCopy", K::Button, "Копировать", "edit-copy"},
        {"keyCopy1", K::Button, "Копировать день", "edit-paste"},
        {"keyDel", K::Button, "Удалить", "edit-delete"},
        {"keySepAll1", K::Separator, {}, {}},
        {"keyDelAll11", K::Button, "Удалить план-меню", "edit-clear"},
        {"keySepImp", K::Separator, {}, {}},
        {"keyImp", K::Button, "Импорт", "insert-object"},
        {"keyFi", K::Separator, {}, {}},
        {"keyExp", K::Button, "Экспорт технологических карт", "document-save-as"},
        {"keySEx", K::Separator, {}, {}},
        {"PrintV", K::DropDown, "Печать", "document-print"},
        {"PrintV1", K::Button, "Печать", "document-print"},
        {"keySep", K::Separator, {}, {}},
        {"keyVich", K::Button, "Выход для категории блюд", "go-jump"},
        {"keyAvtoJ1", K::Button, "Автоматический расчет", "system-run"},
        {"keySyyy", K::Separator, {}, {}},
        {"keyUp", K::Button, "Переместить строку вверх", "go-up"},
        {"keyDown", K::Button, "Переместить строку вниз", "go-down"},
        {"keySepP", K::Separator, {}, {}},
        {"keyAn", K::Button, "Анализ плана-меню на соответствие нормам питания", "dialog-information"},
        {"keyAnPr", K::Button, "Анализ распределения калорийности плана-меню", "x-office-spreadsheet"},
        {"keyAnPrPov", K::Button, "Анализ плана-меню на повтор блюд в разрезе 3х дней", "format-justify-fill"},
        {"keySepP1", K::Separator, {}, {}},
        {"keyFind", K::Button, "Открыть блюдо", "edit-find"},
        {"SepBlu", K::Separator, {}, {}},
        {"keySepAll", K::Placeholder, {}, {}, 0},
        {"keysAllN", K::Separator, {}, {}},
        {"keyDelAll", K::Button, "Удалить план-меню", "edit-clear"},
        {"keyStoimBl", K::Button, "Рассчитать стоимость блюд", "accessories-calculator"},
        {"keySepF", K::Separator, {}, {}},
        {"keyper", K::Button, "Расчет химического состава блюд", "view-refresh"},
        {"keySepF1", K::Separator, {}, {}},
        {"keyVvesti", K::Button, "Ввести на основании", "document-send"},
        {"ks", K::Separator, {}, {}},
        {"keyPeresch", K::Button, "Обновить МТ", "view-refresh"},
        {"keyPfff", K::Separator, {}, {}},
        {"keyPl", K::Placeholder, {}, {}, 2980},
        {"keySepUD", K::Separator, {}, {}},
        {"keySepKA", K::Separator, {}, {}},
        {"keyBall5", K::Button, "Отметка 5 (отлично)", "emblem-favorite"},
        {"keySepKB", K::Separator, {}, {}},
    };
    return items;
}

QStringList ShownToolbarKeys(int mode) {
    switch (mode) {
        case 0: case 1: case 3: case 10: case 29: case 30:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keySepImp", "keyImp", "keyFi",
                         "keyPl"});
        case 2:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keySepAll1", "keyImp", "keyExp",
                         "keySEx", "PrintV", "keySep", "keyFind", "SepBlu", "keyStoimBl", "keySepF",
                         "keyPl", "keySepUD"});
        case 4:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyCopy1", "keyDel", "keyFi", "keyFind",
                         "keySepF", "keyper", "keySepF1", "keyPl", "keySepUD"});
        case 5:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyCopy1", "keyDel", "keyFi", "keyVich",
                         "keySyyy", "keyPl", "keySepUD"});
        case 7:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keySepImp", "keyImp", "keyFi",
                         "keyUp", "keyDown", "keySepP"});
        case 8:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyCopy1", "keyDel", "keyFi", "keySepAll",
                         "keysAllN", "keyDelAll"});
        case 11:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keySep", "keyVvesti", "ks",
                         "keyPl", "keySepUD"});
        case 12: case 14: case 16: case 55: case 68:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keyFi", "PrintV1", "keySep",
                         "keyPl", "keySepUD"});
        case 13:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keySepImp", "keyImp", "keyFi",
                         "keyper", "keySepF1", "keyPl"});
        case 15:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyCopy1", "keyDel", "keyFi", "PrintV1",
                         "keySep", "keyPl", "keySepUD"});
        case 19: case 38:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keySepImp", "keyImp", "keyFi",
                         "keyPl", "keySepUD"});
        case 22: case 24: case 25:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keyFi", "keyPl"});
        case 28:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keyFi", "keyVvesti", "ks",
                         "keyPl"});
        case 31:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keySepImp", "keyImp", "keyFi",
                         "keyUp", "keyDown", "keySepP", "keyPl"});
        case 32:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keyFi", "PrintV1", "SepBlu",
                         "keyStoimBl", "keySepF", "keyper", "keySepF1", "keyPl", "keySepUD"});
        case 35: case 36: case 37: case 42: case 43: case 59: case 64: case 65: case 66:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keyFi", "keyPl", "keySepUD"});
        case 44: case 52:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keyFi", "keySep", "keyPl",
                         "keySepUD"});
        case 57:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyCopy1", "keyDel", "keyFi", "keySep",
                         "keyPl", "keySepUD"});
        case 62: case 63:
            return Keys({"keyAdd", "keyEdit", "keyCopy", "keyDel", "keySepImp", "keyImp", "keyFi",
                         "PrintV", "keySep", "keyPl", "keySepUD"});
        default:
            return {};
    }
}

std::vector<std::pair<QString, QString>> ToolbarTooltipOverrides(int mode) {
    switch (mode) {
        case 2:
            return {{"keyImp", "Импорт технологических карт из XML"},
                    {"keyExp", "Экспорт технологических карт в XML"}};
        case 4:
            return {{"keyCopy1", "Копировать рецептуру"}};
        case 5:
            return {{"keyCopy1", "Копировать все строки выходов"}};
        case 8:
            return {{"keyCopy1", "Копировать все строки норм"},
                    {"keyDelAll", "Удалить нормы полностью"}};
        case 13:
            return {{"keyper", "Включить все витамины"}};
        case 15:
            return {{"keyCopy1", "Копировать все продукты-заменители"}};
        case 32:
            return {{"PrintV1", "Печать калькуляционной карточки"}};
        case 57:
            return {{"keyCopy1", "Копировать все проценты потерь"}};
        default:
            return {};
    }
}

int PlaceholderTwips(const QString& key, int mode) {
    if (key == QLatin1String("keySepAll")) {
        return mode == ref_mode::Norms ? 3050 : 0;
    }
    for (const ToolbarItem& item : ToolbarItems()) {
        if (item.key == key) {
            return item.widthTwips;
        }
    }
    return 0;
}

const std::vector<PrintMenuEntry>& PrintMenuEntries() {
    static const std::vector<PrintMenuEntry> entries = {
        {"keyPlan", "План-меню по блюдам (по СанПиН)"},
        {"keyPlanCalc", "План-меню по блюдам (с калькуляцией)"},
        {"keypl", "План-меню по продуктам (по СанПиН)"},
        {"keyplCalc", "План-меню по продуктам (с калькуляцией)"},
        {"keyCard", "Технологические карты"},
        {"keyCalc", "Калькуляционная карточка"},
        {"HimSostav", "Химический состав блюд"},
        {"", "-"},
    };
    return entries;
}

QStringList ShownPrintEntries(int mode) {
    return mode == ref_mode::Dishes ? Keys({"keyCard", "keyCalc", "HimSostav"}) : QStringList();
}

std::optional<int> FilterFrameLeftTwips(int mode) {
    static const std::map<int, int> lefts = {
        {2, 4050},  {4, 2800},  {5, 2300},  {8, 1850},  {11, 2050}, {16, 2050},
        {12, 2040}, {14, 2040}, {55, 2040}, {15, 2350}, {19, 1950}, {22, 1480},
        {24, 1480}, {25, 1480}, {28, 2000}, {31, 2780}, {32, 2900}, {44, 1500},
        {52, 1500}, {57, 1850}};
    if (mode == ref_mode::Meals) {
        return std::nullopt;
    }
    const auto found = lefts.find(mode);
    return found == lefts.end() ? 2250 : found->second;
}

int FilterFrameWidthTwips(int mode) {
    return mode == ref_mode::Norms ? 3000 : 5880;
}

int FilterComboTwips(int mode) {
    switch (mode) {
        case 2: case 5: case 32:
            return 5000;
        case 12: case 14: case 15:
            return 2 * 2985 - 70;
        default:
            return 2985;
    }
}

int WindowHeightTwips(int mode) {
    return mode == 2 || mode == 8 || mode == 12 ? 8500 : 0;
}

std::optional<FilterList> FilterListOf(int mode) {
    switch (mode) {
        case 2: case 32: case 4: case 5:
            return FilterList{0, QStringLiteral("Выберите категорию блюд")};
        case 8:
            return FilterList{18, QStringLiteral("Выберите тип довольствующего")};
        case 52: case 55:
            return FilterList{1, QStringLiteral("Выберите тип довольствующего")};
        case 12: case 14: case 15:
            return FilterList{2, QStringLiteral("Выберите группу продуктов")};
        case 57:
            return FilterList{7, QStringLiteral("Выберите продукт")};
        case 19:
            return FilterList{26, QStringLiteral("Выберите Склад")};
        case 31:
            return FilterList{19, QStringLiteral("Выберите Тип меню")};
        default:
            return std::nullopt;
    }
}

PeriodPickers PeriodPickersOf(int mode) {
    switch (mode) {
        case 11: case 16: case 22: case 24: case 25: case 28: case 44:
            return PeriodPickers::Period;
        case 19:
            return PeriodPickers::StartOnly;
        default:
            return PeriodPickers::Hidden;
    }
}

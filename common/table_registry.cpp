/*
 * Keeps the fixed list of the program's modes and serves it as a registry of tables, key columns
 * and captions. The list is a constant array of plain C strings, and a mode's number is its
 * position there. ProgramTables converts it to QString once, filling in captions left as nullptr,
 * and hands out the same object afterwards; ModeTable reads the array directly and can be called
 * without the registry.
 */
#include "common/table_registry.h"

namespace {

// One mode's row. An entry inserted or removed in the middle of the list shifts the modes after
// it, so a mode without data keeps a row of empty texts.
struct ModeEntry {
    // Not unique: card_recipes serves modes 2, 32 and 54, and INF modes 34, 39 and 40, so a table
    // name does not tell the mode.
    const char* table;
    const char* key;
    // nullptr stands for DishVolumeCaption, a QString that cannot be put in this constant array;
    // mode 55 uses it.
    const char* itemCaption;
    // An empty text is not the same as nullptr: mode 34 has "" and so gets an empty window
    // caption, while mode 3 has nullptr and repeats "Типы довольствующихся".
    const char* windowCaption;  // nullptr: the same as the item caption
};

// Modes 0..70. Captions identify windows, so they are exactly these texts.
constexpr ModeEntry kModes[kLastMode + 1] = {
    {"type_meal", "id", "Категория блюд", "Категории блюд"},
    {"type_culinary", "id", "Вид кулинарной обработки", "Виды кулинарной обработки"},
    {"card_recipes", "id", "Блюда", nullptr},
    {"type_eating", "id", "Типы довольствующихся", nullptr},
    {"recipes", "id", "Рецептуры", nullptr},
    {"output", "id", "Выходы блюд", nullptr},
    {"plan_menu", "id", "План-меню", nullptr},
    {"eating", "id", "Приемы пищи", nullptr},
    {"norms", "id", "Нормы питания", nullptr},
    {"quantity_eating", "id", "Количество довольствующихся", nullptr},
    {"product_group", "id", "Группы продуктов", nullptr},
    {"day_menu", "id", "Журнал меню на день", nullptr},
    {"products", "id", "Продукты", nullptr},
    {"vitamin", "id", "Витамины и минералы", nullptr},
    {"vitamin_quantity", "id", "Содержание витаминов и минералов", nullptr},
    {"replace", "id", "Замена", nullptr},
    {"vitamin_report", "id", "Журнал витаминизации", nullptr},
    {"day_menu_point", "id", "Позиция меню на день", nullptr},
    {"return_on_storage", "id", "Возврат на склад", nullptr},
    {"storage", "id", "Остатки на складе", nullptr},
    {"order_point", "id", "Точка заказа", nullptr},
    {"spisanie_point", "id", "Точка списания", nullptr},
    {"expense", "id", "Расход", nullptr},
    {"return_point", "id", "Точка возврата", nullptr},
    {"receipt", "id", "Приход", nullptr},
    {"spisanie", "id", "Списание", nullptr},
    {"expence_docum", "id", "Расх документ", nullptr},
    {"supplier_return", "id", "Возврат поставщику", nullptr},
    {"orders", "id", "Заказ", nullptr},
    {"supplier", "id", "Поставщики", nullptr},
    {"ed_izmer", "id", "Единицы измерения", nullptr},
    {"days", "id", "Плановые дни", nullptr},
    {"card_recipes", "id", "Технологические карты", nullptr},
    {"", "", "Расчет продуктов", nullptr},
    {"INF", "IDLU", "Организация", ""},
    {"type_menu", "id", "Типы меню", nullptr},
    {"USERS", "IDU", "Пользователи", nullptr},
    {"STORAGES", "IDSS", "Склады", nullptr},
    {"fnorms", "IDF", "Физиологические нормы", nullptr},
    {"INF", "IDLU", "Параметры печати", nullptr},
    {"INF", "IDLU", "Поиск", nullptr},
    {"nameTable", "IDNT", "", nullptr},
    {"valuta", "IDVAL", "Валюты", nullptr},
    {"receptur", "id", "Сборники рецептур", nullptr},
    {"MENUTR", "IDM", "Журнал Меню-требований", nullptr},
    {"MENUTM", "IDTM", "", nullptr},
    {"MENUTR_POINT", "IDMP", "", nullptr},
    {"MENUTR1", "IDM1", "", nullptr},
    {"MENUTM1", "IDTM1", "", nullptr},
    {"MENUTR_POINT1", "IDMP1", "", nullptr},
    {"", "", "Меню-требование", nullptr},
    {"", "", "", nullptr},
    {"PLSTOIM", "IDPLS", "Фиксированная плановая стоимость", nullptr},
    {"", "", "", nullptr},
    {"card_recipes", "id", "Технологическая карта", nullptr},
    {"sobblud", "idso", nullptr, nullptr},  // captions: DishVolumeCaption
    {"products", "id", "Продукт", nullptr},
    {"sezon", "idsez", "Сезонные проценты потерь", nullptr},
    {"", "", "", nullptr},
    {"rasps_call", "idrc", "Распределение пищевых веществ и энергии", nullptr},
    {"", "", "", nullptr},
    {"", "", "", nullptr},
    {"vidzhir", "IDzhir", "Вид фритюрного жира", "Виды фритюрных жиров"},
    {"tipzhar", "IDzhar", "Тип жарочного оборудования", "Типы жарочного оборудования"},
    {"room", "idRoom", "Помещение", "Помещения"},
    {"ROOM_JUR", "IDRJ", "Перечень тех.оборудования", nullptr},
    {"OBORUDOV", "idObor", "Оборудование", nullptr},
    {"NORMS_POINT", "IDNP", "Нормы питания", nullptr},
    {"uchzhir", "IDuchzh", "Использование фритюрных жиров", nullptr},
    {"", "", "", nullptr},
    {"", "", "", nullptr},
};

}  // namespace

QString ModeTable(int mode) {
    // The range is checked before the array is indexed, so -1 or 71 gives an empty text.
    return mode >= 0 && mode <= kLastMode ? QString::fromUtf8(kModes[mode].table) : QString();
}

const TableRegistry& ProgramTables() {
    // The lambda runs on the first call alone, and later calls return the finished object. C++
    // makes this initialisation safe when threads meet in it.
    static const TableRegistry registry = [] {
        TableRegistry built;
        for (int mode = 0; mode <= kLastMode; ++mode) {
            const ModeEntry& entry = kModes[mode];
            built.tableName[mode] = ModeTable(mode);
            // The texts hold Cyrillic in UTF-8, which a Latin-1 conversion would garble.
            built.keyField[mode] = QString::fromUtf8(entry.key);
            // The item caption has to be set before the window caption, which may copy it. In mode
            // 55 both are nullptr, so both become DishVolumeCaption.
            built.itemCaption[mode] = entry.itemCaption != nullptr
                                          ? QString::fromUtf8(entry.itemCaption)
                                          : DishVolumeCaption;
            built.windowCaption[mode] = entry.windowCaption != nullptr
                                            ? QString::fromUtf8(entry.windowCaption)
                                            : built.itemCaption[mode];
        }
        // Modes not set here keep index 0 from the member's initialiser, as do the eight extra
        // positions 71 to 78.
        built.nameFieldIndex[4] = 1;
        built.nameFieldIndex[32] = 3;
        built.nameFieldIndex[34] = 1;
        return built;
    }();
    return registry;
}

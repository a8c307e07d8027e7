/*
 * Holds the per-mode facts of the reference printout in one constant table and builds the texts
 * that depend on them. PrintModeOf looks a mode up, and TemplateBaseName joins its title with the
 * wording chosen by IsDocumentJournal. The same title appears in questions and file names, so a
 * changed title also changes the template file that is looked for.
 */
#include "refprint/print_modes.h"

#include <array>

#include "common/ref_mode.h"

namespace {

// Plain pointers and numbers let the table be constexpr; PrintModeOf makes the QString on lookup
// and reads the title as UTF-8.
struct Row {
    int mode;
    const char* title;
    int columnCount;
    int numbered;
};

// The size is written out, so a new row needs a larger number or the table does not compile.
// NormLines has no title and no columns but still needs its row: without it the fallback would
// return numbered as 0.
constexpr std::array<Row, 32> kRows = {{
    {ref_mode::DishCategories, "Категории блюд", 1, 1},
    {ref_mode::CulinaryKinds, "Виды кулинарной обработки", 1, 1},
    {ref_mode::EaterTypes, "Типы довольствующихся", 6, 1},
    {ref_mode::Meals, "Приемы пищи", 2, 1},
    {ref_mode::ProductGroups, "Группы продуктов", 1, 1},
    {ref_mode::DayMenus, "Меню на день", 7, 1},
    {ref_mode::Products, "Продукты", 13, 1},
    {ref_mode::Vitamins, "Витамины", 3, 1},
    {ref_mode::VitaminContents, "Содержание витаминов и минералов", 2, 1},
    {ref_mode::Replacements, "Замена", 3, 1},
    {ref_mode::Expenses, "Расход", 5, 1},
    {ref_mode::Receipts, "Приход", 7, 1},
    {ref_mode::WriteOffs, "Списание", 5, 1},
    {ref_mode::Orders, "Заказы", 7, 1},
    {ref_mode::Suppliers, "Поставщики", 6, 1},
    {ref_mode::Units, "Единицы измерения", 2, 1},
    {ref_mode::PlanDays, "Плановые дни", 1, 1},
    {ref_mode::MenuTypes, "Типы меню", 3, 1},
    {ref_mode::Users, "Пользователи", 3, 1},
    {ref_mode::Stores, "Склады", 1, 1},
    {ref_mode::PhysiologicalNorms, "Физиологические нормы", 5, 1},
    {ref_mode::Currencies, "Валюты", 3, 0},
    {ref_mode::RecipeCollections, "Сборники рецептур", 2, 1},
    {ref_mode::PlanCosts, "Фиксированная плановая стоимость", 2, 1},
    {ref_mode::DishVolumes, "Суммарный объем блюд по приемам пищи", 2, 0},
    {ref_mode::EnergyDistribution, "Распределение пищевых веществ и энергии", 2, 1},
    {ref_mode::FryingFats, "Виды фритюрных жиров", 1, 1},
    {ref_mode::FryingEquipment, "Типы жарочного оборудования", 1, 1},
    {ref_mode::Rooms, "Помещения", 1, 1},
    {ref_mode::Equipment, "Оборудование", 2, 1},
    {ref_mode::NormLines, "", 0, 1},
    {ref_mode::FryingFatUse, "Схема учета использования фритюрных жиров", 9, 0},
}};

}  // namespace

PrintModeEntry PrintModeOf(int mode) {
    for (const Row& row : kRows) {
        if (row.mode == mode) {
            return {mode, QString::fromUtf8(row.title), row.columnCount, row.numbered};
        }
    }
    // An unknown mode is no error. Its template name then has an empty title between the kind and
    // the suffix: "Справочник  (шаблон)".
    return {mode, QString(), 0, 0};
}

bool IsDocumentJournal(int mode) {
    return mode == ref_mode::DayMenus || mode == ref_mode::Expenses || mode == ref_mode::Receipts ||
           mode == ref_mode::WriteOffs || mode == ref_mode::Orders;
}

QString PrintKind(int mode) {
    // The trailing space belongs to the text, as callers append the title directly.
    return IsDocumentJournal(mode) ? QStringLiteral("Журнал документов ")
                                   : QStringLiteral("Справочник ");
}

QString PrintKindWord(int mode) {
    return IsDocumentJournal(mode) ? QStringLiteral("журнала документов ")
                                   : QStringLiteral("справочника ");
}

QString TemplateBaseName(int mode) {
    // Units, for example, give "Справочник Единицы измерения (шаблон)".
    return PrintKind(mode) + PrintModeOf(mode).title + QStringLiteral(" (шаблон)");
}

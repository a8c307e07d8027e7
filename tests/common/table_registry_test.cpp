/*
 * Compares chosen modes of the table registry with their expected names, then sweeps all modes to
 * pin down which have no table and which have two different captions. The registry's arrays are
 * parallel and indexed by mode, so a change to one has to keep its entries in step with the
 * others.
 */
#include <gtest/gtest.h>

#include "common/table_registry.h"

TEST(TableRegistry, ModesNameTheirTablesKeysAndCaptions) {
    const TableRegistry& registry = ProgramTables();
    struct Mode {
        int mode;
        const char* table;
        const char* key;
        const char* item;
        const char* window;
    };
    // A mode without a table may still have captions, as 33 and 50 do, and a mode with a table may
    // have none, as 41 does.
    const Mode modes[] = {
        {0, "type_meal", "id", "Категория блюд", "Категории блюд"},
        {2, "card_recipes", "id", "Блюда", "Блюда"},
        {26, "expence_docum", "id", "Расх документ", "Расх документ"},
        {33, "", "", "Расчет продуктов", "Расчет продуктов"},
        {34, "INF", "IDLU", "Организация", ""},
        {41, "nameTable", "IDNT", "", ""},
        {49, "MENUTR_POINT1", "IDMP1", "", ""},
        {50, "", "", "Меню-требование", "Меню-требование"},
        {55, "sobblud", "idso", "Суммарный объем блюд", "Суммарный объем блюд"},
        {62, "vidzhir", "IDzhir", "Вид фритюрного жира", "Виды фритюрных жиров"},
        {64, "room", "idRoom", "Помещение", "Помещения"},
        {67, "NORMS_POINT", "IDNP", "Нормы питания", "Нормы питания"},
        {70, "", "", "", ""},
    };
    for (const Mode& m : modes) {
        EXPECT_EQ(registry.tableName[m.mode], m.table) << m.mode;
        EXPECT_EQ(registry.keyField[m.mode], m.key) << m.mode;
        EXPECT_EQ(registry.itemCaption[m.mode], m.item) << m.mode;
        EXPECT_EQ(registry.windowCaption[m.mode], m.window) << m.mode;
    }
    QList<int> withoutTable;
    QList<int> captionsDiffer;
    // kLastMode is itself a valid mode, so the loop includes it.
    for (int mode = 0; mode <= kLastMode; ++mode) {
        if (registry.tableName[mode].isEmpty()) {
            withoutTable << mode;
            EXPECT_TRUE(registry.keyField[mode].isEmpty());
        }
        if (registry.itemCaption[mode] != registry.windowCaption[mode]) {
            captionsDiffer << mode;
        }
    }
    EXPECT_EQ(withoutTable, (QList<int>{33, 50, 51, 53, 58, 60, 61, 69, 70}));
    // Two empty captions count as equal, which is why 70 is missing here although it is in the
    // list above.
    EXPECT_EQ(captionsDiffer, (QList<int>{0, 1, 34, 62, 63, 64}));

    for (int index = 0; index < int(registry.nameFieldIndex.size()); ++index) {
        const int expected = index == 4 ? 1 : index == 32 ? 3 : index == 34 ? 1 : 0;
        EXPECT_EQ(registry.nameFieldIndex[index], expected) << index;
    }
    // The loop follows the array's own length, so a wrong length needs this separate check.
    EXPECT_EQ(registry.nameFieldIndex.size(), 79u);
    EXPECT_EQ(NormPercents[0], 75);
    EXPECT_EQ(NormPercents[4], 100);
    EXPECT_EQ(NormPercents[10], 30);
    EXPECT_EQ(MealSets[1], "ЗАВТРАК/ЗАВТРАК 2/ОБЕД/ПОЛДНИК/УЖИН");
    // Six parts mean five asterisks in the text.
    EXPECT_EQ(MealSets[3].split('*').size(), 6);
}

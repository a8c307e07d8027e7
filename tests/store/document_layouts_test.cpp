#include <gtest/gtest.h>

#include "store/document_layouts.h"

namespace {

QStringList Captions(const StoreDocumentLayout& layout) {
    QStringList captions;
    for (const RowColumn& column : layout.columns) {
        captions << column.caption;
    }
    return captions;
}

TEST(DocumentLayoutTest, EachKindHasItsCaptionTablesFieldsAndColumns) {
    struct Case {
        int kind;
        const char* caption;
        const char* headerTable;
        const char* rowsLink;
        std::size_t fields;
        std::size_t columns;
        int sumColumn;
    };
    const Case cases[] = {
        {8, "Нормы питания", "norms", "id_norms", 4, 4, -1},
        {11, "Меню на день", "day_menu", "id_day_menu", 4, 19, 7},
        {22, "Расход", "expence_docum", "id_expence_docum", 3, 12, 5},
        {24, "Приход", "receipt", "id_receipt", 5, 15, 10},
        {25, "Списание", "spisanie", "id_spisanie", 3, 10, 5},
        {28, "Заказ", "orders", "id_orders", 4, 9, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const StoreDocumentLayout layout = DocumentLayout(c.kind, {"руб.", 1, "По плановой цене"});
        EXPECT_EQ(layout.kind, c.kind);
        EXPECT_EQ(layout.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(layout.headerTable, QString::fromUtf8(c.headerTable));
        EXPECT_EQ(layout.rowsLink, QString::fromUtf8(c.rowsLink));
        EXPECT_EQ(layout.header.size(), c.fields);
        ASSERT_EQ(layout.columns.size(), c.columns);
        EXPECT_EQ(layout.ColumnOfRole(ColumnRole::Sum), c.sumColumn);
        // The first column and the id columns at the end take no width.
        EXPECT_EQ(layout.columns.front().divisor + layout.columns.front().minWidth, 0);
        EXPECT_EQ(layout.columns.back().role, ColumnRole::RowId);
        EXPECT_EQ(layout.columns.back().divisor + layout.columns.back().minWidth, 0);
        for (const HeaderField& field : layout.header) {
            EXPECT_EQ(field.width, 2);
        }
        // A document's number is its one unique field; a norm has none.
        const int number = layout.FieldOfRole(HeaderRole::Number);
        EXPECT_EQ(number, c.kind == 8 ? -1 : 0);
        if (number == 0) {
            EXPECT_EQ(layout.header[0].required, 2);
            EXPECT_EQ(layout.header[0].sizeOrList, 20);
        }
    }
    EXPECT_FALSE(IsStoreDocumentKind(26));
    EXPECT_TRUE(DocumentLayout(26, {}).header.empty());
}

TEST(DocumentLayoutTest, CaptionsCarryTheCurrencyAndTheDayMenuGrouping) {
    const StoreDocumentLayout receipt = DocumentLayout(24, {"руб.", 0, {}});
    EXPECT_EQ(Captions(receipt).mid(1, 4),
              (QStringList{"Продукт", "Количество", "Ед.изм.", "Цена, руб."}));
    EXPECT_EQ(receipt.columns[10].caption, "Сумма, руб.");
    EXPECT_EQ(receipt.columns[11].caption, "Сумма с НДС, руб.");
    EXPECT_EQ(receipt.header[3].control, HeaderControl::Combo);
    EXPECT_EQ(receipt.header[3].sizeOrList, 6);
    // No main currency: the caption ends after the comma.
    EXPECT_EQ(DocumentLayout(22, {}).columns[4].caption, "Цена, ");

    // Only a type of menu grouped by dish categories (1) lists categories; any other, meals.
    for (int status : {0, 2, 3}) {
        const StoreDocumentLayout byMeals =
            DocumentLayout(11, {"руб.", status, "По последней поставке"});
        EXPECT_EQ(byMeals.columns[3].caption, "Прием пищи");
        EXPECT_EQ(byMeals.columns[3].field, "ename");
    }
    const StoreDocumentLayout byMeals = DocumentLayout(11, {"руб.", 2, "По последней поставке"});
    EXPECT_EQ(byMeals.columns[6].caption, "Стоимость по последней поставке, руб.");
    EXPECT_EQ(byMeals.columns[6].role, ColumnRole::Cost);
    const StoreDocumentLayout byCategories = DocumentLayout(11, {"руб.", 1, {}});
    EXPECT_EQ(byCategories.columns[3].caption, "Категория блюда");
    EXPECT_EQ(byCategories.columns[3].field, "tname");
    EXPECT_TRUE(byMeals.header[2].locked);
    EXPECT_EQ(byMeals.header[2].control, HeaderControl::TwoRowText);
}

TEST(DocumentLayoutTest, HeaderFieldIndexIgnoresCaseAndFallsBackToTheFirst) {
    const StoreDocumentLayout norm = DocumentLayout(8, {});
    EXPECT_EQ(norm.HeaderFieldIndex("ПРОДУКТ"), 3);
    EXPECT_EQ(norm.HeaderFieldIndex("норма по группе продуктов"), 2);
    EXPECT_EQ(norm.HeaderFieldIndex("Номер"), 0);
    EXPECT_EQ(DocumentLayout(28, {}).HeaderFieldIndex("поставка по заказу"), 3);
}

}  // namespace

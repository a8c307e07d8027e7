/*
 * Builds the description from which the store document editor draws its header fields and rows
 * list. DocumentLayout checks the kind, then hands an empty layout to one filling function per
 * kind, which sets the table names, the header fields and the columns. Small builders turn
 * literals into fields and columns, so each table below reads as one line per control. Code that
 * needs a particular field or column looks it up by role, because positions and field names differ
 * between kinds.
 */
#include "store/document_layouts.h"

namespace {

using C = HeaderControl;
using R = HeaderRole;
using A = ColumnAlign;
using K = ColumnRole;

// The role comes before the value check here so that the check can be left out, while the struct
// holds them the other way round. The width is not passed and keeps its default of 2.
HeaderField Field(const char* caption, C control, const char* field, int sizeOrList, int required,
                  bool locked, R role, int valueCheck = 0) {
    return {QString::fromUtf8(caption),
            control,
            QString::fromUtf8(field),
            sizeOrList,
            required,
            locked,
            valueCheck,
            role};
}

// Takes a ready QString for captions put together at run time, such as those ending in the
// currency. The divisor and the least width work together: with divisor 10 and minimum 1000, a
// list 12000 twips wide gives 1200, while one of 8000 gives only 800 and the minimum applies.
RowColumn Col(const QString& caption, const char* field, A align, int divisor, int minWidth,
              K role = K::Plain) {
    return {caption, QString::fromUtf8(field), align, divisor, minWidth, role};
}
// For literal captions, which are read as UTF-8 so that the Cyrillic text survives.
RowColumn Col(const char* caption, const char* field, A align, int divisor, int minWidth,
              K role = K::Plain) {
    return Col(QString::fromUtf8(caption), field, align, divisor, minWidth, role);
}
// The zero-wide first column, and the id columns at the end.
RowColumn Lead() {
    return Col("", "", A::Left, 0, 0);
}
// With divisor 0 and minimum 0 the column gets no width, yet its value stays in the list for code
// that needs the id.
RowColumn Id(const char* field, K role, const char* caption = "id") {
    return Col(caption, field, A::Left, 0, 0, role);
}

// The common start of expenses, receipts and write-offs. The number must be filled and unique (2),
// the date and time only filled (1); just the date and time columns differ by table.
std::vector<HeaderField> NumberDateTime(const char* dateField, const char* timeField) {
    return {Field("Номер", C::Text, "№docum", 20, 2, false, R::Number),
            Field("Дата", C::Date, dateField, 0, 1, false, R::Date),
            Field("Время", C::Time, timeField, 0, 1, false, R::Time)};
}

void LayOutNorm(StoreDocumentLayout& layout) {
    layout.caption = QStringLiteral("Нормы питания");
    layout.headerTable = QStringLiteral("norms");
    layout.rowsTable = QStringLiteral("norms_point");
    layout.rowsLink = QStringLiteral("id_norms");
    // For the combos the number after the field name is the list kind (1, 12 and 7), not a length.
    // The group may stay empty, the product must be filled and unique, and the group norm must be
    // a number other than 0.
    layout.header = {
        Field("Тип довольствующихся", C::Combo, "id_type_eating", 1, 1, false, R::EaterType),
        Field("Группа продуктов", C::Combo, "gname", 12, 0, false, R::ProductGroup),
        Field("Норма по группе продуктов", C::Text, "norm", 0, 1, false, R::GroupNorm, 2),
        Field("Продукт", C::Combo, "id_product", 7, 2, false, R::Product),
    };
    // No column has the Sum role here, so ColumnOfRole returns -1 for it and there is no money
    // total to add up.
    layout.columns = {Lead(), Col("Прием пищи", "ename", A::Left, 2, 2000),
                      Col("Норма по приему пищи", "kol", A::Center, 4, 800), Id("IDNP", K::RowId)};
}

void LayOutDayMenu(StoreDocumentLayout& layout, const DocumentLayoutContext& context) {
    const QString& cur = context.currency;
    // Only status 1 groups by dish category; any other value, including the default 0, groups by
    // meal.
    const bool byMeals = context.menuTypeStatus != 1;
    layout.caption = QStringLiteral("Меню на день");
    layout.headerTable = QStringLiteral("day_menu");
    layout.rowsTable = QStringLiteral("day_menu_point");
    layout.rowsLink = QStringLiteral("id_day_menu");
    // The last two fields are locked, so the user cannot type into them, although the menu type
    // must still be filled.
    layout.header = {
        Field("Номер", C::Text, "nom", 20, 2, false, R::Number),
        Field("Дата", C::Date, "ddate", 0, 1, false, R::Date),
        Field("Тип меню", C::TwoRowText, "idd_tm", 0, 1, true, R::MenuType),
        Field("Формируем по:", C::Text, "st", 0, 0, true, R::Grouping),
    };
    // The grouping changes the caption and field of the fourth column only, so all positions are
    // the same in both modes. Here "sum" is the portion cost and "summ" the row's sum, while
    // receipts and orders use "sum" for the row's sum; the roles keep them apart.
    layout.columns = {
        Lead(),
        Col("Тип довольствующихся", "tt", A::Left, 6, 1500),
        Col("Количество", "quantity", A::Center, 10, 400),
        byMeals ? Col("Прием пищи", "ename", A::Left, 10, 2000)
                : Col("Категория блюда", "tname", A::Left, 10, 2000),
        Col("Блюдо", "ccname", A::Left, 5, 200),
        Col("Выход, г", "out", A::Center, 12, 500),
        Col(DayMenuCostCaption(context.costBasisText, cur), "sum", A::Center, 10, 1000, K::Cost),
        Col(QStringLiteral("Сумма, ") + cur, "summ", A::Center, 11, 1000, K::Sum),
        Col("Жиры, г", "fatt", A::Center, 12, 500),
        Col("Белки, г", "proteinn", A::Center, 12, 500),
        Col("Углеводы, г", "carbohydd", A::Center, 10, 500),
        Col("Калорийность, ккал", "caloriess", A::Center, 10, 500),
        Col("В1, мг", "b11", A::Center, 12, 500),
        Col("В2, мг", "b22", A::Center, 12, 500),
        Col("С, мг", "ccc", A::Center, 12, 500),
        Col("Са, мг", "caa", A::Center, 12, 500),
        Col("Fe, мг", "fee", A::Center, 12, 500),
        Id("te.id", K::RefId, "id1"),
        Id("dmp.id", K::RowId),
    };
}

void LayOutExpense(StoreDocumentLayout& layout, const QString& cur) {
    layout.caption = QStringLiteral("Расход");
    layout.headerTable = QStringLiteral("expence_docum");
    layout.rowsTable = QStringLiteral("expense");
    layout.rowsLink = QStringLiteral("id_expence_docum");
    layout.header = NumberDateTime("ddate", "dtime");
    // Two columns have the RefId role, and ColumnOfRole returns the first, "s.id" at index 9. The
    // "ed.id" column after it has to be reached by position.
    layout.columns = {
        Lead(),
        Col("Продукт", "pname", A::Left, 8, 2000),
        Col("Количество", "ex.quantity", A::Center, 8, 800),
        Col("Ед.изм.", "e.ename", A::Left, 8, 500),
        Col(QStringLiteral("Цена, ") + cur, "cost", A::Right, 8, 1000),
        Col(QStringLiteral("Сумма, ") + cur, "summ", A::Right, 8, 1000, K::Sum),
        Col("Тип довольствующихся", "tt", A::Left, 8, 1000),
        Col("№ поставки", "docum", A::Left, 8, 800),
        Col("Склад", "name", A::Right, 8, 800),
        Id("s.id", K::RefId),
        Id("ed.id", K::RefId),
        Id("ex.id", K::RowId),
    };
}

void LayOutReceipt(StoreDocumentLayout& layout, const QString& cur) {
    layout.caption = QStringLiteral("Приход");
    layout.headerTable = QStringLiteral("receipt");
    layout.rowsTable = QStringLiteral("storage");
    layout.rowsLink = QStringLiteral("id_receipt");
    layout.header = NumberDateTime("rdate", "rtime");
    // Added after the three common fields, so the supplier is at index 3 and the supplier's own
    // document number at index 4. Both may stay empty.
    layout.header.push_back(Field("Поставщик", C::Combo, "id_supplier", 6, 0, false, R::Supplier));
    layout.header.push_back(
        Field("№ накладной поставщика", C::Text, "nomerNaklText", 20, 0, false, R::Plain));
    // Of the two money columns only "sum" has the Sum role; the one with tax is shown but stays
    // out of the document total.
    layout.columns = {
        Lead(),
        Col("Продукт", "pname", A::Left, 8, 2000),
        Col("Количество", "quantity", A::Right, 12, 800),
        Col("Ед.изм.", "ename", A::Left, 12, 500),
        Col(QStringLiteral("Цена, ") + cur, "cost", A::Right, 12, 500),
        Col("Температура хранения, °C", "temphr", A::Right, 8, 500),
        Col("Срок реализации", "date_realization1", A::Center, 8, 1000),
        Col("Дата выработки", "date_izg", A::Left, 8, 500),
        Col("Изготовитель", "izg", A::Left, 8, 500),
        Col("Номер документа, подтверждающего безопасность", "nom_sert", A::Left, 8, 500),
        Col(QStringLiteral("Сумма, ") + cur, "sum", A::Right, 8, 2000, K::Sum),
        Col(QStringLiteral("Сумма с НДС, ") + cur, "sum_NDS", A::Right, 8, 1000),
        Col("Склад", "name", A::Left, 10, 1000),
        Id("r.id", K::RefId),
        Id("s.id", K::RowId),
    };
}

void LayOutWriteOff(StoreDocumentLayout& layout, const QString& cur) {
    layout.caption = QStringLiteral("Списание");
    layout.headerTable = QStringLiteral("spisanie");
    layout.rowsTable = QStringLiteral("spisanie_point");
    layout.rowsLink = QStringLiteral("id_spisanie");
    layout.header = NumberDateTime("wdate", "wtime");
    // The reason is kept for each row, so one write-off can hold products written off for
    // different reasons.
    layout.columns = {
        Lead(),
        Col("Продукт", "pname", A::Left, 8, 2000),
        Col("Количество", "spp.quantity", A::Center, 8, 800),
        Col("Ед.изм.", "ename", A::Left, 8, 500),
        Col(QStringLiteral("Цена, ") + cur, "cost", A::Right, 8, 1000),
        Col(QStringLiteral("Сумма, ") + cur, "summ", A::Right, 8, 1000, K::Sum),
        Col("Причина", "why", A::Left, 8, 1000),
        Col("Склад", "name", A::Right, 8, 1000),
        Id("sp.id", K::RefId),
        Id("spp.id", K::RowId),
    };
}

void LayOutOrder(StoreDocumentLayout& layout, const QString& cur) {
    layout.caption = QStringLiteral("Заказ");
    layout.headerTable = QStringLiteral("orders");
    layout.rowsTable = QStringLiteral("order_point");
    layout.rowsLink = QStringLiteral("id_orders");
    // An order has no time field, so FieldOfRole returns -1 for Time. The check box is stored in
    // "status1", a different column from the "status" that WriteDocumentOk sets.
    layout.header = {
        Field("Номер", C::Text, "№docum", 20, 2, false, R::Number),
        Field("Дата", C::Date, "odate", 0, 1, false, R::Date),
        Field("Поставщик", C::Combo, "id_supplier", 6, 0, false, R::Supplier),
        Field("Поставка по заказу", C::Check, "status1", 0, 0, false, R::Plain),
    };
    layout.columns = {
        Lead(),
        Col("Продукт", "pname", A::Left, 8, 2000),
        Col("Количество", "quantity", A::Center, 8, 800),
        Col("Ед.изм.", "ename", A::Left, 8, 500),
        Col(QStringLiteral("Цена, ") + cur, "cost", A::Right, 8, 1000),
        Col(QStringLiteral("Сумма, ") + cur, "sum", A::Right, 8, 1000, K::Sum),
        Col("Склад", "name", A::Left, 8, 800),
        Id("o.id", K::RefId),
        Id("op.id", K::RowId),
    };
}

}  // namespace

// A match on the first field and a miss both give 0; FieldOfRole tells the two apart by returning
// -1.
int StoreDocumentLayout::HeaderFieldIndex(const QString& wanted) const {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i].caption.compare(wanted, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Apart from Plain, no role occurs twice in one header above, so the first match is the only one.
int StoreDocumentLayout::FieldOfRole(HeaderRole role) const {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i].role == role) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Plain and RefId can occur several times in one list, and then the leftmost column wins. RowId
// occurs once in each layout.
int StoreDocumentLayout::ColumnOfRole(ColumnRole role) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].role == role) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// This list and the switch in DocumentLayout must be kept in step: a kind added only here would
// get the layout of an order.
bool IsStoreDocumentKind(int kind) {
    switch (kind) {
        case ref_mode::Norms:
        case ref_mode::DayMenus:
        case ref_mode::Expenses:
        case ref_mode::Receipts:
        case ref_mode::WriteOffs:
        case ref_mode::Orders:
            return true;
        default:
            return false;
    }
}

StoreDocumentLayout DocumentLayout(int kind, const DocumentLayoutContext& context) {
    StoreDocumentLayout layout;
    // Returning before the kind is set leaves it at 0, by which a caller can recognise the empty
    // layout.
    if (!IsStoreDocumentKind(kind)) {
        return layout;
    }
    layout.kind = kind;
    switch (kind) {
        case ref_mode::Norms:
            LayOutNorm(layout);
            break;
        case ref_mode::DayMenus:
            LayOutDayMenu(layout, context);
            break;
        case ref_mode::Expenses:
            LayOutExpense(layout, context.currency);
            break;
        case ref_mode::Receipts:
            LayOutReceipt(layout, context.currency);
            break;
        case ref_mode::WriteOffs:
            LayOutWriteOff(layout, context.currency);
            break;
        // Only orders can get here, because the check above has turned away every kind without a
        // case.
        default:
            LayOutOrder(layout, context.currency);
            break;
    }
    return layout;
}

// Only the price basis is put in lower case, as it stands in mid-sentence; the currency keeps its
// letters. "По Закупке" with "руб" gives "Стоимость по закупке, руб".
QString DayMenuCostCaption(const QString& costBasisText, const QString& currency) {
    return QStringLiteral("Стоимость ") + costBasisText.toLower() + QStringLiteral(", ") + currency;
}

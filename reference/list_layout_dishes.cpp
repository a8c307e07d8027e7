// Layouts of the dish, product, store and journal lists.
#include "calc/vitamin_columns.h"
#include "reference/list_layout_parts.h"
#include "reference/reference_modes.h"

using namespace layout_parts;

namespace {

// The dish lists of the recipes and outputs windows.
ListColumnLayout DishMaster() {
    // Layout puts the empty sort-key entry at index 0, so "Номер" is the second entry counted from
    // 1; both modes that use this list set masterSortColumn to 2 to start sorted by it. A column
    // inserted in front of it would shift that number.
    return Layout({Col("Номер", 15, 1000, L, "number", N),
                   Col("Номер рецептуры", 15, 1000, L, "numrec", N),
                   Col("Наименование", 6, 2000, L, "c.cname", T),
                   Col("Сборник рецептур", 8, 1000, L, "namesh", T), Key("id", "id")});
}

// Master lists of the store documents: status, date and time, number, sum, ..., comment, key.
ListColumnLayout StoreJournal(const QString& dateField, int sumMin, std::initializer_list<ListColumn> middle,
                        const QString& key, const QString& c) {
    // The date stays the third entry, counted from 1 with the sort key first, for each of the
    // store journals; that is why Expenses, Receipts and WriteOffs can all set masterSortColumn to
    // 3.
    ListColumnLayout layout = Layout({Col("Статус", 15, 1000, L, "stat", T),
                                Col("Дата и время", 10, 1500, L, dateField, D),
                                Col("Номер", 9, 1000, R, "№docum", T),
                                MoneyCol(WithCurrency(QStringLiteral("Сумма, "), c), 10, sumMin, R, "summ")});
    // The extra columns go in after the sum, so the positions of status, date, number and sum
    // don't depend on the caller.
    layout.insert(layout.end(), middle);
    // The divisor of the comment depends on whether extra columns were passed: 3 for Expenses and
    // WriteOffs, 4 for Receipts with its two supplier columns.
    layout.push_back(Col("Комментарий", middle.size() == 0 ? 3 : 4, 2000, L, "comment", T));
    // The key field comes from the caller because the name must be the one under which the list's
    // own query returns it: "r.id" for Receipts, "id" for the other two.
    layout.push_back(Key("id", key));
    return layout;
}

}  // namespace

void DishAndJournalLayouts(jet::Database& database, int mode, ModeLayouts& out, const QString& c) {
    // Each case fills only what its mode needs, and the rest of `out` keeps what it held,
    // including singleSelection and fixedSource, which no case here sets. Sort columns count from
    // 1 with the sort key that Layout adds as number 1, so the first column written in a table is
    // number 2. The database is read only for the vitamin names of Dishes and TechCards.
    switch (mode) {
        case ref_mode::Dishes:
            // Field names are looked up in the recordset as written, prefix included, so "c.cname"
            // (the dish) and "tc.cname" (the processing) have to stay distinct.
            out.master = Layout({Col("Номер", 25, 1000, L, "number", N),
                                 Col("Номер рецептуры", 25, 1000, L, "numrec", N),
                                 Col("Наименование", 6, 2000, L, "c.cname", T),
                                 Col("Вид обработки", 8, 1000, L, "tc.cname", T),
                                 MoneyCol(WithCurrency(QStringLiteral("Плановая стоимость на 100 г., "), c),
                                     8, 1000, L, "cost"),
                                 Col("Сборник рецептур", 8, 1000, L, "namesh", T), Key("id", "id")});
            // The unit is made with Key although it holds text: that gives it zero width and keeps
            // it in the row without showing it.
            out.detail = Layout({Col("Продукт", 8, 2000, L, "prod", T),
                                 Key("Ед.изм", "ename"),
                                 Col("Вес-брутто, г", 10, 1000, M, "bruttto", N),
                                 Col("Вес-нетто, г", 10, 1000, M, "nettto", N),
                                 Col("Белки, г", 20, 200, M, "rprotein", N),
                                 Col("Жиры, г", 20, 200, M, "rfat", N),
                                 Col("Углеводы, г", 15, 500, M, "rcarbohyd", N),
                                 Col("Калорийность, ккал", 8, 1000, M, "rcalories", N),
                                 MoneyCol(WithCurrency(QStringLiteral("Факт. стоимость, "), c), 12, 800, R,
                                     "stoim")});
            // Index 2 is "ename": 0 is the sort key and 1 the product. Key marks every column as
            // numeric, so the unit is switched back to text sorting. The index is fixed by the
            // table above and must be changed along with it.
            out.detail[2].sort = T;
            // The number of vitamin columns depends on the database, so nothing from here on has a
            // fixed index. The table above makes ten entries with the sort key; with two vitamins
            // they take 10 and 11, and "price" lands at 12.
            Append(out.detail, VitaminColumns(VitaminShortNames(database, false), false));
            out.detail.push_back(
                MoneyCol(WithCurrency(QStringLiteral("Плановая стоимость на выход блюда, г., "), c), 20,
                    200, M, "price"));
            // Three hidden keys close the row, each with its own field; code that needs one should
            // find it by field or from the end, since the vitamins before them vary in number.
            out.detail.push_back(Key("id_c", "PID"));
            out.detail.push_back(Key("id выхода", "oid"));
            out.detail.push_back(Key("id", "rid"));
            out.masterSortColumn = 2;
            out.detailSortColumn = 2;
            break;
        case ref_mode::Recipes:
            out.master = DishMaster();
            // The first column has no caption but does have a width, so unlike a Key it is a
            // visible column. detailSortColumn is not set here and keeps its default of 0, no
            // sort.
            out.detail = Layout({Col("", 13, 500, R, "vot", T), Col("Продукт", 8, 2000, L, "prname", T),
                                 Col("Вес-брутто, г", 8, 1000, M, "bruttto", N),
                                 Col("Вес-нетто, г", 8, 1000, M, "nettto", N), Key("id1", "p.id"),
                                 Key("id", "r.id")});
            out.masterSortColumn = 2;
            break;
        case ref_mode::Outputs:
            out.master = DishMaster();
            out.detail = Layout({Col("Тип довольствующихся", 5, 1000, L, "s", T),
                                 Col("Выход блюда, г", 12, 800, M, "output", N), Key("id", "id")});
            out.masterSortColumn = 2;
            // Number 2 is the first written column, "s", so the outputs start ordered by the type
            // of eaters and not by the weight.
            out.detailSortColumn = 2;
            break;
        case ref_mode::TechCards: {
            // The names are read once and used for both the content and the loss columns, so the
            // two sets hold the same vitamins in the same order.
            const QStringList vitamins = VitaminShortNames(database, false);
            // Both number columns sort as text here, so "10" comes before "9"; DishMaster sorts
            // the same two fields as numbers.
            out.master = Layout({Col("Номер", 15, 1000, L, "number", T),
                                 Col("Номер рецептуры", 15, 1000, L, "numrec", T),
                                 Col("Наименование", 6, 2000, L, "c.cname", T),
                                 Col("Белки на 100 г", 12, 500, M, "protein", N),
                                 Col("Жиры на 100 г", 12, 500, M, "fat", N),
                                 Col("Углеводы на 100 г", 10, 900, M, "carbohyd", N),
                                 Col("Калорийность на 100 г", 8, 1000, M, "calories", N)});
            // These columns carry fields such as "$C", which are not fields of the query:
            // ReadMasterRows recognises the "$" in this mode and fills the cells from the card's
            // stored vitamin amounts.
            Append(out.master, VitaminColumns(vitamins, false));
            Append(out.master,
                   {Col("Вид обработки", 8, 600, L, "tc.cname", T),
                    Col("Сборник рецептур", 15, 1000, L, "namesh", T),
                    MoneyCol(WithCurrency(QStringLiteral("План. стоимость на 100 г., "), c), 15, 400, M,
                        "cost"),
                    Col("% потери Б", 15, 400, M, "pr_protein", N),
                    Col("% потери Ж", 15, 400, M, "pr_fat", N),
                    Col("% потери У", 15, 400, M, "pr_carbohyd", N),
                    // The energy loss the card calculation keeps.
                    Col("% потери Э", 15, 400, M, "pr_calories", N)});
            // The loss columns carry "#" in place of "$", which makes the same lookup return the
            // second stored figure of the pair, the loss.
            Append(out.master, VitaminColumns(vitamins, true));
            Append(out.master, {Col("Технология приготовления", 8, 10000, L, "description", T),
                                Col("Органолептическая оценка", 8, 400, L, "orgOc", T),
                                Key("id", "id")});
            // Counted with the sort key, number 3 is the recipe number, not the card number before
            // it.
            out.masterSortColumn = 3;
            break;
        }
        case ref_mode::Norms:
            // ReadNormRows takes the group from index 1 and the norm from index 3 and writes its
            // group rows into cells 1 and 2, so the order of the first three columns is fixed. The
            // norm is hidden as a column because the group row shows it once for the whole group.
            out.master = Layout({Col("Группа продуктов", 3, 3000, L, "gname", T),
                                 Col("Продукт", 2, 2000, L, "pname", T),
                                 Key("норма в день на 1 ребенка, г", "norm", R),
                                 Key("id", "id")});
            out.masterSortColumn = 2;
            break;
        case ref_mode::Products:
            // The prefixed key "p.id" is also the field by which VitaminCells finds a product's
            // vitamins. This table has no "$" or "#" column, so with it alone no vitamin query is
            // run.
            out.master = Layout({Col("Наименование", 8, 2000, L, "pname", T),
                                 Col("Ед.изм.", 16, 100, L, "ename", T),
                                 Col("Шифр продукта", 12, 300, M, "schif", N),
                                 Col("Белки, г", 12, 200, M, "protein", N),
                                 Col("Жиры, г", 12, 200, M, "fat", N),
                                 Col("Углеводы, г", 12, 200, M, "carbohyd", N),
                                 Col("Калорийность, ккал", 12, 200, M, "calories", N),
                                 Col("Cрок хранения", 12, 300, M, "t_storage", T),
                                 Col("Округлять до", 12, 300, L, "rul", T),
                                 Col("% несъедобной части", 9, 900, M, "procNe", N),
                                 MoneyCol(WithCurrency(QStringLiteral("Плановая цена, "), c), 9, 300, M,
                                     "plpris"),
                                 Col("Процент НДС, %", 9, 300, M, "P_NDS", N), Key("id", "p.id")});
            out.masterSortColumn = 2;
            break;
        case ref_mode::VitaminContents:
            out.master = Layout({Col("Продукт", 2, 2000, L, "pname", T), Key("id", "id")});
            // The detail key is "vq.id", the id of the vitamin quantity record, while the master
            // key is the plain "id".
            out.detail = Layout({Col("Витамин", 4, 500, L, "vna", T),
                                 Col("Содержание,мг", 4, 1000, M, "quantity", N), Key("id", "vq.id")});
            out.masterSortColumn = 2;
            out.detailSortColumn = 2;
            break;
        case ref_mode::Replacements:
            out.master = Layout({Col("Наименование", 2, 2000, L, "pname", T), Key("id", "id")});
            out.detail = Layout({Col("Продукт-заменитель", 8, 2000, L, "pname", T),
                                 Col("Вес заменителя, г", 8, 1000, M, "repl_weight", T),
                                 Col("На вес продукта, г", 8, 1000, M, "pr_weight", N),
                                 Key("id", "r.id")});
            out.masterSortColumn = 2;
            out.detailSortColumn = 2;
            break;
        case ref_mode::DayMenus:
            // Two field names get special handling in MasterColumns: "idd_tm" holds encoded pairs
            // of menu type and day that are turned into names, and "sum" shows a zero amount when
            // it is null. Renaming either field here would switch that off.
            out.master = Layout({Col("Статус", 8, 1000, L, "stat", T),
                                 Col("Тип меню", 8, 1000, L, "idd_tm", T),
                                 Col("Дата", 12, 1000, M, "ddate", D),
                                 Col("Номер документа", 8, 1000, R, "nom", N),
                                 MoneyCol(WithCurrency(QStringLiteral("Сумма, "), c), 8, 1000, R, "sum"),
                                 Col("Сформировано по:", 8, 1000, L, "st", T),
                                 Col("Комментарий", 6, 1500, L, "comment", T), Key("id", "id")});
            // Number 4 is the date: sort key, status, menu type, date.
            out.masterSortColumn = 4;
            break;
        case ref_mode::VitaminJournal:
            // The two times sort as dates, like the day itself, so they are ordered by time and
            // not by the characters shown.
            out.master = Layout({Col("Дата", 8, 1000, L, "vdate", D),
                                 Col("Витамин", 11, 500, L, "shname", T),
                                 Col("Блюдо", 6, 2000, L, "cname", T),
                                 Col("Количество питающихся", 8, 500, M, "quantity_eatings", N),
                                 Col("Количество витамина на одного, г", 8, 500, R, "quantity_vita", N),
                                 Col("Общее количество, г", 8, 500, R, "qv", N),
                                 Col("Время внесения", 10, 1000, M, "time11", D),
                                 Col("Время приема", 10, 1000, M, "time22", D),
                                 Col("Примечание", 8, 1000, L, "notes", T), Key("id", "id")});
            out.masterSortColumn = 2;
            break;
        case ref_mode::Requirements:
            // The cost caption is passed without WithCurrency, so this list shows no currency
            // name. The hidden key is "IDM".
            out.master = Layout({Col("Статус", 7, 500, L, "st", T),
                                 Col("Дата документа (ов) меню", 5, 500, L, "ddate", D),
                                 MoneyCol("Стоимость", 7, 500, R, "stoim"),
                                 Col("№ документов меню", 5, 500, R, "nom", N),
                                 Col("№ документа расхода", 7, 500, R, "nomE", T), Key("IDM", "IDM")});
            // Number 2 is the status, so requirements are grouped by status first, unlike the
            // store journals, which start by date.
            out.masterSortColumn = 2;
            break;
        case ref_mode::Expenses:
            out.master = StoreJournal(QStringLiteral("ddatetime"), 1000, {}, QStringLiteral("id"), c);
            out.masterSortColumn = 3;
            break;
        case ref_mode::Receipts:
            // The two supplier columns are passed as the middle part and land between the sum and
            // the comment; the date is still number 3.
            out.master = StoreJournal(QStringLiteral("rdatetime"), 1500,
                                      {Col("Поставщик", 4, 2000, L, "sname", T),
                                       Col("№ накладной поставщика", 9, 1500, L, "nomerNaklText", T)},
                                      QStringLiteral("r.id"), c);
            out.masterSortColumn = 3;
            break;
        case ref_mode::WriteOffs:
            out.master = StoreJournal(QStringLiteral("wdatetime"), 1000, {}, QStringLiteral("id"), c);
            out.masterSortColumn = 3;
            break;
        case ref_mode::Orders:
            // The document sum is "summ", not "sum", so a null one is not turned into zero by
            // MasterColumns.
            out.master = Layout({Col("Поставлено", 15, 1000, L, "stat1", T),
                                 Col("Статус", 15, 1000, L, "stat", T),
                                 Col("Дата", 12, 1500, L, "odate", D),
                                 Col("Номер", 9, 1000, R, "№docum", T),
                                 MoneyCol(WithCurrency(QStringLiteral("Сумма, "), c), 10, 2000, R, "summ"),
                                 Col("Поставщик", 4, 2000, L, "sname", T),
                                 Col("Комментарий", 4, 0, L, "comment", T), Key("id", "o.id")});
            // Two status columns precede the date here, which makes it number 4 where the store
            // journals have 3.
            out.masterSortColumn = 4;
            break;
        case ref_mode::Stock:
            // A stock row is identified by two hidden keys together, the unit and the product,
            // since the same product can be held in more than one unit.
            out.master = Layout({Col("Продукт", 4, 2000, L, "pname", T),
                                 Col("Ед.изм.", 15, 500, L, "ename", T),
                                 Col("Остаток", 8, 1000, M, "ost", N),
                                 Key("id1", "s.id_ed_izmer", R), Key("id2", "id_product", R)});
            // detailSortColumn stays at its default 0, so the batches are not sorted by the
            // window. The production date sorts as text, while the sell-by and delivery dates sort
            // as dates.
            out.detail = Layout({Col("Продукт", 5, 2000, L, "pname", T),
                                 Col("Ед.изм.", 15, 500, L, "ename", T),
                                 Col("Количество", 10, 1000, M, "quantity", N),
                                 Col("Остаток", 10, 1000, M, "ost", N),
                                 MoneyCol(WithCurrency(QStringLiteral("Цена, "), c), 10, 1000, R, "cost"),
                                 Col("Температура хранения, °C", 12, 1000, R, "temphr", N),
                                 Col("Реализовать до", 12, 1000, R, "date_realization1", D),
                                 Col("Дата и время поставки", 10, 1000, R, "rdate22", D),
                                 Col("Номер накладной", 8, 500, L, "№docum", N),
                                 Col("Дата выработки", 12, 1000, L, "date_izg", T),
                                 Col("Изготовитель", 12, 1000, L, "izg", T),
                                 Col("Номер документа, подтверждающего безопасность", 12, 1000, L,
                                     "nom_sert", T),
                                 Key("id1", "id_receipt", R), Key("id", "id", R)});
            out.masterSortColumn = 2;
            break;
        // A mode not listed here leaves `out` exactly as it was passed in.
        default:
            break;
    }
}

#include "refedit/import_layouts.h"

#include <map>
#include <utility>

#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "platform/jet/tabledefs.h"

namespace refedit {
namespace {

constexpr int L = 0;
constexpr int R = 1;
constexpr int C = 2;

ImportColumn Column(const char* caption, const char* field, int requirement, int alignment,
                    double divisor) {
    ImportColumn column;
    column.caption = QString::fromUtf8(caption);
    column.field = QString::fromUtf8(field);
    column.requirement = requirement;
    column.alignment = alignment;
    column.divisor = divisor;
    return column;
}

ImportColumn Lookup(ImportColumn column, const char* table, const char* field) {
    column.lookupTable = QString::fromUtf8(table);
    column.lookupField = QString::fromUtf8(field);
    return column;
}

ImportColumn Figure(ImportColumn column, FigureKind figure) {
    column.figure = figure;
    return column;
}

ImportColumn Numeric(ImportColumn column, FigureKind figure) {
    column.numeric = true;
    return Figure(std::move(column), figure);
}

// A day's norm of a nutrient, energy or vitamin: a weight-like figure, kept in the range of a
// portion's grams.
ImportColumn Daily(ImportColumn column) {
    return Figure(std::move(column), FigureKind::Grams);
}

const std::map<int, ImportLayout>& Layouts() {
    using namespace ref_mode;
    static const std::map<int, ImportLayout> layouts{
        {DishCategories, {Column("Наименование", "tname", 2, L, 1.5)}},
        {CulinaryKinds, {Column("Наименование", "cname", 2, L, 1.5)}},
        {EaterTypes,
         {Column("Наименование", "ename", 2, L, 4),
          Column("Краткое наименование", "shname", 2, L, 4),
          Column("Стоит на довольствии", "status", 1, C, 4)}},
        {Meals, {Column("Наименование", "ename", 2, L, 1.5)}},
        {ProductGroups, {Column("Наименование", "pname", 2, L, 1.5)}},
        {Vitamins,
         {Column("Наименование", "vname", 2, L, 1.5),
          Column("Краткое наименование", "shname", 2, L, 1.5)}},
        {Stock,
         {Lookup(Column("Продукт", "id_product", 1, L, 4), "products", "pname"),
          Lookup(Column("Ед.изм.", "id_ed_izmer", 1, L, 12), "ed_izmer", "ename"),
          Numeric(Column("Количество", "quantity", 1, R, 8), FigureKind::Amount),
          Numeric(Column("Цена, ", "cost", 1, C, 9), FigureKind::Price),
          Column("Реализовать до", "date_realization", 1, R, 7),
          Column("Дата поставки", "rddate", 1, R, 7)}},
        {Suppliers,
         {Column("Наименование", "sname", 2, L, 8), Column("Контактное лицо", "contact", 0, L, 8),
          Column("Телефон", "phone", 0, L, 8), Column("Адрес", "address", 0, L, 8),
          Column("Директор", "director", 0, L, 8), Column("Примечание", "notes", 0, L, 8)}},
        {Units,
         {Column("Наименование", "ename", 2, L, 1.5),
          Figure(Column("Коэффициент пересчета в граммы", "koef", 1, L, 1.5), FigureKind::Grams)}},
        {PlanDays, {Column("День", "dname", 2, L, 1.5)}},
        {PhysiologicalNorms,
         {Lookup(Column("Тип довольствующихся", "id_type_eating", 1, L, 8), "type_eating",
                 "shname"),
          Daily(Column("Жиры, г", "nfat", 1, L, 8)), Daily(Column("Белки, г", "nprotein", 1, L, 8)),
          Daily(Column("Углеводы, г", "ncarbohyd", 1, L, 8)),
          Daily(Column("Калорийность, г", "ncalories", 1, L, 8)),
          Daily(Column("B1, мг", "nB1", 1, L, 8)), Daily(Column("B2, мг", "nB2", 1, L, 8)),
          Daily(Column("C, мг", "nC", 1, L, 8)), Daily(Column("Ca, мг", "nCa", 1, L, 8)),
          Daily(Column("Fe, мг", "nFe", 1, L, 8))}},
        {FryingFats, {Column("Вид фритюрного жира", "naim", 2, L, 1.5)}},
        {FryingEquipment, {Column("Тип жарочного оборудования", "naim", 2, L, 1.5)}},
    };
    return layouts;
}

}  // namespace

bool HasImportLayout(int mode) {
    return Layouts().contains(mode);
}

ImportLayout ImportLayoutOf(jet::Database& database, int mode) {
    const auto found = Layouts().find(mode);
    if (found == Layouts().end()) {
        return {};
    }
    ImportLayout layout = found->second;
    if (mode == ref_mode::Stock) {
        layout[3].caption += MainCurrencyShortName(database);
    }
    return layout;
}

std::vector<ImportField> ImportFields(jet::Database& database, const QString& table,
                                      const ImportLayout& layout) {
    std::vector<ImportField> fields(layout.size());
    const std::optional<jet::TableDef> definition = database.tableDefs().find(table);
    if (!definition) {
        return fields;
    }
    for (std::size_t k = 0; k < layout.size(); ++k) {
        if (const jet::FieldDef* field = definition->field(layout[k].field)) {
            fields[k] = {field->type, field->size};
        }
    }
    return fields;
}

}  // namespace refedit

#include "cards/product_fields.h"

#include "common/text_sizes.h"

namespace cards {

std::vector<FormField> ProductFormFields(const QString& currency) {
    using K = FieldKind;
    std::vector<FormField> fields{
        {QStringLiteral("Группа продуктов"), K::List, QStringLiteral("id_product_group"), 2, 1, 0},
        {QStringLiteral("Наименование"), K::Text, QStringLiteral("pname"), kProductNameLength, 2,
         0},
        {QStringLiteral("Ед.изм."), K::List, QStringLiteral("id_ed_izmer"), 3, 1, 0},
        {QStringLiteral("Шифр продукта"), K::Text, QStringLiteral("schif"), 0, 0, 0},
        {QStringLiteral("Срок хранения"), K::Text, QStringLiteral("time_storage"), 0, 1, 1},
        {QStringLiteral("Период срока хранения"), K::List, QStringLiteral("time_period"), 5, 1, 0},
        {QStringLiteral("Округлять до"), K::List, QStringLiteral("rule_okr"), 25, 1, 0},
        {QStringLiteral("% несъедобной части"), K::Text, QStringLiteral("procNe"), 0, 0, 2},
        {QStringLiteral("Плановая цена, ") + currency + QStringLiteral(" за единицу измерения"),
         K::Text, QStringLiteral("plpris"), 0, 0, 2},
        {QStringLiteral("Процент НДС, %"), K::Text, QStringLiteral("P_NDS"), 0, 0, 2},
    };
    fields[kProductInedibleShare].figure = FigureKind::Percent;
    fields[kProductPlannedPrice].figure = FigureKind::Price;
    fields[kProductVat].figure = FigureKind::Percent;
    return fields;
}

}  // namespace cards

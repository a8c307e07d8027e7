#include "cards/tech_card_layout.h"

#include "common/window_title.h"

namespace cards {

std::vector<FormField> TechCardFormFields(const QString& currency) {
    return {
        {QStringLiteral("Общая информация:"), FieldKind::Heading, QString(), 0, 0, 0},
        {QStringLiteral("Категория блюда"), FieldKind::List, QStringLiteral("id_type_meal"), 0, 1,
         0},
        {QStringLiteral("Номер"), FieldKind::Text, QStringLiteral("number"), 10, 1, 0},
        {QStringLiteral("Номер рецептуры"), FieldKind::Text, QStringLiteral("numrec"), 50, 0, 0},
        {QStringLiteral("Наименование"), FieldKind::Text, QStringLiteral("cname"), 255, 2, 0},
        {QStringLiteral("Технология приготовления"), FieldKind::LongText,
         QStringLiteral("description"), 0, 0, 0},
        {QStringLiteral("Вид обработки"), FieldKind::List, QStringLiteral("id_type_culinary"), 4, 1,
         0},
        {QStringLiteral("Сборник рецептур"), FieldKind::List, QStringLiteral("id_receptur"), 38, 1,
         0},
        {QStringLiteral("План. стоимость, ") + currency, FieldKind::Text, QStringLiteral("cost"), 0,
         0, 2},
        {QStringLiteral("Органолептическая оценка:"), FieldKind::Heading, QString(), 0, 0, 0},
        {QString(), FieldKind::LongText, QStringLiteral("orgOc"), 0, 0, 0},
        {QStringLiteral("Вес-брутто и вес-нетто указан на 100 г:"), FieldKind::Heading, QString(),
         0, 0, 0},
    };
}

int FieldIndexByCaption(const std::vector<FormField>& formFields, const QString& caption) {
    const QString wanted = caption.toUpper();
    for (std::size_t i = 0; i < formFields.size(); ++i) {
        if (formFields[i].caption.toUpper() == wanted) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

std::vector<NutrientEntry> TechCardNutrients(jet::Database& database) {
    return NutrientEntries(database, true);
}

QString LossCaption(const NutrientEntry& entry) {
    if (entry.vitaminId != 0) {
        return entry.caption;
    }
    return entry.caption.section(QLatin1Char(','), 0, 0);
}

ListColumnLayout IngredientListLayout() {
    return {
        {QString(), 0, 0, kAlignLeft, QString(), std::nullopt},
        {QString(), 13, 500, kAlignRight, QStringLiteral("vot"), std::nullopt},
        {QStringLiteral("Ингредиент"), 2, 2000, kAlignLeft, QStringLiteral("prname"), std::nullopt},
        {QStringLiteral("Вес-брутто, г"), 5, 1000, kAlignCenter, QStringLiteral("bruttto"),
         std::nullopt},
        {QStringLiteral("Вес-нетто, г"), 5, 1000, kAlignCenter, QStringLiteral("nettto"),
         std::nullopt},
        {QStringLiteral("id1"), 0, 0, kAlignLeft, QStringLiteral("p.id"), std::nullopt},
        {QStringLiteral("id"), 0, 0, kAlignLeft, QStringLiteral("r.id"), std::nullopt},
    };
}

ListColumnLayout OutputListLayout() {
    return {
        {QString(), 0, 0, kAlignLeft, QString(), std::nullopt},
        {QStringLiteral("Тип довольствующихся"), 2, 1000, kAlignLeft, QStringLiteral("s"),
         std::nullopt},
        {QStringLiteral("Выход блюда, г"), 4, 800, kAlignCenter, QStringLiteral("output"),
         std::nullopt},
        {QStringLiteral("id"), 0, 0, kAlignLeft, QStringLiteral("id"), std::nullopt},
    };
}

QString NewCardCaption() {
    return TitleWithModifiedMark(kTechCardTitle + QStringLiteral(": Новая карта"));
}

QString StoredCardCaption(const QString& name) {
    return TitleWithModifiedMark(kTechCardTitle + QStringLiteral(": ") + name);
}

}  // namespace cards

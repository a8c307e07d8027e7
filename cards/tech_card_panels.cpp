#include "cards/tech_card_panels.h"

#include "common/figure_text.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"

namespace cards {

namespace {

QString StoredText(const jet::Value& value) {
    if (value.isNull()) {
        return QString();
    }
    return value.isNumeric() ? FigureText(value.toDouble()) : value.toString();
}

QString AmountText(const jet::Value& value) {
    return value.isNull() ? QStringLiteral("0") : FigureText(value.toDouble());
}

jet::Recordset CardRow(jet::Database& database, std::int32_t cardId) {
    return database.OpenRecordset(QStringLiteral("select * from card_recipes where id=?;"),
                                  {jet::Value(cardId)}, jet::RecordsetType::Snapshot);
}

jet::Recordset VitaminRow(jet::Database& database, std::int32_t cardId, std::int32_t vitaminId) {
    return database.OpenRecordset(
        QStringLiteral("select * from card_vitamin where id_card_recipes=? and id_vitamin=?;"),
        {jet::Value(cardId), jet::Value(vitaminId)}, jet::RecordsetType::Snapshot);
}

}  // namespace

std::optional<StoredTechCard> ReadTechCard(jet::Database& database, std::int32_t cardId,
                                           const std::vector<FormField>& fields) {
    jet::Recordset rs = CardRow(database, cardId);
    if (rs.EOF_()) {
        return std::nullopt;
    }
    StoredTechCard card;
    for (const FormField& formField : fields) {
        if (formField.kind == FieldKind::Heading) {
            card.texts.emplace_back();
            card.listIds.push_back(0);
            continue;
        }
        const jet::Value value = rs.value(formField.column);
        const bool list = formField.kind == FieldKind::List;
        card.texts.push_back(list ? QString() : StoredText(value));
        card.listIds.push_back(list && !value.isNull() ? value.toInt() : 0);
    }
    return card;
}

TechPanelValues ReadTechPanels(jet::Database& database, std::int32_t cardId,
                               const std::vector<NutrientEntry>& nutrients) {
    TechPanelValues values;
    values.composition.assign(nutrients.size(), QStringLiteral("0"));
    values.losses.assign(nutrients.size(), QStringLiteral("0"));
    if (cardId < 1) {
        return values;
    }
    jet::Recordset card = CardRow(database, cardId);
    if (card.EOF_()) {
        return values;
    }
    const jet::Value vih = card.value(QStringLiteral("vih"));
    const double grams = vih.isNull() ? 100 : vih.toDouble();
    values.grams = vih.isNull() ? QStringLiteral("100") : FigureText(grams);
    for (std::size_t i = 0; i < nutrients.size(); ++i) {
        const NutrientEntry& entry = nutrients[i];
        if (entry.vitaminId == 0) {
            values.composition[i] = AmountText(card.value(
                vih.isNull() ? entry.column : entry.column + QStringLiteral("_vih")));
            values.losses[i] = AmountText(card.value(QStringLiteral("pr_") + entry.column));
            continue;
        }
        jet::Recordset row = VitaminRow(database, cardId, entry.vitaminId);
        if (row.EOF_()) {
            continue;
        }
        const jet::Value rowGrams = row.value(QStringLiteral("vih"));
        if (!rowGrams.isNull() && rowGrams.toDouble() == grams) {
            values.composition[i] = AmountText(row.value(QStringLiteral("kol_vih")));
        } else {
            // Kept for other grams: the amount per 100 g scaled to the card's grams.
            const jet::Value kol = row.value(QStringLiteral("kol"));
            values.composition[i] =
                kol.isNull() ? QStringLiteral("0")
                             : FigureText(jet::RoundHalfEven(kol.toDouble() * grams / 100, 2));
        }
        values.losses[i] = AmountText(row.value(QStringLiteral("kolpr")));
    }
    return values;
}

std::vector<std::optional<QString>> CompositionForGrams(jet::Database& database,
                                                         std::int32_t cardId,
                                                         const std::vector<NutrientEntry>& nutrients,
                                                         const QString& gramsText) {
    std::vector<std::optional<QString>> shown;
    if (cardId < 1) {
        return shown;
    }
    jet::Recordset card = CardRow(database, cardId);
    if (card.EOF_()) {
        return shown;
    }
    const double grams = jet::RoundHalfEven(jet::Val(QStringLiteral("0") + gramsText));
    shown.resize(nutrients.size());
    for (std::size_t i = 0; i < nutrients.size(); ++i) {
        jet::Value per100;
        if (nutrients[i].vitaminId == 0) {
            per100 = card.value(nutrients[i].column);
        } else {
            jet::Recordset row = VitaminRow(database, cardId, nutrients[i].vitaminId);
            if (row.EOF_()) {
                continue;
            }
            per100 = row.value(QStringLiteral("kol"));
        }
        if (!per100.isNull()) {
            shown[i] = FigureText(jet::RoundHalfEven(per100.toDouble() * grams / 100, 2));
        }
    }
    return shown;
}

}  // namespace cards

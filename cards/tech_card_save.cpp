#include "cards/tech_card_save.h"

#include <map>

#include "cards/card_row.h"
#include "cards/tech_card_layout.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/required_field_messages.h"
#include "common/save_error_message.h"
#include "common/unseen_characters.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/jet/tabledefs.h"
#include "platform/jet/value.h"

namespace cards {

namespace {

void Warn(const QString& text) {
    ui::MsgBox(text, ui::Icon::Warning, ui::Buttons::Ok);
}

bool AskYes(const QString& text) {
    return ui::MsgBox(text, ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

// The number a card box holds: "0" put in front, so a sign typed first makes it no number and a
// leading decimal comma reads as a fraction.
std::optional<double> BoxNumber(const QString& trimmed) {
    return CardNumberValue(QStringLiteral("0") + trimmed);
}

// The value of a composition or loss box: its leading number, "," read as ".".
double BoxValue(const QString& text) {
    return jet::Val(text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
}

bool Blank(const QString& text) {
    return text.trimmed().isEmpty();
}

jet::Value BoxStored(const QString& text) {
    return Blank(text) ? jet::Value() : jet::Value(BoxValue(text));
}

std::optional<TechFocusTarget> CheckFields(jet::Database& database,
                                           const std::vector<FormField>& fields,
                                           const TechCardInput& input, const TechCardState& state) {
    for (std::size_t i = 0; i < fields.size() && i < input.fields.size(); ++i) {
        const FormField& formField = fields[i];
        const CardFieldValue& value = input.fields[i];
        const QString trimmed = value.text.trimmed();
        const TechFocusTarget here{TechFocus::Field, static_cast<int>(i)};
        if (formField.kind == FieldKind::List) {
            if (formField.checkLevel > 0 && (!value.chosen || trimmed.isEmpty())) {
                Warn(UnchosenListMessage(formField.caption));
                return here;
            }
            continue;
        }
        if (formField.kind != FieldKind::Text && formField.kind != FieldKind::LongText) {
            continue;
        }
        const LineBreaks lineBreaks =
            formField.kind == FieldKind::LongText ? LineBreaks::Allowed : LineBreaks::Refused;
        if (HoldsUnseenCharacters(value.text, lineBreaks)) {
            Warn(UnseenCharactersMessage(value.text, formField.caption, lineBreaks));
            return here;
        }
        if (formField.checkLevel > 0 && trimmed.isEmpty()) {
            Warn(BlankFieldMessage(formField.caption));
            return here;
        }
        // A typed cost must be a number not below zero.
        if (formField.format == 2 && !trimmed.isEmpty()) {
            const std::optional<double> number = BoxNumber(trimmed);
            if (!number || *number < 0) {
                Warn(WrongValueMessage(trimmed, formField.caption));
                return here;
            }
        }
        if (formField.checkLevel == 2) {
            const QString sql =
                state.copyMode
                    ? QStringLiteral("SELECT %1 FROM card_recipes WHERE %1=?;").arg(formField.column)
                    : QStringLiteral("SELECT %1 FROM card_recipes WHERE %1=? AND id<>?;")
                          .arg(formField.column);
            std::vector<jet::Value> parameters{jet::Value(trimmed)};
            if (!state.copyMode) {
                parameters.push_back(jet::Value(state.cardId));
            }
            const QString found = LookupValue(database, sql, parameters, formField.column).toString();
            if (!found.isEmpty() && found.toUpper() == trimmed.toUpper()) {
                const QString text = TakenValueMessage(trimmed, formField.caption);
                if (i == kTechName) {
                    if (!AskYes(text + QStringLiteral("Продолжить сохранение?"))) {
                        return here;
                    }
                } else {
                    Warn(text + QStringLiteral("Измените введенное значение."));
                    return here;
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<TechFocusTarget> CheckNutrients(const std::vector<NutrientEntry>& nutrients,
                                              const std::vector<QString>& texts, TechFocus area) {
    for (std::size_t i = 0; i < nutrients.size() && i < texts.size(); ++i) {
        const QString trimmed = texts[i].trimmed();
        const TechFocusTarget here{area, static_cast<int>(i)};
        if (trimmed.isEmpty()) {
            if (nutrients[i].checkLevel > 0) {
                Warn(BlankFieldMessage(nutrients[i].caption));
                return here;
            }
            continue;
        }
        const std::optional<double> number = BoxNumber(trimmed);
        if (!number || *number < 0) {
            Warn(WrongValueMessage(trimmed, nutrients[i].caption));
            return here;
        }
    }
    return std::nullopt;
}

bool DuplicateNumberDeclined(jet::Database& database, const TechCardInput& input,
                             const TechCardState& state) {
    const CardFieldValue& collection = input.fields.at(kTechCollection);
    const QString number = input.fields.at(kTechNumber).text;
    const jet::Value count = LookupValue(
        database,
        QStringLiteral("select count(id) as d from card_recipes where id_receptur=? and id<>? "
                       "and number=? and numrec=?;"),
        {jet::Value(collection.chosen ? collection.itemId : 0), jet::Value(state.cardId),
         jet::Value(number), jet::Value(input.fields.at(kTechRecipeNumber).text)},
        QStringLiteral("d"));
    if (count.toDouble() <= 0) {
        return false;
    }
    return !AskYes(QStringLiteral("Технологическая карта с номером ") + ui::Quoted(number) +
                   QStringLiteral(" из сборника рецептур ") + ui::Quoted(collection.text) +
                   QStringLiteral(" уже добавлена. Продолжить сохранение?"));
}

bool NumericColumn(const std::optional<jet::TableDef>& table, const QString& column) {
    if (!table) {
        return false;
    }
    const jet::FieldDef* field = table->field(column);
    return field != nullptr && field->type != jet::dbText && field->type != jet::dbMemo;
}

jet::Value FieldStored(const FormField& formField, const CardFieldValue& value,
                       const std::optional<jet::TableDef>& table) {
    if (formField.kind == FieldKind::List) {
        return jet::Value(value.chosen ? value.itemId : 0);
    }
    const QString trimmed = value.text.trimmed();
    if (trimmed.isEmpty()) {
        return jet::Value();
    }
    if (NumericColumn(table, formField.column)) {
        const std::optional<double> number = CardNumberValue(trimmed);
        if (!number) {
            throw jet::Error(jet::kTypeMismatch,
                             QStringLiteral("Несоответствие типов данных: ") + ui::Quoted(trimmed));
        }
        return jet::Value(*number);
    }
    return jet::Value(trimmed);
}

// The stored per-100 g amount of a vitamin row, when the row exists.
std::optional<jet::Value> StoredVitaminAmount(jet::Database& database, std::int32_t cardId,
                                              std::int32_t vitaminId) {
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("select kol from card_vitamin where id_card_recipes=? and id_vitamin=?;"),
        {jet::Value(cardId), jet::Value(vitaminId)}, jet::RecordsetType::Snapshot);
    if (rs.EOF_()) {
        return std::nullopt;
    }
    return rs.value(QStringLiteral("kol"));
}

std::int32_t WriteCardRow(jet::Database& database, const std::vector<FormField>& fields,
                          const std::vector<NutrientEntry>& nutrients, const TechCardInput& input,
                          const TechCardState& state, double grams) {
    const std::optional<jet::TableDef> table = database.tableDefs().find(QStringLiteral("card_recipes"));
    const bool adding = state.cardId == 0 || state.copyMode;
    jet::Recordset rs = OpenCardRow(database, QStringLiteral("card_recipes"), state.cardId, adding,
                                    QStringLiteral("Запись технологической карты не найдена."));
    for (std::size_t i = 0; i < fields.size() && i < input.fields.size(); ++i) {
        if (fields[i].kind != FieldKind::Heading) {
            rs.setValue(fields[i].column, FieldStored(fields[i], input.fields[i], table));
        }
    }
    const double divisor = grams == 0 ? 1 : grams;
    for (std::size_t i = 0; i < nutrients.size(); ++i) {
        if (nutrients[i].vitaminId != 0) {
            continue;
        }
        const QString column = nutrients[i].column;
        const QString shown = i < input.composition.size() ? input.composition[i] : QString();
        const QString loss = i < input.losses.size() ? input.losses[i] : QString();
        rs.setValue(column, Blank(shown) ? jet::Value()
                                         : jet::Value(jet::RoundHalfEven(
                                               BoxValue(shown) * 100 / divisor, 2)));
        rs.setValue(column + QStringLiteral("_vih"), BoxStored(shown));
        rs.setValue(QStringLiteral("pr_") + column, BoxStored(loss));
    }
    rs.setValue(QStringLiteral("vih"), jet::Value(grams));
    const std::int32_t id = adding ? rs.value(QStringLiteral("id")).toInt() : state.cardId;
    rs.Update();
    return id;
}

void WriteVitamins(jet::Database& database, const std::vector<NutrientEntry>& nutrients,
                   const TechCardInput& input, std::int32_t cardId, std::int32_t loadedCardId,
                   double grams) {
    // Unchanged boxes of an unchanged output keep their stored per-100 g amounts.
    std::map<std::int32_t, jet::Value> keptAmounts;
    if (loadedCardId != 0 && input.grams.trimmed() == input.gramsTag.trimmed()) {
        for (std::size_t i = 0; i < nutrients.size(); ++i) {
            if (nutrients[i].vitaminId == 0 || i >= input.composition.size() ||
                i >= input.compositionTags.size() ||
                input.composition[i] != input.compositionTags[i]) {
                continue;
            }
            if (std::optional<jet::Value> kol =
                    StoredVitaminAmount(database, loadedCardId, nutrients[i].vitaminId)) {
                keptAmounts.emplace(nutrients[i].vitaminId, *kol);
            }
        }
    }
    database.Execute(QStringLiteral("DELETE * from card_vitamin where id_card_recipes=?;"),
                     {jet::Value(cardId)});
    const double divisor = grams == 0 ? 1 : grams;
    for (std::size_t i = 0; i < nutrients.size(); ++i) {
        const std::int32_t vitaminId = nutrients[i].vitaminId;
        if (vitaminId == 0) {
            continue;
        }
        const QString shown = i < input.composition.size() ? input.composition[i] : QString();
        const QString loss = i < input.losses.size() ? input.losses[i] : QString();
        jet::Value kol;
        if (auto kept = keptAmounts.find(vitaminId); kept != keptAmounts.end() && !Blank(shown)) {
            kol = kept->second;
        } else if (!Blank(shown)) {
            kol = jet::Value(jet::RoundHalfEven(BoxValue(shown) * 100 / divisor, 2));
        }
        database.Execute(
            QStringLiteral("INSERT INTO card_vitamin (id_vitamin, id_card_recipes, kol, kol_vih, "
                           "kolpr, vih) VALUES (?, ?, ?, ?, ?, ?);"),
            {jet::Value(vitaminId), jet::Value(cardId), kol, BoxStored(shown), BoxStored(loss),
             jet::Value(grams)});
    }
}

void AddPickerOutput(jet::Database& database, std::int32_t cardId, std::int32_t eaterTypeId) {
    database.Execute(QStringLiteral("INSERT INTO output (id_card_recipe, id_type_eating, output1) "
                                    "VALUES (?, ?, 0);"),
                     {jet::Value(cardId), jet::Value(eaterTypeId)});
}

}  // namespace

double SavedGrams(const QString& text) {
    return jet::Val(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
}

void CopyCardLinesAndOutputs(jet::Database& database, std::int32_t sourceId,
                             std::int32_t targetId) {
    struct SourceLine {
        std::int32_t id;
        std::int32_t mainId;
        bool comment;
        bool variant;
        std::vector<std::pair<QString, jet::Value>> copied;
    };
    static const QStringList kCopiedColumns = {
        QStringLiteral("id_product"), QStringLiteral("brutto"),    QStringLiteral("netto"),
        QStringLiteral("isComment"),  QStringLiteral("isVariant"), QStringLiteral("comment"),
        QStringLiteral("isCard"),     QStringLiteral("vih_kol"),   QStringLiteral("brutto2"),
        QStringLiteral("netto2")};
    std::vector<SourceLine> lines;
    {
        jet::Recordset rs = database.OpenRecordset(
            QStringLiteral("select * from recipes where id_card_recipes=?;"),
            {jet::Value(sourceId)}, jet::RecordsetType::Snapshot);
        for (; !rs.EOF_(); rs.MoveNext()) {
            SourceLine line{rs.value(QStringLiteral("id")).toInt(),
                            rs.value(QStringLiteral("id_maincard")).toInt(),
                            rs.value(QStringLiteral("isComment")).toBool(),
                            rs.value(QStringLiteral("isVariant")).toBool(),
                            {}};
            for (const QString& column : kCopiedColumns) {
                if (rs.fieldIndex(column) >= 0) {
                    line.copied.emplace_back(column, rs.value(column));
                }
            }
            lines.push_back(std::move(line));
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const SourceLine& a, const SourceLine& b) {
        const std::int32_t groupA = a.mainId != 0 ? a.mainId : a.id;
        const std::int32_t groupB = b.mainId != 0 ? b.mainId : b.id;
        return groupA != groupB ? groupA < groupB : a.id < b.id;
    });
    std::map<std::int32_t, std::int32_t> newIds;
    std::int32_t lastPlainId = 0;
    jet::Recordset target = database.OpenRecordset(QStringLiteral("recipes"));
    for (const SourceLine& line : lines) {
        target.AddNew();
        target.setValue(QStringLiteral("id_card_recipes"), jet::Value(targetId));
        for (const auto& [column, value] : line.copied) {
            target.setValue(column, value);
        }
        const bool plain = !line.comment && !line.variant;
        std::int32_t mainId = line.mainId;
        if (!plain) {
            const auto mapped = newIds.find(line.mainId);
            mainId = mapped != newIds.end() ? mapped->second
                     : line.variant          ? 0
                                             : lastPlainId;
        }
        target.setValue(QStringLiteral("id_maincard"), jet::Value(mainId));
        const std::int32_t newId = target.value(QStringLiteral("id")).toInt();
        target.Update();
        newIds.emplace(line.id, newId);
        if (plain) {
            lastPlainId = newId;
        }
    }
    database.Execute(
        QStringLiteral("INSERT INTO output (id_card_recipe, id_type_eating, output1, output2, "
                       "output3) SELECT ?, id_type_eating, output1, output2, output3 FROM output "
                       "WHERE id_card_recipe=?;"),
        {jet::Value(targetId), jet::Value(sourceId)});
}

TechCardSaveResult SaveTechCard(jet::Database& database, const std::vector<FormField>& fields,
                                const std::vector<NutrientEntry>& nutrients,
                                const TechCardInput& input, TechCardState& state,
                                std::int32_t pickerEaterTypeId) {
    TechCardSaveResult result;
    double grams = 0;
    try {
        grams = SavedGrams(input.grams);
    } catch (const jet::Error& error) {
        Warn(error.description());  // past the range of a double
        result.focus = TechFocusTarget{TechFocus::Grams, 0};
        return result;
    }
    if (grams == 0) {
        Warn(QStringLiteral("Укажите количество грамм отличное от нуля в поле \"Химический состав "
                            "на:\"!"));
        result.focus = TechFocusTarget{TechFocus::Grams, 0};
        return result;
    }
    const bool adding = state.cardId == 0 || state.copyMode;
    const bool writeRow = state.modified || adding;
    if (writeRow) {
        if ((result.focus = CheckFields(database, fields, input, state))) {
            return result;
        }
        if ((result.focus = CheckNutrients(nutrients, input.composition, TechFocus::Composition))) {
            return result;
        }
        if ((result.focus = CheckNutrients(nutrients, input.losses, TechFocus::Loss))) {
            return result;
        }
        if (DuplicateNumberDeclined(database, input, state)) {
            result.focus = TechFocusTarget{TechFocus::Field, kTechNumber};
            return result;
        }
    }
    std::int32_t cardId = state.cardId;
    try {
        jet::Transaction transaction(database);
        if (writeRow) {
            cardId = WriteCardRow(database, fields, nutrients, input, state, grams);
        }
        if (adding && pickerEaterTypeId != 0) {
            AddPickerOutput(database, cardId, pickerEaterTypeId);
        }
        WriteVitamins(database, nutrients, input, cardId, state.cardId, grams);
        if (state.copyMode) {
            CopyCardLinesAndOutputs(database, state.cardId, cardId);
        }
        transaction.Commit();
    } catch (const jet::Error& error) {
        Warn(SaveErrorMessage(error, QStringLiteral("справочнике")));
        return result;
    }
    state.cardId = cardId;
    state.copyMode = false;
    state.modified = true;
    result.rowStored = writeRow;
    result.saved = true;
    return result;
}

}  // namespace cards

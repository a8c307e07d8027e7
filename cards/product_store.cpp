#include "cards/product_store.h"

#include <cmath>
#include <limits>

#include "cards/card_row.h"
#include "cards/field_form.h"
#include "common/figure_bounds.h"
#include "common/figure_text.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/required_field_messages.h"
#include "common/unseen_characters.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/jet/tabledefs.h"
#include "recordcard/card_values.h"

namespace cards {

namespace {

const QString kProducts = QStringLiteral("products");

bool IsWholeNumberType(int type) {
    return type == jet::dbByte || type == jet::dbInteger || type == jet::dbLong;
}

// The value a trimmed, non-blank text gives a column of `field`; none when the column cannot
// take it exactly (a fraction in a whole-number column, a text too long, not a number).
std::optional<jet::Value> ColumnValue(const QString& text, const jet::FieldDef& field) {
    if (field.type == jet::dbText || field.type == jet::dbMemo) {
        if (field.type == jet::dbText && field.size > 0 && text.size() > field.size) {
            return std::nullopt;
        }
        return jet::Value(text);
    }
    const std::optional<double> number = CardNumberValue(text);
    if (!number) {
        return std::nullopt;
    }
    if (IsWholeNumberType(field.type)) {
        const double low = field.type == jet::dbByte ? 0
                           : field.type == jet::dbInteger
                               ? -32768
                               : std::numeric_limits<std::int32_t>::min();
        const double high = field.type == jet::dbByte ? 255
                            : field.type == jet::dbInteger
                                ? 32767
                                : std::numeric_limits<std::int32_t>::max();
        if (*number != std::floor(*number) || *number < low || *number > high) {
            return std::nullopt;
        }
        return jet::Value(static_cast<std::int64_t>(*number));
    }
    return jet::Value(*number);
}

// The columns of `table`; a column the table lacks is left to the write, which reports it.
std::optional<jet::TableDef> TableColumns(jet::Database& database, const QString& table) {
    return database.tableDefs().find(table);
}

jet::FieldDef ColumnOf(const std::optional<jet::TableDef>& table, const QString& column) {
    if (table) {
        if (const jet::FieldDef* field = table->field(column)) {
            return *field;
        }
    }
    // Unknown columns are taken as text; the write itself then tells what is wrong.
    return jet::FieldDef{column, jet::dbMemo, 0, 0};
}

// The value written for a text: Null for a blank, else the column's value; a text the column
// cannot take fails the write.
jet::Value WrittenValue(const QString& text, const jet::FieldDef& field) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return jet::Value();
    }
    std::optional<jet::Value> value = ColumnValue(trimmed, field);
    if (!value) {
        throw jet::Error(jet::kTypeMismatch, QStringLiteral("Несоответствие типов данных: ") +
                                                 ui::Quoted(ui::Echoed(trimmed)) +
                                                 QStringLiteral(" в поле ") + field.name);
    }
    return *value;
}

// The stored amount of a vitamin of a product (Null when unknown); none when the product has
// no row for it.
std::optional<jet::Value> StoredVitamin(jet::Database& database, std::int32_t productId,
                                        std::int32_t vitaminId) {
    if (productId == 0) {
        return std::nullopt;
    }
    jet::Recordset amount = database.OpenRecordset(
        QStringLiteral(
            "SELECT quantity FROM vitamin_quantity WHERE id_product=? AND id_vitamin=?;"),
        {jet::Value(productId), jet::Value(vitaminId)}, jet::RecordsetType::Snapshot);
    if (amount.EOF_()) {
        return std::nullopt;
    }
    return amount.value(QStringLiteral("quantity"));
}

bool NameTaken(jet::Database& database, const QString& name, std::int32_t productId, bool copy) {
    jet::Recordset rs =
        copy ? database.OpenRecordset(QStringLiteral("SELECT pname FROM products;"),
                                      jet::RecordsetType::Snapshot)
             : database.OpenRecordset(QStringLiteral("SELECT pname FROM products WHERE id<>?;"),
                                      {jet::Value(productId)}, jet::RecordsetType::Snapshot);
    const QString wanted = name.toUpper();
    for (; !rs.EOF_(); rs.MoveNext()) {
        if (rs.value(QStringLiteral("pname")).toString().toUpper() == wanted) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<double> CardNumberValue(const QString& text) {
    double number = 0;
    if (!jet::ParseNumber(text, &number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<StoredProduct> ReadProduct(jet::Database& database, std::int32_t productId,
                                         const std::vector<FormField>& fields,
                                         const std::vector<NutrientEntry>& nutrients) {
    jet::Recordset rs =
        database.OpenRecordset(QStringLiteral("SELECT * FROM products WHERE id=?;"),
                               {jet::Value(productId)}, jet::RecordsetType::Snapshot);
    if (rs.EOF_()) {
        return std::nullopt;
    }
    StoredProduct product;
    for (const FormField& formField : fields) {
        const jet::Value value = rs.value(formField.column);
        product.texts.push_back(formField.kind == FieldKind::List ? QString()
                                                                  : CardValueText(value));
        product.listIds.push_back(
            formField.kind == FieldKind::List && !value.isNull() ? value.toInt() : 0);
    }
    for (const NutrientEntry& entry : nutrients) {
        if (entry.vitaminId == 0) {
            product.nutrients.push_back(AmountShown(rs.value(entry.column)));
            continue;
        }
        product.nutrients.push_back(
            AmountShown(StoredVitamin(database, productId, entry.vitaminId)));
    }
    return product;
}

QString ProductTitleName(jet::Database& database, std::int32_t productId) {
    return LookupValue(database, QStringLiteral("SELECT pname FROM products WHERE id=?;"),
                       {jet::Value(productId)}, QStringLiteral("pname"))
        .toString();
}

std::optional<CardRefusal> CheckProductCard(jet::Database& database,
                                            const std::vector<FormField>& fields,
                                            const std::vector<NutrientEntry>& nutrients,
                                            const ProductCardValues& values, std::int32_t productId,
                                            bool copy) {
    const std::optional<jet::TableDef> products = TableColumns(database, kProducts);
    for (std::size_t i = 0; i < fields.size() && i < values.fields.size(); ++i) {
        const FormField& formField = fields[i];
        const CardFieldValue& value = values.fields[i];
        const QString trimmed = value.text.trimmed();
        const int index = static_cast<int>(i);
        if (formField.kind == FieldKind::List) {
            if (formField.checkLevel > 0 && (trimmed.isEmpty() || !value.chosen)) {
                return CardRefusal{UnchosenListMessage(formField.caption), index, false};
            }
            continue;
        }
        const LineBreaks lineBreaks =
            formField.kind == FieldKind::LongText ? LineBreaks::Allowed : LineBreaks::Refused;
        if (HoldsUnseenCharacters(value.text, lineBreaks)) {
            return CardRefusal{UnseenCharactersMessage(value.text, formField.caption, lineBreaks),
                               index, false};
        }
        if (trimmed.isEmpty()) {
            if (formField.checkLevel > 0) {
                return CardRefusal{BlankFieldMessage(formField.caption), index, false};
            }
            continue;
        }
        const std::optional<double> number = CardNumberValue(trimmed);
        const bool formatFails = (formField.format == 1 && !number) ||
                                 (formField.format == 2 && (!number || *number < 0));
        // Whatever its check level, a field must hold what its column takes, and a figure lie
        // within its kind's range; other negative numbers stay allowed where the field is not
        // checked.
        const bool outOfBounds =
            formField.figure && !(number && FigureWithinBounds(*formField.figure, *number));
        if ((formField.checkLevel > 0 && formatFails) || outOfBounds ||
            !ColumnValue(trimmed, ColumnOf(products, formField.column))) {
            return CardRefusal{WrongValueMessage(trimmed, formField.caption), index, false};
        }
        if (formField.checkLevel == 2 && NameTaken(database, trimmed, productId, copy)) {
            return CardRefusal{TakenValueMessage(trimmed, formField.caption) +
                                   QStringLiteral("Измените введенное значение."),
                               index, false};
        }
    }
    for (std::size_t i = 0; i < nutrients.size() && i < values.nutrients.size(); ++i) {
        const NutrientEntry& entry = nutrients[i];
        const QString trimmed = values.nutrients[i].trimmed();
        const int index = static_cast<int>(i);
        if (trimmed.isEmpty()) {
            if (entry.checkLevel > 0) {
                return CardRefusal{BlankFieldMessage(entry.caption), index, true};
            }
            continue;
        }
        const std::optional<double> number = CardNumberValue(trimmed);
        if (!number || (entry.checkLevel > 0 && *number < 0)) {
            return CardRefusal{WrongValueMessage(trimmed, entry.caption), index, true};
        }
    }
    return std::nullopt;
}

std::int32_t SaveProduct(jet::Database& database, const std::vector<FormField>& fields,
                         const std::vector<NutrientEntry>& nutrients,
                         const ProductCardValues& values, std::int32_t productId, bool copy,
                         bool writeRow) {
    jet::Transaction transaction(database);
    // The product whose vitamin rows the card loaded: the copied one for a copy.
    const std::int32_t sourceId = productId;
    const bool inserting = productId == 0 || copy;
    if (writeRow) {
        const std::optional<jet::TableDef> products = TableColumns(database, kProducts);
        jet::Recordset rs = OpenCardRow(database, kProducts, productId, inserting,
                                        QStringLiteral("Запись продукта не найдена."));
        for (std::size_t i = 0; i < fields.size() && i < values.fields.size(); ++i) {
            const FormField& formField = fields[i];
            const CardFieldValue& value = values.fields[i];
            if (formField.kind == FieldKind::List) {
                rs.setValue(formField.column, jet::Value(value.chosen ? value.itemId : 0));
            } else {
                rs.setValue(formField.column,
                            WrittenValue(value.text, ColumnOf(products, formField.column)));
            }
        }
        for (std::size_t i = 0; i < nutrients.size() && i < values.nutrients.size(); ++i) {
            if (nutrients[i].vitaminId == 0) {
                rs.setValue(
                    nutrients[i].column,
                    WrittenValue(values.nutrients[i], ColumnOf(products, nutrients[i].column)));
            }
        }
        if (inserting) {
            productId = rs.value(QStringLiteral("id")).toInt();
        }
        rs.Update();
    }
    const jet::FieldDef quantity = ColumnOf(
        TableColumns(database, QStringLiteral("vitamin_quantity")), QStringLiteral("quantity"));
    for (std::size_t i = 0; i < nutrients.size() && i < values.nutrients.size(); ++i) {
        const std::int32_t vitaminId = nutrients[i].vitaminId;
        if (vitaminId == 0) {
            continue;
        }
        const std::optional<jet::Value> stored = StoredVitamin(database, sourceId, vitaminId);
        const QString shown = values.nutrients[i].trimmed();
        const bool untouched = AmountUntouched(shown, stored);
        if (!inserting && untouched) {
            continue;
        }
        // An amount the user left as loaded is carried as stored: a Null stays unknown rather
        // than becoming the "0" the box shows for it.
        const jet::Value amount =
            untouched ? stored.value_or(jet::Value()) : WrittenValue(shown, quantity);
        if (!inserting && stored) {
            database.Execute(QStringLiteral("UPDATE vitamin_quantity SET quantity=? WHERE "
                                            "id_product=? AND id_vitamin=?;"),
                             {amount, jet::Value(productId), jet::Value(vitaminId)});
            continue;
        }
        database.Execute(QStringLiteral("INSERT INTO vitamin_quantity (id_product, id_vitamin, "
                                        "quantity) VALUES (?, ?, ?);"),
                         {jet::Value(productId), jet::Value(vitaminId), amount});
    }
    transaction.Commit();
    return productId;
}

bool ProductHasNorms(jet::Database& database, std::int32_t productId) {
    jet::Recordset rs =
        database.OpenRecordset(QStringLiteral("SELECT id FROM norms WHERE id_product=?;"),
                               {jet::Value(productId)}, jet::RecordsetType::Snapshot);
    return !rs.EOF_();
}

std::optional<QString> InstitutionVatRate(jet::Database& database) {
    if (!VatOn(database)) {
        return std::nullopt;
    }
    return FigureText(StoredVatPercent(database));
}

}  // namespace cards

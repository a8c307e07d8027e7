#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "cards/field_form.h"
#include "cards/nutrient_panel.h"
#include "platform/jet/database.h"

// Reading, checking and writing one product of the product card, apart from the window. The
// card hands over what it shows; these functions read and write the database only.

namespace cards {

// A field as the card shows it.
struct CardFieldValue {
    QString text;             // a text box's text, a list's current text
    bool chosen = false;      // a list has an item chosen
    std::int32_t itemId = 0;  // the chosen item's data
};

struct ProductCardValues {
    std::vector<CardFieldValue> fields;  // one per field row
    std::vector<QString> nutrients;      // one per nutrient entry
};

// A check that failed: its message and the field or nutrient box that gets the focus.
struct CardRefusal {
    QString message;
    int index = 0;
    bool nutrient = false;
};

// A stored product as the card loads it.
struct StoredProduct {
    std::vector<QString> texts;         // per field row: a text box's text ("" for Null)
    std::vector<std::int32_t> listIds;  // per field row: a list's stored id (0 for Null)
    std::vector<QString> nutrients;     // per nutrient entry ("0" for Null or no row)
};

// The product's row and vitamin amounts; none when the product has no row. Throws jet::Error
// when it cannot be read.
std::optional<StoredProduct> ReadProduct(jet::Database& database, std::int32_t productId,
                                         const std::vector<FormField>& fields,
                                         const std::vector<NutrientEntry>& nutrients);

// The product's name for the card's title.
QString ProductTitleName(jet::Database& database, std::int32_t productId);

// The first check the card fails, fields in order, then the nutrient boxes: required lists
// and texts, number formats, values their columns cannot take exactly, and a name another
// product has already (letter case aside; the product itself counts only for a copy). None
// when every check passes. Throws jet::Error when the stored names cannot be read.
std::optional<CardRefusal> CheckProductCard(jet::Database& database,
                                            const std::vector<FormField>& fields,
                                            const std::vector<NutrientEntry>& nutrients,
                                            const ProductCardValues& values, std::int32_t productId,
                                            bool copy);

// Writes the product in one transaction: its row when `writeRow` (a new row for product 0 or
// a copy), then its vitamin amounts. A stored product keeps the row of every vitamin whose box
// still shows what was loaded, and has a changed one updated in its row (added when it had
// none). A new product or a copy gets one row per vitamin: a box left as loaded carries the
// copied amount, or Null (unknown) where there was none; a blank box is Null. Returns the
// product's id (the new one after an insert). Throws jet::Error, and keeps nothing, when any
// write fails.
std::int32_t SaveProduct(jet::Database& database, const std::vector<FormField>& fields,
                         const std::vector<NutrientEntry>& nutrients,
                         const ProductCardValues& values, std::int32_t productId, bool copy,
                         bool writeRow);

// True when the product has a row of nutrition norms.
bool ProductHasNorms(jet::Database& database, std::int32_t productId);

// The VAT rate the institution keeps, as the card shows it; none when it keeps no VAT.
std::optional<QString> InstitutionVatRate(jet::Database& database);

// The typed number of a card box: "," or "." as the decimal point; none for anything else.
std::optional<double> CardNumberValue(const QString& text);

}  // namespace cards

#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "platform/jet/value.h"

// What a technology card prints of a dish: its particulars, its recipe lines as the card holds
// them (a nested card stays one line) and its stored nutrients per 100 g.

struct TechCardLine {
    enum class Kind { Product, NestedCard, Comment };
    Kind kind = Kind::Product;
    bool variant = false;  // an alternative to the line it follows
    QString name;          // the product, "<dish> (п/ф)" or the comment's text
    double brutto = 0;     // g per 100 g of the dish
    double netto = 0;
};

struct TechCard {
    std::int32_t id = 0;
    QString name;
    QString number;
    QString recipeNumber;
    QString collection;
    QString technology;
    QString organoleptic;
    // Per 100 g as stored: protein, fat, carbohydrates, energy, then B1, B2, C, Ca, Fe.
    std::vector<jet::Value> nutrients;
    std::vector<TechCardLine> lines;
};

// The card, nothing for an unknown id. Lines by their id, each alternative or comment right
// after the line it belongs to.
std::optional<TechCard> ReadTechCard(jet::Database& database, std::int32_t cardId);

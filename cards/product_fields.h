#pragma once

#include <QString>
#include <vector>

#include "cards/field_form.h"

// The ten field rows of the product card, in the order the card shows, checks and saves them.

namespace cards {

inline constexpr int kProductCardMode = 56;
// Nutrient rows on one page of the product card.
inline constexpr int kProductPanelPageSize = 12;

enum ProductField {
    kProductGroup = 0,
    kProductName = 1,
    kProductUnit = 2,
    kProductCode = 3,
    kProductShelfLife = 4,
    kProductShelfPeriod = 5,
    kProductRounding = 6,
    kProductInedibleShare = 7,
    kProductPlannedPrice = 8,
    kProductVat = 9,
};

// `currency` is the main currency's short name (empty when none is marked).
std::vector<FormField> ProductFormFields(const QString& currency);

}  // namespace cards

#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// Where the substitutes of a requirement line's product come from.
enum class ReplaceSource {
    // Variants of the product's line in the dish's own card (or, for a variant, its main
    // ingredient and the other variants).
    RecipeVariants,
    // The product replacement book (table replace).
    ReplacementBook,
    // Other products with lots in the store.
    Stock,
};

struct ReplaceCandidate {
    std::int32_t productId = 0;
    QString name;
};

// Whether the source offers anything for `productId` in dish `cardId`: the recipe variants when
// the product is a direct ingredient of the card with variants (or is a variant itself); the
// book when it names a substitute; the stock when the store (0: any) holds a lot and store
// accounting is on. Offered sources may still list nothing (the variants of a product present
// twice in a card are those of its last line; a store holding only the product itself).
bool ReplaceSourceOffered(jet::Database& database, ReplaceSource source, std::int32_t productId,
                          std::int32_t cardId, std::int32_t storeId);

// The substitutes of the source, by name. The book lists a substitute once per book row; the
// stock lists each product once.
std::vector<ReplaceCandidate> ReplaceCandidates(jet::Database& database, ReplaceSource source,
                                                std::int32_t productId, std::int32_t cardId,
                                                std::int32_t storeId);

#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "calc/expansion_path.h"
#include "platform/jet/database.h"

// The products a dish consumes per 100 g of it, nested cards taken apart to any
// depth.

struct CardProduct {
    std::int32_t productId = 0;
    double netto = 0;   // g per 100 g of the dish
    double brutto = 0;  // g per 100 g of the dish
};

// Reads each card once however often it is asked for. A card inside itself adds
// nothing (and is logged); comments and variants add nothing.
class CardProducts {
public:
    explicit CardProducts(jet::Database& database) : database_(database) {}

    // The card's products by id, each summed over the lines and nested cards that
    // hold it.
    const std::vector<CardProduct>& Of(std::int32_t cardId);

private:
    struct Line {
        std::int32_t id = 0;  // product, or the nested card
        bool nested = false;
        double netto = 0;
        double brutto = 0;
    };
    const std::vector<Line>& LinesOf(std::int32_t cardId);
    void Add(std::int32_t cardId, double share, ExpansionPath& path,
             std::map<std::int32_t, CardProduct>& sums);

    jet::Database& database_;
    std::map<std::int32_t, std::vector<Line>> lines_;
    std::map<std::int32_t, std::vector<CardProduct>> products_;
};

// The cards in the order given, each once.
std::vector<std::int32_t> CardsOnceEach(const std::vector<std::int32_t>& cardIds);

// The cost of `output` grams of the dish at the prices per kg of its products by brutto; a
// product without a price adds 0.
double PortionCost(CardProducts& cards, const std::map<std::int32_t, double>& pricesPerKg,
                   std::int32_t cardId, double output);

#include "printforms/card_products.h"

#include <set>

#include "calc/expansion_path.h"
#include "platform/jet/recordset.h"

const std::vector<CardProducts::Line>& CardProducts::LinesOf(std::int32_t cardId) {
    const auto found = lines_.find(cardId);
    if (found != lines_.end()) {
        return found->second;
    }
    std::vector<Line> lines;
    jet::Recordset rows = database_.OpenRecordset(
        QStringLiteral("SELECT id_product, isCard, netto, brutto FROM recipes WHERE "
                       "id_card_recipes=? AND iscomment=0 AND isvariant=0 ORDER BY id"),
        std::vector<jet::Value>{cardId}, jet::RecordsetType::Snapshot);
    // By position, in the order selected: a form reads thousands of lines, and a lookup by
    // name costs more than the rest of a line.
    for (; !rows.EOF_(); rows.MoveNext()) {
        lines.push_back({rows.value(0).toInt(), rows.value(1).toInt() == -1,
                         rows.value(2).toDouble(), rows.value(3).toDouble()});
    }
    return lines_[cardId] = std::move(lines);
}

void CardProducts::Add(std::int32_t cardId, double share, ExpansionPath& path,
                       std::map<std::int32_t, CardProduct>& sums) {
    if (!path.Enter(cardId)) {
        return;
    }
    const std::vector<Line>& lines = LinesOf(cardId);  // a map's elements stay in place
    for (const Line& line : lines) {
        if (line.nested) {
            // The nested card's grams in this one stand for its 100 g.
            Add(line.id, share * line.netto / 100.0, path, sums);
            continue;
        }
        CardProduct& sum = sums[line.id];
        sum.productId = line.id;
        sum.netto += line.netto * share;
        sum.brutto += line.brutto * share;
    }
    path.Leave();
}

const std::vector<CardProduct>& CardProducts::Of(std::int32_t cardId) {
    const auto found = products_.find(cardId);
    if (found != products_.end()) {
        return found->second;
    }
    std::map<std::int32_t, CardProduct> sums;
    ExpansionPath path;
    Add(cardId, 1.0, path, sums);
    std::vector<CardProduct> products;
    for (const auto& [id, product] : sums) {
        products.push_back(product);
    }
    return products_[cardId] = std::move(products);
}

double PortionCost(CardProducts& cards, const std::map<std::int32_t, double>& pricesPerKg,
                   std::int32_t cardId, double output) {
    double cost = 0;
    for (const CardProduct& product : cards.Of(cardId)) {
        const auto price = pricesPerKg.find(product.productId);
        if (price != pricesPerKg.end()) {
            cost += product.brutto * output / 100.0 / 1000.0 * price->second;
        }
    }
    return cost;
}

std::vector<std::int32_t> CardsOnceEach(const std::vector<std::int32_t>& cardIds) {
    std::vector<std::int32_t> cards;
    std::set<std::int32_t> seen;
    for (std::int32_t id : cardIds) {
        if (seen.insert(id).second) {
            cards.push_back(id);
        }
    }
    return cards;
}

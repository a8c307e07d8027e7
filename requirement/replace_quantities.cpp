#include "requirement/replace_quantities.h"

#include "calc/lot_balance.h"
#include "common/query_helpers.h"
#include "common/rule_rounding.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"

namespace {

// Eaters of each row: the day-menu lines pair with the rows in order when they are as many;
// otherwise the line's eaters are shared evenly (one row: all of them).
std::vector<double> RowEaters(const std::vector<LineRow>& rows, const std::vector<int>& counts) {
    if (counts.size() == rows.size()) {
        return {counts.begin(), counts.end()};
    }
    double total = 0;
    for (const int count : counts) {
        total += count;
    }
    return std::vector<double>(rows.size(), rows.empty() ? 0 : total / rows.size());
}

struct Grams {
    double brutto = 0;
    double netto = 0;
};

// Book weights of the pair: grams of the substitute for a gram of the product.
std::optional<double> BookRatio(jet::Database& database, std::int32_t productId,
                                std::int32_t substituteId) {
    jet::Recordset pair = database.OpenRecordset(
        QStringLiteral("select pr_weight, repl_weight from replace where id_product=? and "
                       "id_product_replace=? order by id"),
        {jet::Value(productId), jet::Value(substituteId)}, jet::RecordsetType::Snapshot);
    if (pair.EOF_()) {
        return std::nullopt;
    }
    const double productWeight = pair.value(0).toDouble();
    return productWeight != 0 ? pair.value(1).toDouble() / productWeight : 0.0;
}

}  // namespace

int SubstituteDecimals(jet::Database& database, std::int32_t substituteId) {
    const jet::Value rule =
        LookupValue(database, QStringLiteral("select rule_okr from products where id=?"),
                    {jet::Value(substituteId)}, QStringLiteral("rule_okr"));
    const int decimals = rule.toInt() - 1;
    return decimals < 0 ? 3 : decimals;
}

std::optional<SubstituteAmounts> SubstituteQuantities(jet::Database& database,
                                                      const ReplaceLine& line, ReplaceSource source,
                                                      std::int32_t substituteId) {
    const std::vector<LineRow> rows = LineRows(database, line, line.productId);
    const std::vector<double> eaters = RowEaters(rows, LineEaterCounts(database, line));
    const int decimals = SubstituteDecimals(database, substituteId);

    // Each row's grams per eater; the book and the stock round them before they are counted
    // for all eaters, as their shown per-eater figures are.
    std::vector<Grams> grams;
    if (source == ReplaceSource::RecipeVariants) {
        jet::Recordset own = database.OpenRecordset(
            QStringLiteral("select brutto, netto from recipes where id_card_recipes=? and "
                           "id_product=? order by id"),
            {jet::Value(line.cardId), jet::Value(substituteId)}, jet::RecordsetType::Snapshot);
        const Grams per100 =
            own.EOF_() ? Grams{} : Grams{own.value(0).toDouble(), own.value(1).toDouble()};
        for (const LineRow& row : rows) {
            grams.push_back({per100.brutto * row.output / 100, per100.netto * row.output / 100});
        }
    } else {
        double ratio = 1;
        if (source == ReplaceSource::ReplacementBook) {
            const std::optional<double> bookRatio =
                BookRatio(database, line.productId, substituteId);
            if (!bookRatio) {
                return std::nullopt;
            }
            ratio = *bookRatio;
        }
        for (const LineRow& row : rows) {
            grams.push_back(
                {RoundByRule(row.kol * ratio, decimals), RoundByRule(row.kolN * ratio, decimals)});
        }
    }

    Grams perEater;
    Grams forAll;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        perEater.brutto += grams[i].brutto;
        perEater.netto += grams[i].netto;
        forAll.brutto += grams[i].brutto * eaters[i];
        forAll.netto += grams[i].netto * eaters[i];
    }
    SubstituteAmounts amounts;
    amounts.perEaterBrutto = RoundByRule(perEater.brutto, decimals);
    amounts.perEaterNetto = RoundByRule(perEater.netto, decimals);
    if (const std::optional<int> factor = ProductUnitFactor(database, substituteId)) {
        amounts.allBrutto = RoundByRule(forAll.brutto / *factor, decimals);
        amounts.allNetto = RoundByRule(forAll.netto / *factor, decimals);
    }
    return amounts;
}

std::optional<double> SubstituteBalance(jet::Database& database, const ReplaceLine& line,
                                        std::int32_t substituteId) {
    const std::optional<int> factor = ProductUnitFactor(database, substituteId);
    if (!factor) {
        return std::nullopt;
    }
    LotBalanceQueries chain;
    chain.suffix = QStringLiteral("Form1");
    chain.date = line.date;
    chain.productId = substituteId;
    if (line.storeId != 0) {
        chain.storeId = line.storeId;
    }
    if (line.excludedExpenseId > 0) {
        chain.excludedExpenseDocumentId = line.excludedExpenseId;
    }
    chain.Build(database);
    jet::Recordset total = database.OpenRecordset(
        QStringLiteral("select sum(o.ostatok * e.koef) as grams from ") + chain.balanceName() +
            QStringLiteral(" as o, storage as s, ed_izmer as e where o.id=s.id and "
                           "s.id_ed_izmer=e.id"),
        jet::RecordsetType::Snapshot);
    const double grams = total.EOF_() ? 0 : total.value(0).toDouble();
    return jet::RoundHalfEven(grams / *factor, 3);
}

/*
 * Lists one working copy's products with what is left after their need. The query sums the need
 * per product, and the balance it is set against comes from the copy's own ost or, with store
 * accounting, from a map of issuable grams fetched once before the loop. The sign of the rounded
 * difference then decides both whether the filter keeps the row and which colour it gets.
 */
#include "requirement/shortage_list.h"

#include <optional>
#include <unordered_map>

#include "platform/jet/value.h"
#include "requirement/requirement_expense.h"

ShortageFilter ShortageFilterOf(int itemValue) {
    switch (itemValue) {
        case 0:
            return ShortageFilter::All;
        case 1:
            return ShortageFilter::Short;
        default:
            return ShortageFilter::Sufficient;
    }
}

namespace {

constexpr int kDecimalsWithoutRule = 3;

// The stored rule is one above the number of decimals: 1 gives 0 and 3 gives 2. Null, zero and
// negative rules fall back to 3.
int DecimalsOf(const jet::Value& rule) {
    const int value = rule.isNull() ? 0 : rule.toInt();
    return value > 0 ? value - 1 : kDecimalsWithoutRule;
}

}  // namespace

std::vector<ShortageEntry> ShortageList(jet::Database& database, const ShortageRequest& request,
                                        ShortageFilter filter, bool storeAccounting) {
    std::optional<std::unordered_map<std::int32_t, double>> issuable;
    if (storeAccounting) {
        issuable = IssuableGrams(database, request.dayMenuId, request.copyId, request.storeId);
    }
    // The left join keeps a product whose unit is not found; its koef is then null.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select m.id_product, p.pname, p.rule_okr, m.ost, e.koef, sum(m.kolv) as "
                       "need from (menutr_point1 as m inner join products as p on "
                       "p.id=m.id_product) left join ed_izmer as e on e.id=p.id_ed_izmer where "
                       "m.idm1=? group by m.id_product, p.pname, m.ost, p.rule_okr, e.koef "
                       "order by p.pname"),
        {jet::Value(request.copyId)}, jet::RecordsetType::Snapshot);
    std::vector<ShortageEntry> entries;
    for (; !rows.EOF_(); rows.MoveNext()) {
        ShortageEntry entry;
        entry.productId = rows.value(QStringLiteral("id_product")).toInt();
        entry.name = rows.value(QStringLiteral("pname"))
                         .toString()
                         .replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        const jet::Value ost = rows.value(QStringLiteral("ost"));
        double balance = ost.isNull() ? 0 : ost.toDouble();
        if (issuable) {
            const auto grams = issuable->find(entry.productId);
            const double factor = rows.value(QStringLiteral("koef")).toDouble();
            // The grams are turned into the product's unit: 2500 at a koef of 1000 make 2.5. A
            // product without issuable lots or without a positive koef has a balance of 0, which
            // also avoids dividing by zero.
            balance = grams == issuable->end() || !(factor > 0) ? 0 : grams->second / factor;
        }
        const jet::Value need = rows.value(QStringLiteral("need"));
        // Rounding comes before the sign is tested, so with two decimals a surplus of 0.004 counts
        // as exactly met.
        entry.raz = jet::RoundHalfEven(balance - (need.isNull() ? 0 : need.toDouble()),
                                       DecimalsOf(rows.value(QStringLiteral("rule_okr"))));
        if (entry.raz < 0) {
            if (filter == ShortageFilter::Sufficient) {
                continue;
            }
            entry.colour = storeAccounting ? ShortageColour::Red : ShortageColour::Plain;
        } else if (entry.raz == 0) {
            // An exact match passes as sufficient and is left out of the short list.
            if (filter == ShortageFilter::Short) {
                continue;
            }
            entry.colour = storeAccounting ? ShortageColour::Magenta : ShortageColour::Plain;
        } else if (filter == ShortageFilter::Short) {
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

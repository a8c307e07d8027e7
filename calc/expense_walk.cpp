#include "calc/expense_walk.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "calc/lot_balance.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/program_switches.h"

namespace {

// The products some category needs, as the list of an "in" test.
QString NeededProductsList(const std::vector<CategoryNeeds>& categories) {
    std::set<std::int32_t> products;
    for (const CategoryNeeds& category : categories) {
        for (const auto& [product, grams] : category.grams) {
            products.insert(product);
        }
    }
    return SqlIdList(products);
}

// Takes one product's need (grams) from its lots [first, last) in order.
void TakeProduct(std::vector<ExpenseLot>& lots, std::size_t first, std::size_t last, double need,
                 std::vector<ExpenseTake>& takes) {
    bool tookFromPrevious = false;
    for (std::size_t i = first; i < last && need > 0; ++i) {
        ExpenseLot& lot = lots[i];
        const double available = jet::RoundHalfEven(lot.lotFactor * lot.balance, 3);
        const bool lastLot = i + 1 == last;
        if (need <= available || (available <= 0 && lastLot)) {
            takes.push_back({lot.lotId, jet::RoundHalfEven(need / lot.lotFactor, lot.decimals)});
            lot.balance = jet::RoundHalfEven((available - need) / lot.lotFactor, lot.decimals);
            return;
        }
        if (available > 0) {
            takes.push_back(
                {lot.lotId, jet::RoundHalfEven(available / lot.lotFactor, lot.decimals)});
            lot.balance = 0;
            need -= available;
            tookFromPrevious = true;
        } else {
            tookFromPrevious = false;
        }
    }
    if (need > 0 && tookFromPrevious) {
        takes.back().quantity += need / lots[last - 1].lotFactor;
    }
}

}  // namespace

int ProductDecimals(const jet::Value& rule, int withoutRule) {
    const int decimals = (rule.isNull() ? 0 : rule.toInt()) - 1;
    return decimals < 0 ? withoutRule : decimals;
}

int LotDecimals(int productDecimals, double lotFactor, double productFactor) {
    const int shift = static_cast<int>(std::lround(std::log10(lotFactor / productFactor)));
    return std::max(0, productDecimals + shift);
}

ExpenseLots CountExpenseLots(jet::Database& database, const ExpenseLotsRequest& request,
                             const std::vector<CategoryNeeds>& categories) {
    ExpenseLots result;
    const QString products = NeededProductsList(categories);
    if (products.isEmpty()) {
        return result;
    }
    LotBalanceQueries chain;
    chain.suffix = QStringLiteral("VipR");
    chain.date = request.date;
    if (request.storeId != 0) {
        chain.storeId = request.storeId;
    }
    if (request.replacedDocumentId != 0) {
        chain.excludedExpenseDocumentId = request.replacedDocumentId;
    }
    chain.Build(database);

    const int withoutRule = StoredRoundingDigits();
    // A lot good until the date may still be issued on it: the date is a whole day.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT b.id, b.ostatok, s.id_product, e.koef, p.pname, p.rule_okr, "
                       "pe.koef AS pkoef FROM ((((") +
            chain.balanceName() +
            QStringLiteral(" AS b INNER JOIN storage AS s ON s.id=b.id) LEFT JOIN receipt ON "
                           "receipt.id=s.id_receipt) LEFT JOIN ed_izmer AS e ON "
                           "e.id=s.id_ed_izmer) LEFT JOIN products AS p ON p.id=s.id_product) "
                           "LEFT JOIN ed_izmer AS pe ON pe.id=p.id_ed_izmer WHERE NOT b.ostatok "
                           "IS NULL AND s.id_product IN (") +
            products +
            QStringLiteral(") AND (s.date_realization IS NULL OR s.date_realization>=") +
            SqlDate(request.date) + QStringLiteral(") ORDER BY s.id_product, s.date_realization, ") +
            kLotDateSql + QStringLiteral(", s.id"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const double lotFactor = rows.value(QStringLiteral("koef")).toDouble();
        const double productFactor = rows.value(QStringLiteral("pkoef")).toDouble();
        const QString name = rows.value(QStringLiteral("pname")).toString();
        if (!(lotFactor > 0) || !(productFactor > 0)) {
            result.lots.clear();
            result.failure = QStringLiteral(
                                 "У единицы измерения продукта «%1» или его партии не "
                                 "задан коэффициент.")
                                 .arg(name);
            return result;
        }
        ExpenseLot lot;
        lot.lotId = rows.value(QStringLiteral("id")).toInt();
        lot.productId = rows.value(QStringLiteral("id_product")).toInt();
        lot.lotFactor = lotFactor;
        lot.decimals =
            LotDecimals(ProductDecimals(rows.value(QStringLiteral("rule_okr")), withoutRule),
                        lotFactor, productFactor);
        lot.balance =
            jet::RoundHalfEven(rows.value(QStringLiteral("ostatok")).toDouble(), lot.decimals);
        lot.productName = name;
        result.lots.push_back(lot);
    }
    return result;
}

std::unordered_map<std::int32_t, double> LotGrams(const std::vector<ExpenseLot>& lots) {
    std::unordered_map<std::int32_t, double> grams;
    for (const ExpenseLot& lot : lots) {
        grams[lot.productId] += lot.balance * lot.lotFactor;
    }
    return grams;
}

std::vector<ExpenseTake> TakeCategoryNeeds(std::vector<ExpenseLot>& lots,
                                           const CategoryNeeds& needs) {
    std::vector<ExpenseTake> takes;
    for (std::size_t first = 0; first < lots.size();) {
        std::size_t last = first;
        while (last < lots.size() && lots[last].productId == lots[first].productId) {
            ++last;
        }
        const auto need = needs.grams.find(lots[first].productId);
        if (need != needs.grams.end()) {
            TakeProduct(lots, first, last, need->second, takes);
        }
        first = last;
    }
    return takes;
}

void WriteExpenseLines(jet::Database& database, std::vector<ExpenseLot>& lots,
                       const std::vector<CategoryNeeds>& categories, std::int32_t documentId) {
    for (const CategoryNeeds& category : categories) {
        for (const ExpenseTake& take : TakeCategoryNeeds(lots, category)) {
            database.Execute(QStringLiteral("INSERT INTO expense (id_storage, quantity, "
                                            "id_expence_docum, id_type_eating) VALUES (?,?,?,?)"),
                             {jet::Value(take.lotId), jet::Value(take.quantity),
                              jet::Value(documentId), jet::Value(category.category)},
                             jet::ExecuteOption::FailOnError);
        }
    }
}

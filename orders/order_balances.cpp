#include "orders/order_balances.h"

#include <map>
#include <utility>
#include <vector>

#include "calc/lot_balance.h"
#include "common/program_switches.h"
#include "common/rule_rounding.h"

namespace {

// Decimals of a product's rule (rule_okr - 1); the precision of totals without a rule.
const QString kRuleDecimalsSql =
    QStringLiteral("IIf(IsNull(p.rule_okr) Or p.rule_okr=0, ?, p.rule_okr-1)");

struct Need {
    std::int32_t productId = 0;
    std::int32_t unitId = 0;
    double quantity = 0;
    double factor = 0;
    jet::Value rule;
};

}  // namespace

void FillOrderBalances(jet::Database& database, const QDate& today) {
    // Grouped by ids and the figures the row computes with: a product's name, the same on each
    // of its lots, is taken once per group rather than compared between every two lots.
    LotBalanceQueries queries;
    queries.suffix = QStringLiteral("AvtoZ");
    queries.date = today;
    queries.form = LotBalanceQueries::Form::StoreRestricted;
    queries.storeColumnLast = true;
    queries.Build(database);
    database.Execute(
        QStringLiteral("INSERT INTO VREM_OS (pid, idss, pname, osted, bolll, koef) "
                       "SELECT p.id, o.idss, First(p.pname), "
                       "Round(Round(sum(o.ostatok),3)*e.koef, ") +
            kRuleDecimalsSql +
            QStringLiteral("), 0, e.koef FROM ostatokStorAvtoZ AS o, products AS p, "
                           "storage AS s, ed_izmer AS e WHERE o.id = s.id AND p.id = "
                           "s.id_product AND s.id_ed_izmer = e.id GROUP BY o.idss, e.id, p.id, "
                           "e.koef, p.rule_okr"),
        {jet::Value(StoredRoundingDigits())});
}

void SetNeedsAgainstBalances(jet::Database& database, std::int32_t storeId) {
    // Read once: the setting is read from the settings file, and there is a need per product.
    const int roundingDigits = StoredRoundingDigits();
    std::vector<Need> needs;
    {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select t.pid, t.eid, t.kol, t.koef, p.rule_okr from VREM_TAB_KOL "
                           "AS t LEFT JOIN products AS p ON p.id=t.pid where t.pid<>0 order by "
                           "t.pid"),
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            needs.push_back({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toDouble(),
                             rows.value(3).toDouble(), rows.value(4)});
        }
    }
    // The rows not yet used up, per product in row order, read once for all needs.
    std::map<std::int32_t, std::vector<std::pair<std::int32_t, double>>> balances;
    {
        std::vector<jet::Value> parameters;
        if (storeId != 0) {
            parameters.emplace_back(storeId);
        }
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select pid, IDosvrem, osted from VREM_OS where (bolll=0 or bolll is "
                           "null)") +
                (storeId == 0 ? QString() : QStringLiteral(" and idss=?")) +
                QStringLiteral(" order by IDosvrem"),
            parameters, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            balances[rows.value(0).toInt()].emplace_back(rows.value(1).toInt(),
                                                         rows.value(2).toDouble());
        }
    }
    for (const Need& need : needs) {
        const std::vector<std::pair<std::int32_t, double>>& rows = balances[need.productId];
        double grams = 0;
        for (const auto& row : rows) {
            grams += row.second;
        }
        const double difference = grams / need.factor - need.quantity;
        const bool short_ = difference < 0;
        if (short_) {
            database.Execute(QStringLiteral("INSERT INTO VREM_TAB (id_product, id_ed_izmer, "
                                            "quantity, idss) VALUES (?,?,?,?)"),
                             {need.productId, need.unitId, -difference, storeId});
        }
        const double remainder = RoundByRule(
            difference * need.factor, RuleDecimals(need.rule, roundingDigits), roundingDigits);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            database.Execute(QStringLiteral("UPDATE VREM_OS SET osted=?, bolll=? WHERE IDosvrem=?"),
                             {i == 0 ? remainder : 0.0, jet::Value(short_), rows[i].first});
        }
    }
}

#include "requirement/balance_refresh.h"

#include <set>
#include <unordered_map>
#include <vector>

#include "requirement/requirement_balances.h"

RequirementOutcome RefreshRequirementBalances(jet::Database& database,
                                              const BalanceRefresh& refresh) {
    try {
        jet::Recordset day =
            database.OpenRecordset(QStringLiteral("select ddate from day_menu where id=?"),
                                   {jet::Value(refresh.dayMenuId)}, jet::RecordsetType::Snapshot);
        if (day.EOF_()) {
            return RequirementOutcome::Failed(kDayMenuNotFound);
        }
        // Each line by its key: the lines of a copy have no index of their own.
        std::vector<std::pair<std::int32_t, std::int32_t>> lines;
        std::set<std::int32_t> products;
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select idmp1, id_product from menutr_point1 where idm1=?"),
            {jet::Value(refresh.copyId)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const std::int32_t product = rows.value(QStringLiteral("id_product")).toInt();
            lines.emplace_back(rows.value(QStringLiteral("idmp1")).toInt(), product);
            products.insert(product);
        }
        // Only the balances of the copy's own products are read.
        const std::unordered_map<std::int32_t, double> balances =
            products.empty()
                ? std::unordered_map<std::int32_t, double>()
                : RequirementBalances(
                      database,
                      {QStringLiteral("Hpos"), day.value(QStringLiteral("ddate")).toDate(),
                       refresh.storeId, refresh.excludedExpenseDocumentId, true,
                       std::vector<std::int32_t>(products.begin(), products.end())});
        jet::Transaction transaction(database);
        for (const auto& [line, product] : lines) {
            const auto balance = balances.find(product);
            database.Execute(
                QStringLiteral("update menutr_point1 set ost=? where idmp1=?"),
                {jet::Value(balance == balances.end() ? 0.0 : balance->second), jet::Value(line)},
                jet::ExecuteOption::FailOnError);
        }
        transaction.Commit();
        return RequirementOutcome::Done();
    } catch (const jet::Error& error) {
        return RequirementOutcome::Failed(error.description());
    }
}

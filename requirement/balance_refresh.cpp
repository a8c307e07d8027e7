#include "requirement/balance_refresh.h"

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
        const std::unordered_map<std::int32_t, double> balances = RequirementBalances(
            database, {QStringLiteral("Hpos"), day.value(QStringLiteral("ddate")).toDate(),
                       refresh.storeId, refresh.excludedExpenseDocumentId, true});
        // Each line by its key: the lines of a copy have no index of their own.
        std::vector<std::pair<std::int32_t, double>> lines;
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select idmp1, id_product from menutr_point1 where idm1=?"),
            {jet::Value(refresh.copyId)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const auto balance = balances.find(rows.value(QStringLiteral("id_product")).toInt());
            lines.emplace_back(rows.value(QStringLiteral("idmp1")).toInt(),
                               balance == balances.end() ? 0.0 : balance->second);
        }
        jet::Transaction transaction(database);
        for (const auto& [line, balance] : lines) {
            database.Execute(QStringLiteral("update menutr_point1 set ost=? where idmp1=?"),
                             {jet::Value(balance), jet::Value(line)},
                             jet::ExecuteOption::FailOnError);
        }
        transaction.Commit();
        return RequirementOutcome::Done();
    } catch (const jet::Error& error) {
        return RequirementOutcome::Failed(error.description());
    }
}

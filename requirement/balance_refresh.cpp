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
        std::vector<std::int32_t> products;
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select distinct id_product from menutr_point1 where idm1=?"),
            {jet::Value(refresh.copyId)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            products.push_back(rows.value(QStringLiteral("id_product")).toInt());
        }
        jet::Transaction transaction(database);
        database.Execute(QStringLiteral("update menutr_point1 set ost=0 where idm1=?"),
                         {jet::Value(refresh.copyId)}, jet::ExecuteOption::FailOnError);
        for (const std::int32_t product : products) {
            const auto balance = balances.find(product);
            if (balance != balances.end()) {
                database.Execute(
                    QStringLiteral("update menutr_point1 set ost=? where idm1=? and id_product=?"),
                    {jet::Value(balance->second), jet::Value(refresh.copyId), jet::Value(product)},
                    jet::ExecuteOption::FailOnError);
            }
        }
        transaction.Commit();
        return RequirementOutcome::Done();
    } catch (const jet::Error& error) {
        return RequirementOutcome::Failed(error.description());
    }
}

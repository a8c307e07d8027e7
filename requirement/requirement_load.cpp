#include "requirement/requirement_load.h"

#include <set>
#include <unordered_map>
#include <vector>

#include "common/main_window_port.h"
#include "requirement/approved_requirement.h"
#include "requirement/requirement_balances.h"
#include "requirement/working_copy_allocation.h"

namespace {

jet::Value ZeroIfEmpty(const jet::Value& value) {
    return value.isNull() ? jet::Value(0) : value;
}

}  // namespace

WorkingCopyResult LoadRequirement(jet::Database& database, const LoadRequirementRequest& request) {
    const std::int32_t dayMenuId = request.dayMenuId.get();
    const std::int32_t requirementId = request.requirementId.get();
    WorkingCopyResult result;
    const auto failed = [&result](const QString& description) {
        result.failure = description;
        return result;
    };
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Идет заполнение меню-требования..."));
    try {
        jet::Recordset day =
            database.OpenRecordset(QStringLiteral("select ddate from day_menu where id=?"),
                                   {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
        if (day.EOF_()) {
            return failed(kDayMenuNotFound);
        }
        const QDate date = day.value(QStringLiteral("ddate")).toDate();
        if (!date.isValid()) {
            return failed(kDayMenuWithoutDate);
        }
        jet::Recordset stored = database.OpenRecordset(
            QStringLiteral("select menutr.stoim, menutr.status, menutr.id_ex, menutr.nom_m, "
                           "menutm.idskl from menutr, menutm where menutr.idm=menutm.idm and "
                           "menutm.id_day_menu=? and menutr.idm=?"),
            {jet::Value(dayMenuId), jet::Value(requirementId)}, jet::RecordsetType::Snapshot);
        if (stored.EOF_()) {
            return failed(kRequirementNotFound);
        }
        WorkingCopyHeader header;
        header.date = date;
        header.cost = stored.value(QStringLiteral("stoim"));
        header.approved = stored.value(QStringLiteral("status")).toBool();
        header.expenseDocumentId = stored.value(QStringLiteral("id_ex")).toInt();
        header.requirementDate = header.date;
        header.number = stored.value(QStringLiteral("nom_m"));
        const std::int32_t storeId = stored.value(QStringLiteral("idskl")).toInt();
        const std::int32_t excluded = ApprovedRequirementExpense(database, dayMenuId);
        jet::Recordset lines = database.OpenRecordset(
            QStringLiteral("select * from menutr_point where idm=? order by idmp"),
            {jet::Value(requirementId)}, jet::RecordsetType::Snapshot);
        // Only the balances of the requirement's own products are read: on a file of years the
        // other products' lots are most of the file.
        std::set<std::int32_t> products;
        for (; !lines.EOF_(); lines.MoveNext()) {
            products.insert(lines.value(QStringLiteral("id_product")).toInt());
        }
        const std::unordered_map<std::int32_t, double> balances =
            request.withBalances && !products.empty()
                ? RequirementBalances(database,
                                      {QString(), header.date, storeId, excluded, true,
                                       std::vector<std::int32_t>(products.begin(), products.end())})
                : std::unordered_map<std::int32_t, double>();

        jet::Transaction transaction(database);
        const std::int32_t copyId = AllocateWorkingCopy(database, header, dayMenuId, storeId);
        const QString insert = QStringLiteral(
            "insert into menutr_point1 (idm1, id_product, id_type_eating, id_eating, id_card, "
            "kol, kolv, output, kolN, kolNv, ost) values (?,?,?,?,?,?,?,?,?,?,?)");
        if (!products.empty()) {
            lines.MoveFirst();
        }
        for (; !lines.EOF_(); lines.MoveNext()) {
            const jet::Value product = lines.value(QStringLiteral("id_product"));
            const auto balance = balances.find(product.toInt());
            const jet::Value ost = !request.withBalances       ? jet::Value()
                                   : balance == balances.end() ? jet::Value(0.0)
                                                               : jet::Value(balance->second);
            database.Execute(
                insert,
                {jet::Value(copyId), product, lines.value(QStringLiteral("id_type_eating")),
                 lines.value(QStringLiteral("id_eating")), lines.value(QStringLiteral("id_card")),
                 lines.value(QStringLiteral("kol")), lines.value(QStringLiteral("kolv")),
                 lines.value(QStringLiteral("output")),
                 ZeroIfEmpty(lines.value(QStringLiteral("kolN"))),
                 ZeroIfEmpty(lines.value(QStringLiteral("kolNv"))), ost},
                jet::ExecuteOption::FailOnError);
        }
        transaction.Commit();
        result.workingCopyId = copyId;
        result.excludedExpenseId = excluded;
        return result;
    } catch (const jet::Error& error) {
        return failed(error.description());
    }
}

#include "requirement/requirement_expense.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "calc/document_sum.h"
#include "common/program_switches.h"
#include "common/shared_state.h"
#include "requirement/expense_lots.h"
#include "requirement/requirement_commit.h"
#include "requirement/requirement_cost.h"
#include "requirement/requirement_outcome.h"
#include "requirement/requirement_state.h"
#include "store/auto_expense.h"

namespace {

constexpr int kExpenseKind = 22;

RequirementExpenseOutcome ExpenseFailure(const QString& failure) {
    RequirementExpenseOutcome outcome;
    outcome.failure = failure;
    return outcome;
}

// A product whose balance, as the copy last counted it, falls short of the copy's need.
bool HasShortage(jet::Database& database, std::int32_t workId) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select ost-sum(kolv) as raz from menutr_point1 where idm1=? group by "
                       "id_product, ost"),
        {jet::Value(workId)}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        if (jet::RoundHalfEven(rows.value(QStringLiteral("raz")).toDouble(), 5) < 0) {
            return true;
        }
    }
    return false;
}

// The document the copy names with its lines deleted, or a new header; none when the header
// could not be written.
std::optional<std::int32_t> PrepareDocument(jet::Database& database,
                                            const RequirementExpense& expense, const QDate& date) {
    jet::Recordset copy =
        database.OpenRecordset(QStringLiteral("select id_ex from menutr1 where idm1=?"),
                               {jet::Value(expense.workId)}, jet::RecordsetType::Snapshot);
    const std::int32_t named = copy.EOF_() ? 0 : copy.value(QStringLiteral("id_ex")).toInt();
    if (named != 0 && !database
                           .OpenRecordset(QStringLiteral("select id from expence_docum where id=?"),
                                          {jet::Value(named)}, jet::RecordsetType::Snapshot)
                           .EOF_()) {
        database.Execute(QStringLiteral("DELETE FROM expense WHERE id_expence_docum=?"),
                         {jet::Value(named)});
        if (!expense.backdated) {
            database.Execute(QStringLiteral("update expence_docum set status=? where id=?"),
                             {jet::Value(expense.quiet ? -1 : 0), jet::Value(named)},
                             jet::ExecuteOption::FailOnError);
        }
        return named;
    }
    const std::optional<std::int32_t> created = WriteAutoExpenseHeader(database, date);
    if (!created) {
        return std::nullopt;
    }
    database.Execute(QStringLiteral("update menutr1 set id_ex=? where idm1=?"),
                     {jet::Value(*created), jet::Value(expense.workId)},
                     jet::ExecuteOption::FailOnError);
    if (!expense.backdated) {
        database.Execute(QStringLiteral("update menutr1 set status=? where idm1=?"),
                         {jet::Value(expense.quiet ? -1 : 0), jet::Value(expense.workId)},
                         jet::ExecuteOption::FailOnError);
    }
    return created;
}

struct ExpenseLine {
    std::int32_t lotId = 0;
    double quantity = 0;
};

// Each product's need of one category of eaters in grams.
std::unordered_map<std::int32_t, double> CategoryNeeds(jet::Database& database, std::int32_t workId,
                                                       std::int32_t category) {
    std::unordered_map<std::int32_t, double> needs;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT m.id_product, sum(kolv)*e.koef AS need FROM menutr_point1 AS m, "
                       "products AS p, ed_izmer AS e WHERE p.id=m.id_product AND "
                       "e.id=p.id_ed_izmer AND m.idm1=? AND m.id_type_eating=? GROUP BY "
                       "m.id_product, e.koef"),
        {jet::Value(workId), jet::Value(category)}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        needs[rows.value(QStringLiteral("id_product")).toInt()] =
            rows.value(QStringLiteral("need")).toDouble();
    }
    return needs;
}

// Takes one product's need (grams) from its lots [first, last) in order. A need the lots do not
// cover lands on the last lot: added unrounded to the line just taken from it, or as a new line.
void TakeProduct(std::vector<ExpenseLot>& lots, std::size_t first, std::size_t last, double need,
                 std::vector<ExpenseLine>& lines) {
    bool tookFromPrevious = false;
    for (std::size_t i = first; i < last && need > 0; ++i) {
        ExpenseLot& lot = lots[i];
        const double available = jet::RoundHalfEven(lot.lotFactor * lot.balance, 3);
        const bool lastLot = i + 1 == last;
        if (need <= available || (available <= 0 && lastLot)) {
            lines.push_back({lot.lotId, jet::RoundHalfEven(need / lot.lotFactor, lot.decimals)});
            lot.balance = jet::RoundHalfEven((available - need) / lot.lotFactor, lot.decimals);
            return;
        }
        if (available > 0) {
            lines.push_back(
                {lot.lotId, jet::RoundHalfEven(available / lot.lotFactor, lot.decimals)});
            lot.balance = 0;
            need -= available;
            tookFromPrevious = true;
        } else {
            tookFromPrevious = false;
        }
    }
    if (need > 0 && tookFromPrevious) {
        lines.back().quantity += need / lots[last - 1].lotFactor;
    }
}

void WriteLines(jet::Database& database, const std::vector<ExpenseLine>& lines,
                std::int32_t documentId, std::int32_t category) {
    for (const ExpenseLine& line : lines) {
        database.Execute(QStringLiteral("INSERT INTO expense (id_storage, quantity, "
                                        "id_expence_docum, id_type_eating) VALUES (?,?,?,?)"),
                         {jet::Value(line.lotId), jet::Value(line.quantity), jet::Value(documentId),
                          jet::Value(category)},
                         jet::ExecuteOption::FailOnError);
    }
}

}  // namespace

RequirementExpenseOutcome RunRequirementExpense(jet::Database& database,
                                                RequirementExpense& expense) {
    try {
        if (!expense.quiet && expense.confirmShortage && HasShortage(database, expense.workId) &&
            !expense.confirmShortage()) {
            RequirementExpenseOutcome declined;
            declined.result = RequirementExpenseOutcome::Result::Declined;
            return declined;
        }
        jet::Recordset day =
            database.OpenRecordset(QStringLiteral("select ddate from day_menu where id=?"),
                                   {jet::Value(expense.dayMenuId)}, jet::RecordsetType::Snapshot);
        if (day.EOF_()) {
            return ExpenseFailure(kDayMenuNotFound);
        }
        const QDate date = day.value(QStringLiteral("ddate")).toDate();
        if (!date.isValid()) {
            return ExpenseFailure(kDayMenuWithoutDate);
        }
        const RequirementCost sum =
            CalcRequirementSum(database, expense.dayMenuId, expense.workId, expense.storeId);
        if (!sum.value) {
            return ExpenseFailure(sum.failure);
        }

        jet::Transaction transaction(database);
        const std::optional<std::int32_t> document = PrepareDocument(database, expense, date);
        if (!document) {
            return ExpenseFailure(QStringLiteral("Заголовок документа расхода не записан."));
        }
        ExpenseLots lots = BuildExpenseLots(database, date, expense.storeId, expense.workId);
        if (!lots.failure.isEmpty()) {
            return ExpenseFailure(lots.failure);
        }
        jet::Recordset categories = database.OpenRecordset(
            QStringLiteral("select distinct type_eating.id from quantity_eating as q, "
                           "day_menu_point as dm, type_eating where dm.id=q.id_day_menu_point "
                           "and dm.id_day_menu=? and q.quantity>0 and "
                           "type_eating.id=q.id_type_eating order by type_eating.id"),
            {jet::Value(expense.dayMenuId)}, jet::RecordsetType::Snapshot);
        for (; !categories.EOF_(); categories.MoveNext()) {
            const std::int32_t category = categories.value(QStringLiteral("id")).toInt();
            const std::unordered_map<std::int32_t, double> needs =
                CategoryNeeds(database, expense.workId, category);
            std::vector<ExpenseLine> lines;
            for (std::size_t first = 0; first < lots.lots.size();) {
                std::size_t last = first;
                while (last < lots.lots.size() &&
                       lots.lots[last].productId == lots.lots[first].productId) {
                    ++last;
                }
                const auto need = needs.find(lots.lots[first].productId);
                if (need != needs.end()) {
                    TakeProduct(lots.lots, first, last, need->second, lines);
                }
                first = last;
            }
            WriteLines(database, lines, *document, category);
        }
        WriteWorkBalances(database, lots.lots);
        WriteDocumentSum(database, kExpenseKind, *document);

        RequirementDayMenuId = expense.dayMenuId;
        WorkingCopyId = expense.workId;
        RequirementStoreId = expense.storeId;
        RequirementCommit commit;
        commit.dayMenuId = expense.dayMenuId;
        commit.requirementId = expense.requirementId;
        commit.sum = *sum.value;
        commit.approve = false;
        commit.updateDayMenu = !StoreAccountingOn(database);
        commit.keepStatuses = expense.backdated;
        const RequirementOutcome committed = CommitMenuRequirement(database, commit);
        if (!committed.done()) {
            return ExpenseFailure(committed.failure);
        }
        transaction.Commit();
        expense.requirementId = commit.requirementId;
        RequirementExpenseOutcome done;
        done.result = RequirementExpenseOutcome::Result::Done;
        done.documentId = *document;
        return done;
    } catch (const jet::Error& error) {
        return ExpenseFailure(error.description());
    }
}

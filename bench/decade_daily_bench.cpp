#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "analysis/day_menu_expense.h"
#include "common/message_box.h"
#include "common/shared_state.h"
#include "platform/jet/database.h"
#include "requirement/batch_recalculation.h"
#include "requirement/requirement_expense.h"
#include "requirement/requirement_load.h"
#include "requirement/requirement_state.h"
#include "requirement/working_copy.h"

#include "decade_file.h"

// The day's work beyond the balances on the ten-year file, each row timed through the
// program's own routine as the window runs it: the expense of the day's requirement, the
// recalculation of a month's lot consumption and the day's products against the balances.

namespace {

void BM_DayExpense_Program(benchmark::State& state) {
    jet::Database& db = Db();
    const WorkingCopyResult loaded = LoadRequirement(
        db, {.dayMenuId = File().dayMenuId, .requirementId = File().requirementId});
    if (!loaded.done()) {
        state.SkipWithError("the requirement was not loaded");
        return;
    }
    const int copy = loaded.workingCopyId;
    for (auto _ : state) {
        // The day's own document taken again from the lots, as a re-run of a past day does.
        RequirementExpense expense{.dayMenuId = File().dayMenuId, .workId = copy};
        expense.requirementId = File().requirementId;
        expense.storeId = File().requirementStore;
        expense.quiet = true;
        expense.backdated = true;
        const RequirementExpenseOutcome outcome = RunRequirementExpense(db, expense);
        if (outcome.result != RequirementExpenseOutcome::Result::Done) {
            state.SkipWithError(("not executed: " + outcome.failure.toStdString()).c_str());
            break;
        }
    }
    state.counters["lines"] = WholeOf("select count(*) from expense where id_expence_docum = " +
                                      std::to_string(File().expenseId));
    ClearTempRequirement(db, copy);
}

// The month's last 18 executed requirements, from the date of the earliest of them.
void BM_MonthRecalc_Program(benchmark::State& state) {
    jet::Database& db = Db();
    const QDate from = jet::SerialToDate(WholeOf(
        "select \"date\" from MENUTR where status = -1 order by \"date\" desc limit 1 offset 17"));
    ui::RecordingPresenter yes(ui::Answer::Yes);
    ui::ScopedPresenter scope(yes);
    for (auto _ : state) {
        if (RecalcBatchConsumption(db, {.fromDate = from}) != RecalcResult::Done) {
            state.SkipWithError("not recalculated");
            break;
        }
    }
    state.counters["requirements"] =
        WholeOf("select count(*) from MENUTR where status = -1 and \"date\" >= " +
                std::to_string(jet::DateToSerial(from)));
}

void BM_DayProductsAgainstBalances_Program(benchmark::State& state) {
    jet::Database& db = Db();
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = DayMenuExpenseRows(db, File().dayMenuId).rows.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(BM_DayExpense_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthRecalc_Program)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DayProductsAgainstBalances_Program)->Unit(benchmark::kMillisecond);

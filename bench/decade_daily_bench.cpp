/*
 * Times the expense of a day's requirement and the recalculation of a run of requirements, each
 * once through the program's routine and once through hand-written SQLite, and times the day's
 * product rows on the program side alone. For the two writing jobs, ExpenseRow and RecalcRow first
 * run both sides on separately named files and compare what they wrote. The outcome stays in a
 * static WritingRow shared by that job's pair of benchmarks. A non-empty difference there makes
 * both benchmarks stop with an error before their loops, so times are reported only for sides that
 * agreed.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "analysis/day_menu_expense.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "platform/jet/database.h"
#include "requirement/batch_recalculation.h"
#include "requirement/requirement_expense.h"
#include "requirement/requirement_load.h"
#include "requirement/working_copy.h"

#include "decade_file.h"
#include "decade_hand_expense.h"
#include "decade_sides.h"

// The day's work beyond the balances on the ten-year file, each row timed through the
// program's own routine as the window runs it: the expense of the day's requirement, the
// recalculation of a month's lot consumption and the day's products against the balances.

namespace {

// What an expense of the documents `documents` of requirements `requirements` writes.
std::vector<std::string> WrittenByExpense(const std::string& documents,
                                          const std::string& requirements) {
    // Both arguments are spliced into "in (...)", so each may be a single id or a whole subselect.
    // The generated line id in expense only orders the rows and is not selected, so the sides may
    // number lines differently but must write them in the same order. The menutr_point rows are
    // compared as sums per requirement, where total() gives 0.0 rather than null when a group has
    // no values. VREM_TAB_KOL is read whole, without a filter.
    return {
        "select id_expence_docum, id_storage, quantity, id_type_eating from expense where "
        "id_expence_docum in (" +
            documents + ") order by id_expence_docum, id",
        "select id, sum from expence_docum where id in (" + documents + ") order by id",
        "select idm, stoim, id_ex, date_m from menutr where idm in (" + requirements +
            ") order by idm",
        "select idm, count(*), total(kol), total(kolv), total(kolN), total(kolNv), "
        "total(id_eating), total(output) from menutr_point where idm in (" +
            requirements + ") group by idm order by idm",
        "select idskl from menutm where idm in (" + requirements + ") order by idtm",
        "select eid, pid, kol, koef from VREM_TAB_KOL order by eid"};
}

int LoadedCopy(jet::Database& db) {
    const WorkingCopyResult loaded = LoadRequirement(
        db, {.dayMenuId = File().dayMenuId, .requirementId = File().requirementId});
    // Zero stands for a failed load; ExpenseRow tests for it before using either copy.
    return loaded.done() ? loaded.workingCopyId : 0;
}

// The day's own document taken again from the lots, as a re-run of a past day does; why it was
// not, or empty.
std::string ProgramExpense(jet::Database& db, int copy) {
    RequirementExpense expense{.dayMenuId = File().dayMenuId, .workId = copy};
    expense.requirementId = File().requirementId;
    expense.storeId = File().requirementStore;
    expense.quiet = true;
    expense.backdated = true;
    const RequirementExpenseOutcome outcome = RunRequirementExpense(db, expense);
    return outcome.result == RequirementExpenseOutcome::Result::Done
               ? std::string()
               : "not executed: " + outcome.failure.toStdString();
}

// Returns nothing: whether it wrote the right rows is judged by the Difference call in ExpenseRow.
void HandDayExpense(jet::Database& db, int copy) {
    HandExpense(db.handle(), {File().dayMenuId, copy, File().requirementId, File().requirementStore,
                              StoredRoundingDigits(), StoredRoundingDigits()});
}

WritingRow& ExpenseRow() {
    // The initialiser runs once, on the first call from either benchmark, so loading, the first
    // expense and the comparison stay outside the timed loops. Every timed pass therefore repeats
    // an expense already made on that file.
    static WritingRow row = [] {
        WritingRow made;
        made.program = OwnCopy(QStringLiteral("expense-program.mdb"));
        made.hand = OwnCopy(QStringLiteral("expense-hand.mdb"));
        // Each file keeps its own working copy id, since the load is done separately in each.
        made.programCopy = LoadedCopy(*made.program);
        made.handCopy = LoadedCopy(*made.hand);
        if (made.programCopy == 0 || made.handCopy == 0) {
            made.difference = "the requirement was not loaded";
            return made;
        }
        made.difference = ProgramExpense(*made.program, made.programCopy);
        if (made.difference.empty()) {
            HandDayExpense(*made.hand, made.handCopy);
            made.difference = Difference(*made.program, *made.hand,
                                         WrittenByExpense(std::to_string(File().expenseId),
                                                          std::to_string(File().requirementId)));
        }
        return made;
    }();
    return row;
}

void BM_DayExpense_Program(benchmark::State& state) {
    WritingRow& row = ExpenseRow();
    if (!row.difference.empty()) {
        state.SkipWithError(("the sides differ: " + row.difference).c_str());
        return;
    }
    for (auto _ : state) {
        // An empty string means success. After SkipWithError the loop has to be left explicitly,
        // hence the break.
        if (const std::string failure = ProgramExpense(*row.program, row.programCopy);
            !failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
    }
    state.counters["lines"] = WholeOf("select count(*) from expense where id_expence_docum = " +
                                      std::to_string(File().expenseId));
}

void BM_DayExpense_HandWrittenSqlite(benchmark::State& state) {
    WritingRow& row = ExpenseRow();
    if (!row.difference.empty()) {
        state.SkipWithError(("the sides differ: " + row.difference).c_str());
        return;
    }
    for (auto _ : state) {
        HandDayExpense(*row.hand, row.handCopy);
    }
}

// The month's last 18 executed requirements, from the date of the earliest of them.
QDate RecalcFrom() {
    // Offset 17 skips the 17 latest rows and takes the 18th. Selections by "date" >= this day can
    // hold more than 18 requirements: if the 18th and 19th latest share a date, both are included.
    return jet::SerialToDate(WholeOf(
        "select \"date\" from MENUTR where status = -1 order by \"date\" desc limit 1 offset 17"));
}

bool ProgramRecalc(jet::Database& db) {
    // The presenter is declared before the scope that refers to it, so it is destroyed after that
    // scope ends.
    ui::RecordingPresenter yes(ui::Answer::Yes);
    ui::ScopedPresenter scope(yes);
    return RecalcBatchConsumption(db, {.fromDate = RecalcFrom()}) == RecalcResult::Done;
}

void HandMonthRecalc(jet::Database& db) {
    // The start date is looked up inside the call, as in ProgramRecalc, so both timings carry that
    // query.
    HandRecalc(db.handle(), RecalcFrom(), StoredRoundingDigits(), StoredRoundingDigits());
}

WritingRow& RecalcRow() {
    static WritingRow row = [] {
        WritingRow made;
        made.program = OwnCopy(QStringLiteral("recalc-program.mdb"));
        made.hand = OwnCopy(QStringLiteral("recalc-hand.mdb"));
        if (!ProgramRecalc(*made.program)) {
            made.difference = "not recalculated";
            return made;
        }
        HandMonthRecalc(*made.hand);
        const std::string from = std::to_string(jet::DateToSerial(RecalcFrom()));
        // Builds a subselect for WrittenByExpense: with a serial of 45000, of("idm") gives select
        // idm from menutr where status = -1 and "date" >= 45000, which lands inside "in (...)".
        // The same filter thus picks the documents and the requirements.
        const auto of = [&from](const std::string& column) {
            return "select " + column + " from menutr where status = -1 and \"date\" >= " + from;
        };
        made.difference =
            Difference(*made.program, *made.hand, WrittenByExpense(of("id_ex"), of("idm")));
        return made;
    }();
    return row;
}

void BM_MonthRecalc_Program(benchmark::State& state) {
    WritingRow& row = RecalcRow();
    if (!row.difference.empty()) {
        state.SkipWithError(("the sides differ: " + row.difference).c_str());
        return;
    }
    for (auto _ : state) {
        if (!ProgramRecalc(*row.program)) {
            state.SkipWithError("not recalculated");
            break;
        }
    }
    state.counters["requirements"] =
        WholeOf("select count(*) from MENUTR where status = -1 and \"date\" >= " +
                std::to_string(jet::DateToSerial(RecalcFrom())));
}

void BM_MonthRecalc_HandWrittenSqlite(benchmark::State& state) {
    WritingRow& row = RecalcRow();
    if (!row.difference.empty()) {
        state.SkipWithError(("the sides differ: " + row.difference).c_str());
        return;
    }
    for (auto _ : state) {
        HandMonthRecalc(*row.hand);
    }
}

void BM_DayProductsAgainstBalances_Program(benchmark::State& state) {
    jet::Database& db = Db();
    std::size_t rows = 0;
    for (auto _ : state) {
        // Keeps the row count of the last pass for the counter. There is no hand-written side
        // here, so nothing is compared beforehand.
        rows = DayMenuExpenseRows(db, File().dayMenuId).rows.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(BM_DayExpense_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayExpense_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
// One fixed iteration keeps the library from repeating the whole recalculation while it searches
// for a suitable count.
BENCHMARK(BM_MonthRecalc_Program)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MonthRecalc_HandWrittenSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DayProductsAgainstBalances_Program)->Unit(benchmark::kMillisecond);

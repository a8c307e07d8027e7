#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/norms_analysis.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/printout_files.h"
#include "common/program_switches.h"
#include "orders/order_run.h"
#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "printforms/report_commands.h"
#include "printforms/report_questions.h"
#include "requirement_printouts/official_form_data.h"
#include "requirement_printouts/official_form_sheet.h"

#include "decade_file.h"
#include "decade_forms.h"
#include "decade_hand_reports.h"
#include "decade_sides.h"
#include "hand_statement.h"
#include "print_forms_direct.h"
#include "statements_direct.h"
#include "xlsx_difference.h"

// The reports and runs over the ten-year file, each timed through the program's own routine as
// the window runs it: the norms analysis, the order run, the official form of the day's
// requirement and the accumulative statement of issues of a year.

namespace {

int MenuType() {
    return WholeOf("select min(id) from type_menu");
}

// The list's texts, row by row and cell by cell.
std::vector<QStringList> ListTexts(const AnalysisRows& rows) {
    std::vector<QStringList> texts;
    for (const AnalysisRow& row : rows) {
        QStringList cells;
        for (const AnalysisCell& cell : row.cells) {
            cells << cell.text + (cell.bold ? QStringLiteral("|b") : QString()) +
                         QStringLiteral("|%1").arg(static_cast<int>(cell.colour));
        }
        texts.push_back(cells);
    }
    return texts;
}

std::optional<AnalysisRows> ProgramNorms(jet::Database& db) {
    if (CalcNormsAnalysis(db, MenuType()) != NormsOutcome::Done) {
        return std::nullopt;
    }
    return NormsListRows(db, MenuType());
}

// Both sides' lists and the work tables they leave, compared once.
WritingRow& NormsRow() {
    static WritingRow row = [] {
        WritingRow made;
        made.program = OwnCopy(QStringLiteral("norms-program.mdb"));
        made.hand = OwnCopy(QStringLiteral("norms-hand.mdb"));
        const std::optional<AnalysisRows> program = ProgramNorms(*made.program);
        if (!program) {
            made.difference = "no planned day";
            return made;
        }
        const std::vector<QStringList> mine = ListTexts(*program);
        const std::vector<QStringList> theirs =
            ListTexts(HandNormsAnalysis(made.hand->handle(), MenuType()));
        for (std::size_t i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
            const QString a = i < mine.size() ? mine[i].join(QLatin1Char(';')) : QString();
            const QString b = i < theirs.size() ? theirs[i].join(QLatin1Char(';')) : QString();
            if (a != b) {
                made.difference = QStringLiteral("list row %1: %2 (program) against %3")
                                      .arg(i)
                                      .arg(a, b)
                                      .toStdString();
                return made;
            }
        }
        made.difference = Difference(
            *made.program, *made.hand,
            {"select tid, pid, count(*), total(plano), min(pname), min(shname), total(did), "
             "total(id_eating) from vremTablAnaliz group by tid, pid order by tid, pid",
             "select id_type_menu, id_product, id, tt, pp, plan, norm, otkl, otklRazn, gname "
             "from jjj order by id, id_product, gname, norm"});
        return made;
    }();
    return row;
}

void BM_NormsAnalysis_Program(benchmark::State& state) {
    WritingRow& row = NormsRow();
    if (!row.difference.empty()) {
        state.SkipWithError(("the sides differ: " + row.difference).c_str());
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::optional<AnalysisRows> list = ProgramNorms(*row.program);
        if (!list) {
            state.SkipWithError("no planned day");
            break;
        }
        rows = list->size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_NormsAnalysis_HandWrittenSqlite(benchmark::State& state) {
    WritingRow& row = NormsRow();
    if (!row.difference.empty()) {
        state.SkipWithError(("the sides differ: " + row.difference).c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandNormsAnalysis(row.hand->handle(), MenuType()));
    }
}

// The first number `sql` gives on `db`, 0 when it gives none.
double NumberOf(jet::Database& db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    double value = 0;
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_double(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

// Whether the run wrote an order.
bool ProgramOrderRun(jet::Database& db) {
    ui::RecordingPresenter ok(ui::Answer::Ok);
    ui::ScopedPresenter scope(ok);
    OrderRunPorts ports;
    ports.chooseFirstDay = [](const OrderDayChoice& choice) -> std::optional<std::int32_t> {
        if (choice.preselectedDayId != 0) {
            return choice.preselectedDayId;
        }
        return choice.days.empty() ? std::nullopt : std::optional(choice.days.front().id);
    };
    ports.showOrder = [](std::int32_t) {};
    const OrderRunResult result = RunAutoOrder(db, ports, File().day);
    if (result.outcome == OrderRunOutcome::Failed) {
        std::fprintf(stderr, "the order run failed\n");
        std::exit(1);
    }
    return result.orderId != 0;
}

bool HandOrder(jet::Database& db) {
    return HandOrderRun(db.handle(), File().day, StoredRoundingDigits());
}

// The work tables both sides leave, and whether either wrote an order, compared once.
WritingRow& OrderRow() {
    static WritingRow row = [] {
        WritingRow made;
        made.program = OwnCopy(QStringLiteral("order-program.mdb"));
        made.hand = OwnCopy(QStringLiteral("order-hand.mdb"));
        if (ProgramOrderRun(*made.program) != HandOrder(*made.hand)) {
            made.difference = "one side wrote an order, the other did not";
            return made;
        }
        made.difference = Difference(
            *made.program, *made.hand,
            {"select pid, idss, pname, osted, bolll, koef from VREM_OS order by pid, idss, koef",
             "select id_product, id_ed_izmer, quantity, idss from VREM_TAB order by id_product, "
             "idss",
             "select pid, pname, kol, koef, eid, idss_verm from VREM_TAB_KOL order by pid",
             "select id, count(*), total(kol1), total(koltip) from VREMAUTOZ group by id order "
             "by id",
             "select id, odate, \"№docum\", id_supplier, status, status1, \"SUM\" from orders "
             "order by id",
             "select id_orders, id_product, id_ed_izmer, cost, IDSS, quantity, quantity1 from "
             "order_point order by id_orders, id_product, IDSS",
             "select id_type_menu, id_day, id_orders from ZAKAZ order by IDZ"});
        return made;
    }();
    return row;
}

// The file's order settings order five planned days for every store: each run counts the
// balances, sets the plan's demand against them and writes an order of what is short, from
// the day after the days the last order covered.
void BM_OrderRun_Program(benchmark::State& state) {
    WritingRow& row = OrderRow();
    if (!row.difference.empty()) {
        state.SkipWithError(("the sides differ: " + row.difference).c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramOrderRun(*row.program));
    }
    // The last order written: its lines and its sum.
    state.counters["lines"] = NumberOf(*row.program,
                                       "select count(*) from order_point where id_orders = "
                                       "(select max(id) from orders)");
    state.counters["sum"] = NumberOf(*row.program, "select \"SUM\" from orders order by id desc");
}

void BM_OrderRun_HandWrittenSqlite(benchmark::State& state) {
    WritingRow& row = OrderRow();
    if (!row.difference.empty()) {
        state.SkipWithError(("the sides differ: " + row.difference).c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandOrder(*row.hand));
    }
}

// The official form of the day's requirement: read, filled from its template and saved.
bool OfficialFormByProgram(const QString& path) {
    const QString name = QStringLiteral("Меню-требование (ОКУД 0504202)");
    const PrintFormOptions options = BenchFormOptions();
    sheet::Workbook book;
    if (!book.open(TemplatePath(name))) {
        return false;
    }
    book.Worksheets(QStringLiteral("Лист1")).Select();
    FillOfficialForm(book, ReadOfficialFormData(Db(), DayFormRequest(), options), options);
    return book.SaveAs(path);
}

bool OfficialFormByHand(const QString& path) {
    return WriteOfficialFormByHand(
        Db().handle(), QStringLiteral(FORMS_FOLDER), path,
        {File().dayMenuId, File().requirementId, File().requirementStore});
}

// Both sides' files compared once, cell by cell, before the timing (their values and looks: the
// hand-written side writes the page and column set-up of its own).
bool SameOfficialForm(benchmark::State& state) {
    InstallTemplate(QStringLiteral("Меню-требование (ОКУД 0504202)"));
    shell::SetDesktopOpeningEnabled(false);
    static const std::string difference =
        SavedFormsDifference(OfficialFormByProgram, OfficialFormByHand, QStringLiteral("official"));
    return SidesAgree(state, difference);
}

void BM_OfficialForm0504202_Program(benchmark::State& state) {
    if (!SameOfficialForm(state)) {
        return;
    }
    TimeSaving(state, QStringLiteral("official.xlsx"), OfficialFormByProgram);
}

void BM_OfficialForm0504202_HandWritten(benchmark::State& state) {
    if (!SameOfficialForm(state)) {
        return;
    }
    TimeSaving(state, QStringLiteral("official-hand.xlsx"), OfficialFormByHand);
}

const QString kIssues = QStringLiteral("Накопительная ведомость расхода (ОКУД 0504038)");

// The year before the balance day's year: a whole year of issues.
QDate YearStart() {
    return QDate(File().day.year() - 1, 1, 1);
}

// Runs the main menu's command in an empty documents folder; the path of the one file it
// saved, or empty.
QString RunIssuesCommand() {
    QDir documents(
        QDir(qEnvironmentVariable("NUTRICON_HOME")).filePath(QStringLiteral("Документы")));
    for (const QString& file : documents.entryList(QDir::Files)) {
        documents.remove(file);
    }
    RunMenuCommand(kIssues);
    const QStringList saved = documents.entryList(QDir::Files);
    return saved.size() == 1 ? documents.filePath(saved.front()) : QString();
}

// The same statement by hand: its lines read with one plain SQLite statement and its cells
// written with the xlsx writer.
bool IssuesByHand(const QString& path) {
    sqlite3* h = Db().handle();
    direct::Statement store(h, "select name from storages where IDSS = ?");
    store.bind(1, File().storeId);
    const QString name = store.step() ? store.text(0) : QString();
    return direct::WriteIssuesByHand(
        h,
        {YearStart(), YearStart().addYears(1).addDays(-1), File().storeId,
         QStringLiteral("склад «") + name + QStringLiteral("»")},
        path);
}

void PrepareIssuesCommand() {
    Db();
    InstallTemplate(kIssues + QStringLiteral(" (шаблон)"));
    QDir(qEnvironmentVariable("NUTRICON_HOME")).mkpath(QStringLiteral("Документы"));
    shell::SetDesktopOpeningEnabled(false);
    static const bool registered = [] {
        RegisterReportCommands();
        return true;
    }();
    (void)registered;
    ReportDialogs().askStoreProduct = [] {
        return std::optional<StoreProductAnswer>(
            {YearStart(), YearStart().addYears(1).addDays(-1), File().storeId, 0});
    };
}

// Both sides' files are compared once, cell by cell, before the timing (their values: the
// hand-written side keeps the template's looks of an earlier layout).
bool SameIssues(benchmark::State& state) {
    ui::RecordingPresenter ok(ui::Answer::Ok);
    ui::ScopedPresenter scope(ok);
    const QString program = RunIssuesCommand();
    const QString kept = File().folder.filePath(QStringLiteral("issues-program.xlsx"));
    const QString hand = File().folder.filePath(QStringLiteral("issues-hand.xlsx"));
    QFile::remove(kept);
    if (program.isEmpty() || !QFile::copy(program, kept) || !IssuesByHand(hand)) {
        state.SkipWithError("a side saved no file");
        return false;
    }
    const QString difference =
        XlsxDifference(kept, hand, {.valuesUnderMerges = false, .layout = false});
    if (!difference.isEmpty()) {
        state.SkipWithError(
            ("the program and the hand-written side differ: " + difference.toStdString()).c_str());
        return false;
    }
    return true;
}

// The accumulative statement of issues of the larger store over a year, as the main menu's command
// makes and saves it.
void BM_Issues0504038Year_Program(benchmark::State& state) {
    PrepareIssuesCommand();
    if (!SameIssues(state)) {
        return;
    }
    ui::RecordingPresenter ok(ui::Answer::Ok);
    ui::ScopedPresenter scope(ok);
    for (auto _ : state) {
        if (RunIssuesCommand().isEmpty()) {
            const QString said = ok.texts().join(QLatin1Char(' '));
            state.SkipWithError(("no file saved: " + said.toStdString()).c_str());
            break;
        }
    }
}

void BM_Issues0504038Year_HandWritten(benchmark::State& state) {
    PrepareIssuesCommand();
    if (!SameIssues(state)) {
        return;
    }
    TimeSaving(state, QStringLiteral("issues-hand.xlsx"), IssuesByHand);
}

}  // namespace

BENCHMARK(BM_NormsAnalysis_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormsAnalysis_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderRun_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderRun_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficialForm0504202_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficialForm0504202_HandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Issues0504038Year_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Issues0504038Year_HandWritten)->Unit(benchmark::kMillisecond);

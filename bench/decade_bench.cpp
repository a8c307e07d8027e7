/*
 * Times the program's routines on a private copy of a generated database, next to hand-written
 * SQLite statements for the same figures. CacheFile() finds or makes the source file, File()
 * copies and upgrades it once and picks the sample records the rows work on, and Db() hands out
 * the open connection. Rows that only read go through Run(), which compares maps of figures; rows
 * that write a working copy go through RunCopy(), which compares totals and clears the copy. The
 * start-up and shutdown rows open and close the one application database themselves and leave it
 * closed, so other rows have to get it through Db(), which reopens it.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calc/card_expansion.h"
#include "calc/lot_balance.h"
#include "calc/season_loss.h"
#include "common/app_database.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/query_helpers.h"
#include "common/rule_rounding.h"
#include "common/shared_state.h"
#include "db/clean_close.h"
#include "db/open_database.h"
#include "db/startup_repair.h"
#include "platform/jet/database.h"
#include "platform/locale/numeric_locale.h"
#include "requirement/requirement_calc.h"
#include "requirement/requirement_load.h"
#include "requirement/working_copy.h"

#include "decade_file.h"
#include "decade_hand_expansion.h"
#include "decade_hand_expense.h"

// Ten years of one kindergarten (bench/make_decade_db.py), made once into a cache folder
// ($DECADE_BENCH_CACHE, else decade-cache beside the executable; DECADE_BENCH_REBUILD=1 makes
// it anew) and copied for each run. Each row times the program's routine against one query
// written straight for SQLite; both give the same figures (checked once before timing).

namespace {

// The file name holds the first 12 hex digits of the script's SHA-1, so an edited script leads to
// a new file and a file made by the old one is no longer picked up. If the script cannot be read
// or run, the process ends, as no row can work without the data.
QString CacheFile() {
    QFile script(QStringLiteral(DECADE_SCRIPT));
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", DECADE_SCRIPT);
        std::exit(1);
    }
    const QByteArray hash =
        QCryptographicHash::hash(script.readAll(), QCryptographicHash::Sha1).toHex().left(12);
    QString folder = qEnvironmentVariable("DECADE_BENCH_CACHE");
    if (folder.isEmpty()) {
        // applicationDirPath() needs an application object, so main() creates one before File() is
        // called.
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/decade-cache");
    }
    QDir().mkpath(folder);
    const QString path =
        folder + QStringLiteral("/decade-") + QString::fromLatin1(hash) + QStringLiteral(".mdb");
    // Only the exact value 1 forces a rebuild; with any other value an existing file is used as it
    // is.
    if (QFile::exists(path) && qEnvironmentVariable("DECADE_BENCH_REBUILD") != QLatin1String("1")) {
        return path;
    }
    std::fprintf(stderr, "making %s ...\n", qPrintable(path));
    QProcess maker;
    // The script's own output goes straight to the console, so its progress and errors can be seen
    // during a long run.
    maker.setProcessChannelMode(QProcess::ForwardedChannels);
    maker.start(QStringLiteral("python3"),
                {QStringLiteral(DECADE_SCRIPT), path, QStringLiteral("--force"),
                 QStringLiteral("--jetsql"), QStringLiteral(JETSQL_PATH)});
    // -1 lifts the wait's default limit of 30 seconds, which a ten-year file could exceed. The
    // wait also returns false when python3 cannot be started.
    if (!maker.waitForFinished(-1) || maker.exitCode() != 0) {
        std::fprintf(stderr, "the ten-year file could not be made\n");
        std::exit(1);
    }
    return path;
}

}  // namespace

// The work is done once, on the first call, and each later call returns the same object. The
// lambda must not call Db(): that calls File() again, and entering a static's initialisation from
// within itself is undefined. For that reason it uses AppDatabase() directly. The function stands
// outside the unnamed namespace, so other source files can link to it.
Decade& File() {
    static Decade decade;
    static const bool ready = [] {
        // Home folder and settings are redirected into the temporary folder before the program's
        // database code runs for the first time.
        qputenv("NUTRICON_HOME", decade.folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           decade.folder.filePath("config"));
        decade.path = decade.folder.filePath(QStringLiteral("decade.mdb"));
        // The rows write to the file, so they work on a copy and the cached original stays as the
        // script made it.
        if (!QFile::copy(CacheFile(), decade.path)) {
            std::fprintf(stderr, "cannot copy the ten-year file\n");
            std::exit(1);
        }
        // QFile::copy() carries the permissions over, so a read-only cache file would give a copy
        // that cannot be upgraded.
        QFile::setPermissions(decade.path, QFile::ReadOwner | QFile::WriteOwner);
        // Every row is timed on the file as the program leaves it at start: brought up to date,
        // with its statistics, whichever rows are chosen.
        QElapsedTimer firstPass;
        firstPass.start();
        if (!OpenAndUpgradeDatabase(decade.path, OpenMode::Open)) {
            std::fprintf(stderr, "the upgrade pass failed on the ten-year file\n");
            std::exit(1);
        }
        // Nanoseconds to milliseconds. This first pass is kept apart, because it may still write
        // to the file, and is shown as a counter beside the repeated passes.
        decade.firstPassMs = static_cast<double>(firstPass.nsecsElapsed()) / 1e6;
        SetAppDatabase(jet::Database::Open(decade.path));
        jet::Database& db = AppDatabase();
        // The last executed working day, a month before the end.
        sqlite3_stmt* statement = nullptr;
        // Dates are stored as day numbers, so - 30 means thirty days: if the last day menu is of
        // 31 December, the newest one of 1 December or earlier is taken.
        sqlite3_prepare_v2(db.handle(),
                           "SELECT dm.id, dm.ddate FROM day_menu dm WHERE dm.ddate <= "
                           "(SELECT MAX(ddate) FROM day_menu) - 30 ORDER BY dm.ddate DESC LIMIT 1",
                           -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            decade.dayMenuId = sqlite3_column_int(statement, 0);
            decade.day = jet::SerialToDate(sqlite3_column_double(statement, 1));
        }
        sqlite3_finalize(statement);
        decade.monthStart = QDate(decade.day.year(), decade.day.month(), 1);
        // Lot and line come from the same row of a posted document of that day. The line left out
        // later is therefore one that the lot's balance would otherwise count, and the exclusion
        // is really exercised.
        sqlite3_prepare_v2(db.handle(),
                           "SELECT e.id_storage, e.id FROM expense e JOIN expence_docum d ON "
                           "d.id = e.id_expence_docum WHERE d.ddate = ?1 AND d.status = -1 "
                           "ORDER BY e.id LIMIT 1",
                           -1, &statement, nullptr);
        sqlite3_bind_double(statement, 1, jet::DateToSerial(decade.day));
        if (sqlite3_step(statement) == SQLITE_ROW) {
            decade.lotId = sqlite3_column_int(statement, 0);
            decade.excludedLine = sqlite3_column_int(statement, 1);
        }
        sqlite3_finalize(statement);
        // The store with the most lots, so that the store row has the largest amount of work.
        sqlite3_prepare_v2(db.handle(),
                           "SELECT IDSS FROM storage GROUP BY IDSS ORDER BY count(*) DESC LIMIT 1",
                           -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            decade.storeId = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        // The requirement has to belong to the day menu chosen above and have status -1. Its
        // expense and its store are kept as well, because the hand-written balances leave out the
        // one and filter by the other.
        sqlite3_prepare_v2(db.handle(),
                           "SELECT r.IDM, r.id_ex, m.IDSkl FROM MENUTR r JOIN MENUTM m ON m.IDM = "
                           "r.IDM "
                           "WHERE m.ID_day_menu = ?1 AND r.status = -1",
                           -1, &statement, nullptr);
        sqlite3_bind_int(statement, 1, decade.dayMenuId);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            decade.requirementId = sqlite3_column_int(statement, 0);
            decade.expenseId = sqlite3_column_int(statement, 1);
            decade.requirementStore = sqlite3_column_int(statement, 2);
        }
        sqlite3_finalize(statement);
        // A zero id is taken as "not found". The expense and the store of the requirement are not
        // tested here; a store of 0 is a usable value and means no filter by store in
        // HandBalances().
        if (decade.dayMenuId == 0 || decade.lotId == 0 || decade.storeId == 0 ||
            decade.requirementId == 0) {
            std::fprintf(stderr, "the ten-year file lacks a day menu or an expense line\n");
            std::exit(1);
        }
        // The connection is closed again so that a start-up row finds the file closed; the other
        // rows open it through Db().
        CloseAppDatabase();
        return true;
    }();
    (void)ready;
    return decade;
}

// File() comes first so that the copy exists. The database is opened only when no connection is
// registered, which lets the rows run in any order or selection after one that closed it.
jet::Database& Db() {
    File();
    if (!HasAppDatabase()) {
        SetAppDatabase(jet::Database::Open(File().path));
    }
    return AppDatabase();
}

// Gives the first column of the first row as an int. A statement that fails to prepare, a result
// without rows and a NULL all give 0, so a caller cannot tell them from a real 0. Finalizing a
// null statement does nothing.
int WholeOf(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    int value = 0;
    if (sqlite3_prepare_v2(Db().handle(), sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

namespace {

using Sums = std::map<qint64, double>;

// Expects the id in column 0 and the figure in column 1, with one row per id, since a later row
// would replace an earlier one. The first parameter goes to ?1. Ids are bound as doubles too,
// which works because SQLite compares 5.0 and 5 as equal. A statement that does not compile ends
// the process.
Sums ReadSums(sqlite3* db, const char* sql, const std::vector<double>& parameters) {
    Sums sums;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        sqlite3_bind_double(statement, static_cast<int>(i + 1), parameters[i]);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        sums[sqlite3_column_int64(statement, 0)] = sqlite3_column_double(statement, 1);
    }
    sqlite3_finalize(statement);
    return sums;
}

// Jet reads a date between # signs with the month first whatever the locale, so the fifth of March
// is written 03/05 followed by the year.
QString JetDate(const QDate& date) {
    return QLatin1Char('#') + date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('#');
}

// A month of expense documents with their sums.
Sums JournalByProgram(jet::Database& db) {
    // The range includes both ends. The last day is found as one month on and one day back, so
    // from 1 February it gives the 28th or the 29th. Documents count whatever their status.
    const QDate start = File().monthStart;
    Sums sums;
    jet::Recordset rows = db.OpenRecordset(
        QStringLiteral("select d.id, sum(s.cost*u.quantity) as summa from expence_docum as d, "
                       "expense as u, storage as s where u.id_expence_docum=d.id and "
                       "s.id=u.id_storage and d.ddate>=") +
        JetDate(start) + QStringLiteral(" and d.ddate<=") +
        JetDate(start.addMonths(1).addDays(-1)) + QStringLiteral(" group by d.id;"));
    for (; !rows.EOF_(); rows.MoveNext()) {
        sums[rows.value(QStringLiteral("id")).toInt()] =
            rows.value(QStringLiteral("summa")).toDouble();
    }
    return sums;
}

// The same join and the same bounds as above, but the dates are bound as serial numbers and not
// written into the text.
Sums JournalBySqlite(jet::Database& db) {
    const QDate start = File().monthStart;
    return ReadSums(db.handle(),
                    "SELECT d.id, SUM(s.cost*u.quantity) FROM expence_docum d JOIN expense u ON "
                    "u.id_expence_docum=d.id JOIN storage s ON s.id=u.id_storage WHERE "
                    "d.ddate>=?1 AND d.ddate<=?2 GROUP BY d.id",
                    {jet::DateToSerial(start), jet::DateToSerial(start.addMonths(1).addDays(-1))});
}

// The types of eaters have the ids 1 to 5, and both expansions loop over them.
constexpr int kEaterTypes = 5;

// Brutto grams per portion of each product of the day menu, per type of eaters.
Sums ExpansionByProgram(jet::Database& db) {
    Sums sums;
    for (int type = 1; type <= kEaterTypes; ++type) {
        // Called for its effect only: the query `cc` read next is the one for this day menu and
        // type. The call has to be repeated for each type, or the figures of the previous type
        // would be read again.
        DayMenuProductsSql(db, File().dayMenuId, type);
        jet::Recordset rows =
            db.OpenRecordset(QStringLiteral("select id, sum(kol1) as g from cc group by id;"));
        for (; !rows.EOF_(); rows.MoveNext()) {
            // Type and product share one key: product 42 of type 3 becomes 300042. The keys stay
            // distinct as long as product ids are below 100000; the hand-written version has to
            // build them in the same way.
            sums[type * 100000LL + rows.value(QStringLiteral("id")).toInt()] =
                rows.value(QStringLiteral("g")).toDouble();
        }
    }
    return sums;
}

// The program's algorithm written straight for SQLite, so that the ratio measures the layer:
// for each type of eaters, the product lines of the day's dishes and of every nested card
// (found card by card) as one UNION ALL text, then that text summed per product.
Sums ExpansionBySqlite(jet::Database& db) {
    // One object serves all five types, so what it keeps between calls of Text() can be used
    // again.
    HandDayMenuExpansion expansion(db.handle());
    Sums sums;
    for (int type = 1; type <= kEaterTypes; ++type) {
        HandStatement sum(db.handle(), "SELECT id, SUM(kol1) FROM (" +
                                           expansion.Text(File().dayMenuId, type) +
                                           ") GROUP BY id");
        while (sqlite3_step(sum.handle) == SQLITE_ROW) {
            sums[type * 100000LL + sqlite3_column_int64(sum.handle, 0)] =
                sqlite3_column_double(sum.handle, 1);
        }
    }
    return sums;
}

// The balance of one lot on the day with one of its expense lines left out.
Sums OneLotByProgram(jet::Database& db) {
    // The suffix "ok" makes the name ostatokStorok that is read below, so the two go together. The
    // map ends up with one entry, or with none if the lot does not count on that day.
    LotBalanceQueries chain;
    chain.suffix = QStringLiteral("ok");
    chain.date = File().day;
    chain.excludedExpenseId = File().excludedLine;
    chain.lotId = File().lotId;
    chain.Build(db);
    Sums sums;
    jet::Recordset rows = db.OpenRecordset(QStringLiteral("select ostatok from ostatokStorok "
                                                          "where id=") +
                                           QString::number(File().lotId));
    for (; !rows.EOF_(); rows.MoveNext()) {
        sums[File().lotId] = rows.value(QStringLiteral("ostatok")).toDouble();
    }
    return sums;
}

// A macro and not a function, so that the pieces join into one literal at compile time; both
// arguments must therefore be string literals. lotCondition is followed by more conditions and has
// to end in AND, while expenseCondition follows others and has to begin with it. ?1 is the day
// after the balance day, as dates are compared with "less than", and is bound once for all its
// uses.
#define BALANCE_OF(lotCondition, expenseCondition)                                       \
    "SELECT s.id, s.quantity"                                                            \
    " - IFNULL((SELECT SUM(e.quantity) FROM expense e JOIN expence_docum d"              \
    " ON d.id=e.id_expence_docum WHERE e.id_storage=s.id AND d.status=-1 AND "           \
    "d.ddate<?1" expenseCondition                                                        \
    "), 0)"                                                                              \
    " - IFNULL((SELECT SUM(w.quantity) FROM spisanie_point w JOIN spisanie h"            \
    " ON h.id=w.id_spisanie WHERE w.id_storage=s.id AND h.status=-1 AND h.wdate<?1), 0)" \
    " FROM storage s LEFT JOIN receipt r ON r.id=s.id_receipt"                           \
    " WHERE " lotCondition                                                               \
    " (CASE WHEN s.status=-1 THEN s.status ELSE r.status END)=-1"                        \
    " AND (CASE WHEN s.status=-1 THEN IFNULL(s.rddate, 32874) ELSE r.rdate END)<?1"

Sums OneLotBySqlite(jet::Database& db) {
    // The order of the list fixes the numbers: ?1 the date bound, ?2 the lot, ?3 the expense line
    // left out.
    return ReadSums(db.handle(), BALANCE_OF("s.id=?2 AND", " AND e.id<>?3"),
                    {jet::DateToSerial(File().day.addDays(1)), static_cast<double>(File().lotId),
                     static_cast<double>(File().excludedLine)});
}

// Builds the chain and then reads its last query by the name the chain itself gives, so a caller
// is free to choose the suffix and the form. Build() must come first.
Sums ChainSums(jet::Database& db, const LotBalanceQueries& chain) {
    chain.Build(db);
    Sums sums;
    jet::Recordset rows = db.OpenRecordset(QStringLiteral("select * from ") + chain.balanceName());
    for (; !rows.EOF_(); rows.MoveNext()) {
        sums[rows.value(QStringLiteral("id")).toInt()] =
            rows.value(QStringLiteral("ostatok")).toDouble();
    }
    return sums;
}

// The balance of every lot on the day.
Sums AllLotsByProgram(jet::Database& db) {
    // Only suffix and date are set; neither a lot nor a store narrows the chain.
    LotBalanceQueries chain;
    chain.suffix = QStringLiteral("Bench");
    chain.date = File().day;
    return ChainSums(db, chain);
}

Sums AllLotsBySqlite(jet::Database& db) {
    // With both conditions empty only ?1 is left in the text, hence the single parameter.
    return ReadSums(db.handle(), BALANCE_OF("", ""), {jet::DateToSerial(File().day.addDays(1))});
}

// The store list: the balance of every lot of the larger store on the day.
Sums StoreLotsByProgram(jet::Database& db) {
    LotBalanceQueries chain;
    chain.suffix = QStringLiteral("Ost");
    chain.date = File().day;
    // The store id is given together with the form that restricts by store. The hand-written twin
    // below does this with a condition on IDSS, and also asks that the store be listed in
    // storages.
    chain.form = LotBalanceQueries::Form::StoreRestricted;
    chain.storeId = File().storeId;
    return ChainSums(db, chain);
}

Sums StoreLotsBySqlite(jet::Database& db) {
    return ReadSums(
        db.handle(),
        BALANCE_OF("s.IDSS=?2 AND EXISTS (SELECT 1 FROM storages g WHERE "
                   "g.IDSS=s.IDSS) AND",
                   ""),
        {jet::DateToSerial(File().day.addDays(1)), static_cast<double>(File().storeId)});
}

// The menu-requirement of the day menu in a working copy: its lines, their total to issue and
// their total balance, the same for both ways.
struct Figures {
    // The three figures are filled by position in CopyFigures(), from count(*), sum(kolv) and
    // sum(ost), so the order of the fields matters.
    int lines = 0;
    double issue = 0;
    double balance = 0;
};

// Owns one prepared statement from construction to destruction. It is not copyable, as two owners
// would finalize the same handle twice. It is used in two ways: called with values to run an
// insert, or stepped with Step() to read rows.
class Statement {
public:
    Statement(sqlite3* handle, const std::string& sql) {
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(handle));
            std::exit(1);
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Binds the values to ?1, ?2 and so on, runs the statement once and resets it, so that it can
    // be called again in a loop. The comma fold goes from left to right, which keeps `index` in
    // step with the values. Without arguments it just runs the statement, as HandHeader() does.
    template <typename... Values>
    void operator()(Values... values) {
        int index = 1;
        (Bind(index++, values), ...);
        sqlite3_step(statement_);
        sqlite3_reset(statement_);
    }
    bool Step() { return sqlite3_step(statement_) == SQLITE_ROW; }
    double Number(int column) const { return sqlite3_column_double(statement_, column); }
    int Whole(int column) const { return sqlite3_column_int(statement_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

private:
    // The overload is chosen by the type of the argument, so ids are bound as integers and amounts
    // as reals.
    void Bind(int index, int value) { sqlite3_bind_int(statement_, index, value); }
    void Bind(int index, double value) { sqlite3_bind_double(statement_, index, value); }
    sqlite3_stmt* statement_ = nullptr;
};

// For statements without results, here the bounds of a transaction. The message is allocated by
// SQLite and has to be released with sqlite3_free().
void Exec(sqlite3* handle, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        sqlite3_free(error);
        std::exit(1);
    }
}

// An aggregate without GROUP BY gives exactly one row even when the copy has no lines: the count
// is 0 and the NULL sums are read as 0. The result of Step() therefore needs no test.
Figures CopyFigures(jet::Database& db, int copy) {
    Statement sums(db.handle(),
                   "select count(*), sum(kolv), sum(ost) from menutr_point1 where "
                   "idm1 = " +
                       std::to_string(copy));
    sums.Step();
    return {sums.Whole(0), sums.Number(1), sums.Number(2)};
}

void ClearCopy(jet::Database& db, int copy) {
    ClearTempRequirement(db, copy);
}

// Each listed product's balance in its own unit at the end of the day menu's date, the day
// menu's own expense left out; of one store's lots when `storeId` is given.
std::map<int, double> HandBalances(jet::Database& db, bool wholeGrams, int storeId,
                                   const std::set<int>& products) {
    // The serial is written into the SQL as text, and std::to_string() uses the decimal sign of
    // the process locale. It has to be a point, since a comma would split the expression.
    const std::string upTo = std::to_string(jet::DateToSerial(File().day.addDays(1)));
    // Store 0 adds no condition, so the lots of all stores count.
    std::string store = storeId == 0
                            ? std::string()
                            : " and s.IDSS = " + std::to_string(storeId) +
                                  " and exists (select 1 from storages g where g.IDSS = s.IDSS)";
    // A set gives the ids once each and in rising order: {3, 7} becomes "3,7". An empty set leaves
    // "in ()", which SQLite accepts and which matches nothing.
    std::string list;
    for (const int product : products) {
        list += (list.empty() ? "" : ",") + std::to_string(product);
    }
    // The + 0 makes the column an expression, so SQLite does not look the products up through an
    // index on it and is led to filter by the other conditions first.
    store += " and s.id_product + 0 in (" + list + ")";
    // The lots' expense and write-off read from the kept totals, as the program reads them.
    Statement rows(
        db.handle(),
        KeptLotSums(db.handle(), jet::DateToSerial(File().day.addDays(1)), File().expenseId) +
            ", lots as (select s.id, s.id_product, s.quantity, s.id_ed_izmer from storage s left "
            "join receipt r on r.id = s.id_receipt where (case when s.status = -1 then s.status "
            "else r.status end) = -1 and (case when s.status = -1 then coalesce(s.rddate, 32874) "
            "else r.rdate end) < " +
            upTo + store +
            "), g as (select l.id_product as pid, sum((l.quantity - case "
            "when ex.q > 0 then ex.q else 0 end - case when wo.q > 0 then wo.q else 0 end) * "
            "e.koef) as g from lots l left join ex on ex.lot = l.id left join wo on wo.lot = l.id "
            "join ed_izmer e on e.id = l.id_ed_izmer group by l.id_product) select g.pid, " +
            (wholeGrams ? std::string("round(g.g)") : std::string("g.g")) +
            " * 1.0 / e.koef from g join products p on p.id = g.pid join ed_izmer e on e.id = "
            "p.id_ed_izmer");
    std::map<int, double> balances;
    while (rows.Step()) {
        // A NULL balance is left out of the map, and both callers take a product missing from it
        // as 0.
        if (!rows.IsNull(1)) {
            balances[rows.Whole(0)] = rows.Number(1);
        }
    }
    return balances;
}

// Makes the header of a working copy from the day menu and returns its number. The new number is
// one above the largest nk, or 1 in an empty table. The row id has to be read before the second
// insert, which would replace it. It is called inside the caller's transaction.
int HandHeader(sqlite3* h) {
    Statement header(h,
                     "insert into menutr1 (\"date\", stoim, status, id_ex, date_m, nom_m, nk) "
                     "select ddate, 0, 0, 0, ddate, nom, coalesce((select max(nk) from menutr1), "
                     "0) + 1 from day_menu where id = " +
                         std::to_string(File().dayMenuId));
    header();
    const int copy = static_cast<int>(sqlite3_last_insert_rowid(h));
    Statement link(h, "insert into menutm1 (idm1, id_day_menu, idskl) values (?, ?, 0)");
    link(copy, File().dayMenuId);
    return copy;
}

// The dishes' products through their nested cards by a recursive query, rounded by each
// product's rule.
int HandCompute(jet::Database& db) {
    sqlite3* h = db.handle();
    const std::string day = std::to_string(File().dayMenuId);
    // The walk carries the top dish and the type of eaters along, so `portion` is worked out once
    // per pair even if a dish is served at several meals; the outer joins then repeat it for each
    // meal. With an output of 150 g, a nested line of netto 40 gives 60 g, and a product line of
    // brutto 25 in it gives 15 g per portion. For 20 eaters that is 300 g, or 0.3 at a koef of
    // 1000.
    Statement lines(
        h,
        "with recursive dish(card, tid, grams) as (select distinct d.id_card_recipe, "
        "q.id_type_eating, o.output1 from day_menu_point d join quantity_eating q on "
        "q.id_day_menu_point = d.id join output o on o.id_card_recipe = d.id_card_recipe and "
        "o.id_type_eating = q.id_type_eating where d.id_day_menu = " +
            day +
            " and q.quantity > 0), walk(top, tid, card, grams) as (select card, tid, card, grams "
            "from dish union all select w.top, w.tid, r.id_product, r.netto * w.grams / 100.0 "
            "from walk w join recipes r on r.id_card_recipes = w.card and r.iscard = -1 and "
            "r.iscomment <> -1 and r.isvariant <> -1), portion as (select w.top, w.tid, "
            "r.id_product as pid, sum(r.brutto * w.grams / 100.0) as ww, sum(r.netto * w.grams "
            "/ 100.0) as nn from walk w join recipes r on r.id_card_recipes = w.card and "
            "r.iscard = 0 and r.iscomment <> -1 and r.isvariant <> -1 group by w.top, w.tid, "
            "r.id_product) select d.id_card_recipe, q.id_type_eating, d.id_eating, q.quantity, "
            "p.pid, p.ww, p.nn, pr.rule_okr, e.koef, o.output1 from day_menu_point d join "
            "quantity_eating q on q.id_day_menu_point = d.id join output o on o.id_card_recipe "
            "= d.id_card_recipe and o.id_type_eating = q.id_type_eating join portion p on p.top "
            "= d.id_card_recipe and p.tid = q.id_type_eating join products pr on pr.id = p.pid "
            "join ed_izmer e on e.id = pr.id_ed_izmer where d.id_day_menu = " +
            day + " and q.quantity > 0 order by d.id, q.id, pr.pname");
    // The whole numbers stand before the reals, so the fields are not in the order of the query's
    // columns.
    struct Line {
        int card, type, meal, product, rule, output;
        double eaters, ww, nn, factor;
    };
    std::vector<Line> read;
    std::set<int> products;
    while (lines.Step()) {
        // The values follow the order of Line and not of the columns: the number of eaters is
        // column 3 but comes after the six integers. A change to the select list has to be carried
        // over here by hand.
        read.push_back({lines.Whole(0), lines.Whole(1), lines.Whole(2), lines.Whole(4),
                        lines.Whole(7), lines.Whole(9), lines.Number(3), lines.Number(5),
                        lines.Number(6), std::nearbyint(lines.Number(8))});
        products.insert(lines.Whole(4));
    }
    // The products have to be known first, so all lines are read into memory before the balances
    // are asked for. Here the balances cover all stores and are not rounded to whole grams.
    const std::map<int, double> balances = HandBalances(db, false, 0, products);
    // One transaction for the header and all lines saves a commit per insert.
    Exec(h, "BEGIN");
    const int copy = HandHeader(h);
    Statement insert(h,
                     "insert into menutr_point1 (idm1, id_product, id_type_eating, id_eating, "
                     "id_card, kol, kolN, kolv, kolNv, output, ost) values (?, ?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, ?)");
    for (const Line& line : read) {
        // Rule 0 means three decimals, and any other rule is one more than its number of decimals:
        // rule 1 gives 0 and rule 3 gives 2.
        const int decimals = line.rule == 0 ? 3 : line.rule - 1;
        const auto balance = balances.find(line.product);
        // The amounts to issue are worked out from the unrounded portion, so a rounding error is
        // not multiplied by the number of eaters: 12.4 for 100 eaters at a factor of 1 is 1240,
        // while a portion first cut to 12 would give 1200. The balance is rounded by another
        // function, half to even.
        insert(copy, line.product, line.type, line.meal, line.card, RoundByRule(line.ww, decimals),
               RoundByRule(line.nn, decimals),
               RoundByRule(line.ww * line.eaters / line.factor, decimals),
               RoundByRule(line.nn * line.eaters / line.factor, decimals), line.output,
               balance == balances.end() ? 0.0 : jet::RoundHalfEven(balance->second, decimals));
    }
    Exec(h, "COMMIT");
    return copy;
}

// Copies the saved lines of the requirement into a new working copy. The amounts are taken over as
// they are; only the balance is worked out anew, for the products that occur in the lines.
int HandLoad(jet::Database& db) {
    sqlite3* h = db.handle();
    std::set<int> products;
    Statement listed(h, "select distinct id_product from menutr_point where idm = " +
                            std::to_string(File().requirementId));
    while (listed.Step()) {
        products.insert(listed.Whole(0));
    }
    // Unlike in HandCompute(), the balances are rounded to whole grams and limited to the
    // requirement's own store. They are read before the transaction begins.
    const std::map<int, double> balances =
        HandBalances(db, true, File().requirementStore, products);
    Exec(h, "BEGIN");
    const int copy = HandHeader(h);
    Statement lines(h,
                    "select id_product, id_type_eating, id_eating, id_card, kol, kolv, output, "
                    "coalesce(kolN, 0), coalesce(kolNv, 0) from menutr_point where idm = " +
                        std::to_string(File().requirementId) + " order by idmp");
    Statement insert(h,
                     "insert into menutr_point1 (idm1, id_product, id_type_eating, id_eating, "
                     "id_card, kol, kolv, output, kolN, kolNv, ost) values (?, ?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, ?)");
    // Reading and inserting can alternate, because the lines come from menutr_point and go to
    // menutr_point1: the new rows never join the result being read. The order by idmp keeps the
    // sequence of the saved lines.
    while (lines.Step()) {
        const auto balance = balances.find(lines.Whole(0));
        insert(copy, lines.Whole(0), lines.Whole(1), lines.Whole(2), lines.Whole(3),
               lines.Number(4), lines.Number(5), lines.Whole(6), lines.Number(7), lines.Number(8),
               balance == balances.end() ? 0.0 : balance->second);
    }
    Exec(h, "COMMIT");
    return copy;
}

// Returns the number of the working copy, or 0 if the routine did not finish. This gives it the
// same signature as HandCompute(), so that RunCopy() can take either as a template argument.
int ProgramCompute(jet::Database& db) {
    const WorkingCopyResult copy =
        ComputeRequirement(db, {.dayMenuId = File().dayMenuId, .quiet = true});
    return copy.done() ? copy.workingCopyId : 0;
}

int ProgramLoad(jet::Database& db) {
    const WorkingCopyResult copy =
        LoadRequirement(db, {.dayMenuId = File().dayMenuId, .requirementId = File().requirementId});
    return copy.done() ? copy.workingCopyId : 0;
}

// A routine that makes a working copy, timed with the copy cleared after each run; the two
// ways' copies are compared once before.
template <int (*Make)(jet::Database&), int (*Other)(jet::Database&)>
void RunCopy(benchmark::State& state) {
    // Each copy is measured and cleared before the other side makes its own, so neither finds rows
    // left by the other. An empty copy counts as a failure, as two empty copies would agree
    // without proving anything. The totals may differ by 0.01 in absolute terms.
    jet::Database& db = Db();
    const int copy = Make(db);
    const Figures mine = CopyFigures(db, copy);
    ClearCopy(db, copy);
    const int other = Other(db);
    const Figures theirs = CopyFigures(db, other);
    ClearCopy(db, other);
    if (mine.lines == 0 || mine.lines != theirs.lines ||
        std::abs(mine.issue - theirs.issue) > 0.01 ||
        std::abs(mine.balance - theirs.balance) > 0.01) {
        std::fprintf(stderr, "%d / %g / %g against %d / %g / %g\n", mine.lines, mine.issue,
                     mine.balance, theirs.lines, theirs.issue, theirs.balance);
        state.SkipWithError("the routine and the hand-written statements disagree");
        return;
    }
    for (auto _ : state) {
        const int made = Make(db);
        // The clearing is kept out of the time but has to happen in each iteration; otherwise the
        // tables would grow and later iterations would work on more rows than earlier ones.
        state.PauseTiming();
        ClearCopy(db, made);
        state.ResumeTiming();
    }
    state.counters["lines"] = mine.lines;
}

// Equal sizes plus a match for each id of `a` prove the same set of ids. A difference of a
// thousandth of the value is allowed, or of 0.001 for values below 1. The first mismatch is
// printed, with NAN for a row that is missing from `b`.
bool Same(const Sums& a, const Sums& b) {
    if (a.size() != b.size()) {
        std::fprintf(stderr, "%zu rows against %zu\n", a.size(), b.size());
        return false;
    }
    for (const auto& [id, value] : a) {
        const auto other = b.find(id);
        if (other == b.end() ||
            std::abs(other->second - value) > 1e-3 * std::max(1.0, std::abs(value))) {
            std::fprintf(stderr, "row %lld: %g against %g\n", static_cast<long long>(id), value,
                         other == b.end() ? NAN : other->second);
            return false;
        }
    }
    return true;
}

template <Sums (*Compute)(jet::Database&), Sums (*Reference)(jet::Database&)>
void Run(benchmark::State& state) {
    jet::Database& db = Db();
    // The first result serves both the comparison and the row counter, so nothing is computed
    // again after the loop.
    const Sums rows = Compute(db);
    if (!Same(rows, Reference(db))) {
        state.SkipWithError("the routine and the hand-written query disagree");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Compute(db));
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}

// The verify and upgrade pass at start, on a file the program already brought up to date.
void BM_Startup_UpgradePass(benchmark::State& state) {
    // File() has already made the first pass, so the loop sees only the repeated ones. The
    // connection is closed first, so that each pass meets the file closed, as at a real start.
    File();
    CloseAppDatabase();
    for (auto _ : state) {
        if (!OpenAndUpgradeDatabase(File().path, OpenMode::Open)) {
            state.SkipWithError("the upgrade pass failed");
            return;
        }
    }
    state.counters["first_pass_ms"] = File().firstPassMs;
}

// Drops what the system holds of the file in memory, as after a restart of the computer.
void DropFromPageCache(const QString& path) {
    // The kernel does not drop pages that are still to be written, so they are flushed before the
    // advice is given. Offset 0 with length 0 means the whole file. A read-only descriptor is
    // enough, and if the file cannot be opened nothing is dropped.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fdatasync(descriptor);
        ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
        ::close(descriptor);
    }
}

// Start-up to the main window, the splash aside: the verify and upgrade pass, the working
// database opened, the start-up repair and what the main window's load reads from the file.
// Arguments: the file cold (dropped from the page cache first, as each morning) or warm; the
// last run ended with a clean close, checked, or not (a crash, a file copied in: the damage
// check reads the whole file).
void BM_Startup_ToMainWindow(benchmark::State& state) {
    File();
    // Asked for before the first endRun(), so that the closes made by this row can be recorded.
    RecordCleanCloses();
    const bool cold = state.range(0) != 0;
    const bool cleanClose = state.range(1) != 0;
    // How a run ends decides what the next start finds, so the same ending is used before the loop
    // and after each iteration.
    const auto endRun = [&] {
        if (cleanClose) {
            CloseWorkingDatabase();
        } else {
            CloseAppDatabase();
        }
    };
    // One open and close before the loop puts the file into the state the arguments ask for;
    // otherwise the first iteration would start from whatever the previous row left.
    Db();
    endRun();
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) {
            DropFromPageCache(File().path);
        }
        state.ResumeTiming();
        // From here the steps follow the order of a start: the pass works on the closed file, then
        // the database is opened and registered, and only then can the repair and the reads use
        // AppDatabase().
        if (!OpenAndUpgradeDatabase(File().path, OpenMode::Open)) {
            state.SkipWithError("the upgrade pass failed");
            return;
        }
        SetAppDatabase(jet::Database::Open(File().path));
        DatabaseOpened = true;
        CheckAndRepairDatabase(AppDatabase(), MainWindowLoaded != 0);
        // The value is not used here, so it is handed to the library to keep the read from being
        // optimised away.
        benchmark::DoNotOptimize(InfSwitch(QStringLiteral("norms")));
        benchmark::DoNotOptimize(InfSwitch(QStringLiteral("VestSkl")));
        CheckSeasonLossTable(AppDatabase());
        StripLineBreaksFromNames();
        state.PauseTiming();
        // The close belongs to the preparation of the next iteration and is not timed; it has a
        // row of its own below.
        endRun();
        state.ResumeTiming();
    }
}

// The close at the end of a run: the check of the closed file that lets the next start skip
// its own. Argument: the file cold (no page of it in the system's memory: the worst case) or
// warm (as after a day's work that read it all).
void BM_Shutdown_CheckedClose(benchmark::State& state) {
    File();
    RecordCleanCloses();
    const bool cold = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Reopened outside the timing in each iteration, since the timed call closes the database.
        Db();
        if (cold) {
            DropFromPageCache(File().path);
        }
        state.ResumeTiming();
        CloseWorkingDatabase();
        state.PauseTiming();
        // Makes sure that the timed close did the whole job: if the file is not recognised as
        // cleanly closed, the time would be that of a shorter path, and the row is reported as an
        // error.
        const bool recorded = UnchangedSinceCleanClose(File().path);
        state.ResumeTiming();
        if (!recorded) {
            state.SkipWithError("the close was not recorded as clean");
            return;
        }
    }
}

// In each pair below, the first argument is the side being timed and the second serves only for
// the comparison, so both rows of a pair rest on the same check.
void BM_Journal_Program(benchmark::State& state) {
    Run<JournalByProgram, JournalBySqlite>(state);
}
void BM_Journal_HandWrittenSqlite(benchmark::State& state) {
    Run<JournalBySqlite, JournalByProgram>(state);
}
void BM_DayExpansion_Program(benchmark::State& state) {
    Run<ExpansionByProgram, ExpansionBySqlite>(state);
}
void BM_DayExpansion_HandWrittenSqlite(benchmark::State& state) {
    Run<ExpansionBySqlite, ExpansionByProgram>(state);
}
void BM_OneLotBalance_Program(benchmark::State& state) {
    Run<OneLotByProgram, OneLotBySqlite>(state);
}
void BM_OneLotBalance_HandWrittenSqlite(benchmark::State& state) {
    Run<OneLotBySqlite, OneLotByProgram>(state);
}
void BM_AllLotsBalance_Program(benchmark::State& state) {
    Run<AllLotsByProgram, AllLotsBySqlite>(state);
}
void BM_AllLotsBalance_HandWrittenSqlite(benchmark::State& state) {
    Run<AllLotsBySqlite, AllLotsByProgram>(state);
}
void BM_StoreLotsBalance_Program(benchmark::State& state) {
    Run<StoreLotsByProgram, StoreLotsBySqlite>(state);
}
void BM_StoreLotsBalance_HandWrittenSqlite(benchmark::State& state) {
    Run<StoreLotsBySqlite, StoreLotsByProgram>(state);
}

// These go through RunCopy() because the routines write a working copy and return its number
// instead of a map of figures.
void BM_ComputeRequirement_Program(benchmark::State& state) {
    RunCopy<ProgramCompute, HandCompute>(state);
}
void BM_ComputeRequirement_HandWrittenSqlite(benchmark::State& state) {
    RunCopy<HandCompute, ProgramCompute>(state);
}
void BM_LoadRequirement_Program(benchmark::State& state) {
    RunCopy<ProgramLoad, HandLoad>(state);
}
void BM_LoadRequirement_HandWrittenSqlite(benchmark::State& state) {
    RunCopy<HandLoad, ProgramLoad>(state);
}

}  // namespace

// The first pass on the copy is the one that may still write; the figures are those after it.
BENCHMARK(BM_Startup_UpgradePass)->Unit(benchmark::kMillisecond);
// The product gives four rows. The names stand in the order in which the function reads its
// arguments: range(0) is `cold` and range(1) is `clean_close`.
BENCHMARK(BM_Startup_ToMainWindow)
    ->ArgNames({"cold", "clean_close"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
// Runs twice, first with the file left in memory and then with it dropped from there.
BENCHMARK(BM_Shutdown_CheckedClose)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Journal_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Journal_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayExpansion_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayExpansion_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLotBalance_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLotBalance_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllLotsBalance_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllLotsBalance_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLotsBalance_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLotsBalance_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeRequirement_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeRequirement_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRequirement_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRequirement_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The recalculation reloads open windows; there are none on this platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object comes after the platform variable, which Qt reads while constructing
    // it, and before File(), which asks for the folder of the executable.
    QApplication application(argc, argv);
    // Follows the application object, whose constructor on Unix takes the process locale from the
    // environment.
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    // Makes the file before any row is timed, so a missing script or a failed upgrade ends the
    // process here.
    File();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed while the temporary folder still exists; that folder belongs to a static object,
    // which is destroyed only after main() returns.
    CloseAppDatabase();
    return 0;
}

/*
 * Times the opening of a product card and of an expense row's card, and the reading of matching
 * rows and lists by plain SQLite. The card is chosen through shared globals, which OpenCard sets
 * before each load, while the SQLite side works on the handle of the same database.
 * HandWrittenLots rebuilds the expense card's lot list, captions and order included. CheckLots
 * compares the two lists item by item, and a difference keeps the hand-written expense benchmark
 * from being timed. The database is built by whichever benchmark runs first, so main must set up
 * the environment before it starts them.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>

#include "hand_texts.h"
#include "common/app_database.h"
#include "common/shared_state.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/jet/value.h"
#include "platform/locale/numeric_locale.h"
#include "recordcard/card_loading.h"

// Opening the record card on a collection of realistic size: a product card (mode 12) with
// 60 vitamins among 5,000 products, and an expense row (mode 22) whose lot list covers 2,000
// lots. Each is timed through the card's loading and against the same rows and lists read by
// hand-written SQLite.

namespace {

constexpr int kVitamins = 60;
constexpr int kProducts = 5000;
constexpr int kLots = 2000;

// The static folder is made on the first call and lasts until the process ends, so the path stays
// valid for every benchmark.
QString DatabasePath() {
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("bench.mdb"));
}

// Builds and publishes the database on the first call only; the static flag makes later calls
// cheap.
jet::Database& Collection() {
    static const bool ready = [] {
        const QString path = DatabasePath();
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        // A single transaction spans well over 50,000 inserts, most of them vitamin quantities,
        // which SQLite would otherwise commit separately.
        db.BeginTrans();
        // These tables are emptied first, so rows already in a newly created database cannot clash
        // with the fixed ids below or lengthen the lists. A table name cannot be a bound
        // parameter, hence the joined string.
        for (const char* table : {"vitamin", "ed_izmer", "product_group", "STORAGES", "type_eating"}) {
            db.Execute(QStringLiteral("delete from ") + QString::fromLatin1(table));
        }
        db.Execute(QStringLiteral("insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)"));
        db.Execute(QStringLiteral("insert into product_group (id, pname) values (1, 'Крупы')"));
        db.Execute(QStringLiteral("insert into STORAGES (IDSS, name) values (1, 'Основной')"));
        db.Execute(QStringLiteral("insert into type_eating (id, ename, shname, status) values (1, 'Сад', 'Сад', -1)"));
        for (int v = 1; v <= kVitamins; ++v) {
            db.Execute(QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values (?,?,?,-1)"),
                       {v, QStringLiteral("Вещество %1").arg(v), QStringLiteral("V%1").arg(v)});
        }
        for (int p = 1; p <= kProducts; ++p) {
            db.Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer, id_product_group, "
                                      "time_period, rule_okr) values (?,?,1,1,2,3)"),
                       {p, QStringLiteral("Продукт %1").arg(p)});
            // Every sixth vitamin, from 1 to 55, gives each product 10 quantities and the table
            // 50,000 rows. Most of a card's 60 vitamins thus have no stored value.
            for (int v = 1; v <= kVitamins; v += 6) {
                db.Execute(QStringLiteral("insert into vitamin_quantity (id_product, id_vitamin, "
                                          "quantity) values (?,?,?)"),
                           {p, v, 0.5 * v});
            }
        }
        for (int lot = 1; lot <= kLots; ++lot) {
            // Status -1 with its own date makes the lot count without a receipt. Lot 1000, for
            // example, holds product 1001 at cost 16, as 1000 % 7 is 6.
            db.Execute(QStringLiteral("insert into storage (id, id_product, id_ed_izmer, quantity, "
                                      "cost, status, rddate, IDSS) values (?,?,1,100,?,-1,#01/10/2024#,1)"),
                       {lot, (lot % kProducts) + 1, 10.0 + lot % 7});
            // Expense n draws on lot n, which is why the benchmarks can use 1000 for both. The row
            // names no document, and HandWrittenLots counts an expense only through an approved
            // one.
            db.Execute(QStringLiteral("insert into expense (id, id_storage, quantity, id_type_eating) "
                                      "values (?,?,1,1)"),
                       {lot, lot});
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

void OpenCard(benchmark::State& state, int mode, int id) {
    jet::Database& db = Collection();
    for (auto _ : state) {
        // LoadRecordCard is handed just the database and an empty card, so the kind and the record
        // to open travel through these globals. Setting them on every pass keeps a change made
        // during one load from reaching the next.
        RefKind = mode;
        CurrentRecordId = id;
        CopyRowFlag = false;
        CardContext.rowRefId = id;
        RecordCardState card;
        benchmark::DoNotOptimize(LoadRecordCard(db, card));
        benchmark::DoNotOptimize(card.fields.size());
    }
}

void BM_ProductCard(benchmark::State& state) {
    OpenCard(state, 12, 2500);
}
void BM_ExpenseRowCard(benchmark::State& state) {
    OpenCard(state, 22, 1000);
}

// The same reads written straight for SQLite on the same file, every column read.
int Rows(sqlite3* handle, const char* sql, int parameter = 0) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    // Zero means that the query takes no parameter, so this helper cannot be used to look up id 0.
    if (parameter != 0) {
        sqlite3_bind_int(statement, 1, parameter);
    }
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // SQLite hands out column values on request, so each one is asked for as text to make the
        // reading and conversion count.
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

void BM_ProductCardBySqlite(benchmark::State& state) {
    sqlite3* handle = Collection().handle();
    for (auto _ : state) {
        // Product 2500 is the one BM_ProductCard opens; the two ids must change together.
        int rows = Rows(handle, "select * from products where id=?", 2500);
        rows += Rows(handle, "select id, shname from vitamin");
        rows += Rows(handle, "select id_vitamin, quantity from vitamin_quantity where id_product=?", 2500);
        rows += Rows(handle, "select id, pname from product_group order by pname");
        rows += Rows(handle, "select id, ename from ed_izmer order by id");
        rows += Rows(handle, "select shnamev from valuta where status=-1");
        benchmark::DoNotOptimize(rows);
    }
}

// The stock lots an expense line can take, as the card lists them: every approved lot received
// before tomorrow with its balance after approved expenses and write-offs, captioned with its
// product, date or receipt number, balance, unit and price, sorted by product, caption and id.
std::vector<ChoiceListItem> HandWrittenLots(sqlite3* handle) {
    // Expenses and write-offs are summed per lot in grouped subqueries before they are joined, so
    // a lot with many lines still gives one row. Each sum is held at zero or above, so a negative
    // total cannot raise the balance. ?1 replaces a missing lot date and ?2 is the exclusive upper
    // limit for dates.
    static const char* sql =
        "select p.pname, s.id, s.status, coalesce(s.rddate, ?1), r.rdate, r.\"№docum\", e.ename, "
        "s.cost, s.quantity - max(coalesce(ex.q, 0), 0) - max(coalesce(wo.q, 0), 0) "
        "from storage s join storages ss on ss.IDSS = s.IDSS "
        "left join receipt r on r.id = s.id_receipt "
        "join products p on p.id = s.id_product join ed_izmer e on e.id = s.id_ed_izmer "
        "left join (select x.id_storage, sum(x.quantity) as q from expense x join expence_docum d "
        "on d.id = x.id_expence_docum where d.status = -1 and d.ddate < ?2 group by "
        "x.id_storage) ex on ex.id_storage = s.id "
        "left join (select w.id_storage, sum(w.quantity) as q from spisanie_point w join spisanie "
        "sp on sp.id = w.id_spisanie where sp.status = -1 and sp.wdate < ?2 group by "
        "w.id_storage) wo on wo.id_storage = s.id "
        "where (case when s.status = -1 then -1 else r.status end) = -1 "
        "and (case when s.status = -1 then coalesce(s.rddate, ?1) else r.rdate end) < ?2";
    sqlite3_stmt* currency = nullptr;
    sqlite3_prepare_v2(handle, "select shnamev from valuta where status=-1", -1, &currency,
                       nullptr);
    // The text is copied into a QString before the statement is finalized. With no active currency
    // it stays empty, and the captions simply end after the price and a space.
    const QString currencyText =
        sqlite3_step(currency) == SQLITE_ROW ? direct::ColumnText(currency, 0) : QString();
    sqlite3_finalize(currency);

    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    const QDate tomorrow = QDate::currentDate().addDays(1);
    sqlite3_bind_double(statement, 1, jet::Value::Date(QDate(1990, 1, 1)).toDateSerial());
    sqlite3_bind_double(statement, 2, jet::Value::Date(tomorrow).toDateSerial());
    struct Lot {
        QString name;  // trimmed, as the list sorts by it
        QString storname;
        ChoiceListItem item;
    };
    std::vector<Lot> lots;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Lot lot;
        lot.name = direct::ColumnText(statement, 0).trimmed();
        const int id = sqlite3_column_int(statement, 1);
        // A lot with its own approval is captioned by its date and a dash, any other by its
        // receipt's date and number. The query lets the second kind through only when the receipt
        // has status -1, so a receipt row exists here.
        if (sqlite3_column_int(statement, 2) == -1) {
            lot.storname = direct::DayText(sqlite3_column_double(statement, 3)) + QLatin1Char('-');
        } else {
            // An empty receipt number is replaced by a "б/н" mark with the lot's id, which keeps
            // such lots distinguishable in the list.
            const QString number = direct::ColumnText(statement, 5);
            lot.storname = direct::DayText(sqlite3_column_double(statement, 4)) +
                           QStringLiteral("  №") +
                           (number.isEmpty() ? QStringLiteral("б/н (%1)").arg(id) : number);
        }
        // Rounds to thousandths, with ties going to the even neighbour under the default mode: 2.5
        // thousandths become 2, where std::round would give 3.
        const double rest = std::nearbyint(sqlite3_column_double(statement, 8) * 1000) / 1000;
        // The caption uses the product name as stored, while sorting uses the trimmed copy.
        lot.item.text = direct::ColumnText(statement, 0) + QLatin1Char(' ') + lot.storname + QStringLiteral(" количество = ") +
                        direct::NumberText(rest) + QLatin1Char(' ') + direct::ColumnText(statement, 6) +
                        QStringLiteral(" по цене ") +
                        direct::NumberText(sqlite3_column_double(statement, 7)) + QLatin1Char(' ') +
                        currencyText;
        lot.item.id = id;
        lots.push_back(std::move(lot));
    }
    sqlite3_finalize(statement);
    // QString::compare goes by character codes, so "Продукт 10" comes before "Продукт 2". Each lot
    // here has a product of its own, so the name alone decides; caption and id settle the order
    // when lots share a product. CheckLots compares by position, so this order has to match the
    // card's.
    std::sort(lots.begin(), lots.end(), [](const Lot& a, const Lot& b) {
        if (const int byName = a.name.compare(b.name); byName != 0) {
            return byName < 0;
        }
        if (const int byCaption = a.storname.compare(b.storname); byCaption != 0) {
            return byCaption < 0;
        }
        return a.item.id < b.item.id;
    });
    std::vector<ChoiceListItem> items;
    items.reserve(lots.size());
    for (Lot& lot : lots) {
        items.push_back(std::move(lot.item));
    }
    return items;
}

// The program's lot list must hold the same items as the hand-written one before either is
// timed.
void CheckLots(benchmark::State& state) {
    RefKind = 22;
    CurrentRecordId = 1000;
    CopyRowFlag = false;
    CardContext.rowRefId = 1000;
    RecordCardState card;
    LoadRecordCard(Collection(), card);
    const std::vector<ChoiceListItem> expected = HandWrittenLots(Collection().handle());
    for (const CardField& field : card.fields) {
        // The lot list is recognised by its length alone, 2,000 items here, which the short lists
        // of the other fields do not reach.
        if (field.items.size() != expected.size()) {
            continue;
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (field.items[i].text != expected[i].text || field.items[i].id != expected[i].id) {
                // Reports only the first difference, with both captions and ids, as one shifted
                // item would make all the later ones differ too.
                const std::string message =
                    QStringLiteral("lot %1 differs: program \"%2\" (%3), hand-written \"%4\" (%5)")
                        .arg(i)
                        .arg(field.items[i].text)
                        .arg(field.items[i].id)
                        .arg(expected[i].text)
                        .arg(expected[i].id)
                        .toStdString();
                state.SkipWithError(message.c_str());
                return;
            }
        }
        // The first list of the right length decides the outcome; later fields are not looked at.
        return;
    }
    state.SkipWithError("the card has no list of as many lots as the hand-written query");
}

// Covers the expense row, the lot list, the types of eaters and the storage name. The full cost of
// HandWrittenLots is included: preparing, building captions and sorting.
void BM_ExpenseRowCardBySqlite(benchmark::State& state) {
    // If the lists differ, the state is already marked as skipped and the loop below runs no
    // iterations, so no return is needed here.
    CheckLots(state);
    sqlite3* handle = Collection().handle();
    for (auto _ : state) {
        int rows = Rows(handle, "select * from expense where id=?", 1000);
        rows += static_cast<int>(HandWrittenLots(handle).size());
        rows += Rows(handle, "select id, shname from type_eating where status<>0 order by shname");
        rows += Rows(handle, "select name from storages ss join storage s on s.IDSS=ss.IDSS where s.id=?", 1000);
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_ProductCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductCardBySqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpenseRowCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpenseRowCardBySqlite)->Unit(benchmark::kMillisecond);

}  // namespace

// Sets up the application, number format and settings paths, in that order, before any benchmark
// can open the database.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    // Lives until main returns, so the redirected paths stay valid for the whole benchmark run.
    QTemporaryDir settingsFolder;
    qputenv("NUTRICON_HOME", settingsFolder.filePath("home").toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.filePath("config"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

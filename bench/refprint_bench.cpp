// The all-groups products printout of 2,000 products with 15 vitamins, filled through the
// workbook model and saved, against the same cells written with the xlsx writer straight from
// one hand-written SQLite query; and the vitamin journal fill of a year (250 approved
// menu-requirements, 10 preparations) against one hand-written SQLite statement giving the same
// rows. Both sides are compared once before timing.
// Run: build/bench/refprint_bench

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDate>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "common/app_database.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/locale/numeric_locale.h"
#include "platform/sheet/workbook.h"
#include "refprint/product_sheet.h"
#include "refprint/vitamin_journal_fill.h"

namespace {

// The id ranges are kept apart by these values: ordinary groups run from 1 to 20 and products from
// 1 to 2000, while the preparations take group 100 and ids 5001 to 5010. Raising kGroups to 100 or
// kProducts past 5000 would make the inserts collide.
constexpr int kGroups = 20;
constexpr int kProducts = 2000;
constexpr int kVitamins = 15;
constexpr int kRequirements = 250;
constexpr int kPreparations = 10;
// The statement in FillBySqlite has this number written into its text, so the two must change
// together.
constexpr int kPreparationGroup = 100;
constexpr int kFirstPreparation = 5001;
constexpr int kMeals = 4;
constexpr int kDishesPerMeal = 5;
// A Monday. 250 working days from here end on Friday 22 December 2023, inside the range that is
// filled. kYearEnd is computed from this constant at start-up, so it has to stay defined after it.
const QDate kYearStart(2023, 1, 9);

// Made on the first call; QTemporaryDir deletes it, with the databases and printouts inside, when
// the static is destroyed at exit.
QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

void Exec(jet::Database& db, const char* sql) {
    sqlite3_exec(db.handle(), sql, nullptr, nullptr, nullptr);
}

// Runs `sql` once per row of `rows`, binding its numbers in order.
void InsertRows(jet::Database& db, const char* sql, const std::vector<std::vector<double>>& rows) {
    sqlite3_stmt* statement = nullptr;
    // Prepared once for all rows. Bindings survive a reset, so each row has to supply a value for
    // each placeholder, or the previous row's value would be stored again.
    sqlite3_prepare_v2(db.handle(), sql, -1, &statement, nullptr);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            // SQLite numbers parameters from 1. Ids go in as doubles too, and a column with
            // integer affinity stores 3.0 as the integer 3.
            sqlite3_bind_double(statement, static_cast<int>(i) + 1, row[i]);
        }
        sqlite3_step(statement);
        // A stepped statement takes no new bindings until it is reset.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

void AddProducts(jet::Database& db) {
    db.Execute(QStringLiteral("insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)"));
    for (int g = 1; g <= kGroups; ++g) {
        // The number is padded to two digits so that sorting by name gives numeric order: group 2
        // becomes 02 and stays ahead of 10.
        db.Execute(QStringLiteral("insert into product_group (id, pname) values (?, ?)"),
                   {g, QStringLiteral("Группа %1").arg(g, 2, 10, QLatin1Char('0'))});
    }
    for (int p = 1; p <= kProducts; ++p) {
        // Product 1 goes to group 2 and product 20 to group 1, with 100 products in each group. p
        // % 6 and p % 5 reach 0 to 5 and 0 to 4, so each branch of the two CASE expressions in
        // PrintProductsBySqlite is met, ELSE included.
        db.Execute(
            QStringLiteral("insert into products (id, pname, id_product_group, "
                           "id_ed_izmer, schif, protein, fat, carbohyd, calories, "
                           "time_storage, time_period, rule_okr, procNe, plpris) values "
                           "(?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {p, QStringLiteral("Продукт %1").arg(p, 4, 10, QLatin1Char('0')), p % kGroups + 1,
             QStringLiteral("%1").arg(p, 5, 10, QLatin1Char('0')), 1.5 + p % 7, 0.25 * (p % 9),
             10.0 + p % 13, 50.0 + p % 300, p % 10, p % 6, p % 5, p % 30, 20.0 + p % 100});
    }
    // Ids 1 to 15 are given explicitly below and the printout has one column per vitamin, so rows
    // already in the table must go first.
    Exec(db, "delete from vitamin");
    std::vector<std::vector<double>> vitamins;
    std::vector<std::vector<double>> contents;
    for (int v = 1; v <= kVitamins; ++v) {
        db.Execute(QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values (?, "
                                  "?, ?, -1)"),
                   {v, QStringLiteral("Витамин %1").arg(v), QStringLiteral("V%1").arg(v)});
        // The step is 2, 3 and 1 in turn as v grows, which leaves gaps: product 1 has all 15
        // vitamins, product 2 just 3, 6, 9, 12 and 15. The printout therefore has to cope with
        // missing amounts.
        for (int p = 1; p <= kProducts; p += (v % 3) + 1) {
            contents.push_back({double(p), double(v), 0.01 * ((p * v) % 500)});
        }
    }
    InsertRows(db, "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (?,?,?)",
               contents);
}

void AddYearOfRequirements(jet::Database& db) {
    db.Execute(QStringLiteral("insert into product_group (id, pname) values (?, 'Витамины')"),
               {kPreparationGroup});
    // These products get no vitamin_quantity rows, so the printout also meets products whose list
    // of contents is NULL.
    for (int k = 0; k < kPreparations; ++k) {
        db.Execute(
            QStringLiteral("insert into products (id, pname, id_product_group, "
                           "id_ed_izmer) values (?, ?, ?, 1)"),
            {kFirstPreparation + k, QStringLiteral("Препарат %1").arg(k), kPreparationGroup});
    }
    for (int m = 1; m <= kMeals; ++m) {
        // Times are fractions of a day, from 0.4 for the first meal, which is 09:36, to 0.7 for
        // the fourth.
        db.Execute(QStringLiteral("insert into eating (id, ename, [time]) values (?, ?, ?)"),
                   {m, QStringLiteral("Прием %1").arg(m), jet::Value(0.3 + 0.1 * m)});
    }
    std::vector<std::vector<double>> headers, menus, lines, eaters, issues;
    int line = 0;
    QDate day = kYearStart;
    for (int r = 1; r <= kRequirements; ++r) {
        // dayOfWeek counts Monday as 1. After a Friday the day becomes Saturday, and this loop
        // moves it on to Monday.
        while (day.dayOfWeek() > 5) {
            day = day.addDays(1);
        }
        headers.push_back({double(r), jet::DateToSerial(day)});
        menus.push_back({double(r), double(r)});
        for (int m = 1; m <= kMeals; ++m) {
            for (int d = 1; d <= kDishesPerMeal; ++d) {
                // Runs on through all requirements, 20 to each and 5,000 in all, as it is the id
                // that the eaters' rows refer to.
                ++line;
                // Dishes 1 to 5 belong to meal 1, 6 to 10 to meal 2 and so on; the third dish of
                // meal 2 is 8.
                const int dish = (m - 1) * kDishesPerMeal + d;
                lines.push_back({double(line), double(r), double(dish), double(m)});
                eaters.push_back({double(line), 1, double(20 + (r + d) % 7)});
                eaters.push_back({double(line), 2, double(10 + (r + m) % 5)});
            }
        }
        for (int k = 0; k < kPreparations; ++k) {
            const int meal = k % kMeals + 1;
            // Must name a dish that the loop above put into the same meal, or the journal would
            // find no eaters for it. For k = 6 the meal is 3 and the dish 2 * 5 + 1 + 1 = 12,
            // within 11 to 15. The ten preparations fall on ten different dishes.
            const int dish = (meal - 1) * kDishesPerMeal + k % kDishesPerMeal + 1;
            for (int type = 1; type <= 2; ++type) {
                // The two types of eaters get separate lines that the fill has to add up:
                // preparation k = 0 is issued 0.05 and 0.1, so its journal quantity is 0.15.
                issues.push_back({double(r), double(kFirstPreparation + k), double(meal),
                                  double(dish), double(type), 0.05 * (type + k % 3)});
            }
            // An ordinary product on the same dish, from one of groups 2 to 11, which the fill
            // must leave out of the journal.
            issues.push_back({double(r), double(k + 1), double(meal), double(dish), 1, 1.5});
        }
        day = day.addDays(1);
    }
    InsertRows(db, "insert into MENUTR (IDM, date, status) values (?, ?, -1)", headers);
    InsertRows(db, "insert into MENUTM (IDM, ID_day_menu) values (?, ?)", menus);
    InsertRows(db,
               "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) "
               "values (?, ?, ?, ?)",
               lines);
    InsertRows(db,
               "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) "
               "values (?, ?, ?)",
               eaters);
    InsertRows(db,
               "insert into MENUTR_POINT (IDM, id_product, id_eating, id_card, "
               "id_type_eating, kolv) values (?, ?, ?, ?, ?, ?)",
               issues);
}

jet::Database& Collection() {
    // The initializer of the static runs once, so the benchmarks share one filled database. The
    // settings path is set before anything is opened, because QSettings::setPath does not affect
    // settings objects that already exist.
    static const bool ready = [] {
        qputenv("NUTRICON_HOME", Folder().filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder().filePath("config"));
        const QString path = Folder().filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        // One transaction around the whole fill; SQLite would otherwise commit after each of the
        // tens of thousands of inserts.
        db.BeginTrans();
        AddProducts(db);
        AddYearOfRequirements(db);
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

QString Printout(const char* name) {
    return Folder().filePath(QString::fromLatin1(name));
}

// The products printout.

void PrintProductsByProgram(jet::Database& db, const QString& path) {
    // Building, filling and saving are all timed, matching the query, cell writing and
    // workbook_close of the other side. The callback does nothing, so it adds no work of its own.
    sheet::Workbook book;
    FillProductSheet(db, book, std::nullopt, [](int, int) {});
    book.SaveAs(path);
}

void PrintProductsBySqlite(jet::Database& db, const QString& path) {
    // One row per product; its vitamin contents and the vitamins of the calculations come
    // along as "id:value" lists.
    static const char* const kSql =
        "SELECT pg.id, pg.pname, p.pname, e.ename, p.schif, p.protein, p.fat, p.carbohyd, "
        "p.calories, p.time_storage || ' ' || CASE p.time_period WHEN 1 THEN 'час.' WHEN 2 THEN "
        "'сут.' WHEN 3 THEN 'нед.' WHEN 4 THEN 'мес.' WHEN 5 THEN 'г.' ELSE '' END, CASE "
        "p.rule_okr WHEN 1 THEN 'целых (1)' WHEN 2 THEN 'десятых (1,5)' WHEN 3 THEN 'сотых "
        "(1,55)' WHEN 4 THEN 'тысячных (1,555)' ELSE '' END, p.procNe, p.plpris, q.contents, "
        "(SELECT group_concat(id || ':' || shname, '|') FROM (SELECT id, shname FROM vitamin "
        "WHERE ispCard=-1 ORDER BY id)) FROM products p JOIN product_group pg ON "
        "pg.id=p.id_product_group JOIN ed_izmer e ON e.id=p.id_ed_izmer LEFT JOIN (SELECT "
        "id_product, group_concat(id_vitamin || ':' || REPLACE(quantity, ',', '.'), '|') AS "
        "contents FROM vitamin_quantity GROUP BY id_product) q ON q.id_product=p.id ORDER BY "
        "pg.pname, pg.id, p.pname";
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* cell = workbook_add_format(workbook);
    format_set_border(cell, LXW_BORDER_THIN);
    format_set_font_name(cell, "Arial");
    lxw_format* title = workbook_add_format(workbook);
    format_set_bold(title);
    format_set_font_size(title, 14);
    format_set_align(title, LXW_ALIGN_CENTER);
    // Horizontal and vertical alignment are separate settings in the format, so the second call
    // does not undo the first.
    format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);

    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.handle(), kSql, -1, &statement, nullptr);
    // Copies the text, since SQLite's pointer does not outlast the next step. A NULL column gives
    // a null pointer, which becomes an empty array.
    const auto text = [&](int column) {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    };
    lxw_format* heading = workbook_add_format(workbook);
    format_set_border(heading, LXW_BORDER_THIN);
    format_set_font_name(heading, "Arial");
    format_set_bold(heading);
    int row = 3;  // 0-based: the first product row is sheet row 4
    int product = 0;
    int groupId = -1;
    std::vector<int> vitaminIds;
    for (; sqlite3_step(statement) == SQLITE_ROW; ++row) {
        // The vitamin list in column 14 is the same in each row, so it is split once, from the
        // first. vitaminIds fixes the column order for captions and amounts alike: an entry 1:V1
        // gives id 1 and the caption "V1, мг" in column 12.
        if (++product == 1) {
            for (const QByteArray& vitamin : text(14).split('|')) {
                const int column = 12 + static_cast<int>(vitaminIds.size());
                vitaminIds.push_back(vitamin.left(vitamin.indexOf(':')).toInt());
                const QByteArray caption = vitamin.mid(vitamin.indexOf(':') + 1) + ", мг";
                worksheet_write_string(sheet, 2, column, caption.constData(), cell);
            }
        }
        // Each group's name on a row of its own above its products, across the table.
        const int id = sqlite3_column_int(statement, 0);
        // Works because the query sorts by group name and then id, which keeps a group's rows
        // together and two groups of one name apart. The starting value -1 matches no group, so
        // the first row opens one.
        if (id != groupId) {
            groupId = id;
            worksheet_merge_range(sheet, row, 0, row, 11 + kVitamins, text(1).constData(), heading);
            ++row;
        }
        // Numbering runs on across groups and skips their heading rows, because product and row
        // are counted separately.
        worksheet_write_number(sheet, row, 0, product, cell);
        // Query columns 2 to 12 land one column to the left, after the number in column 0. The
        // type SQLite reports for the value decides between text and number, and a NULL leaves the
        // cell unwritten.
        for (int c = 2; c <= 12; ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_TEXT) {
                worksheet_write_string(sheet, row, c - 1, text(c).constData(), cell);
            } else if (sqlite3_column_type(statement, c) != SQLITE_NULL) {
                worksheet_write_number(sheet, row, c - 1, sqlite3_column_double(statement, c),
                                       cell);
            }
        }
        // Starts at zero, so a vitamin missing from the product's list is printed as 0 instead of
        // an empty cell. An empty list splits into one empty entry whose id reads as 0, which
        // matches no vitamin.
        std::vector<double> amounts(vitaminIds.size(), 0.0);
        for (const QByteArray& content : text(13).split('|')) {
            const int vitamin = content.left(content.indexOf(':')).toInt();
            for (std::size_t v = 0; v < vitaminIds.size(); ++v) {
                if (vitaminIds[v] == vitamin) {
                    amounts[v] = content.mid(content.indexOf(':') + 1).toDouble();
                }
            }
        }
        for (std::size_t v = 0; v < amounts.size(); ++v) {
            worksheet_write_number(sheet, row, 12 + static_cast<int>(v), amounts[v], cell);
        }
    }
    sqlite3_finalize(statement);
    // The title can come last because workbook_new keeps the cells in memory; workbook_close
    // writes the file and frees the workbook.
    worksheet_merge_range(sheet, 0, 0, 0, 11 + kVitamins, "Продукты", title);
    workbook_close(workbook);
}

// The rows of sheet rows 4.. of a saved printout, every cell's text, for the comparison.
QStringList SheetRows(const QString& path, int rows) {
    sheet::Workbook book;
    book.open(path);
    const sheet::Worksheet ws = book.ActiveSheet();
    QStringList texts;
    // Cells counts from 1 while the writer above counts from 0, so this starts at the row of
    // vitamin captions. With rows = 40 it reads sheet rows 3 to 43, which is 41 strings.
    for (int r = 3; r < 4 + rows; ++r) {
        QStringList cells;
        // Goes one column beyond the 27 that the table fills, so a stray value there also shows up
        // as a difference.
        for (int c = 1; c <= 13 + kVitamins; ++c) {
            cells.append(ws.Cells(r, c).text());
        }
        texts.append(cells.join(u'|'));
    }
    return texts;
}

// The journal fill.

const QDate kYearEnd = kYearStart.addYears(1);

void FillByProgram(jet::Database& db) {
    // Emptied inside the timed work, on both sides, so that each repetition inserts the same rows
    // into an empty table.
    Exec(db, "delete from vitamin_report");
    FillVitaminJournal(db, kYearStart, kYearEnd);
}

void FillBySqlite(jet::Database& db) {
    Exec(db, "delete from vitamin_report");
    sqlite3_stmt* statement = nullptr;
    // Issues and eaters are summed in separate subqueries before they are joined; a direct join
    // would repeat each issue line for each type of eaters. For the first day and preparation the
    // issue is 0.05 + 0.1 = 0.15 and the eaters 22 + 12 = 34, so the share is round(0.15 / 34, 3)
    // = 0.004. Without eaters it stays NULL.
    sqlite3_prepare_v2(
        db.handle(),
        "INSERT INTO vitamin_report (id_vitamin, id_cards_recipes, vdate, time1, time2, "
        "quantity_eatings, qv, quantity_vita, PRO) "
        "SELECT t.id_product, t.id_card, t.date, e.time, e.time, n.eaters, t.qv, "
        "CASE WHEN n.eaters > 0 THEN round(t.qv / n.eaters, 3) END, -1 FROM ("
        " SELECT r.IDM, r.date, mp.id_product, mp.id_card, mp.id_eating, SUM(mp.kolv) AS qv"
        " FROM MENUTR r JOIN MENUTR_POINT mp ON mp.IDM=r.IDM JOIN products p ON"
        " p.id=mp.id_product WHERE r.status=-1 AND r.date>=?1 AND r.date<?2 AND"
        " p.id_product_group=100 GROUP BY r.IDM, mp.id_product, mp.id_card, mp.id_eating) t"
        " JOIN eating e ON e.id=t.id_eating LEFT JOIN ("
        " SELECT m.IDM, d.id_card_recipe, d.id_eating, SUM(q.quantity) AS eaters FROM MENUTM m"
        " JOIN day_menu_point d ON d.id_day_menu=m.ID_day_menu JOIN quantity_eating q ON"
        " q.id_day_menu_point=d.id GROUP BY m.IDM, d.id_card_recipe, d.id_eating) n"
        " ON n.IDM=t.IDM AND n.id_card_recipe=t.id_card AND n.id_eating=t.id_eating",
        -1, &statement, nullptr);
    sqlite3_bind_double(statement, 1, jet::DateToSerial(kYearStart));
    // The query takes dates below ?2, so the day after kYearEnd is bound to keep kYearEnd itself
    // in, even where a serial carries a time of day.
    sqlite3_bind_double(statement, 2, jet::DateToSerial(kYearEnd.addDays(1)));
    sqlite3_step(statement);
    sqlite3_finalize(statement);
}

QStringList JournalRows(jet::Database& db) {
    QStringList rows;
    // The sort makes the two lists comparable whichever order the rows were inserted in. Three
    // decimals hide the last-digit noise of adding doubles in a different order.
    jet::Recordset r = db.OpenRecordset(
        QStringLiteral("select * from vitamin_report order by vdate, id_cards_recipes, "
                       "id_vitamin"),
        jet::RecordsetType::Snapshot);
    for (; !r.EOF_(); r.MoveNext()) {
        rows.append(QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(r.value(QStringLiteral("vdate")).toDate().toString(Qt::ISODate))
                        .arg(r.value(QStringLiteral("id_cards_recipes")).toInt())
                        .arg(r.value(QStringLiteral("id_vitamin")).toInt())
                        .arg(r.value(QStringLiteral("quantity_eatings")).toInt())
                        .arg(r.value(QStringLiteral("qv")).toDouble(), 0, 'f', 3)
                        .arg(r.value(QStringLiteral("quantity_vita")).toDouble(), 0, 'f', 3));
    }
    return rows;
}

void BM_ProductsPrintout_Program(benchmark::State& state) {
    jet::Database& db = Collection();
    // Both sheets are made and compared before the loop, so the check costs no measured time. A
    // mismatch ends the benchmark with an error in place of a timing.
    PrintProductsByProgram(db, Printout("program.xlsx"));
    PrintProductsBySqlite(db, Printout("sqlite.xlsx"));
    const QStringList program = SheetRows(Printout("program.xlsx"), 40);
    const QStringList handWritten = SheetRows(Printout("sqlite.xlsx"), 40);
    for (qsizetype row = 0; row < program.size(); ++row) {
        if (program[row] != handWritten[row]) {
            // The message gives the sheet row: index 0 of the list is sheet row 3.
            const std::string message =
                QStringLiteral(
                    "the printout and the hand-written sheet disagree in row %1: [%2] "
                    "against [%3]")
                    .arg(row + 3)
                    .arg(program[row], handWritten[row])
                    .toStdString();
            state.SkipWithError(message.c_str());
            return;
        }
    }
    for (auto _ : state) {
        PrintProductsByProgram(db, Printout("program.xlsx"));
    }
}

// Has no check of its own; BM_ProductsPrintout_Program compares the two sheets.
void BM_ProductsPrintout_HandWrittenXlsx(benchmark::State& state) {
    jet::Database& db = Collection();
    for (auto _ : state) {
        PrintProductsBySqlite(db, Printout("sqlite.xlsx"));
    }
}

void BM_VitaminJournalFill_Program(benchmark::State& state) {
    jet::Database& db = Collection();
    FillByProgram(db);
    const QStringList program = JournalRows(db);
    FillBySqlite(db);
    // The expected count of 250 * 10 = 2,500 rows catches the case where both fills agree because
    // both came out empty.
    if (program != JournalRows(db) || program.size() != kRequirements * kPreparations) {
        state.SkipWithError("the fill and the hand-written statement disagree");
        return;
    }
    for (auto _ : state) {
        // On the first pass the table still holds the statement's rows; the delete in
        // FillByProgram removes them.
        FillByProgram(db);
    }
    state.counters["rows"] = static_cast<double>(program.size());
}

void BM_VitaminJournalFill_HandWrittenSqlite(benchmark::State& state) {
    jet::Database& db = Collection();
    for (auto _ : state) {
        FillBySqlite(db);
    }
}

}  // namespace

BENCHMARK(BM_ProductsPrintout_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsPrintout_HandWrittenXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VitaminJournalFill_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VitaminJournalFill_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Placed after the QCoreApplication, whose constructor takes over the user's locale on Unix,
    // where the decimal sign may be a comma.
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    // Builds the data before the benchmarks start; their own calls then just return the ready
    // database.
    Collection();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

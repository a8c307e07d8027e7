// The menu-requirement in the new template and in the official form (header repeated on every
// page), for 150 products and 8 types of eaters (6 children's, 2 staff) eating 30 dishes of 10
// products each, grouped by meals. Filled: the data read through the database layer and the
// sheet filled from the template through the workbook layer, then saved; Direct: the same data
// (lot prices and category costs included) read with hand-written SQLite statements and the
// saved file's cells written with the xlsx writer: the template's captions, merges, looks, table
// borders, formulas with their values, column widths, row heights, page set-up and page breaks.
// Before the timing both sides save once and the distinct values their files show are compared.
// Cold: one run, the first of its side; warm: the average of repeated runs.
// Run: build/bench/requirement_print_forms_bench

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/app_database.h"
#include "common/printout_files.h"
#include "common/program_values.h"
#include "db/open_database.h"
#include "form_options.h"
#include "platform/settings/settings.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet/zip_archive.h"
#include "platform/shell/open_document.h"
#include "print_forms_direct.h"
#include "requirement_printouts/new_template_data.h"
#include "requirement_printouts/new_template_sheet.h"
#include "requirement_printouts/official_form_data.h"
#include "requirement_printouts/official_form_sheet.h"

namespace {

// Times two printed forms of one requirement, each filled through the workbook layer and written
// by hand. Store() builds the folder, the templates and the database once, and all four writers
// work on them. The writers share one shape, a path in and success out, so CompareValues() can
// take them as pointers and Run() as template arguments. CellValues() reduces a saved file to a
// set of texts and numbers, and main() starts the timing only if these sets agree for both forms.
constexpr int kProducts = 150;
constexpr int kDishes = 30;
constexpr int kTypes = 8;  // 1-6 children, 7-8 staff

void Exec(sqlite3* handle, const std::string& sql) {
    sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
}

// The first call does the work and later ones only return the database. ScratchPath() reads the
// home folder from the variable set here, so Store() must have run before it.
jet::Database& Store() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        // QSettings objects made earlier would keep their old folder, so this comes before
        // WriteSetting() below.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        QDir(folder.path()).mkpath(QStringLiteral("home/Шаблоны"));
        for (const char* name : {"Меню-требование№299", "Меню-требование (ОКУД 0504202)"}) {
            QFile::copy(QStringLiteral(TEMPLATE_FOLDER) + QLatin1Char('/') +
                            QString::fromUtf8(name) + QStringLiteral(".xltx"),
                        TemplatePath(QString::fromUtf8(name)));
        }
        shell::SetDesktopOpeningEnabled(false);
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        settings::WriteSetting(settings::kSettingsSection, QStringLiteral("tochOkrugl"),
                               QStringLiteral("2"));
        sqlite3* h = AppDatabase().handle();
        Exec(h, "begin");
        Exec(h, "update INF set naim='Детский сад №5', famdir='Петрова', imdir='Анна'");
        Exec(h, "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)");
        Exec(h, "insert into type_menu (id, tname, status) values (1, 'Основное', 2)");
        for (int n = 1; n <= kProducts; ++n) {
            const std::string id = std::to_string(n);
            Exec(h, "insert into products (id, pname, id_ed_izmer, schif, plpris) values (" + id +
                        ", 'Продукт " + std::to_string(1000 + n) + "', 1, '0" + id + "', " +
                        std::to_string(10 + n) + ")");
            // One lot for each product, priced 50 to 56 by n % 7: product 7 costs 50 and product
            // 150 costs 53.
            Exec(h, "insert into storage (id_product, id_ed_izmer, cost, status, idss) values (" +
                        id + ", 1, " + std::to_string(50 + n % 7) + ", -1, 1)");
        }
        // pes marks the staff: -1 for types 7 and 8, 0 for the six children's types.
        for (int t = 1; t <= kTypes; ++t) {
            Exec(h,
                 "insert into type_eating (id, ename, shname, pes, kod, status, id_type_menu) "
                 "values (" +
                     std::to_string(t) + ", 'Тип', 'Тип " + std::to_string(t) + "', " +
                     (t > 6 ? "-1" : "0") + ", 'К', -1, 1)");
        }
        for (int m = 1; m <= 3; ++m) {
            Exec(h, "insert into eating (id, ename) values (" + std::to_string(m) + ", 'Прием " +
                        std::to_string(m) + "')");
        }
        Exec(h,
             "insert into day_menu (id, ddate, id_type_menu, nom, filtr) values "
             "(1, 45000, 1, '12', 0)");
        Exec(h, "insert into menutr (idm, [date], status) values (1, 45000, 0)");
        for (int d = 1; d <= kDishes; ++d) {
            const std::string dish = std::to_string(d);
            // Integer division puts dishes 1 to 10 in meal 1, 11 to 20 in meal 2 and 21 to 30 in
            // meal 3; more dishes would need a fourth meal above.
            const std::string meal = std::to_string((d - 1) / 10 + 1);
            Exec(h, "insert into card_recipes (id, cname) values (" + dish + ", 'Блюдо " + dish +
                        "')");
            Exec(h,
                 "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) "
                 "values (" +
                     dish + ", 1, " + dish + ", " + meal + ")");
            for (int t = 1; t <= kTypes; ++t) {
                const std::string type = std::to_string(t);
                const std::string output = std::to_string(100 + 10 * t);
                Exec(h,
                     "insert into quantity_eating (id_day_menu_point, id_type_eating, "
                     "quantity) values (" +
                         dish + ", " + type + ", " + std::to_string(10 + t) + ")");
                Exec(h, "insert into output (id_card_recipe, id_type_eating, output1) values (" +
                            dish + ", " + type + ", " + output + ")");
                for (int j = 0; j < 10; ++j) {
                    // Each dish starts 5 products after the one before and takes 10, so neighbours
                    // share five: dish 1 has 1 to 10, dish 2 has 6 to 15, and dish 30 wraps round
                    // with 146 to 150 and 1 to 5. Each product is thus in two dishes. Dishes 10
                    // and 11 share 51 to 55 across two meals, so some products occur under more
                    // than one meal.
                    const int product = ((d - 1) * 5 + j) % kProducts + 1;
                    // The four amounts are the same in each line and, unlike the output and the
                    // portions, do not vary with the type.
                    Exec(h,
                         "insert into menutr_point (idm, id_card, id_type_eating, id_eating, "
                         "id_product, output, kol, kolN, kolv, kolNv) values (1, " +
                             dish + ", " + type + ", " + meal + ", " + std::to_string(product) +
                             ", " + output + ", 12.5, 10, 0.625, 0.5)");
                }
            }
        }
        Exec(h, "commit");
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

// These values repeat what Store() inserts: day menu 1, requirement 1 and status 2 of the menu
// type.
PrintFormRequest Request() {
    PrintFormRequest request;
    request.dayMenuId = 1;
    request.requirementId = 1;
    request.menuTypeStatus = 2;
    return request;
}

QString ScratchPath(const char* name) {
    return QDir(qEnvironmentVariable("NUTRICON_HOME")).filePath(QString::fromLatin1(name));
}

// Each call opens the template afresh and saves under another path, so no run starts from a sheet
// already filled. Opening, reading the data and saving are all part of the measured time.
bool FillNewTemplateFile(const QString& path) {
    sheet::Workbook book;
    if (!book.open(TemplatePath(QStringLiteral("Меню-требование№299")))) {
        return false;
    }
    book.Worksheets(QStringLiteral("Лист1")).Select();
    const NewTemplateData data = ReadNewTemplateData(Store(), Request(), BenchFormOptions());
    FillNewTemplate(book, data, BenchFormOptions());
    return book.SaveAs(path);
}

bool FillOfficialFormFile(const QString& path) {
    sheet::Workbook book;
    if (!book.open(TemplatePath(QStringLiteral("Меню-требование (ОКУД 0504202)")))) {
        return false;
    }
    book.Worksheets(QStringLiteral("Лист1")).Select();
    const OfficialFormData data = ReadOfficialFormData(Store(), Request(), BenchFormOptions());
    FillOfficialForm(book, data, BenchFormOptions());
    return book.SaveAs(path);
}

// Fits the three-argument function of the same name to the shape that Run() and CompareValues()
// take; the leading :: picks the global one.
bool WriteNewTemplateByHand(const QString& path) {
    return ::WriteNewTemplateByHand(Store().handle(), QStringLiteral(FORMS_FOLDER), path);
}

bool WriteOfficialFormByHand(const QString& path) {
    return ::WriteOfficialFormByHand(Store().handle(), QStringLiteral(FORMS_FOLDER), path);
}

// The distinct texts and numbers of a saved file's first sheet: what the cells show.
std::set<QString> CellValues(const QString& path) {
    std::map<QString, QByteArray> entries;
    QString error;
    std::set<QString> values;
    if (!sheet::ReadZipEntries(path, &entries, &error)) {
        values.insert(QStringLiteral("unreadable: ") + error);
        return values;
    }
    // Texts by the cells that show them: the writer keeps overwritten texts in its table.
    static const QRegularExpression item(QStringLiteral("<si>(?:<t[^>]*>([^<]*)</t>)?</si>"));
    // A cell refers to a text by its position in this list, so each item must add one entry. The
    // inner group is optional for that reason: an item with no text adds an empty string, and the
    // later positions stay right.
    std::vector<QString> texts;
    for (const auto& match :
         item.globalMatch(QString::fromUtf8(entries[QStringLiteral("xl/sharedStrings.xml")]))) {
        texts.push_back(match.captured(1));
    }
    // Matches cells with a stored value; a blank that has only a look has none and is passed over.
    // The attributes must come in the order place, look, type. For a formula the stored result is
    // taken and not its text, so the writers have to save results with their formulas.
    static const QRegularExpression cell(QStringLiteral(
        "<c r=\"[A-Z]+[0-9]+\"(?: s=\"[0-9]+\")?( t=\"s\")?>(?:<f>[^<]*</f>)?<v>([^<]*)</v>"));
    for (const auto& match :
         cell.globalMatch(QString::fromUtf8(entries[QStringLiteral("xl/worksheets/sheet1.xml")]))) {
        // Group 1 is filled only for a shared text. Twelve significant digits hide the last-bit
        // differences of a sum: 0.1 + 0.2 and 0.3 both become 0.3. The word in front keeps the
        // number 12 apart from the text 12.
        if (match.captured(1).isEmpty()) {
            values.insert(QStringLiteral("number ") +
                          QString::number(match.captured(2).toDouble(), 'g', 12));
        } else {
            const auto index = static_cast<std::size_t>(match.captured(2).toInt());
            values.insert(QStringLiteral("text ") +
                          (index < texts.size() ? texts[index] : QStringLiteral("?")));
        }
    }
    return values;
}

// Says before the timing whether both sides' files show the same values; false where they do not
// (or a side fails), as the timing of two different sheets compares nothing.
bool CompareValues(const char* name, bool (*filled)(const QString&),
                   bool (*byHand)(const QString&)) {
    Store();
    const QString a = ScratchPath("check-filled.xlsx");
    const QString b = ScratchPath("check-direct.xlsx");
    if (!filled(a) || !byHand(b)) {
        std::printf("%s: a side failed to save\n", name);
        return false;
    }
    const std::set<QString> left = CellValues(a);
    const std::set<QString> right = CellValues(b);
    std::vector<QString> onlyFilled, onlyDirect;
    // set_difference needs sorted ranges, which std::set gives. It is run each way, since a value
    // may be lacking on either side.
    std::set_difference(left.begin(), left.end(), right.begin(), right.end(),
                        std::back_inserter(onlyFilled));
    std::set_difference(right.begin(), right.end(), left.begin(), left.end(),
                        std::back_inserter(onlyDirect));
    std::printf("%s: %zu distinct values; %s\n", name, left.size(),
                onlyFilled.empty() && onlyDirect.empty() ? "both sides give the same values"
                                                         : "THE SIDES DIFFER");
    // The lists stop at ten, but the verdict takes all differences into account.
    for (std::size_t i = 0; i < onlyFilled.size() && i < 10; ++i) {
        std::printf("  only filled: %s\n", qPrintable(onlyFilled[i]));
    }
    for (std::size_t i = 0; i < onlyDirect.size() && i < 10; ++i) {
        std::printf("  only direct: %s\n", qPrintable(onlyDirect[i]));
    }
    return onlyFilled.empty() && onlyDirect.empty();
}

template <bool (*Write)(const QString&)>
void Run(benchmark::State& state, const char* name) {
    Store();
    const QString path = ScratchPath(name);
    // Holds for the cold runs, which ask for one iteration. malloc_trim hands memory freed by
    // earlier work back to the system, so the side that runs second does not profit from pages the
    // first has touched.
    if (state.max_iterations == 1) {
        malloc_trim(0);
    }
    for (auto _ : state) {
        if (!Write(path)) {
            state.SkipWithError("saving failed");
            return;
        }
    }
}

void BM_NewTemplate(benchmark::State& state) {
    Run<FillNewTemplateFile>(state, "new.xlsx");
}
void BM_NewTemplateByHand(benchmark::State& state) {
    Run<WriteNewTemplateByHand>(state, "new-direct.xlsx");
}
void BM_OfficialForm(benchmark::State& state) {
    Run<FillOfficialFormFile>(state, "official.xlsx");
}
void BM_OfficialFormByHand(benchmark::State& state) {
    Run<WriteOfficialFormByHand>(state, "official-direct.xlsx");
}

}  // namespace

// Benchmarks run in the order they are registered, so the cold runs stand before the warm ones.
// Filling the database and building the expressions in CellValues() are already done by then, in
// the comparisons of main().
BENCHMARK(BM_NewTemplate)
    ->Name("Cold/NewTemplate/Filled")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewTemplateByHand)
    ->Name("Cold/NewTemplate/Direct")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficialForm)
    ->Name("Cold/OfficialForm/Filled")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficialFormByHand)
    ->Name("Cold/OfficialForm/Direct")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The same functions again under other names. Half a second of untimed running comes first, and
// the library then chooses the number of iterations.
BENCHMARK(BM_NewTemplate)
    ->Name("Warm/NewTemplate/Filled")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewTemplateByHand)
    ->Name("Warm/NewTemplate/Direct")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficialForm)
    ->Name("Warm/OfficialForm/Filled")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficialFormByHand)
    ->Name("Warm/OfficialForm/Direct")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // WriteNewTemplateByHand names two functions here, the global one and the one in the unnamed
    // namespace; the pointer type that CompareValues() asks for selects the one-argument version.
    const bool newTemplateAgrees =
        CompareValues("New template", FillNewTemplateFile, WriteNewTemplateByHand);
    const bool officialFormAgrees =
        CompareValues("Official form", FillOfficialFormFile, WriteOfficialFormByHand);
    // Looked at only after both comparisons, so both reports are printed even if the first form
    // differs.
    if (!newTemplateAgrees || !officialFormAgrees) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

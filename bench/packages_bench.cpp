/*
 * Times two imports and, for each, a replay of the rows it leaves behind. A replay benchmark first
 * runs the import once, untimed, on a database of its own, reads the resulting tables into memory
 * and then inserts those rows into a new database in every iteration. The captured rows, the
 * generated package and the temporary folder are function-local statics, made on first use and
 * kept until the program ends. The fill from the archive works through the application-wide
 * database, which has to be set before the import and closed after it, while the products import
 * takes its database as an argument.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "common/app_database.h"
#include "db/open_database.h"
#include "packages/products_package.h"
#include "packages/reference_archive.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/locale/numeric_locale.h"
#include "timed_iterations.h"

// The fill of a new database from the shipped reference archive, and the import of a products
// package of 10,000 products, each against writing the same rows with plain SQL inserts in one
// transaction. All start from a database whose schema is made.

namespace {

// The fill measured: a short stay with breakfast and lunch, the ready plan menus included.
constexpr int kMealScheme = 7;
constexpr bool kFillPlans = true;

// The folder is set up once, on the first call, which has to come before the database code runs:
// the environment variable and the settings path send the program's files into this folder and
// away from the user's own. The folder is removed when the static is destroyed at exit.
QTemporaryDir& Scratch() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        // QFile::copy does not create missing folders, so the target folder has to exist before
        // the archive is copied.
        QDir().mkpath(folder.filePath("home/Примеры"));
        QFile::copy(QStringLiteral(REFERENCE_ARCHIVE),
                    folder.filePath("home/Примеры/Блюда детского сада.zip"));
        return true;
    }();
    (void)ready;
    return folder;
}

// Makes a new numbered file per call (bench1.mdb, bench2.mdb and so on), so no iteration meets the
// rows of an earlier one. The file is created first and then passed through the opening step, and
// the caller opens it for itself from the returned path.
QString EmptyDatabase() {
    static int number = 0;
    const QString path = Scratch().filePath(QStringLiteral("bench%1.mdb").arg(++number));
    OpenAndUpgradeDatabase(path, OpenMode::Create);
    OpenAndUpgradeDatabase(path, OpenMode::Open);
    return path;
}

// This one order serves for reading the rows, emptying the tables and inserting the rows again, so
// moving a name changes all three.
const char* const kFilledTables[] = {
    "vitamin",          "ed_izmer",     "eating",  "type_culinary", "product_group", "products",
    "vitamin_quantity", "sezon",        "replace", "type_menu",     "type_eating",   "fnorms",
    "fnorms_vit",       "sobblud",      "norms",   "rasps_call",    "receptur",      "type_meal",
    "card_recipes",     "card_vitamin", "output",  "recipes",       "days",          "plan_menu"};

// One table's contents, ready to replay: the values of each row stand in the order of the columns
// named in the statement.
struct TableRows {
    QString insert;
    std::vector<std::vector<jet::Value>> rows;
};

// Every row of the tables, as inserts of all columns.
template <std::size_t N>
std::vector<TableRows> ReadRows(jet::Database& database, const char* const (&tables)[N]) {
    std::vector<TableRows> result;
    for (const char* table : tables) {
        jet::Recordset rows =
            database.OpenRecordset(QStringLiteral("select * from [%1]").arg(table));
        TableRows filled;
        QStringList columns;
        QStringList marks;
        for (int i = 0; i < rows.fieldCount(); ++i) {
            columns << u'[' + rows.fieldName(i) + u']';
            marks << QStringLiteral("?");
        }
        // A table with columns id and vname gives "INSERT INTO [vitamin] ([id],[vname]) VALUES
        // (?,?)". The brackets keep column names that are also SQL words usable. An empty table
        // still gets its statement, with no rows to run it on.
        filled.insert = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                            .arg(table, columns.join(u','), marks.join(u','));
        for (; !rows.EOF_(); rows.MoveNext()) {
            std::vector<jet::Value> values;
            for (int i = 0; i < rows.fieldCount(); ++i) {
                values.push_back(rows.value(i));
            }
            filled.rows.push_back(std::move(values));
        }
        result.push_back(std::move(filled));
    }
    return result;
}

// The rows written in one transaction into a new database whose `tables` are emptied first.
template <std::size_t N>
void InsertRows(benchmark::State& state, const std::vector<TableRows>& tables,
                const char* const (&emptied)[N]) {
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Creating, opening and emptying the database happen with the timer stopped, so the
        // inserts are measured without the cost of the schema.
        std::unique_ptr<jet::Database> database = jet::Database::Open(EmptyDatabase());
        // The seeds of a new file give way to the same rows as the import left them.
        for (const char* table : emptied) {
            database->Execute(QStringLiteral("DELETE FROM [%1]").arg(table));
        }
        state.ResumeTiming();
        // Declared after the database, so it is destroyed before it. Both are released at the end
        // of the loop body, while the timer is running.
        jet::Transaction transaction(*database);
        for (const TableRows& table : tables) {
            for (const std::vector<jet::Value>& row : table.rows) {
                database->Execute(table.insert, row);
            }
            rows += table.rows.size();
        }
        transaction.Commit();
    }
    // The total over all iterations divided by their number, which gives the rows written by one
    // fill.
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}

// Every row the package fill wrote.
const std::vector<TableRows>& FilledRows() {
    // The import runs once, on the first call, and later calls return the same rows. The tables
    // have to be read before CloseAppDatabase, since AppDatabase is the source they are read from.
    static const std::vector<TableRows> tables = [] {
        const QString path = EmptyDatabase();
        SetAppDatabase(jet::Database::Open(path));
        ImportXmlReferencePackages(ListRecipeCollections(true, false),
                                   QStringLiteral("СанПиН 2.3/2.4.3590-20"), false, kMealScheme,
                                   kFillPlans);
        std::vector<TableRows> result = ReadRows(AppDatabase(), kFilledTables);
        CloseAppDatabase();
        return result;
    }();
    return tables;
}

constexpr int kPackageProducts = 10000;

// The tables compared for the products import, again in the order used for reading, emptying and
// inserting.
const char* const kProductTables[] = {"vitamin",  "ed_izmer",         "product_group",
                                      "products", "vitamin_quantity", "sezon"};

// A products package in the shape of the shipped one: ten vitamins, three units, and products
// with their unit, group (one of fifty), three vitamin contents and a seasonal loss each.
const QString& ProductsPackage() {
    static const QString path = [] {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<entities><vitamins>";
        for (int v = 1; v <= 10; ++v) {
            xml += QStringLiteral(
                       "<vitamin><vname>Витамин %1</vname><shname>V%1</shname>"
                       "<ispCard>true</ispCard></vitamin>")
                       .arg(v)
                       .toUtf8();
        }
        xml += "</vitamins><ed_izmers>";
        for (const char* unit : {"кг", "л", "шт"}) {
            xml += QStringLiteral("<e><ename>%1</ename><koef>1000</koef></e>")
                       .arg(QString::fromUtf8(unit))
                       .toUtf8();
        }
        xml += "</ed_izmers><products>";
        // The remainder gives groups 0 to 49 with 200 products each: product 1 goes to group 1,
        // product 50 to group 0. Each product repeats its group by name, so the import meets the
        // same fifty names again and again.
        for (int p = 1; p <= kPackageProducts; ++p) {
            xml +=
                QStringLiteral(
                    "<product><pname>Продукт %1</pname><fat>1,5</fat><protein>2</protein>"
                    "<carbohyd>3</carbohyd><calories>40</calories><time_storage>5</time_storage>"
                    "<ename>кг</ename><products_group><pname>Группа %2</pname></products_group>"
                    "<vitamin_quantitys><v><shname>V1</shname><quantity>0,5</quantity></v>"
                    "<v><shname>V2</shname><quantity>1</quantity></v>"
                    "<v><shname>V3</shname><quantity>2</quantity></v></vitamin_quantitys>"
                    "<sezons><s><day_n>1</day_n><mes_n>9</mes_n><day_o>28</day_o><mes_o>2</mes_o>"
                    "<proz>20</proz></s></sezons></product>")
                    .arg(p)
                    .arg(p % 50)
                    .toUtf8();
        }
        xml += "</products></entities>";
        const QString file = Scratch().filePath(QStringLiteral("Продукты.xml"));
        QFile out(file);
        // QFile::write returns the number of bytes taken, or -1 on failure, so a short write ends
        // the run here and no benchmark works on a cut-off package.
        if (!out.open(QIODevice::WriteOnly) || out.write(xml) != xml.size()) {
            qFatal("The products package could not be written.");
        }
        return file;
    }();
    return path;
}

// Runs the import once into its own database and keeps the rows. That database is opened directly
// and never becomes the application-wide one.
const std::vector<TableRows>& ImportedProductRows() {
    static const std::vector<TableRows> tables = [] {
        std::unique_ptr<jet::Database> database = jet::Database::Open(EmptyDatabase());
        if (!packages::ImportProductsPackage(*database, ProductsPackage())) {
            qFatal("The products package was not imported.");
        }
        return ReadRows(*database, kProductTables);
    }();
    return tables;
}

void BM_FillFromPackages(benchmark::State& state) {
    // Sets up the folder before the loop, so the copying of the archive is not timed.
    Scratch();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = EmptyDatabase();
        SetAppDatabase(jet::Database::Open(path));
        state.ResumeTiming();
        // Finding the archive is part of the measured fill, along with importing it.
        const QString archive = ListRecipeCollections(true, false);
        ImportXmlReferencePackages(archive, QStringLiteral("СанПиН 2.3/2.4.3590-20"), false,
                                   kMealScheme, kFillPlans);
        // Closing is left out of the time, and has to happen before the next iteration sets
        // another application-wide database.
        state.PauseTiming();
        CloseAppDatabase();
        state.ResumeTiming();
    }
}
// The iteration count is fixed through TimedIterations, so the library does not search for one by
// repeating this slow benchmark.
BENCHMARK(BM_FillFromPackages)->Unit(benchmark::kMillisecond)->Iterations(TimedIterations(3));

void BM_FillByPlainInserts(benchmark::State& state) {
    InsertRows(state, FilledRows(), kFilledTables);
}
BENCHMARK(BM_FillByPlainInserts)->Unit(benchmark::kMillisecond)->Iterations(TimedIterations(3));

// The package is generated before the loop, so the time covers reading and importing it but not
// writing it.
void BM_ProductsPackage(benchmark::State& state) {
    const QString& package = ProductsPackage();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<jet::Database> database = jet::Database::Open(EmptyDatabase());
        state.ResumeTiming();
        if (!packages::ImportProductsPackage(*database, package)) {
            state.SkipWithError("The products package was not imported.");
        }
    }
}
BENCHMARK(BM_ProductsPackage)->Unit(benchmark::kMillisecond)->Iterations(TimedIterations(3));

void BM_ProductsByPlainInserts(benchmark::State& state) {
    InsertRows(state, ImportedProductRows(), kProductTables);
}
BENCHMARK(BM_ProductsByPlainInserts)->Unit(benchmark::kMillisecond)->Iterations(TimedIterations(3));

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Comes after the application object because on Unix its constructor adopts the user's locale,
    // which may write decimals with a comma.
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "common/app_database.h"
#include "common/program_values.h"
#include "common/table_registry.h"
#include "db/open_database.h"
#include "packages/reference_archive.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"

// The fill of a new database from the shipped reference archive, against writing the same rows
// with plain SQL inserts in one transaction. Both start from a database whose schema is made.

namespace {

QTemporaryDir& Scratch() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        QDir().mkpath(folder.filePath("home/Примеры"));
        QFile::copy(QStringLiteral(REFERENCE_ARCHIVE),
                    folder.filePath("home/Примеры/Блюда детского сада.zip"));
        BuildProgramLists();
        MealScheme = 7;
        FillPlanMenu = true;
        return true;
    }();
    (void)ready;
    return folder;
}

QString EmptyDatabase() {
    static int number = 0;
    const QString path = Scratch().filePath(QStringLiteral("bench%1.mdb").arg(++number));
    OpenAndUpgradeDatabase(path, OpenMode::Create);
    OpenAndUpgradeDatabase(path, OpenMode::Open);
    return path;
}

const char* const kFilledTables[] = {
    "vitamin", "ed_izmer", "eating", "type_culinary", "product_group", "products",
    "vitamin_quantity", "sezon", "replace", "type_menu", "type_eating", "fnorms", "fnorms_vit",
    "sobblud", "norms", "rasps_call", "receptur", "type_meal", "card_recipes", "card_vitamin",
    "output", "recipes", "days", "plan_menu"};

struct TableRows {
    QString insert;
    std::vector<std::vector<jet::Value>> rows;
};

// Every row the package fill wrote, as inserts of all columns.
const std::vector<TableRows>& FilledRows() {
    static const std::vector<TableRows> tables = [] {
        const QString path = EmptyDatabase();
        SetAppDatabase(jet::Database::Open(path));
        ImportXmlReferencePackages(ListRecipeCollections(true, false), QStringLiteral("СанПиН 2.3/2.4.3590-20"), false);
        std::vector<TableRows> result;
        for (const char* table : kFilledTables) {
            jet::Recordset rows = AppDatabase().OpenRecordset(QStringLiteral("select * from [%1]").arg(table));
            TableRows filled;
            QStringList columns;
            QStringList marks;
            for (int i = 0; i < rows.fieldCount(); ++i) {
                columns << u'[' + rows.fieldName(i) + u']';
                marks << QStringLiteral("?");
            }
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
        CloseAppDatabase();
        return result;
    }();
    return tables;
}

void BM_FillFromPackages(benchmark::State& state) {
    Scratch();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = EmptyDatabase();
        SetAppDatabase(jet::Database::Open(path));
        state.ResumeTiming();
        const QString archive = ListRecipeCollections(true, false);
        ImportXmlReferencePackages(archive, QStringLiteral("СанПиН 2.3/2.4.3590-20"), false);
        state.PauseTiming();
        CloseAppDatabase();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillFromPackages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FillByPlainInserts(benchmark::State& state) {
    const std::vector<TableRows>& tables = FilledRows();
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<jet::Database> database = jet::Database::Open(EmptyDatabase());
        // The seeds of a new file give way to the same rows as the packages left them.
        for (const char* table : kFilledTables) {
            database->Execute(QStringLiteral("DELETE FROM [%1]").arg(table));
        }
        state.ResumeTiming();
        jet::Transaction transaction(*database);
        for (const TableRows& table : tables) {
            for (const std::vector<jet::Value>& row : table.rows) {
                database->Execute(table.insert, row);
            }
            rows += table.rows.size();
        }
        transaction.Commit();
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FillByPlainInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

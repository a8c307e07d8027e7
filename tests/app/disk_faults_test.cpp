/*
 * Puts multi-step database operations, from sheet and package imports to approval, compaction and
 * copying, through a sweep of disk faults. Helpers build the input: import rows in memory and two
 * XML packages. The test fills the fixture's database, closes it, then hands that prepared file, a
 * working path and one case at a time to SweepDiskFaults. A case pairs a run step, which returns
 * nullopt on completion or the failure text, with a reading step that turns the affected tables or
 * output folder into a string. The cases depend on ids and names inserted during preparation, so
 * both must change together.
 */
#include <QDir>
#include <QFile>

#include "app/database_file.h"
#include "calc/plan_days.h"
#include "common/ref_mode.h"
#include "packages/products_package.h"
#include "packages/recipe_collection.h"
#include "platform/archive/flat_extract.h"
#include "refedit/import_rows.h"
#include "requirement/requirement_commit.h"
#include "requirement/requirement_expense.h"
#include "store/document_ok.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/disk_fault_sweep.h"

namespace {

// These sizes set how much each operation writes, and the sweep fails the writes in turn, so
// raising them lengthens the test as well as widening it.
constexpr int kImportedSuppliers = 300;
constexpr int kImportedLots = 200;
constexpr int kImportedDays = 200;
constexpr int kPackageProducts = 60;
constexpr int kCollectionCards = 30;
// Also the stride with which RecipeCollection deals cards out to days.
constexpr int kCollectionDays = 10;

// Hidden files are included so that a leftover temporary file shows up too, and sorting by name
// keeps the string comparable between runs. Subfolders are left out, and an empty or absent folder
// gives an empty string.
QString FolderListing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1Char(' '));
}

std::vector<refedit::ImportListRow> SupplierRows() {
    std::vector<refedit::ImportListRow> rows;
    for (int i = 0; i < kImportedSuppliers; ++i) {
        // The index makes the name, address and contract differ from row to row. The empty fifth
        // cell keeps the contract in sixth place.
        rows.push_back({{},
                        {QStringLiteral("ООО «Поставщик %1»").arg(i),
                         QStringLiteral("Иванова А. П."), QStringLiteral("8 (4012) 55-21-40"),
                         QStringLiteral("г. Калининград, ул. Складская, д. %1").arg(i), QString(),
                         QStringLiteral("Договор %1").arg(i)},
                        false});
    }
    return rows;
}

// Lots of the three products of the prepared file, each delivered ten days ago.
std::vector<refedit::ImportListRow> LotRows() {
    // Both dates are counted from today and written as text in the day.month.year form of a sheet
    // cell, so the sell-by date stays twenty days ahead whenever the test runs.
    const QString delivered = QDate::currentDate().addDays(-10).toString(u"dd.MM.yyyy");
    const QString sellBy = QDate::currentDate().addDays(20).toString(u"dd.MM.yyyy");
    std::vector<refedit::ImportListRow> rows;
    for (int i = 0; i < kImportedLots; ++i) {
        // The index cycles through the names "Продукт 1" to "Продукт 3", which must match the
        // products inserted by the test. Row 4, for example, names "Продукт 2" and holds 5 and
        // "4,25", with a decimal comma.
        rows.push_back({{},
                        {QStringLiteral("Продукт %1").arg(i % 3 + 1), QStringLiteral("г"),
                         QString::number(i + 1), QStringLiteral("%1,25").arg(i), sellBy, delivered},
                        false});
    }
    return rows;
}

std::vector<refedit::ImportListRow> DayRows() {
    std::vector<refedit::ImportListRow> rows;
    // Counts from 1, so the names run from "День 1" to "День 200".
    for (int i = 1; i <= kImportedDays; ++i) {
        rows.push_back({{}, {QStringLiteral("День %1").arg(i)}, false});
    }
    return rows;
}

// The sheet import of `mode` over `rows`, every row expected stored.
std::optional<QString> ImportSheetRows(jet::Database& database, int mode, const QString& table,
                                       const std::vector<refedit::ImportListRow>& rows) {
    refedit::ImportTarget target;
    target.mode = mode;
    target.table = table;
    target.storeId = 1;
    target.menuTypeId = 1;
    // The layout has to be set before the fields, which are worked out from it and the table.
    target.layout = refedit::ImportLayoutOf(database, target.mode);
    target.fields = refedit::ImportFields(database, target.table, target.layout);
    const refedit::ImportOutcome outcome = refedit::AppendImportRows(database, target, rows);
    // A refused value or a missing row is reported by these two expectations, not by the result:
    // once the import returns, the function gives nullopt whatever was stored. Both are non-fatal,
    // so the sweep goes on after a mismatch.
    EXPECT_TRUE(outcome.refusedValues.empty());
    EXPECT_EQ(outcome.stored, static_cast<int>(rows.size()));
    return std::nullopt;
}

QByteArray ProductsPackage() {
    QByteArray products;
    for (int i = 0; i < kPackageProducts; ++i) {
        // One arg call fills both places marked %1, the name and the vitamin quantity, and the
        // next fills %2. Product 8 thus lands in "Группа 1" with a quantity of 8, and the sixty
        // products share seven groups. "Продукт 1" to "Продукт 3" bear the same names as products
        // already in the prepared file.
        products += QStringLiteral(
                        "<product><pname>Продукт %1</pname><fat>1,5</fat><ename>кг</ename>"
                        "<products_group><pname>Группа %2</pname></products_group>"
                        "<vitamin_quantitys><v><shname>C</shname><quantity>%1</quantity>"
                        "</v></vitamin_quantitys></product>")
                        .arg(i)
                        .arg(i % 7)
                        .toUtf8();
    }
    // The unit "кг" and the vitamin "C" that the products refer to are defined here, after the
    // products themselves. The bytes are UTF-8 throughout, as the XML declaration says.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><entities><products>" + products +
           "</products><vitamins><vitamin><vname>Витамин C</vname><shname>C</shname></vitamin>"
           "</vitamins><ed_izmers><e><ename>кг</ename><koef>1000</koef></e></ed_izmers>"
           "<eatings><e><ename>Полдник</ename><time>15:30</time></e></eatings>"
           "<type_culinarys><t><cname>Тушение</cname></t></type_culinarys></entities>";
}

// A collection of cards, each of one product, served by its plan menu over ten days.
QByteArray RecipeCollection() {
    QByteArray recipes;
    for (int i = 0; i < kCollectionCards; ++i) {
        // Card i takes product i % 9, so thirty cards share nine products: cards 0, 9, 18 and 27
        // all use "Крупа 0".
        recipes += QStringLiteral(
                       "<recipe><name>Блюдо %1</name><number>%1</number><type>Вторые блюда</type>"
                       "<author><namev>Сборник проб</namev><x/><namesh>Проба</namesh></author>"
                       "<weight><type>сад</type><output1>100</output1></weight>"
                       "<ingredient><name>Крупа %2</name><isCard>0</isCard><brutto>50</brutto>"
                       "<netto>40</netto><product><ed_izmer><n>кг</n><k>1000</k></ed_izmer>"
                       "<product_group>Крупы</product_group></product></ingredient></recipe>")
                       .arg(i)
                       .arg(i % 9)
                       .toUtf8();
    }
    QByteArray plans;
    for (int day = 1; day <= kCollectionDays; ++day) {
        // Starts at the day's own number and steps by ten: day 1 serves cards 1, 11 and 21, while
        // day 10 serves only 10 and 20. No card is served twice, and card 0 is never reached
        // because days start at 1.
        for (int card = day; card < kCollectionCards; card += kCollectionDays) {
            plans += QStringLiteral(
                         "<planStr><type_menu_Name>Сборное</type_menu_Name><day><n>День %1</n>"
                         "</day><eating><n>Обед</n><t>12:00</t></eating><cards><cname>Блюдо %2"
                         "</cname><number>%2</number></cards></planStr>")
                         .arg(day)
                         .arg(card)
                         .toUtf8();
        }
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><entities><name>Проба</name>"
           "<type_eating><shname>сад</shname><ename>Сад сборника</ename><type_menu><tname>"
           "Сборное</tname><status>2</status></type_menu></type_eating>" +
           recipes + "<plans>" + plans + "</plans></entities>";
}

// Adds to the calculation fixture a way to pick out the messages of one operation. Callers take
// the message count before the operation and pass it as `from`; if nothing was told since, the
// result is an empty string.
class DiskFaultsTest : public CalcTest {
protected:
    // Failures told through the presenter since `from`, joined.
    QString ToldSince(qsizetype from) const { return messages().mid(from).join(QLatin1Char('\n')); }
};

}  // namespace

// Each operation of several steps, with the disk full or failing at each of its writes in turn,
// leaves a sound file holding all of its rows or none, and tells the disk's failure.
TEST_F(DiskFaultsTest, EveryOperationIsAllOrNothingOnAFailingDisk) {
    // An expense with its requirement and day menu for OK, and free pages for the compaction.
    Run({"insert into day_menu (id, ddate, status, nom) values (1, " + Day(-3) + ", 0, '1')",
         "insert into expence_docum (id, ddate, status) values (101, " + Day(-3) + ", 0)",
         "insert into menutr (idm, [date], status, id_ex) values (8, " + Day(-3) + ", 0, 101)",
         "insert into menutm (idm, id_day_menu) values (8, 1)"});
    // Day menu 2 of today serving card 10 to eaters of types 1 and 2, its working copy 7 needing
    // three products, each over two lots.
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'г', 1)",
         "insert into type_menu (id, tname, status) values (1, 'Основное', 0)",
         "insert into type_eating (id, ename, status, id_type_menu) values (1, 'Ясли', -1, 1)",
         "insert into type_eating (id, ename, status, id_type_menu) values (2, 'Сад', -1, 1)",
         "insert into eating (id, ename) values (1, 'Обед')",
         "insert into card_recipes (id, cname, cost) values (10, 'Суп', 50)",
         "insert into day_menu (id, ddate, id_type_menu, nom, filtr) values (2, " + Day(0) +
             ", 1, '3', 1)",
         "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) values "
         "(1, 2, 10, 1)",
         "insert into menutr1 (idm1, nk, nom_m, date_m, status) values (7, 1, '3', " + Day(0) +
             ", 0)",
         "insert into menutm1 (idm1, id_day_menu) values (7, 2)"});
    for (int product = 1; product <= 3; ++product) {
        db().Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer, rule_okr) "
                                    "values (?, ?, 1, 3)"),
                     {product, QStringLiteral("Продукт %1").arg(product)});
        for (int type = 1; type <= 2; ++type) {
            // Each of the two eater types gets 3 * product, so product 1 totals 6 over its two
            // rows, more than the 4 held by either of its lots below and less than the 8 they hold
            // together.
            db().Execute(QStringLiteral("insert into menutr_point1 (idm1, id_product, id_card, "
                                        "id_eating, id_type_eating, output, kolv, ost) values "
                                        "(7, ?, 10, 1, ?, 200, ?, 1000)"),
                         {product, type, 3 * product});
            // The inner loop's `type` doubles here as the lot number: it gives each product two
            // lots of equal size with different delivery dates, nine and eight days ago.
            db().Execute(
                QStringLiteral("insert into storage (id_product, id_ed_izmer, quantity, "
                               "cost, status, idss, rddate) values (?, 1, ?, 2, -1, 1, "
                               "?)"),
                {product, 4 * product, jet::Value::Date(QDate::currentDate().addDays(-10 + type))});
        }
    }
    // The long notes make these rows bulky, so that deleting a part of them leaves real space
    // behind in the file.
    for (int i = 0; i < 200; ++i) {
        db().Execute(QStringLiteral("insert into supplier (sname, notes) values (?, ?)"),
                     {QStringLiteral("Прежний %1").arg(i), QString(400, QLatin1Char('x'))});
    }
    // The pattern matches 1, 10 to 19 and 100 to 199, which is 111 of the 200 rows. The 89 others
    // stay, so the supplier listings have rows to show even before the import.
    Run({"delete from supplier where sname like 'Прежний 1*'"});
    // The path is taken while the database is still open. It is closed before the sweep so that
    // the prepared file is complete on disk and no longer held by the fixture.
    const QString prepared = db().path();
    CloseAppDatabase();
    const QString package = scratchPath("Продукты.xml");
    {
        // The enclosing block closes the file, flushing its contents, before any operation reads
        // the package.
        QFile file(package);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ProductsPackage());
    }
    const QString collection = scratchPath("Сборник.xml");
    {
        QFile file(collection);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(RecipeCollection());
    }
    const QString work = scratchPath("work");
    const QString copies = scratchPath("copies");
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_TRUE(QDir().mkpath(copies));
    const QString working = work + QStringLiteral("/nutk.mdb");

    // These three readers serve several cases. Ordering by id makes two listings of the same rows
    // equal as strings.
    const auto suppliers = [](jet::Database& database) {
        return RowsListing(database, "select id, sname, address from supplier order by id");
    };
    const auto lots = [](jet::Database& database) {
        // Int cuts the dates down to whole days, so a time of day cannot make two listings differ.
        return RowsListing(database,
                           "select id, id_product, quantity, cost, status, idss, Int(rddate), "
                           "Int(date_realization) from storage order by id");
    };
    const auto days = [](jet::Database& database) {
        return RowsListing(database, "select id, dname, id_type_menu from days order by id");
    };
    const DiskFaultCase cases[] = {
        {"the suppliers' spreadsheet import",
         [](jet::Database& database) -> std::optional<QString> {
             // Fills the target itself rather than through ImportSheetRows, and leaves the store
             // and menu type at their defaults.
             refedit::ImportTarget target;
             target.mode = ref_mode::Suppliers;
             target.table = QStringLiteral("supplier");
             target.layout = refedit::ImportLayoutOf(database, target.mode);
             target.fields = refedit::ImportFields(database, target.table, target.layout);
             const refedit::ImportOutcome outcome =
                 refedit::AppendImportRows(database, target, SupplierRows());
             EXPECT_EQ(outcome.stored, kImportedSuppliers);
             return std::nullopt;
         },
         suppliers},
        {"the stock import",
         [](jet::Database& database) {
             return ImportSheetRows(database, ref_mode::Stock, QStringLiteral("storage"),
                                    LotRows());
         },
         lots},
        {"the planned days' import",
         [](jet::Database& database) {
             return ImportSheetRows(database, ref_mode::PlanDays, QStringLiteral("days"),
                                    DayRows());
         },
         days},
        {"the planned days made for a menu type",
         [&](jet::Database& database) -> std::optional<QString> {
             // The count is taken before the call, so a failure returns only this run's messages
             // and not those of earlier runs, which stay in the same list.
             const qsizetype told = messages().size();
             if (!CreatePlanDays(database, 1, kImportedDays)) {
                 return ToldSince(told);
             }
             return std::nullopt;
         },
         days},
        {"the products package",
         [&](jet::Database& database) -> std::optional<QString> {
             const qsizetype told = messages().size();
             if (!packages::ImportProductsPackage(database, package)) {
                 return ToldSince(told);
             }
             return std::nullopt;
         },
         [](jet::Database& database) {
             // The listings of five tables are joined into one string, so a package stored only in
             // part, say its groups without its products, gives a string that matches neither the
             // state before nor the state after.
             return RowsListing(database,
                                "select pname, id_ed_izmer, fat from products order by id") +
                    RowsListing(database, "select pname from product_group order by id") +
                    RowsListing(database, "select id_product, quantity from vitamin_quantity") +
                    RowsListing(database, "select vname from vitamin") +
                    RowsListing(database, "select ename from eating");
         }},
        {"the recipe collection with its plan menu's days",
         [&](jet::Database& database) -> std::optional<QString> {
             const qsizetype told = messages().size();
             // With fillPlans set, the import also stores the plan menu, which the count below
             // relies on.
             if (!packages::ImportRecipeCollection(database, collection,
                                                   {.stayRegime = 4, .fillPlans = true})) {
                 return ToldSince(told);
             }
             // A completed import must not have told anything.
             EXPECT_EQ(messages().size(), told);
             // Every card of the package, each served on one day of its plan menu.
             EXPECT_EQ(CountRecords(database, "select * from plan_menu"), kCollectionCards - 1);
             return std::nullopt;
         },
         [](jet::Database& database) {
             return RowsListing(database, "select id, cname from card_recipes order by id") +
                    RowsListing(database, "select * from recipes order by 1") +
                    RowsListing(database, "select * from output order by 1") +
                    RowsListing(database, "select * from type_eating order by id") +
                    RowsListing(database, "select * from type_menu order by id") +
                    RowsListing(database, "select * from days order by id") +
                    RowsListing(database, "select * from plan_menu order by 1") +
                    RowsListing(database, "select id, pname from products order by id");
         }},
        {"a store document's OK",
         [&](jet::Database& database) -> std::optional<QString> {
             const qsizetype told = messages().size();
             // Document 101 is the expense inserted at the start. Requirement 8 points to it
             // through id_ex, and menutm ties that requirement to day menu 1.
             if (!WriteDocumentOk(database, 22, 101, DocumentOkChoice::Execute,
                                  QDate::currentDate())) {
                 return ToldSince(told);
             }
             return std::nullopt;
         },
         [](jet::Database& database) {
             // The statuses of the expense, its requirement and its day menu are read together, so
             // an approval that reached only some of them is visible.
             return RowsListing(database, "select id, status, Int(ddate) from expence_docum") +
                    RowsListing(database, "select idm, status from menutr") +
                    RowsListing(database, "select id, status from day_menu");
         }},
        {"the menu-requirement's expense",
         [](jet::Database& database) -> std::optional<QString> {
             // Works on day menu 2 and its working copy 7 from the preparation. The failure text
             // comes from the outcome, not from the presenter's messages as in the cases above.
             RequirementExpense expense{.dayMenuId = 2, .workId = 7};
             expense.quiet = true;
             const RequirementExpenseOutcome outcome = RunRequirementExpense(database, expense);
             if (outcome.result != RequirementExpenseOutcome::Result::Done) {
                 return outcome.failure;
             }
             return std::nullopt;
         },
         [](jet::Database& database) {
             // Takes in the expense document, its lines, the requirement with its points and the
             // working copies, since a half-finished run could leave any of them out of step with
             // the others.
             return RowsListing(database,
                                "select id, [№docum], status, Int(ddate), sum from expence_docum "
                                "order by id") +
                    RowsListing(database, "select * from expense order by id") +
                    RowsListing(database, "select * from menutr order by idm") +
                    RowsListing(database, "select * from menutr_point order by idmp") +
                    RowsListing(database, "select * from menutr1 order by idm1");
         }},
        {"the menu-requirement's save",
         [](jet::Database& database) -> std::optional<QString> {
             RequirementCommit commit{.dayMenuId = 2, .workingCopyId = 7};
             commit.sum = 1234.5;
             commit.approve = true;
             commit.updateDayMenu = true;
             commit.storeId = 1;
             const RequirementOutcome outcome = CommitMenuRequirement(database, commit);
             // Wrapping the text in an optional gives both branches of the conditional a common
             // type; nullopt and a plain QString have none.
             return outcome.done() ? std::nullopt : std::optional(outcome.failure);
         },
         [](jet::Database& database) {
             return RowsListing(database, "select * from menutr order by idm") +
                    RowsListing(database, "select * from menutm order by idm") +
                    RowsListing(database, "select * from menutr_point order by idmp") +
                    RowsListing(database, "select id, status from expence_docum order by id") +
                    RowsListing(database, "select id, status from day_menu order by id");
         }},
        {"the compaction",
         [](jet::Database& database) -> std::optional<QString> {
             QString error;
             // Compaction must not alter any row, so the supplier listing is expected to be the
             // same before and after it.
             return CompactDatabase(database, error) ? std::nullopt : std::optional(error);
         },
         suppliers},
        {"save as",
         [&](jet::Database& database) -> std::optional<QString> {
             QString error;
             return CopyDatabaseTo(database, copies + QStringLiteral("/nutk1.mdb"), error)
                        ? std::nullopt
                        : std::optional(error);
         },
         // Read once after each run: the copy is then removed for the next run.
         [&](jet::Database&) {
             const QString copy = copies + QStringLiteral("/nutk1.mdb");
             // The folder is listed before the copy is opened, so the listing shows what the
             // operation left and nothing that opening might add.
             QString held = FolderListing(copies);
             if (QFile::exists(copy)) {
                 // The database closes at the end of this block, before the folder is removed;
                 // Windows would refuse to delete a file that is still open.
                 std::unique_ptr<jet::Database> opened = jet::Database::Open(copy);
                 held += QLatin1Char(' ') + IntegrityReport(*opened) + QLatin1Char(' ') +
                         suppliers(*opened);
             }
             QDir(copies).removeRecursively();
             QDir().mkpath(copies);
             return held;
         }},
        {"the archive copy",
         [&](jet::Database& database) -> std::optional<QString> {
             QString error;
             // A fixed moment gives the archive the file name that the reader below looks for,
             // which the current time could not.
             const QDateTime when(QDate(2026, 12, 14), QTime(9, 30));
             // Here an empty result means failure, and the reason is then in `error`.
             return ArchiveDatabase(database, copies, when, error).isEmpty() ? std::optional(error)
                                                                             : std::nullopt;
         },
         // The archive's file and what it unpacks to, read once after each run.
         [&](jet::Database&) {
             QString held = FolderListing(copies);
             const QString zip = copies + QStringLiteral("/nutk 2026-12-14 09-30-00.zip");
             const QString unpacked = scratchPath("unpacked");
             // Clearing the folder first keeps a database unpacked after an earlier run from being
             // read as this run's.
             QDir(unpacked).removeRecursively();
             QDir().mkpath(unpacked);
             // Without an archive that unpacks fully, the string is just the folder listing, which
             // still gives away a partial file.
             if (QFile::exists(zip) &&
                 archives::ExtractFlat(zip, unpacked).status == archives::ExtractStatus::Ok) {
                 std::unique_ptr<jet::Database> opened =
                     jet::Database::Open(unpacked + QStringLiteral("/nutk.mdb"));
                 held += QLatin1Char(' ') + IntegrityReport(*opened) + QLatin1Char(' ') +
                         suppliers(*opened);
             }
             QDir(copies).removeRecursively();
             QDir().mkpath(copies);
             return held;
         }},
    };
    // The cases capture locals of this test by reference, so the sweep has to run here, while they
    // are alive. The last two cases can share the copies folder because their readers empty it.
    for (const DiskFaultCase& operation : cases) {
        SweepDiskFaults(prepared, working, operation);
    }
}

#include <QDir>
#include <QFile>
#include <set>

#include "common/printout_files.h"
#include "db/new_database.h"
#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "requirement/sample_documents.h"
#include "store/document_printout.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Makes no window: the questionnaire answers the first edition of the list with the meal
// scheme 0 and the ready plan menus.
class QuietFrontEnd : public NewDatabaseFrontEnd {
public:
    NewDatabaseAnswers AskQuestionnaire() override {
        return {.normsEdition = 0, .mealScheme = 0, .fillPlanMenu = true};
    }
    void ShowProgress() override {}
    void SetProgressLabel(const QString&) override {}
    void SetProgressValue(int) override {}
    void CloseProgress() override {}
    bool MainWindowHasLoaded() const override { return MainWindowLoaded != 0; }
};

}  // namespace

// A new database whose references hold the recipes of CalcTest and a few everyday dishes:
// 30 "Суп гороховый" (potato, and salt on a comment line), 31 "Чай с сахаром" (sugar),
// 33 "Батон" (tea leaves, no outputs: nothing is needed of it), 34 "Каша с соусом" (card 11
// nested, so butter and carrot), 36 "Компот из ягод" (berries). Menu type 2 groups by meals and
// has the types of eaters 3 and 4. A supplier and vitamins come before the samples, so the
// samples' rows do not get the key 1.
class SampleDocumentsTest : public CalcTest {
protected:
    static void AddReferences() {
        AddRecipes();
        Run(
            {"insert into products (id, pname, id_ed_izmer, plpris, rule_okr) values "
             "(4, 'Сахар', 1, 60, 3)",
             "insert into products (id, pname, id_ed_izmer, plpris, rule_okr) values "
             "(5, 'Заварка', 1, 500, 3)",
             "insert into products (id, pname, id_ed_izmer, plpris, rule_okr) values "
             "(6, 'Ягоды', 1, 200, 3)",
             "insert into products (id, pname, id_ed_izmer, plpris, rule_okr) values "
             "(7, 'Соль', 1, 10, 3)",
             "insert into type_menu (id, tname, status) values (2, 'Второе', 2)",
             "insert into type_eating (id, ename, status, id_type_menu) values (2, 'Сад', -1, 1)",
             "insert into type_eating (id, ename, status, id_type_menu) values (3, 'Школа', -1, 2)",
             "insert into type_eating (id, ename, status, id_type_menu) values (4, 'Лагерь', -1, "
             "2)",
             "insert into card_recipes (id, cname, id_type_meal) values (30, 'Суп гороховый', 3)",
             "insert into card_recipes (id, cname, id_type_meal) values (31, 'Чай с сахаром', 4)",
             "insert into card_recipes (id, cname, id_type_meal) values (33, 'Батон', 5)",
             "insert into card_recipes (id, cname, id_type_meal) values (34, 'Каша с соусом', 6)",
             "insert into card_recipes (id, cname, id_type_meal) values (36, 'Компот из ягод', 4)",
             "insert into supplier (sname) values ('Прежний поставщик')",
             "insert into vitamin (vname, shname) values ('Витамин A', 'A')",
             "insert into vitamin (vname, shname) values ('Витамин C', 'C')"});
        AddLine(30, 1, 0, 60, 50);
        AddLine(30, 7, 0, 1, 1, -1, 0);
        AddLine(31, 4, 0, 10, 10);
        AddLine(33, 5, 0, 1, 1);
        AddLine(34, 11, -1, 50, 50);
        AddLine(36, 6, 0, 20, 20);
        for (const int card : {30, 31, 34, 36}) {
            for (const int type : {1, 2, 3, 4}) {
                db().Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                            "output1) values (?,?,200)"),
                             {card, type});
            }
        }
    }

    // Plan day 5 of menu type 2 (the first day) and day 6 of menu type 1.
    static void AddPlan() {
        Run({"insert into eating (id, ename) values (1, 'Завтрак')",
             "insert into eating (id, ename) values (2, 'Обед')",
             "insert into days (id, dname, id_type_menu) values (6, 'День 2', 1)",
             "insert into days (id, dname, id_type_menu) values (5, 'День 1', 2)"});
        const int rows[][4] = {
            {6, 36, 1, 0}, {5, 34, 1, 0}, {5, 30, 0, 3}, {5, 31, 2, 0}, {5, 33, 2, 0}};
        for (const auto& row : rows) {
            db().Execute(
                QStringLiteral("insert into plan_menu (id_day, id_card_recipes, id_eating, "
                               "id_type_meal) values (?,?,?,?)"),
                {row[0], row[1], row[2], row[3]});
        }
    }

    bool CreateWith(const std::function<void()>& references) {
        path_ = scratchPath(QStringLiteral("новая.mdb"));
        QuietFrontEnd frontEnd;
        const NewDatabaseFill fill{[&](const NewDatabaseAnswers&, const std::function<void()>&) {
                                       references();
                                       return true;
                                   },
                                   SeedSampleDocuments, [] { return false; }};
        return CreateNewDatabase(path_, frontEnd, fill);
    }

    static std::vector<std::pair<int, int>> Points() {
        std::vector<std::pair<int, int>> points;
        for (jet::Recordset rows = db().OpenRecordset(
                 "select id_card_recipe, id_eating from day_menu_point order by id");
             !rows.EOF_(); rows.MoveNext()) {
            points.emplace_back(rows.value(0).toInt(), rows.value(1).toInt());
        }
        return points;
    }

    static std::set<int> Ids(const QString& sql) {
        std::set<int> ids;
        for (jet::Recordset rows = db().OpenRecordset(sql); !rows.EOF_(); rows.MoveNext()) {
            ids.insert(rows.value(0).toInt());
        }
        return ids;
    }

    // What every run gives, whatever the menu: documents of today linked by their real keys,
    // quantities from the requirement, sums from the lines, no lot below 0, no working copy.
    static void ExpectLinkedDocuments(const std::set<int>& orderedProducts) {
        const QDate today = QDate::currentDate();
        const int dayMenu = Number("select id from day_menu", "id");
        const int requirement = Number("select idm from menutr", "idm");
        const int expense = Number("select id from expence_docum", "id");
        const int receipt = Number("select id from receipt", "id");
        const int order = Number("select id from orders", "id");
        EXPECT_EQ(Count("select * from day_menu"), 1);
        EXPECT_EQ(Value("select ddate from day_menu", "ddate").toDate(), today);
        EXPECT_EQ(Number("select id_day_menu from menutm where idm=" + QString::number(requirement),
                         "id_day_menu"),
                  dayMenu);
        EXPECT_TRUE(Value("select status from menutr", "status").toBool());
        EXPECT_EQ(Number("select id_ex from menutr", "id_ex"), expense);
        EXPECT_EQ(Count("select * from menutr_point where idm<>" + QString::number(requirement)),
                  0);
        EXPECT_GT(Count("select * from menutr_point"), 0);
        // Its own working copy is gone; another one, 50, is not its to remove.
        for (const char* copy : {"menutr1", "menutm1", "menutr_point1"}) {
            EXPECT_EQ(Count(QStringLiteral("select * from ") + copy + " where idm1<>50"), 0)
                << copy;
        }

        EXPECT_EQ(Ids("select id_product from order_point"), orderedProducts);
        EXPECT_EQ(Count("select * from order_point where id_orders<>" + QString::number(order)), 0);
        // Each product is ordered and received as the requirement needs it, 10 when it needs
        // nothing; the first one with the 5 the write-off takes on top.
        const int firstProduct = *orderedProducts.begin();
        EXPECT_EQ(
            Count("select o.id from order_point as o, storage as s, products as p where "
                  "s.id_product=o.id_product and p.id=o.id_product and "
                  "s.quantity=o.quantity and s.cost=p.plpris and o.cost=p.plpris and "
                  "s.id_receipt=" +
                  QString::number(receipt) + " and s.status=0 and s.date_realization=" + Day(1) +
                  " and (abs(o.quantity-iif(o.id_product=" + QString::number(firstProduct) +
                  ",5,0)-nz((select sum(kolv) from menutr_point as m where "
                  "m.id_product=o.id_product),0))<0.0001 or (o.quantity-iif(o.id_product=" +
                  QString::number(firstProduct) +
                  ",5,0)=10 and nz((select sum(kolv) from menutr_point as m where "
                  "m.id_product=o.id_product),0)=0))"),
            static_cast<int>(orderedProducts.size()));
        // One expense line per lot and type of eaters that needs some of it, as much as needed.
        const int needs = Count(
            "select m.id_product, m.id_type_eating from menutr_point as m group by m.id_product, "
            "m.id_type_eating having sum(m.kolv)>0");
        EXPECT_EQ(Count("select * from expense where id_expence_docum=" + QString::number(expense)),
                  needs);
        EXPECT_EQ(Count("select e.id from expense as e, storage as s where e.id_storage=s.id and "
                        "abs(e.quantity-(select sum(kolv) from menutr_point as m where "
                        "m.id_product=s.id_product and m.id_type_eating=e.id_type_eating))<0.0001"),
                  needs);

        // The write-off takes 5 of the first lot, whatever the expense spent of it.
        const int firstLot = Number("select min(id) as m from storage", "m");
        EXPECT_EQ(Count("select * from spisanie_point"), 1);
        EXPECT_NEAR(Number("select quantity from spisanie_point where id_storage=" +
                               QString::number(firstLot),
                           "quantity"),
                    5.0, 0.0001);
        EXPECT_EQ(Count("select s.id from storage as s where s.quantity - nz((select sum(quantity) "
                        "from expense where id_storage=s.id),0) - nz((select sum(quantity) from "
                        "spisanie_point where id_storage=s.id),0) < -0.00001"),
                  0);

        // Every sum is its lines' sum; the day menu and the requirement cost what was spent.
        struct Sum {
            const char* document;
            const char* lines;
        };
        const Sum sums[] = {
            {"select sum from orders", "select sum(quantity*cost) as t from order_point"},
            {"select sum from receipt", "select sum(quantity*cost) as t from storage"},
            {"select sum from expence_docum",
             "select sum(e.quantity*s.cost) as t from expense as e, storage as s where "
             "e.id_storage=s.id"},
            {"select sum from spisanie",
             "select sum(w.quantity*s.cost) as t from spisanie_point as w, storage as s where "
             "w.id_storage=s.id"},
            {"select sum from day_menu",
             "select sum(e.quantity*s.cost) as t from expense as e, storage as s where "
             "e.id_storage=s.id"},
            {"select stoim as sum from menutr",
             "select sum(e.quantity*s.cost) as t from expense as e, storage as s where "
             "e.id_storage=s.id"},
        };
        for (const Sum& sum : sums) {
            SCOPED_TRACE(sum.document);
            const jet::Value total = Value(sum.lines, "t");
            if (total.isNull()) {
                EXPECT_TRUE(Value(sum.document, "sum").isNull());
            } else {
                EXPECT_NEAR(Number(sum.document, "sum"), total.toDouble(), 0.001);
            }
        }
        EXPECT_GT(Number("select sum from expence_docum", "sum"), 0);

        // The receipt comes from the first sample supplier, whose address keeps its commas.
        const int firstSample = Number(
            "select min(id) as m from supplier where sname<>'Прежний "
            "поставщик'",
            "m");
        EXPECT_EQ(Number("select id_supplier from receipt", "id_supplier"), firstSample);
        EXPECT_TRUE(Value("select address from supplier where id=" + QString::number(firstSample),
                          "address")
                        .toString()
                        .contains(u','));
        EXPECT_EQ(Count("select * from supplier"), 3);
        EXPECT_TRUE(Value("select id_supplier from orders", "id_supplier").isNull());
        for (const char* table : {"orders", "receipt", "expence_docum", "spisanie"}) {
            EXPECT_TRUE(Value(QStringLiteral("select status from ") + table, "status").toBool())
                << table;
        }
    }

    QString path_;
};

TEST_F(SampleDocumentsTest, PlanBranchTakesTheFirstPlannedDayAndItsEaters) {
    ASSERT_TRUE(CreateWith([] {
        AddReferences();
        AddPlan();
        // Nobody needs the soup's potato either: its lot, the first, keeps what it received.
        Run({"delete from output where id_card_recipe=30",
             "insert into menutr1 (idm1, nom_m, nk) values (50, '9', 1)",
             "insert into menutm1 (idm1, id_day_menu) values (50, 0)",
             "insert into menutr_point1 (idm1, id_product, kolv) values (50, 1, 2)"});
    }));
    EXPECT_EQ(messages(), QStringList());
    ASSERT_EQ(db().path(), path_);

    EXPECT_EQ(Number("select id_type_menu from day_menu", "id_type_menu"), 2);
    EXPECT_EQ(Value("select idd_tm from day_menu", "idd_tm").toString(), "2*5");
    // The plan rows' order; a row without a meal takes its dish category.
    EXPECT_EQ(Points(), (std::vector<std::pair<int, int>>{{34, 1}, {30, 3}, {31, 2}, {33, 2}}));
    EXPECT_EQ(Count("select * from quantity_eating where quantity=15"), 8);
    EXPECT_EQ(Ids("select id_type_eating from quantity_eating"), (std::set<int>{3, 4}));
    // Products only, nested cards' included; the comment line's salt is not ordered, the
    // potato and tea leaves nobody needs are, and are not spent.
    ExpectLinkedDocuments({1, 2, 3, 4, 5});
    EXPECT_EQ(Ids("select s.id_product from expense as e, storage as s where e.id_storage=s.id"),
              (std::set<int>{2, 3, 4}));
    EXPECT_EQ(Number("select quantity from spisanie_point", "quantity"), 5);
    EXPECT_EQ(Count("select * from menutr_point1 where idm1=50"), 1);
    EXPECT_EQ(Count("select * from menutm1 where idm1=50"), 1);

    EXPECT_EQ(Count("select * from vitamin_report"), 1);
    EXPECT_EQ(Number("select id_vitamin from vitamin_report", "id_vitamin"),
              Number("select id from vitamin where shname='C'", "id"));
    EXPECT_EQ(Number("select id_cards_recipes from vitamin_report", "id_cards_recipes"), 36);
}

TEST_F(SampleDocumentsTest, WordBranchFindsEverydayDishesAndAddsALunch) {
    ASSERT_TRUE(CreateWith([] {
        AddReferences();
        // Grouped by meals, without a compote and with no meal yet.
        Run({"update type_menu set status=2 where id=1", "delete from card_recipes where id=36"});
    }));
    EXPECT_EQ(messages(), QStringList());

    EXPECT_EQ(Count("select * from eating"), 1);
    const int lunch = Number("select id from eating where ename='ОБЕД'", "id");
    EXPECT_EQ(Value("select time from eating", "time").toDateTime().time(), QTime(8, 0));
    EXPECT_EQ(Number("select id_type_menu from day_menu", "id_type_menu"), 1);
    EXPECT_TRUE(Value("select idd_tm from day_menu", "idd_tm").isNull());
    // Capitalised names match; no card is named like bread.
    EXPECT_EQ(Points(), (std::vector<std::pair<int, int>>{{30, lunch}, {34, lunch}, {31, lunch}}));
    EXPECT_EQ(Ids("select id_type_eating from quantity_eating"), (std::set<int>{1, 2}));
    // Every product is needed, the first one too: the write-off still has its line.
    ExpectLinkedDocuments({1, 2, 3, 4});
    EXPECT_EQ(Count("select * from vitamin_report"), 0);
}

// Each sample store document prints with its lines from the shipped templates, the write-off
// too: what it takes of the first product, at the lot's price.
TEST_F(SampleDocumentsTest, EverySampleStoreDocumentPrintsItsLines) {
    ASSERT_TRUE(CreateWith([] {
        AddReferences();
        Run({"update type_menu set status=2 where id=1", "delete from card_recipes where id=36"});
    }));
    ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Шаблоны")));
    ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Документы")));
    for (const char* name :
         {"Документ Расход", "Документ Приход", "Документ Списание", "Документ Заказ"}) {
        QFile description(SourcePath(QStringLiteral("tools/sheet_templates/forms/") +
                                     QString::fromUtf8(name) + QStringLiteral(".json")));
        ASSERT_TRUE(description.open(QIODevice::ReadOnly));
        sheet::Workbook book;
        QString error;
        ASSERT_TRUE(sheet::BuildFromDescription(description.readAll(), &book, &error));
        ASSERT_TRUE(book.SaveAs(TemplatePath(QString::fromUtf8(name))));
    }
    shell::SetOpenWatcher([](const QString&) { return true; });
    const struct {
        int kind;
        const char* headers;
        int firstRow;
    } documents[] = {{22, "select id from expence_docum", 35},
                     {24, "select id from receipt", 35},
                     {25, "select id from spisanie", 42},
                     {28, "select id from orders", 30}};
    for (const auto& document : documents) {
        SCOPED_TRACE(document.kind);
        const StorePrintResult printed =
            PrintStoreDocument(db(), document.kind, Number(document.headers, "id"), presenter());
        ASSERT_EQ(printed.outcome, StorePrintOutcome::Saved) << messages().join(u'|').toStdString();
        sheet::Workbook book;
        ASSERT_TRUE(book.open(printed.path));
        const sheet::Worksheet ws = book.ActiveSheet();
        EXPECT_FALSE(ws.Cells(document.firstRow, 2).text().isEmpty());
        EXPECT_GT(ws.Cells(document.firstRow, 46).value().number(), 0);
    }
    shell::SetOpenWatcher({});
    const int firstProduct = Number("select min(id_product) as m from order_point", "m");
    const sheet::Workbook writeOff = [&] {
        sheet::Workbook book;
        const QStringList files = QDir(programFolder() + QStringLiteral("/Документы"))
                                      .entryList({QStringLiteral("Документ Списание*")});
        EXPECT_EQ(files.size(), 1);
        EXPECT_TRUE(book.open(programFolder() + QStringLiteral("/Документы/") + files.value(0)));
        return book;
    }();
    const sheet::Worksheet ws = writeOff.ActiveSheet();
    EXPECT_EQ(ws.Cells(42, 2).text(),
              Value("select pname from products where id=" + QString::number(firstProduct), "pname")
                  .toString());
    EXPECT_DOUBLE_EQ(ws.Cells(42, 30).value().number(), 5);
    EXPECT_DOUBLE_EQ(
        ws.Cells(42, 42).value().number(),
        Number("select plpris from products where id=" + QString::number(firstProduct), "plpris"));
}

// A failure after the day menu undoes every sample, is told with its number and description,
// and the new file is not left behind.
TEST_F(SampleDocumentsTest, FailureRollsEverythingBackAndLeavesNoFile) {
    struct Case {
        const char* name;
        const char* breakage;
        const char* told;
    };
    const Case cases[] = {
        {"requirement not computed", "update ed_izmer set koef=0",
         "0 у единицы измерения \"кг\" продукта \""},
        {"last write refused", "drop table vitamin_report", ""},
    };
    const QString previous = db().path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype told = messages().size();
        EXPECT_FALSE(CreateWith([&] {
            AddReferences();
            AddPlan();
            db().Execute(c.breakage);
        }));
        ASSERT_EQ(messages().size(), told + 1);
        EXPECT_TRUE(messages().back().startsWith(
            QStringLiteral("Произошла ошибка при создании файла базы данных. Ошибка: ") + c.told))
            << messages().back().toStdString();
        EXPECT_EQ(presenter().messages().back().icon, ui::Icon::Warning);
        EXPECT_FALSE(QFile::exists(path_));
        ASSERT_TRUE(HasAppDatabase());
        EXPECT_EQ(db().path(), previous);
    }

    // On an open database nothing of the run stays.
    AddReferences();
    AddPlan();
    Run({"drop table vitamin_report"});
    EXPECT_FALSE(SeedSampleDocuments(db()));
    for (const char* table : {"day_menu", "day_menu_point", "menutr", "menutr_point", "menutr1",
                              "menutr_point1", "orders", "storage", "expense"}) {
        EXPECT_EQ(Count(QStringLiteral("select * from ") + table), 0) << table;
    }
    EXPECT_EQ(Count("select * from supplier"), 1);
}

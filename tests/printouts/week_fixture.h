#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include "calc/document_sum.h"
#include "common/app_database.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/query_helpers.h"
#include "common/shared_state.h"
#include "common/table_registry.h"
#include "requirement/sample_documents.h"
#include "tests/db/database_fixture.h"

// One working week of a kindergarten's kitchen, Monday 2 to Friday 6 December 2024, in a
// database made as a first start makes it from the shipped archive (its products, groups,
// cards, norms, types of eaters and plan menu). Each working day holds the documents a new
// database is given, made on that day's planned dishes: the day menu with its eaters of every
// type, its approved menu-requirement, an order, a receipt, the expense of the requirement and
// a write-off, and a vitaminization record. The store held some of every product before. Documents
// are numbered by their day; the receipts come from two suppliers in turn. The institution and a
// few products of the menus have the long names real ones have.
//
// Beside the week, two single days made the same way on Monday: a small one (two dishes of
// three products in two meals, two types of eaters) and a large one (the dishes of three planned
// days, sixty products, five meals, four types of eaters).
//
// Making each takes seconds, so it is made once per build of the test program and copied for
// each test.
enum class Kitchen { SmallDay, Week, LargeDay };

inline const char* KitchenName(Kitchen kitchen) {
    switch (kitchen) {
        case Kitchen::SmallDay:
            return "small";
        case Kitchen::Week:
            return "week";
        case Kitchen::LargeDay:
            return "large";
    }
    return "";
}

class WeekFixture : public DatabaseTest {
public:
    static constexpr int kDays = 5;
    static QDate Monday() { return QDate(2024, 12, 2); }
    static QDate Friday() { return Monday().addDays(kDays - 1); }

protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        const QString path = scratchPath(QStringLiteral("nutk.mdb"));
        ASSERT_TRUE(CopyOf(Kitchen::Week, path));
        SetAppDatabase(Open(path));
        CurrentRecordId = 0;
        CopyRowFlag = false;
    }

    // The program works on a copy of `kitchen` from now on; false (with a failure) when it
    // cannot be made.
    bool UseKitchen(Kitchen kitchen) {
        CloseAppDatabase();
        const QString path =
            scratchPath(QStringLiteral("nutk-%1.mdb").arg(QString::fromUtf8(KitchenName(kitchen))));
        QFile::remove(path);
        if (!CopyOf(kitchen, path)) {
            return false;
        }
        SetAppDatabase(Open(path));
        return true;
    }

    static jet::Database& db() { return AppDatabase(); }

    static std::int32_t Id(const QString& sql, std::initializer_list<jet::Value> values = {}) {
        jet::Recordset rows = db().OpenRecordset(sql, values);
        return rows.EOF_() ? 0 : rows.value(0).toInt();
    }

private:
    // Copies the database of `kitchen` to `path`, making it first when this build has none yet.
    bool CopyOf(Kitchen kitchen, const QString& path) {
        const QString name = QString::fromUtf8(KitchenName(kitchen));
        const QFileInfo program(QCoreApplication::applicationFilePath());
        const QString cache = program.absolutePath() + QStringLiteral("/week_fixture");
        QDir().mkpath(cache);
        const QString made =
            cache + QStringLiteral("/%1-%2.mdb")
                        .arg(name, QString::number(program.lastModified().toSecsSinceEpoch()));
        QLockFile lock(cache + QStringLiteral("/making.lock"));
        lock.setStaleLockTime(0);
        if (!lock.lock()) {
            ADD_FAILURE() << "the " << name.toStdString() << " database is locked";
            return false;
        }
        if (!QFile::exists(made)) {
            // The earlier builds' go.
            for (const QString& old :
                 QDir(cache).entryList({name + QStringLiteral("-*.mdb")}, QDir::Files)) {
                QFile::remove(cache + u'/' + old);
            }
            const QString draft = scratchPath(name + QStringLiteral("-draft.mdb"));
            if (!Make(kitchen, draft) || !QFile::copy(draft, made + QStringLiteral(".part")) ||
                !QFile::rename(made + QStringLiteral(".part"), made)) {
                ADD_FAILURE() << "the " << name.toStdString() << " database cannot be made";
                return false;
            }
        }
        return QFile::copy(made, path);
    }

    bool Make(Kitchen kitchen, const QString& path) {
        const QString archive =
            programFolder() + QStringLiteral("/Примеры/Блюда детского сада.zip");
        if (!QDir(programFolder()).mkpath(QStringLiteral("Примеры")) ||
            (!QFile::exists(archive) && !QFile::copy(QStringLiteral(REFERENCE_ARCHIVE), archive))) {
            ADD_FAILURE() << "the shipped archive cannot be put in place";
            return false;
        }
        QProcess tool;
        tool.start(QStringLiteral(JETSQL_PATH), {QStringLiteral("--new-database"), path});
        if (!tool.waitForFinished(300000) || tool.exitCode() != 0) {
            ADD_FAILURE() << tool.readAllStandardOutput().toStdString()
                          << tool.readAllStandardError().toStdString();
            return false;
        }
        SetAppDatabase(Open(path));
        const bool made = kitchen == Kitchen::Week ? MakeWeek() : MakeDay(kitchen);
        if (made) {
            Name();
        }
        CloseAppDatabase();
        return made;
    }

    bool MakeWeek() {
        // The tool dated its sample documents today: they become Monday's; each further day
        // gets its own set, made on its planned day.
        const std::int32_t firstDay = Id(QStringLiteral("select id from days order by id"));
        const std::int32_t bread = Id(QStringLiteral("select min(id) from supplier"));
        Price();
        Redate(1, bread);
        for (int day = 2; day <= kDays; ++day) {
            const std::int32_t planDay =
                Id(QStringLiteral("select id from days where id>? order by id"),
                   {jet::Value(firstDay + day - 2)});
            SwapPlanDays(firstDay, planDay);
            const bool seeded = SeedSampleDocuments(db());
            SwapPlanDays(firstDay, planDay);
            if (!seeded) {
                ADD_FAILURE() << messages().join(u'\n').toStdString();
                return false;
            }
            Redate(day, bread);
        }
        return true;
    }

    // One day on Monday, made on its own dishes in place of the samples the tool made.
    bool MakeDay(Kitchen kitchen) {
        for (const char* table :
             {"vitamin_report", "spisanie_point", "spisanie", "expense", "expence_docum", "storage",
              "receipt", "order_point", "orders", "menutr_point", "menutm", "menutr",
              "quantity_eating", "day_menu_point", "day_menu", "supplier"}) {
            db().Execute(QStringLiteral("delete from ") + QString::fromUtf8(table),
                         jet::ExecuteOption::FailOnError);
        }
        PricePlan();
        const std::int32_t firstDay = Id(QStringLiteral("select id from days order by id"));
        const std::int32_t menuType =
            Id(QStringLiteral("select id_type_menu from days where id=?"), {jet::Value(firstDay)});
        // The dishes: {card, meal}.
        std::vector<std::pair<std::int32_t, std::int32_t>> dishes;
        const QString products = QStringLiteral(
            "(select count(*) from recipes as r where r.id_card_recipes=c.id and r.iscard<>-1 and "
            "r.iscomment<>-1 and r.isvariant<>-1)");
        if (kitchen == Kitchen::SmallDay) {
            // A dish of two products and one of a third, in the first and the fourth meal.
            const std::int32_t pair =
                Id(QStringLiteral("select c.id from card_recipes as c where ") + products +
                   QStringLiteral("=2 order by c.id"));
            const std::int32_t single =
                Id(QStringLiteral("select c.id from card_recipes as c where ") + products +
                       QStringLiteral("=1 and not exists (select * from recipes as r, recipes as o "
                                      "where r.id_card_recipes=c.id and o.id_card_recipes=? and "
                                      "o.id_product=r.id_product) order by c.id"),
                   {jet::Value(pair)});
            const std::vector<std::int32_t> meals =
                IdList(QStringLiteral("select id from eating order by id"));
            if (pair == 0 || single == 0 || meals.size() < 4) {
                ADD_FAILURE() << "the shipped cards hold no small day";
                return false;
            }
            dishes = {{single, meals[0]}, {pair, meals[3]}};
            KeepEaterTypes(menuType, 2);
        } else {
            for (jet::Recordset rows = db().OpenRecordset(QStringLiteral(
                     "select id_card_recipes, id_eating from plan_menu where id_day in (select top "
                     "3 id from days order by id) order by id_day, id"));
                 !rows.EOF_(); rows.MoveNext()) {
                const std::int32_t card = rows.value(0).toInt();
                if (std::none_of(dishes.begin(), dishes.end(),
                                 [&](const auto& dish) { return dish.first == card; })) {
                    dishes.emplace_back(card, rows.value(1).toInt());
                }
            }
            AddProducts(dishes, 60);
            KeepEaterTypes(menuType, 4);
        }
        db().Execute(QStringLiteral("delete from plan_menu where id_day=?"), {jet::Value(firstDay)},
                     jet::ExecuteOption::FailOnError);
        for (const auto& [card, meal] : dishes) {
            db().Execute(QStringLiteral("insert into plan_menu (id_day, id_eating, "
                                        "id_card_recipes, id_type_meal) select ?, ?, id, "
                                        "id_type_meal from card_recipes where id=?"),
                         {jet::Value(firstDay), jet::Value(meal), jet::Value(card)},
                         jet::ExecuteOption::FailOnError);
        }
        if (!SeedSampleDocuments(db())) {
            ADD_FAILURE() << messages().join(u'\n').toStdString();
            return false;
        }
        Redate(1, Id(QStringLiteral("select min(id) from supplier")));
        return true;
    }

    static std::vector<std::int32_t> IdList(const QString& sql) {
        std::vector<std::int32_t> ids;
        for (jet::Recordset rows = db().OpenRecordset(sql); !rows.EOF_(); rows.MoveNext()) {
            ids.push_back(rows.value(0).toInt());
        }
        return ids;
    }

    // The dishes' cards take products none of them holds yet, one each in turn, until they hold
    // `count` products in all.
    static void AddProducts(const std::vector<std::pair<std::int32_t, std::int32_t>>& dishes,
                            int count) {
        QStringList cards;
        for (const auto& dish : dishes) {
            cards << QString::number(dish.first);
        }
        const QString held = QStringLiteral(
                                 "select distinct id_product from recipes where "
                                 "iscard<>-1 and iscomment<>-1 and isvariant<>-1 and "
                                 "id_card_recipes in (%1)")
                                 .arg(cards.join(u','));
        const int have = static_cast<int>(IdList(held).size());
        const std::vector<std::int32_t> added =
            IdList(QStringLiteral("select top %1 id from products where id not in (%2) order by id")
                       .arg(std::max(0, count - have))
                       .arg(held));
        for (std::size_t i = 0; i < added.size(); ++i) {
            db().Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, brutto, "
                                        "netto) values (?, ?, 12, 10)"),
                         {jet::Value(dishes[i % dishes.size()].first), jet::Value(added[i])},
                         jet::ExecuteOption::FailOnError);
        }
    }

    // The menu type's eaters are of `count` types: the first ones it has, and more named like
    // them, with their outputs, norms and nutrient norms, where it has fewer.
    static void KeepEaterTypes(std::int32_t menuType, std::size_t count) {
        std::vector<std::int32_t> types =
            IdList(QStringLiteral("select id from type_eating where id_type_menu=%1 order by id")
                       .arg(menuType));
        const char* more[][2] = {{"Группа кратковременного пребывания", "ГКП"},
                                 {"Сотрудники", "сотр"}};
        for (std::size_t i = 0; types.size() < count && i < std::size(more); ++i) {
            const jet::Value like(types.back());
            db().Execute(QStringLiteral("insert into type_eating (ename, shname, status, "
                                        "id_type_menu) values (?, ?, -1, ?)"),
                         {jet::Value(QString::fromUtf8(more[i][0])),
                          jet::Value(QString::fromUtf8(more[i][1])), jet::Value(menuType)},
                         jet::ExecuteOption::FailOnError);
            const jet::Value added(Id(QStringLiteral("select max(id) from type_eating")));
            db().Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                        "output1, output2, output3) select id_card_recipe, ?, "
                                        "output1, output2, output3 from output where "
                                        "id_type_eating=?"),
                         {added, like}, jet::ExecuteOption::FailOnError);
            db().Execute(QStringLiteral("insert into norms (id_type_eating, norm, id_product, "
                                        "gname) select ?, norm, id_product, gname from norms "
                                        "where id_type_eating=?"),
                         {added, like}, jet::ExecuteOption::FailOnError);
            db().Execute(QStringLiteral("insert into FNORMS (id_type_eating, nfat, nprotein, "
                                        "ncarbohyd, ncalories, nB1, nB2, nCa, nC, nFe) select ?, "
                                        "nfat, nprotein, ncarbohyd, ncalories, nB1, nB2, nCa, nC, "
                                        "nFe from FNORMS where id_type_eating=?"),
                         {added, like}, jet::ExecuteOption::FailOnError);
            types.push_back(added.toInt());
        }
        for (std::size_t i = count; i < types.size(); ++i) {
            db().Execute(QStringLiteral("update type_eating set id_type_menu=0 where id=?"),
                         {jet::Value(types[i])}, jet::ExecuteOption::FailOnError);
        }
    }

    // The sample documents dated today become those of the week's day `day` (1 Monday), numbered
    // by it, their receipt from the first or the second of the samples' suppliers (the first
    // being `firstSupplier`) in turn; the suppliers the samples add again go.
    static void Redate(int day, std::int32_t firstSupplier) {
        const std::int32_t supplier = firstSupplier + (day - 1) % 2;
        const jet::Value date = jet::Value::Date(Monday().addDays(day - 1));
        const jet::Value next = jet::Value::Date(Monday().addDays(day));
        const jet::Value today = jet::Value::Date(QDate::currentDate());
        const jet::Value number(QString::number(day));
        for (const char* sql : {
                 "update day_menu set nom=?, ddate=? where ddate=?",
                 "update menutr set nom_m=?, [date]=?, date_m=[date] where [date]=?",
                 "update orders set [№docum]=?, odate=? where odate=?",
                 "update receipt set [№docum]=?, rdate=? where rdate=?",
                 "update expence_docum set [№docum]=?, ddate=? where ddate=?",
                 "update spisanie set [№docum]=?, wdate=? where wdate=?",
             }) {
            db().Execute(QString::fromUtf8(sql), {number, date, today},
                         jet::ExecuteOption::FailOnError);
        }
        db().Execute(
            QStringLiteral("update storage set rddate=?, date_realization=? where rddate=?"),
            {date, next, today}, jet::ExecuteOption::FailOnError);
        db().Execute(QStringLiteral("update vitamin_report set vdate=? where vdate=?"),
                     {date, today}, jet::ExecuteOption::FailOnError);
        db().Execute(QStringLiteral("update receipt set id_supplier=? where [№docum]=?"),
                     {jet::Value(supplier), number}, jet::ExecuteOption::FailOnError);
        db().Execute(QStringLiteral("delete from supplier where id>? and id not in (select "
                                    "id_supplier from receipt)"),
                     {jet::Value(firstSupplier + 1)}, jet::ExecuteOption::FailOnError);
    }

    // Every product gets a plan price, which the sample documents take as their lots' prices.
    static void PricePlan() {
        db().Execute(QStringLiteral("update products set plpris=IIf((select ename from ed_izmer "
                                    "where ed_izmer.id=products.id_ed_izmer)='шт', 8+id mod 7, "
                                    "55+(id*37) mod 340)"),
                     jet::ExecuteOption::FailOnError);
    }

    // The plan prices, and the documents the tool made get theirs and their sums.
    static void Price() {
        PricePlan();
        for (const char* table : {"storage", "order_point"}) {
            db().Execute(QStringLiteral("update %1 set cost=(select plpris from products where "
                                        "products.id=%1.id_product)")
                             .arg(QString::fromUtf8(table)),
                         jet::ExecuteOption::FailOnError);
        }
        for (const auto& [kind, table] : {std::pair{22, "expence_docum"}, std::pair{24, "receipt"},
                                          std::pair{25, "spisanie"}, std::pair{28, "orders"}}) {
            WriteDocumentSum(db(), kind,
                             Id(QStringLiteral("select id from ") + QString::fromUtf8(table)));
        }
        db().Execute(QStringLiteral("update day_menu set sum=(select sum from expence_docum)"),
                     jet::ExecuteOption::FailOnError);
        db().Execute(QStringLiteral("update menutr set stoim=(select sum from expence_docum)"),
                     jet::ExecuteOption::FailOnError);
    }

    // The planned dishes of the days `a` and `b` change places.
    static void SwapPlanDays(std::int32_t a, std::int32_t b) {
        db().Execute(QStringLiteral("update plan_menu set id_day=IIf(id_day=?, ?, ?) where "
                                    "id_day in (?, ?)"),
                     {jet::Value(a), jet::Value(b), jet::Value(a), jet::Value(a), jet::Value(b)},
                     jet::ExecuteOption::FailOnError);
    }

    // The institution, its people and a few products of the menus as real ones read;
    // the kitchen's rooms and equipment, plan costs of the eaters, the vitamins of a product and
    // its replacement.
    static void Name() {
        db().Execute(QStringLiteral(
            "update INF set naim='Муниципальное бюджетное дошкольное образовательное учреждение "
            "«Детский сад комбинированного вида № 5 „Солнышко“»', famK='Кузнецова', ImK='Ольга', "
            "OtchK='Петровна', famB='Белова', ImB='Анна', OtchB='Сергеевна', famMat='Маркова', "
            "ImMat='Инна', OtchMat='Юрьевна', famP='Петров', [ImP]='Иван', okpo='12345678', inn='5401234567', "
            "struktur='Пищеблок', famMS='Смирнова', ImMS='Вера', famDir='Директорова', "
            "ImDir='Нина'"));
        const std::pair<const char*, const char*> longNames[] = {
            {"Молоко*",
             "Молоко питьевое ультрапастеризованное 3,2% жирности в асептической "
             "упаковке"},
            {"Масло сливочное*",
             "Масло сливочное несоленое высшего сорта 72,5% жирности, "
             "в брикетах"},
            {"Смесь сухофруктов*",
             "Смесь сухофруктов для компота (яблоки, груши, изюм, "
             "курага)"},
        };
        for (const auto& [pattern, name] : longNames) {
            db().Execute(
                QStringLiteral("update products set pname=? where pname like ?"),
                {jet::Value(QString::fromUtf8(name)), jet::Value(QString::fromUtf8(pattern))},
                jet::ExecuteOption::FailOnError);
        }
        for (const char* sql : {
                 "insert into ROOM (Name) values ('Горячий цех')",
                 "insert into ROOM (Name) values ('Холодный цех')",
                 "insert into ROOM (Name) values ('Кладовая для хранения сухих продуктов')",
                 "insert into OBORUDOV (Naim, Marka) values ('Плита электрическая "
                 "четырехконфорочная с жарочным шкафом', 'ЭП-4ЖШ')",
                 "insert into OBORUDOV (Naim, Marka) values ('Шкаф холодильный "
                 "среднетемпературный', 'ШХ-0,7')",
                 "insert into OBORUDOV (Naim, Marka) values ('Пароконвектомат', 'ПКА 10-1/1ПМ')",
                 "insert into ROOM_JUR (idRoom, idObor, Prim) select r.idRoom, o.idObor, "
                 "'Инвентарный номер ' & o.idObor from ROOM as r, OBORUDOV as o where "
                 "(r.Name='Горячий цех' and o.Marka<>'ШХ-0,7') or (r.Name='Холодный цех' and "
                 "o.Marka='ШХ-0,7')",
                 "insert into PLSTOIM (id_type_eating, pldate, STOIM) select id, #12/02/2024#, "
                 "120.5+id*30 from type_eating where status=-1",
             }) {
            db().Execute(QString::fromUtf8(sql), jet::ExecuteOption::FailOnError);
        }
        // What the store held before the week: some of every product the menus need.
        db().Execute(QStringLiteral("insert into storage (id_product, quantity, cost, id_ed_izmer, "
                                    "id_receipt, status, IDSS) select id, 5, plpris, id_ed_izmer, "
                                    "0, -1, (select min(idss) from storages) from products where "
                                    "id in (select id_product from menutr_point)"),
                     jet::ExecuteOption::FailOnError);
        const std::int32_t milk = Id(QStringLiteral("select min(id_product) from menutr_point"));
        db().Execute(QStringLiteral("insert into vitamin_quantity (id_product, id_vitamin, "
                                    "quantity) select ?, id, 0.01*id from vitamin"),
                     {jet::Value(milk)}, jet::ExecuteOption::FailOnError);
        db().Execute(QStringLiteral("insert into replace (id_product, id_product_replace, "
                                    "pr_weight, repl_weight) select top 2 ?, id, 100, 110 from "
                                    "products where id<>? and id in (select id_product from "
                                    "menutr_point) order by id"),
                     {jet::Value(milk), jet::Value(milk)}, jet::ExecuteOption::FailOnError);
    }
};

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
// Making it takes seconds, so it is made once per build of the test program and copied for
// each test.
class WeekFixture : public DatabaseTest {
public:
    static constexpr int kDays = 5;
    static QDate Monday() { return QDate(2024, 12, 2); }
    static QDate Friday() { return Monday().addDays(kDays - 1); }

protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        const QString path = scratchPath(QStringLiteral("nutk.mdb"));
        ASSERT_TRUE(CopyOfTheWeek(path));
        SetAppDatabase(Open(path));
        CurrentRecordId = 0;
        CopyRowFlag = false;
    }

    static jet::Database& db() { return AppDatabase(); }

    static std::int32_t Id(const QString& sql, std::initializer_list<jet::Value> values = {}) {
        jet::Recordset rows = db().OpenRecordset(sql, values);
        return rows.EOF_() ? 0 : rows.value(0).toInt();
    }

private:
    // Copies the week's database to `path`, making it first when this build has none yet.
    bool CopyOfTheWeek(const QString& path) {
        const QFileInfo program(QCoreApplication::applicationFilePath());
        const QString cache = program.absolutePath() + QStringLiteral("/week_fixture");
        QDir().mkpath(cache);
        const QString made =
            cache + QStringLiteral("/week-%1.mdb").arg(program.lastModified().toSecsSinceEpoch());
        QLockFile lock(cache + QStringLiteral("/making.lock"));
        lock.setStaleLockTime(0);
        if (!lock.lock()) {
            ADD_FAILURE() << "the week's database is locked";
            return false;
        }
        if (!QFile::exists(made)) {
            // The earlier builds' weeks go.
            for (const QString& old :
                 QDir(cache).entryList({QStringLiteral("week-*.mdb")}, QDir::Files)) {
                QFile::remove(cache + u'/' + old);
            }
            const QString draft = scratchPath(QStringLiteral("week.mdb"));
            if (!MakeWeek(draft) || !QFile::copy(draft, made + QStringLiteral(".part")) ||
                !QFile::rename(made + QStringLiteral(".part"), made)) {
                ADD_FAILURE() << "the week's database cannot be made";
                return false;
            }
        }
        return QFile::copy(made, path);
    }

    bool MakeWeek(const QString& path) {
        if (!QDir(programFolder()).mkpath(QStringLiteral("Примеры")) ||
            !QFile::copy(QStringLiteral(REFERENCE_ARCHIVE),
                         programFolder() + QStringLiteral("/Примеры/Блюда детского сада.zip"))) {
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
        Name();
        CloseAppDatabase();
        return true;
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

    // Every product gets a plan price, which the sample documents take as their lots' prices;
    // those the tool made already get theirs and their sums.
    static void Price() {
        db().Execute(QStringLiteral("update products set plpris=IIf((select ename from ed_izmer "
                                    "where ed_izmer.id=products.id_ed_izmer)='шт', 8+id mod 7, "
                                    "55+(id*37) mod 340)"),
                     jet::ExecuteOption::FailOnError);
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
            "ImMat='Инна', OtchMat='Юрьевна', famP='Петров', [ImP]='Иван', okpo='12345678', "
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

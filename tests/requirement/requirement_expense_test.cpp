#include <sqlite3.h>

#include <map>
#include <optional>

#include "requirement/requirement_expense.h"
#include "requirement/requirement_state.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Day menu 1 of today (cost by planned dish costs) serving card 10 to 10 eaters of type 1 and
// 5 of type 2; working copy 7 of it, not stored yet. Units: 1 "г", 2 "кг".
class RequirementExpenseTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'г', 1)",
             "insert into ed_izmer (id, ename, koef) values (2, 'кг', 1000)",
             "insert into type_menu (id, tname, status) values (1, 'Основное', 0)",
             "insert into type_eating (id, ename, status, id_type_menu) values (1, 'Ясли', -1, 1)",
             "insert into type_eating (id, ename, status, id_type_menu) values (2, 'Сад', -1, 1)",
             "insert into eating (id, ename) values (1, 'Обед')",
             "insert into card_recipes (id, cname, cost) values (10, 'Суп', 50)",
             "insert into day_menu (id, ddate, id_type_menu, nom, filtr) values (1, " + Day(0) +
                 ", 1, '3', 1)",
             "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) values "
             "(1, 1, 10, 1)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
             "(1, 1, 10)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
             "(1, 2, 5)",
             "insert into menutr1 (idm1, nk, nom_m, date_m, status) values (7, 1, '3', " + Day(0) +
                 ", 0)",
             "insert into menutm1 (idm1, id_day_menu) values (7, 1)"});
    }

    static void Product(int id, int unit, std::optional<int> rule = std::nullopt) {
        db().Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer, rule_okr) "
                                    "values (?,?,?,?)"),
                     {id, QStringLiteral("Продукт %1").arg(id), unit,
                      rule ? jet::Value(*rule) : jet::Value()});
    }
    // A working-copy line: `kolv` of the product for eaters of `type`, balance `ost`.
    static void Need(int product, int type, double kolv, double ost = 1000) {
        db().Execute(QStringLiteral("insert into menutr_point1 (idm1, id_product, id_card, "
                                    "id_eating, id_type_eating, output, kolv, ost) values "
                                    "(7,?,10,1,?,200,?,?)"),
                     {product, type, kolv, ost});
    }
    // An opening lot dated today plus `days`, sold by today plus `saleBy` days when given.
    static void Lot(int id, int product, int unit, double quantity, double cost = 1, int days = -10,
                    std::optional<int> saleBy = std::nullopt) {
        Run({QStringLiteral("insert into storage (id, id_product, id_ed_izmer, quantity, cost, "
                            "status, idss, rddate, date_realization) values (%1, %2, %3, %4, "
                            "%5, -1, 1, %6, %7)")
                 .arg(id)
                 .arg(product)
                 .arg(unit)
                 .arg(quantity)
                 .arg(cost)
                 .arg(Day(days), saleBy ? Day(*saleBy) : QStringLiteral("null"))});
    }

    // Runs the expense of the working copy for the stored requirement of the run before.
    RequirementExpenseOutcome Execute(bool quiet = false, bool backdated = false) {
        RequirementExpense expense{.dayMenuId = 1, .workId = 7};
        expense.requirementId = storedId;
        expense.storeId = store;
        expense.quiet = quiet;
        expense.backdated = backdated;
        const RequirementExpenseOutcome outcome = RunRequirementExpense(db(), expense);
        storedId = expense.requirementId;
        return outcome;
    }
    std::int32_t storedId = 0;
    std::int32_t store = 0;

    // The document's lines in order: "type/lot: quantity".
    static QStringList Lines(int document) {
        QStringList lines;
        jet::Recordset rows = db().OpenRecordset("select * from expense where id_expence_docum=" +
                                                 QString::number(document) + " order by id");
        for (; !rows.EOF_(); rows.MoveNext()) {
            lines << QStringLiteral("%1/%2: %3")
                         .arg(rows.value(QStringLiteral("id_type_eating")).toInt())
                         .arg(rows.value(QStringLiteral("id_storage")).toInt())
                         .arg(rows.value(QStringLiteral("quantity")).toDouble());
        }
        return lines;
    }
    static std::map<int, double> WorkBalances() {
        std::map<int, double> balances;
        jet::Recordset rows = db().OpenRecordset(QStringLiteral("select * from VREM_TAB_KOL"));
        for (; !rows.EOF_(); rows.MoveNext()) {
            balances[rows.value(QStringLiteral("eid")).toInt()] =
                rows.value(QStringLiteral("kol")).toDouble();
        }
        return balances;
    }
};

// One category, one product per case, each over its own lots (id, unit, quantity); lots issued
// below 0 by an approved expense of yesterday carry that in `issued`.
TEST_F(RequirementExpenseTest, TakesEachNeedFromTheLotsInOrder) {
    struct LotRow {
        int id;
        int unit;
        double quantity;
        double issued = 0;
        int days = -10;
        std::optional<int> saleBy = std::nullopt;
    };
    const struct {
        const char* name;
        int unit;
        std::optional<int> rule;
        double need;
        std::vector<LotRow> lots;
        QStringList lines;
        std::map<int, double> balances;
    } cases[] = {
        {"covered by the third lot",
         1,
         3,
         10,
         {{11, 1, 3}, {12, 1, 4}, {13, 1, 5}},
         {"1/11: 3", "1/12: 4", "1/13: 3"},
         {{11, 0}, {12, 0}, {13, 2}}},
        {"rest added to the last lot taken from",
         1,
         3,
         10,
         {{21, 1, 3}, {22, 1, 4}},
         {"1/21: 3", "1/22: 7"},
         {{21, 0}, {22, 0}}},
        {"rest as a new line on an empty last lot",
         1,
         3,
         10,
         {{31, 1, 3}, {32, 1, 0}},
         {"1/31: 3", "1/32: 7"},
         {{31, 0}, {32, -7}}},
        {"one empty lot", 1, 3, 10, {{41, 1, 0}}, {"1/41: 10"}, {{41, -10}}},
        {"a lot already below 0", 1, 3, 4, {{51, 1, 1, 6}}, {"1/51: 4"}, {{51, -9}}},
        {"a kilogram lot of a product kept in whole grams",
         1,
         1,
         500,
         {{61, 2, 2}},
         {"1/61: 0.5"},
         {{61, 1.5}}},
        {"a half goes to the even neighbour below",
         1,
         1,
         2.5,
         {{71, 1, 10}},
         {"1/71: 2"},
         {{71, 8}}},
        {"a half goes to the even neighbour above",
         1,
         1,
         3.5,
         {{81, 1, 10}},
         {"1/81: 4"},
         {{81, 6}}},
        // No sale-by date first, then the sale-by date, then the lot date; a lot dated after
        // the day menu does not count.
        {"consumption order",
         1,
         3,
         2.5,
         {{91, 1, 1, 0, -1, 3}, {92, 1, 1, 0, -3, 3}, {93, 1, 1, 0, -2}, {94, 1, 5, 0, 1}},
         {"1/93: 1", "1/92: 1", "1/91: 0.5"},
         {{91, 0.5}, {92, 0}, {93, 0}}},
    };
    Run({"insert into expence_docum (id, ddate, status) values (99, " + Day(-1) + ", -1)"});
    int product = 1;
    for (const auto& c : cases) {
        Product(product, c.unit, c.rule);
        Need(product, 1, c.need);
        for (const LotRow& lot : c.lots) {
            Lot(lot.id, product, lot.unit, lot.quantity, 1, lot.days, lot.saleBy);
            if (lot.issued != 0) {
                db().Execute(QStringLiteral("insert into expense (id_storage, quantity, "
                                            "id_expence_docum) values (?,?,99)"),
                             {lot.id, lot.issued});
            }
        }
        ++product;
    }
    const RequirementExpenseOutcome outcome = Execute();
    ASSERT_EQ(outcome.result, RequirementExpenseOutcome::Result::Done)
        << outcome.failure.toStdString();
    const QStringList lines = Lines(outcome.documentId);
    const std::map<int, double> balances = WorkBalances();
    for (const auto& c : cases) {
        QStringList own;
        for (const QString& line : lines) {
            for (const auto& lot : c.lots) {
                if (line.startsWith(QStringLiteral("1/%1:").arg(lot.id))) {
                    own << line;
                }
            }
        }
        EXPECT_EQ(own, c.lines) << c.name;
        for (const auto& [lot, balance] : c.balances) {
            EXPECT_NEAR(balances.at(lot), balance, 1e-6) << c.name << ", lot " << lot;
        }
    }
    EXPECT_EQ(balances.count(94), 0u);
}

// Two types of eaters over three lots of one product: the second takes what the first left;
// the document's sum prices every line by its lot. Running again keeps the document and
// rebuilds the same lines.
TEST_F(RequirementExpenseTest, CategoriesShareTheLotsAndTheDocumentIsReused) {
    Product(1, 2, 3);
    Need(1, 1, 5);
    Need(1, 2, 5);
    Lot(1, 1, 2, 3, 10, -3);
    Lot(2, 1, 2, 4, 20, -2);
    Lot(3, 1, 2, 5, 30, -1);
    const QStringList expected = {"1/1: 3", "1/2: 2", "2/2: 2", "2/3: 3"};
    const RequirementExpenseOutcome first = Execute();
    ASSERT_EQ(first.result, RequirementExpenseOutcome::Result::Done) << first.failure.toStdString();
    EXPECT_EQ(Lines(first.documentId), expected);
    const QString document = QString::number(first.documentId);
    EXPECT_EQ(Number("select sum from expence_docum where id=" + document, "sum"), 200);
    EXPECT_EQ(Value("select ddate from expence_docum where id=" + document, "ddate").toDate(),
              QDate::currentDate());
    EXPECT_EQ(Number("select id_ex from menutr1 where idm1=7", "id_ex"), first.documentId);
    EXPECT_EQ(Number("select id_ex from menutr", "id_ex"), first.documentId);
    EXPECT_EQ(Count("select * from menutr_point"), 2);

    const RequirementExpenseOutcome second = Execute();
    ASSERT_EQ(second.result, RequirementExpenseOutcome::Result::Done);
    EXPECT_EQ(second.documentId, first.documentId);
    EXPECT_EQ(Lines(second.documentId), expected);
    EXPECT_EQ(Count("select * from expence_docum"), 1);
    EXPECT_EQ(Count("select * from menutr"), 1);
}

// With a store chosen the lots of other stores are not there; with none every store counts.
TEST_F(RequirementExpenseTest, TakesOnlyFromTheChosenStore) {
    Product(1, 1, 3);
    Need(1, 1, 5);
    Lot(1, 1, 1, 3, 1, -2);
    Lot(2, 1, 1, 10, 1, -1);
    Run({"update storage set idss=2 where id=2"});
    store = 1;
    const RequirementExpenseOutcome own = Execute();
    ASSERT_EQ(own.result, RequirementExpenseOutcome::Result::Done) << own.failure.toStdString();
    EXPECT_EQ(Lines(own.documentId), (QStringList{"1/1: 5"}));
    store = 0;
    EXPECT_EQ(Lines(Execute().documentId), (QStringList{"1/1: 3", "1/2: 2"}));
}

// The expense names its tables itself: it writes the document, its number and its sum.
TEST_F(RequirementExpenseTest, WritesItsDocumentWithoutTheTableRegistry) {
    Product(1, 1, 3);
    Need(1, 1, 5);
    Lot(1, 1, 1, 10, 4, -1);
    const RequirementExpenseOutcome done = Execute(true);
    ASSERT_EQ(done.result, RequirementExpenseOutcome::Result::Done) << done.failure.toStdString();
    const QString document = QString::number(done.documentId);
    EXPECT_EQ(Number("select sum from expence_docum where id=" + document, "sum"), 20);
    EXPECT_FALSE(
        Value("select [№docum] as n from expence_docum where id=" + document, "n").isNull());
}

// A backdated re-run of an approved expense keeps it approved with new lines, and the totals
// the file keeps of each lot follow the lines that replaced the old ones.
TEST_F(RequirementExpenseTest, KeptLotTotalsFollowTheRebuiltLines) {
    Product(1, 1, 3);
    Need(1, 1, 6);
    Need(1, 2, 3);
    Lot(1, 1, 1, 5);
    Lot(2, 1, 1, 5);
    Run({"insert into expence_docum (id, ddate, status) values (5, " + Day(0) + ", -1)",
         "insert into expense (id_storage, quantity, id_expence_docum) values (1, 4, 5)",
         "insert into expense (id_storage, quantity, id_expence_docum) values (2, 9, 5)",
         "update menutr1 set id_ex=5, status=-1 where idm1=7"});
    const RequirementExpenseOutcome outcome = Execute(true, true);
    ASSERT_EQ(outcome.result, RequirementExpenseOutcome::Result::Done)
        << outcome.failure.toStdString();
    EXPECT_EQ(outcome.documentId, 5);
    EXPECT_EQ(Lines(5), (QStringList{"1/1: 5", "1/2: 1", "2/2: 3"}));
    EXPECT_EQ(Number("select status from expence_docum where id=5", "status"), -1);
    EXPECT_EQ(Number("select total from __lot_expense_totals where id_storage=1", "total"), 5);
    EXPECT_EQ(Number("select total from __lot_expense_totals where id_storage=2", "total"), 4);
}

// A receipt of today holds a kefir lot sold by yesterday and one sold by today; milk has only a
// lot sold by yesterday, butter a fresh lot short of its need. The expense passes the expired
// lots over (they stay for the write-off) and asks first, naming each short product with its
// need and its balance; the milk becomes a shortage with no line, the butter's rest lands on
// its lot.
TEST_F(RequirementExpenseTest, ExpiredLotsAreNeverIssuedAndTheirProductsStandShort) {
    Run({"insert into ed_izmer (id, ename, koef) values (3, 'л', 1000)",
         "insert into receipt (id, rdate, status) values (1, " + Day(0, "08:00") + ", -1)"});
    Product(1, 3, 3);
    Product(2, 3, 3);
    Product(3, 2, 4);
    Run({"update products set pname='Кефир' where id=1",
         "update products set pname='Молоко' where id=2",
         "update products set pname='Масло' where id=3"});
    const auto received = [](int id, int product, double quantity, int saleBy) {
        Run({QStringLiteral("insert into storage (id, id_product, id_ed_izmer, quantity, cost, "
                            "status, idss, id_receipt, date_realization) values (%1, %2, %3, "
                            "%4, 1, 0, 1, 1, %5)")
                 .arg(id)
                 .arg(product)
                 .arg(product == 3 ? 2 : 3)
                 .arg(quantity)
                 .arg(Day(saleBy))});
    };
    received(1, 1, 5, -1);
    received(2, 1, 5, 0);
    received(3, 2, 3, -1);
    received(4, 3, 0.3, 2);
    Need(1, 1, 4.95);
    Need(2, 1, 2);
    Need(3, 1, 0.5);

    std::vector<ShortProduct> asked;
    RequirementExpense expense{.dayMenuId = 1, .workId = 7};
    expense.confirmShortage = [&asked](const std::vector<ShortProduct>& shortProducts) {
        asked = shortProducts;
        return true;
    };
    const RequirementExpenseOutcome outcome = RunRequirementExpense(db(), expense);
    ASSERT_EQ(outcome.result, RequirementExpenseOutcome::Result::Done)
        << outcome.failure.toStdString();
    EXPECT_EQ(Lines(outcome.documentId), (QStringList{"1/2: 4.95", "1/4: 0.5"}));
    EXPECT_EQ(ShortageQuestion(asked),
              "В меню-требовании используются продукты, которых либо нет на складе, либо нет "
              "необходимого количества. Выполнить расход?\n\n"
              "Масло: потребность 0,5 кг, остаток 0,3 кг\n"
              "Молоко: потребность 2 л, остаток 0 л\n\n"
              "Не войдут в расход совсем (на дату расхода на складе нет их партий): Молоко.");
    EXPECT_EQ(Count("select * from expense where id_storage=3"), 0)
        << "a product whose only lot is past its sale-by date is left out";
}

// A refused line, a missing day menu or a declined shortage question leave everything as it
// was: no header, no lines, no stored requirement.
TEST_F(RequirementExpenseTest, AFailureOrADeclineWritesNothing) {
    Product(1, 1, 3);
    Need(1, 1, 6, 2);
    Lot(1, 1, 1, 2);
    ASSERT_EQ(sqlite3_exec(db().handle(),
                           "create trigger refuse before insert on expense begin select "
                           "raise(abort, 'refused'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    db().ForgetCachedSchema();
    const RequirementExpenseOutcome refused = Execute(true);
    EXPECT_EQ(refused.result, RequirementExpenseOutcome::Result::Failed);
    EXPECT_TRUE(refused.failure.contains(QStringLiteral("refused")))
        << refused.failure.toStdString();

    RequirementExpense missing{.dayMenuId = 2, .workId = 7};
    EXPECT_EQ(RunRequirementExpense(db(), missing).failure,
              QStringLiteral("Меню на день не найдено."));

    int asked = 0;
    RequirementExpense declined{.dayMenuId = 1, .workId = 7};
    declined.confirmShortage = [&asked](const std::vector<ShortProduct>&) {
        ++asked;
        return false;
    };
    EXPECT_EQ(RunRequirementExpense(db(), declined).result,
              RequirementExpenseOutcome::Result::Declined);
    EXPECT_EQ(asked, 1);

    EXPECT_EQ(Count("select * from expence_docum"), 0);
    EXPECT_EQ(Count("select * from expense"), 0);
    EXPECT_EQ(Count("select * from menutr"), 0);
    EXPECT_TRUE(Value("select id_ex from menutr1 where idm1=7", "id_ex").isNull());
}

}  // namespace

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/lot_balance.h"
#include "db/lot_totals.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Lots of one product in store 1 (the store of a new database):
// 1 approved receipt 5 days ago, 10 units; executed expense of 3 today at 18:00, executed
//   expense of 1 tomorrow, unexecuted expense of 2; approved write-off of 0.5 yesterday
// 2 unapproved receipt, 4 units
// 3 opening lot without a date, 6 units; 8 units issued (over-issued)
// 4 approved receipt dated tomorrow, 5 units
// 5 approved receipt 5 days ago, in store 99 that does not exist, 7 units
class LotBalanceTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({
            "insert into receipt (id, rdate, status) values (1, " + Day(-5) + ", -1)",
            "insert into receipt (id, rdate, status) values (2, " + Day(-5) + ", 0)",
            "insert into receipt (id, rdate, status) values (3, " + Day(1) + ", -1)",
            "insert into storage (id, id_product, quantity, id_receipt, status, IDSS) values "
            "(1, 1, 10, 1, 0, 1)",
            "insert into storage (id, id_product, quantity, id_receipt, status, IDSS) values "
            "(2, 1, 4, 2, 0, 1)",
            "insert into storage (id, id_product, quantity, status, IDSS) values (3, 2, 6, -1, 1)",
            "insert into storage (id, id_product, quantity, id_receipt, status, IDSS) values "
            "(4, 1, 5, 3, 0, 1)",
            "insert into storage (id, id_product, quantity, id_receipt, status, IDSS) values "
            "(5, 1, 7, 1, 0, 99)",
            "insert into expence_docum (id, ddate, status) values (1, " + Day(0, "18:00:00") +
                ", -1)",
            "insert into expence_docum (id, ddate, status) values (2, " + Day(1) + ", -1)",
            "insert into expence_docum (id, ddate, status) values (3, " + Day(-1) + ", 0)",
            "insert into expense (id, id_storage, quantity, id_expence_docum) values (1, 1, 3, 1)",
            "insert into expense (id, id_storage, quantity, id_expence_docum) values (2, 1, 1, 2)",
            "insert into expense (id, id_storage, quantity, id_expence_docum) values (3, 1, 2, 3)",
            "insert into expense (id, id_storage, quantity, id_expence_docum) values (4, 3, 8, 1)",
            "insert into spisanie (id, wdate, status) values (1, " + Day(-1) + ", -1)",
            "insert into spisanie_point (id, id_storage, quantity, id_spisanie) values (1, 1, 0.5, "
            "1)",
        });
    }

    static std::map<int, double> Balances(const LotBalanceQueries& chain) {
        chain.Build(db());
        std::map<int, double> balances;
        jet::Recordset rows =
            db().OpenRecordset(QStringLiteral("select * from ") + chain.balanceName());
        for (; !rows.EOF_(); rows.MoveNext()) {
            balances[rows.value(QStringLiteral("id")).toInt()] =
                rows.value(QStringLiteral("ostatok")).toDouble();
        }
        return balances;
    }

    static LotBalanceQueries Chain(const QString& suffix, int day) {
        LotBalanceQueries chain;
        chain.suffix = suffix;
        chain.date = QDate::currentDate().addDays(day);
        return chain;
    }
};

TEST_F(LotBalanceTest, BalancesOnADateCountTheWholeDay) {
    const struct {
        int day;
        std::map<int, double> balances;
    } cases[] = {
        {-2, {{1, 10}, {3, 6}, {5, 7}}},
        {-1, {{1, 9.5}, {3, 6}, {5, 7}}},
        {0, {{1, 6.5}, {3, -2}, {5, 7}}},  // the expense timed at 18:00 counts today
        {1, {{1, 5.5}, {3, -2}, {4, 5}, {5, 7}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Balances(Chain(QStringLiteral("A"), c.day)), c.balances) << c.day;
    }
}

TEST_F(LotBalanceTest, VariationsKeepTheCountingRules) {
    LotBalanceQueries store = Chain(QStringLiteral("Dok"), 0);
    store.form = LotBalanceQueries::Form::StoreRestricted;
    EXPECT_EQ(Balances(store), (std::map<int, double>{{1, 6.5}, {3, -2}}));

    LotBalanceQueries product = Chain(QStringLiteral("Form1"), 0);
    product.productId = 1;
    product.storeId = 1;
    EXPECT_EQ(Balances(product), (std::map<int, double>{{1, 6.5}}));

    LotBalanceQueries editing = Chain(QStringLiteral("ok"), 0);
    editing.form = LotBalanceQueries::Form::StoreRestricted;
    editing.excludedExpenseId = 1;
    editing.excludedWriteOffId = 1;
    EXPECT_EQ(Balances(editing), (std::map<int, double>{{1, 10}, {3, -2}}));

    // Every lot, with the kept totals in the file: a whole document left out still counts.
    LotBalanceQueries ownExpense = Chain(QStringLiteral("Own"), 0);
    ownExpense.form = LotBalanceQueries::Form::StoreRestricted;
    ownExpense.excludedExpenseDocumentId = 1;
    EXPECT_EQ(Balances(ownExpense), (std::map<int, double>{{1, 9.5}, {3, 6}}));

    LotBalanceQueries ordering = Chain(QStringLiteral("AvtoZ"), 0);
    ordering.form = LotBalanceQueries::Form::StoreRestricted;
    ordering.storeColumnLast = true;
    ordering.Build(db());
    EXPECT_EQ(
        Value(QStringLiteral("select * from ostatokStorAvtoZ where id=1"), QStringLiteral("idss"))
            .toInt(),
        1);
}

TEST_F(LotBalanceTest, RebuildingReplacesOnlyTheSuffixOwnQueries) {
    db().queryDefs().Create(QStringLiteral("prihodAB"), QStringLiteral("select 1 as x"));
    Chain(QStringLiteral("A"), 0).Build(db());
    Chain(QStringLiteral("A"), -2).Build(db());
    QStringList names = db().queryDefs().names();
    names.sort();
    EXPECT_EQ(names, (QStringList{"ostatokStorA", "prihodA", "prihodAB", "rashodA", "spisanoA"}));
    EXPECT_EQ(Count(QStringLiteral("select * from ostatokStorA")), 3);
}

// The one-lot, one-product and product-list forms read only their rows, with the whole chain's
// figures for them: on a day with a document timed later that day, with and without a line left
// out.
TEST_F(LotBalanceTest, OneLotAndOneProductGiveTheWholeChainsRows) {
    const std::map<int, int> productOfLot = {{1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 1}};
    for (const int day : {0, 1}) {
        for (const std::optional<std::int32_t> excluded :
             {std::optional<std::int32_t>(), std::optional<std::int32_t>(1)}) {
            for (const auto& [form, store] :
                 std::vector<std::pair<LotBalanceQueries::Form, std::optional<std::int32_t>>>{
                     {LotBalanceQueries::Form::Plain, std::nullopt},
                     {LotBalanceQueries::Form::Plain, 99},
                     {LotBalanceQueries::Form::StoreRestricted, std::nullopt},
                     {LotBalanceQueries::Form::StoreRestricted, 1}}) {
                LotBalanceQueries whole = Chain(QStringLiteral("ok"), day);
                whole.form = form;
                whole.storeId = store;
                whole.excludedExpenseId = excluded;
                whole.excludedWriteOffId = excluded;
                const std::map<int, double> all = Balances(whole);
                const std::string label = "day " + std::to_string(day) + ", excluded " +
                                          std::to_string(excluded.value_or(0)) + ", form " +
                                          std::to_string(static_cast<int>(form)) + ", store " +
                                          std::to_string(store.value_or(0));
                for (const auto& [lot, product] : productOfLot) {
                    LotBalanceQueries one = whole;
                    one.lotId = lot;
                    std::map<int, double> expected;
                    if (all.contains(lot)) {
                        expected[lot] = all.at(lot);
                    }
                    EXPECT_EQ(Balances(one), expected) << label << ", lot " << lot;
                }
                for (const int product : {1, 2}) {
                    LotBalanceQueries one = whole;
                    one.productId = product;
                    std::map<int, double> expected;
                    for (const auto& [lot, balance] : all) {
                        if (productOfLot.at(lot) == product) {
                            expected[lot] = balance;
                        }
                    }
                    EXPECT_EQ(Balances(one), expected) << label << ", product " << product;
                }
                for (const std::vector<std::int32_t>& products :
                     {std::vector<std::int32_t>{2}, {1, 2}, {3}}) {
                    LotBalanceQueries listed = whole;
                    listed.productIds = products;
                    std::map<int, double> expected;
                    for (const auto& [lot, balance] : all) {
                        if (std::ranges::find(products, productOfLot.at(lot)) != products.end()) {
                            expected[lot] = balance;
                        }
                    }
                    EXPECT_EQ(Balances(listed), expected)
                        << label << ", " << products.size() << " products from " << products[0];
                }
            }
        }
    }
}

// Every lot's chain reads the totals the file keeps of each lot: they follow each change at
// once, and give the figures the lines give when the file keeps none.
TEST_F(LotBalanceTest, KeptTotalsGiveTheFiguresOfTheLines) {
    const QString changes[] = {
        "update expence_docum set status=-1 where id=3",  // yesterday's 2 on lot 1 approved
        "update expense set id_storage=1 where id=4",      // today's 8 moved from lot 3 to lot 1
        "update spisanie set wdate=" + Day(1) + " where id=1",
        "update expence_docum set ddate=" + Day(-3) + " where id=2",
        "delete from expense where id=1",
    };
    const std::map<int, double> lotOneToday = {{0, 4.5}, {1, -3.5}, {2, -3}, {3, -4}, {4, -1}};
    // A new file has them from its upgrade pass.
    ASSERT_TRUE(jet::KeptSumsPresent(db(), LotExpenseTotals()));
    ASSERT_TRUE(jet::KeptSumsPresent(db(), LotWriteOffTotals()));
    for (int step = 0; step < 5; ++step) {
        Run({changes[step]});
        for (const int day : {-2, -1, 0, 1}) {
            for (const auto form :
                 {LotBalanceQueries::Form::Plain, LotBalanceQueries::Form::StoreRestricted}) {
                LotBalanceQueries chain = Chain(QStringLiteral("A"), day);
                chain.form = form;
                chain.storeId = form == LotBalanceQueries::Form::Plain
                                    ? std::optional<std::int32_t>()
                                    : std::optional<std::int32_t>(1);
                const std::map<int, double> kept = Balances(chain);
                if (day == 0 && form == LotBalanceQueries::Form::Plain) {
                    EXPECT_EQ(kept.at(1), lotOneToday.at(step)) << changes[step].toStdString();
                }
                ASSERT_EQ(sqlite3_exec(db().handle(),
                                       "drop trigger __lot_expense_totals_line_added; drop "
                                       "trigger __lot_writeoff_totals_line_added",
                                       nullptr, nullptr, nullptr),
                          SQLITE_OK);
                EXPECT_EQ(Balances(chain), kept)
                    << changes[step].toStdString() << ", day " << day;
                jet::EnsureKeptSums(db(), LotExpenseTotals());
                jet::EnsureKeptSums(db(), LotWriteOffTotals());
            }
        }
    }
}

// A whole expense document left out (document 1: 3 of lot 1 today at 18:00, 8 of lot 3;
// document 2: 1 of lot 1 tomorrow, outside lot 3's dates): the kept totals less the document's
// own lines give the figures of the chain that reads every line, on days whose lots take their
// totals and on days whose lots sum their lines.
TEST_F(LotBalanceTest, ADocumentLeftOutGivesTheFiguresOfEveryLine) {
    const struct {
        int day;
        int document;
        std::map<int, double> balances;
    } cases[] = {
        {-1, 1, {{1, 9.5}, {3, 6}, {5, 7}}},
        {0, 1, {{1, 9.5}, {3, 6}, {5, 7}}},
        {1, 1, {{1, 8.5}, {3, 6}, {4, 5}, {5, 7}}},
        {1, 2, {{1, 6.5}, {3, -2}, {4, 5}, {5, 7}}},
    };
    for (const auto& c : cases) {
        for (const auto form :
             {LotBalanceQueries::Form::Plain, LotBalanceQueries::Form::StoreRestricted}) {
            LotBalanceQueries chain = Chain(QStringLiteral("A"), c.day);
            chain.form = form;
            if (form == LotBalanceQueries::Form::StoreRestricted) {
                chain.storeId = 1;
            }
            chain.excludedExpenseDocumentId = c.document;
            const std::map<int, double> kept = Balances(chain);
            EXPECT_TRUE(db().queryDefs().sql(QStringLiteral("rashodA")).contains(
                LotExpenseTotals().table));
            if (form == LotBalanceQueries::Form::Plain) {
                EXPECT_EQ(kept, c.balances) << c.day;
            }
            ASSERT_EQ(sqlite3_exec(db().handle(), "drop trigger __lot_expense_totals_line_added",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            EXPECT_EQ(Balances(chain), kept) << c.day << ", form " << static_cast<int>(form);
            jet::EnsureKeptSums(db(), LotExpenseTotals());
        }
    }
}

// Rebuilding the chain is no change of the file: its schema stays as it was.
TEST_F(LotBalanceTest, RebuildingWritesNothingIntoTheFile) {
    auto schemaVersion = [] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db().handle(), "PRAGMA main.schema_version", -1, &statement, nullptr);
        sqlite3_step(statement);
        const int version = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return version;
    };
    const int before = schemaVersion();
    for (const int day : {0, -1, 0}) {
        LotBalanceQueries chain = Chain(QStringLiteral("A"), day);
        chain.lotId = 1;
        chain.Build(db());
    }
    EXPECT_EQ(Count(QStringLiteral("select * from ostatokStorA")), 1);
    EXPECT_EQ(schemaVersion(), before);
}

}  // namespace

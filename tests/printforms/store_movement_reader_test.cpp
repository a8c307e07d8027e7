#include "printforms/store_movement_reader.h"
#include "tests/printforms/store_fixture.h"

namespace {

class StoreMovementReaderTest : public StoreFixture {
protected:
    static std::vector<LotMovements> Read(const QDate& start, const QDate& end,
                                          std::optional<std::int32_t> store,
                                          std::optional<std::int32_t> product = {},
                                          bool movements = true, bool balances = true) {
        return ReadStoreMovements(db(), {start, end, store, product, movements, balances});
    }
};

TEST_F(StoreMovementReaderTest, BalancesAndTurnoverOfEachCountingLot) {
    // The period starts on the day of expense 1, which therefore falls in it; the draft
    // receipt, the draft expense and the other store's lot do not count. Read without the
    // movements, the balances and totals are the same.
    for (const bool movements : {true, false}) {
        SCOPED_TRACE(movements ? "with movements" : "totals only");
        const auto lots = Read(QDate(2024, 3, 5), QDate(2024, 3, 31), 1, {}, movements);
        struct Expected {
            int lot;
            double opening, receipts, expenses, writeOffs, closing;
        };
        const Expected expected[] = {
            {1, 10, 0, 2, 0, 8},     // Гречка
            {2, 20, 0, 8, 0, 12},    // Молоко at 80
            {4, 0, 10, 4, 0, 6},     // Молоко at 90
            {3, 100, 0, 0, 10, 90},  // Яйцо
        };
        ASSERT_EQ(lots.size(), std::size(expected));
        for (std::size_t i = 0; i < lots.size(); ++i) {
            const Expected& e = expected[i];
            EXPECT_EQ(lots[i].lotId, e.lot);
            EXPECT_DOUBLE_EQ(lots[i].openingBalance, e.opening) << e.lot;
            EXPECT_DOUBLE_EQ(lots[i].receipts, e.receipts) << e.lot;
            EXPECT_DOUBLE_EQ(lots[i].expenses, e.expenses) << e.lot;
            EXPECT_DOUBLE_EQ(lots[i].writeOffs, e.writeOffs) << e.lot;
            EXPECT_DOUBLE_EQ(lots[i].closingBalance(), e.closing) << e.lot;
            EXPECT_EQ(lots[i].movements.empty(), !movements) << e.lot;
        }
        EXPECT_TRUE(lots[0].opening);
        EXPECT_EQ(lots[2].supplierName, QStringLiteral("Агроторг"));
        EXPECT_EQ(lots[2].productCode, QStringLiteral("101"));
        EXPECT_EQ(lots[2].unitName, QStringLiteral("кг"));
    }
}

TEST_F(StoreMovementReaderTest, MovementsOfALotInOrderWithTheirDocuments) {
    const auto lots = Read(QDate(2024, 3, 1), QDate(2024, 3, 15), 1, 1);
    ASSERT_EQ(lots.size(), 2u);
    const auto& milk = lots[0].movements;
    ASSERT_EQ(milk.size(), 3u);
    EXPECT_EQ(milk[0].kind, MovementKind::Receipt);
    EXPECT_EQ(milk[0].documentNumber, QStringLiteral("П-1"));
    EXPECT_EQ(milk[1].kind, MovementKind::Expense);
    EXPECT_EQ(milk[1].date, QDate(2024, 3, 5));
    // A document timed later on the last day still counts.
    EXPECT_EQ(milk[2].documentNumber, QStringLiteral("Р-2"));
    EXPECT_EQ(milk[2].date, QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(lots[0].closingBalance(), 12);
    EXPECT_DOUBLE_EQ(lots[1].closingBalance(), 6);
}

TEST_F(StoreMovementReaderTest, IssuesBeforeThePeriodAllLowerTheBalanceItOpensWith) {
    // Lot 2 was issued from twice before 17.03 (the draft of 16.03 aside), lot 3 written off
    // on 20.03; none of these is a movement of a later period.
    struct Case {
        QDate start;
        double milk, laterMilk, eggs;
    };
    const Case cases[] = {{QDate(2024, 3, 17), 12, 6, 100}, {QDate(2024, 3, 21), 12, 6, 90}};
    for (const Case& c : cases) {
        for (const bool movements : {true, false}) {
            SCOPED_TRACE(qPrintable(c.start.toString(Qt::ISODate)));
            const auto lots = Read(c.start, QDate(2024, 3, 31), 1, {}, movements);
            ASSERT_EQ(lots.size(), 4u);
            EXPECT_DOUBLE_EQ(lots[1].openingBalance, c.milk);
            EXPECT_DOUBLE_EQ(lots[2].openingBalance, c.laterMilk);
            EXPECT_DOUBLE_EQ(lots[3].openingBalance, c.eggs);
            for (const LotMovements& lot : lots) {
                EXPECT_DOUBLE_EQ(lot.issues(), lot.lotId == 3 && c.eggs == 100 ? 10 : 0);
                EXPECT_EQ(lot.movements.size(),
                          lot.lotId == 3 && movements && c.eggs == 100 ? 1u : 0u);
            }
        }
    }
}

TEST_F(StoreMovementReaderTest, WithoutBalancesTheLotsMovedInThePeriodWithTheSameMovements) {
    // Lot 4 (10.03) issued from on 08.03 before it arrived: that line is a movement of it.
    Run(
        {"insert into expence_docum (id, ddate, status, [№docum]) values "
         "(4, #03/08/2024#, -1, 'Р-4')",
         "insert into expense (id, id_storage, quantity, id_expence_docum) values (6, 4, 1, 4)"});
    const QDate starts[] = {QDate(2024, 3, 1), QDate(2024, 3, 6), QDate(2024, 3, 9),
                            QDate(2024, 3, 16), QDate(2024, 3, 21)};
    for (const QDate& start : starts) {
        for (const std::optional<std::int32_t> store :
             {std::optional<std::int32_t>(1), std::optional<std::int32_t>()}) {
            SCOPED_TRACE(qPrintable(start.toString(Qt::ISODate)));
            std::vector<LotMovements> moved;
            for (LotMovements& lot : Read(start, QDate(2024, 3, 31), store)) {
                if (!lot.movements.empty()) {
                    moved.push_back(std::move(lot));
                }
            }
            const auto read = Read(start, QDate(2024, 3, 31), store, {}, true, false);
            ASSERT_EQ(read.size(), moved.size());
            for (std::size_t i = 0; i < read.size(); ++i) {
                EXPECT_EQ(read[i].lotId, moved[i].lotId);
                EXPECT_DOUBLE_EQ(read[i].openingBalance, 0);
                EXPECT_DOUBLE_EQ(read[i].receipts, moved[i].receipts);
                EXPECT_DOUBLE_EQ(read[i].issues(), moved[i].issues());
                ASSERT_EQ(read[i].movements.size(), moved[i].movements.size());
                for (std::size_t k = 0; k < read[i].movements.size(); ++k) {
                    const LotMovement& a = read[i].movements[k];
                    const LotMovement& b = moved[i].movements[k];
                    EXPECT_EQ(std::tuple(a.kind, a.date, a.documentId, a.lineId, a.quantity),
                              std::tuple(b.kind, b.date, b.documentId, b.lineId, b.quantity));
                }
            }
        }
    }
}

TEST_F(StoreMovementReaderTest, LotsDatedAfterThePeriodAndOpeningLotsWithoutDate) {
    // Before receipt 2 only the earlier lots count; the opening lot without its own date
    // counts on every date and in every store asked for.
    const auto early = Read(QDate(2024, 3, 1), QDate(2024, 3, 9), std::nullopt);
    std::vector<int> ids;
    for (const auto& lot : early) {
        ids.push_back(lot.lotId);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Read(QDate(2024, 3, 1), QDate(2024, 3, 9), 2).empty());
    const auto old = Read(QDate(1995, 1, 1), QDate(1995, 1, 2), 1);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_DOUBLE_EQ(old[0].openingBalance, 10);
    EXPECT_TRUE(old[0].movements.empty());
}

TEST_F(StoreMovementReaderTest, AnIssueBeforeItsLotsDateIsAMovementOfThePeriod) {
    // Lot 4 arrives on 10.03 but was issued from on 08.03: it had no balance before the
    // period, so that issue is a line of it, as the store list counts neither before 10.03.
    Run({"insert into expence_docum (id, ddate, status, [№docum]) values "
         "(4, #03/08/2024#, -1, 'Р-4')",
         "insert into expense (id, id_storage, quantity, id_expence_docum) values (6, 4, 1, 4)",
         "update spisanie_point set why='Бой' where id=1"});
    for (const bool movements : {false, true}) {
        const auto totals = Read(QDate(2024, 3, 9), QDate(2024, 3, 31), 1, 1, movements);
        ASSERT_EQ(totals.size(), 2u);
        EXPECT_DOUBLE_EQ(totals[0].openingBalance, 15) << movements;
        EXPECT_DOUBLE_EQ(totals[1].openingBalance, 0) << movements;
        EXPECT_DOUBLE_EQ(totals[1].expenses, 5) << movements;
    }
    const auto milk = Read(QDate(2024, 3, 9), QDate(2024, 3, 31), 1, 1);
    ASSERT_EQ(milk.size(), 2u);
    EXPECT_DOUBLE_EQ(milk[0].openingBalance, 15);  // lot 2 less expense 1
    const LotMovements& late = milk[1];
    EXPECT_DOUBLE_EQ(late.openingBalance, 0);
    EXPECT_DOUBLE_EQ(late.expenses, 5);
    EXPECT_DOUBLE_EQ(late.closingBalance(), 5);
    ASSERT_EQ(late.movements.size(), 3u);
    EXPECT_EQ(late.movements[0].date, QDate(2024, 3, 8));
    EXPECT_EQ(late.movements[0].lineId, 6);
    EXPECT_EQ(late.movements[1].lineId, 4);  // the lot itself

    const auto eggs = Read(QDate(2024, 3, 1), QDate(2024, 3, 31), 1, 2);
    ASSERT_EQ(eggs.at(0).movements.size(), 2u);
    EXPECT_EQ(eggs[0].movements[1].reason, QStringLiteral("Бой"));
    EXPECT_EQ(eggs[0].movements[1].lineId, 1);
}

}  // namespace

#include "orders/order_run.h"
#include "common/action_log.h"
#include "orders/order_document.h"
#include "tests/orders/orders_fixture.h"
#include "tests/support/disk_fault_sweep.h"

namespace {

class OrderRunTest : public OrdersTest {
protected:
    static std::vector<QStringList> OrderLines() {
        std::vector<QStringList> lines;
        jet::Recordset r = db().OpenRecordset(
            "select id_product, id_ed_izmer, cost, idss, quantity from order_point order by idss");
        for (; !r.EOF_(); r.MoveNext()) {
            QStringList line;
            for (int i = 0; i < r.fieldCount(); ++i) {
                line << r.value(i).toString();
            }
            lines.push_back(line);
        }
        return lines;
    }
    static void AddShortfall(int product, double quantity, int store, int unit = 1) {
        db().Execute(
            "insert into VREM_TAB (id_product, id_ed_izmer, quantity, idss) values "
            "(?,?,?,?)",
            {product, unit, quantity, store});
    }
};

// Menu type 1 covers days 41 and 42 for 10 "Ясли" and 5 "Сад": 8 kg against the 4 kg of both
// stores, so 4 kg short; menu type 2 (store 2, day 51) needs 4 kg for 20 "Лагерь", and store 2
// is used up by then: all 4 kg are ordered.
TEST_F(OrderRunTest, ARunOrdersTheShortfallsOfEveryMenuTypeInOneApprovedOrder) {
    AddSettings(1, 1, 0, 2, {{1, 10}, {2, 5}});
    AddSettings(2, 2, 2, 1, {{3, 20}});
    // A settings row without a type of eaters in use is passed over.
    Run({"insert into type_menu (id, tname) values (3, 'Пустое')",
         "insert into type_eating (id, shname, status, id_type_menu) values (4, 'Нет', 0, 3)"});
    AddSettings(3, 3, 0, 2, {{4, 10}});
    RunRecorder recorder;
    const OrderRunResult result = RunAutoOrder(db(), recorder.ports(), QDate::currentDate());

    ASSERT_EQ(result.outcome, OrderRunOutcome::Ordered);
    ASSERT_EQ(recorder.choices.size(), 2u);
    EXPECT_EQ(recorder.choices[0].caption, "Зимнее");
    EXPECT_EQ(recorder.choices[0].days.size(), 4u);
    EXPECT_EQ(recorder.choices[0].preselectedDayId, 0);
    EXPECT_TRUE(recorder.choices[0].note.isEmpty());
    EXPECT_EQ(recorder.shownOrders, std::vector<std::int32_t>{result.orderId});

    EXPECT_EQ(Count("select * from orders"), 1);
    const QString order = "select * from orders where id=" + QString::number(result.orderId);
    EXPECT_EQ(Value(order, "status").toInt(), -1);
    EXPECT_EQ(Value(order, "odate").toDate(), QDate::currentDate());
    EXPECT_FALSE(Value(order, "№docum").toString().isEmpty());
    // Lines priced by the latest lot (store 2's, 35), the store-less shortfall in store 1.
    EXPECT_EQ(OrderLines(),
              (std::vector<QStringList>{{"1", "1", "35", "1", "4"}, {"1", "1", "35", "2", "4"}}));
    EXPECT_DOUBLE_EQ(Number(order, "sum"), 280);
    EXPECT_EQ(Count("select * from ZAKAZ where id_orders=" + QString::number(result.orderId)), 2);
    EXPECT_EQ(Number("select id_day from ZAKAZ where id_type_menu=1", "id_day"), 41);
    EXPECT_EQ(Number("select id_day from ZAKAZ where id_type_menu=2", "id_day"), 51);
    // Salt's unit has no weight: it is named, not ordered.
    EXPECT_EQ(messages(), QStringList{"В заказ не включены продукты, у единицы измерения которых "
                                      "не задан вес в граммах: Соль"});

    // The next run recommends the day after the days ordered.
    RunRecorder next;
    next.answers = {0};
    EXPECT_EQ(RunAutoOrder(db(), next.ports(), QDate::currentDate()).outcome,
              OrderRunOutcome::Cancelled);
    EXPECT_EQ(next.choices[0].preselectedDayId, 43);
    EXPECT_EQ(next.choices[0].note,
              "Примечание: Последний заказ рассчитывался с День 41. "
              "Рекомендуем начать с День 43.");
    EXPECT_EQ(Count("select * from orders"), 1);
}

TEST_F(OrderRunTest, CancellingOrHavingEnoughWritesNoOrder) {
    AddSettings(1, 1, 0, 1, {{1, 1}});
    AddSettings(2, 2, 0, 1, {{3, 1}});
    // Cancelling the second menu type's day ends the run without an order.
    RunRecorder cancelled;
    cancelled.answers = {41, 0};
    EXPECT_EQ(RunAutoOrder(db(), cancelled.ports(), QDate::currentDate()).outcome,
              OrderRunOutcome::Cancelled);
    EXPECT_EQ(cancelled.choices.size(), 2u);
    EXPECT_EQ(Count("select * from orders"), 0);
    EXPECT_EQ(messages(), QStringList());

    // 0.2 kg and 0.2 kg against 4 kg.
    Run({"delete from products where id=3"});
    RunRecorder enough;
    EXPECT_EQ(RunAutoOrder(db(), enough.ports(), QDate::currentDate()).outcome,
              OrderRunOutcome::NothingShort);
    EXPECT_EQ(messages(), QStringList{"На указанные дни продуктов на складе достаточное "
                                      "количество. Автозаказ не выполнен."});
    EXPECT_EQ(Count("select * from orders"), 0);
    EXPECT_EQ(Count("select * from ZAKAZ"), 0);
    EXPECT_TRUE(enough.shownOrders.empty());
}

TEST_F(OrderRunTest, AFailingStepLeavesNoOrder) {
    AddSettings(1, 1, 0, 2, {{1, 10}, {2, 5}});
    Run({"drop table ZAKAZ"});
    RunRecorder recorder;
    EXPECT_EQ(RunAutoOrder(db(), recorder.ports(), QDate::currentDate()).outcome,
              OrderRunOutcome::Failed);
    EXPECT_EQ(Count("select * from orders"), 0);
    EXPECT_EQ(Count("select * from order_point"), 0);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().back().startsWith("Автозаказ не выполнен: "));
    EXPECT_TRUE(recorder.shownOrders.empty());
}

TEST_F(OrderRunTest, LinesAreRoundedByTheProductsRuleAndSummedPerStore) {
    Run({"insert into products (id, pname, id_ed_izmer, rule_okr) values (11, 'Целые', 1, 1)",
         "insert into products (id, pname, id_ed_izmer, rule_okr) values (12, 'Почти', 1, 1)",
         "insert into products (id, pname, id_ed_izmer, rule_okr) values (13, 'Десятые', 1, 2)",
         "insert into products (id, pname, id_ed_izmer, rule_okr) values (14, 'Без', 1, 0)",
         "insert into products (id, pname, id_ed_izmer, plpris) values (15, 'Пусто', 1, 7)"});
    AddShortfall(11, 2.1, 2);
    AddShortfall(11, 2.1, 2);  // two menu types, one store: one line
    AddShortfall(11, 1, 1);    // another store: another line
    AddShortfall(12, 4.0004, 0);
    AddShortfall(13, 0.04, 0);
    AddShortfall(14, 0.0004, 0);
    AddShortfall(15, 1.23456, 0);
    AddShortfall(15, 1, 1);  // the lowest store's line takes the store-less shortfall too
    const std::int32_t order = WriteOrderDocument(db(), {{1, 41}}, QDate::currentDate());
    ASSERT_NE(order, 0);
    const auto quantity = [&](int product, int store) {
        return Number(QStringLiteral("select quantity from order_point where id_product=%1 and "
                                     "idss=%2")
                          .arg(product)
                          .arg(store),
                      "quantity");
    };
    EXPECT_FLOAT_EQ(quantity(11, 2), 5);
    EXPECT_FLOAT_EQ(quantity(12, 1), 4);
    EXPECT_FLOAT_EQ(quantity(13, 1), 0.04f);
    EXPECT_FLOAT_EQ(quantity(14, 1), 0.0004f);
    EXPECT_FLOAT_EQ(quantity(15, 1), 2.235f);
    EXPECT_FLOAT_EQ(quantity(11, 1), 1);
    EXPECT_EQ(Count("select * from order_point"), 6);
    EXPECT_EQ(Number("select cost from order_point where id_product=15", "cost"), 7);
    EXPECT_EQ(Number("select cost from order_point where id_product=14", "cost"), 0);
}

TEST_F(OrderRunTest, PriceComesFromTheLatestLot) {
    Run({"insert into receipt (id, rdate, status) values (1, #03/01/2020#, -1)",
         "insert into storage (id, id_product, quantity, id_ed_izmer, id_receipt, IDSS, cost, "
         "date_realization) values (7, 1, 1, 1, 1, 1, 0, #04/01/2020#)"});
    // The received lot of 1 March is the latest and has no price: the planned price.
    EXPECT_EQ(OrderLinePrice(db(), 1), 20);
    // Same date, later sale-by date, then higher id.
    Run(
        {"insert into storage (id, id_product, quantity, id_ed_izmer, status, rddate, IDSS, "
         "cost, date_realization) values (8, 1, 1, 1, -1, #03/01/2020#, 1, 41, #05/01/2020#)",
         "insert into storage (id, id_product, quantity, id_ed_izmer, status, rddate, IDSS, "
         "cost, date_realization) values (9, 1, 1, 1, -1, #03/01/2020#, 1, 42, #05/01/2020#)"});
    EXPECT_EQ(OrderLinePrice(db(), 1), 42);
    EXPECT_EQ(OrderLinePrice(db(), 99), 0);
}

}  // namespace

// The run on a disk full or failing at each of its writes in turn leaves a sound file with the
// whole order or none, and tells the disk's failure.
TEST_F(OrderRunTest, AFailingDiskLeavesTheWholeOrderOrNone) {
    AddSettings(1, 1, 0, 2, {{1, 10}, {2, 5}});
    const QString prepared = db().path();
    CloseAppDatabase();
    SweepDiskFaults(prepared, scratchPath("work.mdb"),
                    {"the order run",
                     [this](jet::Database& database) -> std::optional<QString> {
                         const qsizetype told = messages().size();
                         RunRecorder recorder;
                         const OrderRunResult result =
                             RunAutoOrder(database, recorder.ports(), QDate::currentDate());
                         if (result.outcome != OrderRunOutcome::Ordered) {
                             return messages().mid(told).join(QLatin1Char('\n'));
                         }
                         return std::nullopt;
                     },
                     [](jet::Database& database) {
                         return RowsListing(database, "select * from orders order by id") +
                                RowsListing(database, "select * from order_point order by id") +
                                RowsListing(database, "select * from ZAKAZ order by IDZ");
                     }});
}

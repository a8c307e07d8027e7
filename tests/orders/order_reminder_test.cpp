#include "orders/order_reminder.h"
#include "tests/orders/orders_fixture.h"

namespace {

class OrderReminderTest : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        Run({"update INF set VestSkl=-1, AvtSpis=-1"});
    }

    struct Recorder {
        std::vector<std::int32_t> writeOffs;
        int runs = 0;
        OrderReminderPorts ports() {
            return {[this](std::int32_t id) { writeOffs.push_back(id); }, [this] { ++runs; }};
        }
    };

    static void AddAutoOrder(int id, const QDate& date, int status) {
        db().Execute("insert into orders (id, odate, status) values (?,?,?)",
                     {id, jet::Value::Date(date), status});
        db().Execute("insert into ZAKAZ (id_type_menu, id_day, id_orders) values (1, 41, ?)", {id});
    }
};

TEST_F(OrderReminderTest, AnOrderIsDueWhenItsDaysHavePassedSinceTheLatestApprovedOne) {
    const QDate today(2030, 3, 14);
    EXPECT_TRUE(AutoOrderDue(db(), 5, today));
    // Drafts, and orders entered by hand without days, do not count.
    AddAutoOrder(1, QDate(2030, 3, 13), 0);
    Run({"insert into orders (id, odate, status) values (2, #03/13/2030#, -1)"});
    EXPECT_TRUE(AutoOrderDue(db(), 5, today));

    AddAutoOrder(3, QDate(2030, 3, 10), -1);
    EXPECT_FALSE(AutoOrderDue(db(), 5, QDate(2030, 3, 14)));
    EXPECT_TRUE(AutoOrderDue(db(), 5, QDate(2030, 3, 15)));
    EXPECT_TRUE(AutoOrderDue(db(), 5, QDate(2030, 4, 1)));
    EXPECT_TRUE(AutoOrderDue(db(), 0, QDate(2030, 3, 11)));  // below 1 counts as 1
    AddAutoOrder(4, QDate(2030, 1, 29), -1);                 // an older one does not matter
    EXPECT_FALSE(AutoOrderDue(db(), 5, QDate(2030, 3, 14)));
    Run({"delete from orders where id=3"});
    EXPECT_FALSE(AutoOrderDue(db(), 5, QDate(2030, 2, 2)));
    EXPECT_TRUE(AutoOrderDue(db(), 5, QDate(2030, 2, 3)));
}

TEST_F(OrderReminderTest, TheReminderCapsTellsAndRunsInItsOrder) {
    AddSettings(1, 1, 0, 7, {{1, 0}, {2, 0}});
    AddSettings(2, 2, 0, 7, {{3, 0}});
    Recorder recorder;
    // Without store accounting nothing happens, not even the cap.
    Run({"update INF set VestSkl=0"});
    CheckAutoOrderDue(db(), recorder.ports(), QDate::currentDate());
    EXPECT_EQ(Number("select day from AvtZak where IDAvt=1", "day"), 7);

    // Counts all 0: only the cap of the first row.
    Run({"update INF set VestSkl=-1"});
    CheckAutoOrderDue(db(), recorder.ports(), QDate::currentDate());
    EXPECT_EQ(Number("select day from AvtZak where IDAvt=1", "day"), 5);
    EXPECT_EQ(Number("select day from AvtZak where IDAvt=2", "day"), 7);
    EXPECT_EQ(recorder.runs, 0);
    EXPECT_EQ(messages(), QStringList());

    // An empty plan menu: the warning alone.
    Run({"update AvtZak_Point set kol=3 where id_type_eating=3", "delete from plan_menu"});
    CheckAutoOrderDue(db(), recorder.ports(), QDate::currentDate());
    EXPECT_EQ(messages(), QStringList{"Невозможно выполнить автоматический заказ продуктов "
                                      "питания, так как не заполнен справочник \"План-меню\"."});
    EXPECT_EQ(recorder.runs, 0);

    // Due, the write-off switched off: the message, then the run.
    Run({"insert into plan_menu (id_day, id_card_recipes) values (41, 10)"});
    CheckAutoOrderDue(db(), recorder.ports(), QDate::currentDate());
    EXPECT_EQ(messages().back(), "Необходимо выполнить заказ продуктов.");
    EXPECT_EQ(recorder.runs, 1);

    // Not due: nothing.
    AddAutoOrder(5, QDate::currentDate(), -1);
    CheckAutoOrderDue(db(), recorder.ports(), QDate::currentDate());
    EXPECT_EQ(recorder.runs, 1);
}

TEST_F(OrderReminderTest, ExpiredLotsAreOfferedForWriteOffBeforeTheRun) {
    AddSettings(1, 1, 0, 3, {{1, 10}});
    Run({"update INF set AvtSpis=0",
         "update storage set date_realization=" + Day(-2) + " where id=1"});
    Recorder recorder;
    presenter().QueueAnswer(ui::Answer::Ok);
    presenter().QueueAnswer(ui::Answer::Yes);
    CheckAutoOrderDue(db(), recorder.ports(), QDate::currentDate());
    ASSERT_EQ(recorder.writeOffs.size(), 1u);
    EXPECT_EQ(Count("select * from spisanie where id=" + QString::number(recorder.writeOffs[0])),
              1);
    EXPECT_EQ(recorder.runs, 1);

    // Declined: no document window, the run still starts.
    Run({"delete from spisanie_point", "delete from spisanie"});
    presenter().QueueAnswer(ui::Answer::Ok);
    presenter().QueueAnswer(ui::Answer::No);
    CheckAutoOrderDue(db(), recorder.ports(), QDate::currentDate());
    EXPECT_EQ(recorder.writeOffs.size(), 1u);
    EXPECT_EQ(recorder.runs, 2);
}

}  // namespace

#include <QSet>

#include "calc/expired_write_off.h"
#include "tests/calc/calc_fixture.h"
#include "tests/platform/jet/error_number.h"

namespace {

const QString kQuestion = QStringLiteral(
    "На складе имеются продукты, у которых вышел срок годности. Необходимо утвердить документ "
    "списания! \"Да\" - выполнить, \"Нет\" - не выполнять списание.");

class ExpiredWriteOffTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into products (id, pname, id_ed_izmer) values (1, 'Сыр', 1)",
             "insert into products (id, pname, id_ed_izmer) values (2, 'Молоко', 1)",
             "insert into receipt (id, rdate, status) values (1, " + Day(-10) + ", -1)",
             "insert into receipt (id, rdate, status) values (2, " + Day(-10) + ", 0)"});
    }

    static void AddLot(int id, int product, double quantity, double cost, int saleByDay,
                       int receipt = 1, int store = 1, const QString& time = {}) {
        db().Execute(QStringLiteral("insert into storage (id, id_product, quantity, cost, "
                                    "id_ed_izmer, id_receipt, status, IDSS, date_realization) "
                                    "values (?,?,?,?,1,?,0,?,") +
                         Day(saleByDay, time) + QStringLiteral(")"),
                     {id, product, quantity, cost, receipt, store});
    }

    static void Issue(int lot, double quantity) {
        Run({"insert into expence_docum (id, ddate, status) values (" + QString::number(lot) +
                 ", " + Day(-3) + ", -1)",
             "insert into expense (id_storage, quantity, id_expence_docum) values (" +
                 QString::number(lot) + ", " + QString::number(quantity) + ", " +
                 QString::number(lot) + ")"});
    }
};

TEST_F(ExpiredWriteOffTest, AgreedWriteOffMakesOneApprovedDocumentOfWholeBalances) {
    AddLot(1, 2, 5, 60, -2);
    Issue(1, 2);
    AddLot(2, 1, 1.5, 400, -1);
    AddLot(3, 2, 2, 70, 0, 1, 1, QStringLiteral("10:00:00"));  // sale-by today goes along
    AddLot(4, 2, 9, 50, -2, 2);                                // unapproved receipt
    AddLot(5, 1, 4, 10, -2);
    Issue(5, 4);             // fully issued
    AddLot(6, 1, 3, 10, 5);  // not expired
    presenter().QueueAnswer(ui::Answer::Yes);

    const std::optional<std::int32_t> documentId = WriteOffExpiredBatches(db());
    ASSERT_TRUE(documentId);
    EXPECT_EQ(messages(), QStringList{kQuestion});
    ASSERT_EQ(Count(QStringLiteral("select * from spisanie")), 1);
    const QString document = QString::number(*documentId);
    EXPECT_EQ(Value("select * from spisanie where id=" + document, "status").toInt(), -1);
    EXPECT_FALSE(
        Value("select * from spisanie where id=" + document, "№docum").toString().isEmpty());
    // 3 × 60 + 2 × 70 + 1.5 × 400
    EXPECT_DOUBLE_EQ(Number("select * from spisanie where id=" + document, "sum"), 920);
    jet::Recordset lines = db().OpenRecordset(
        "select * from spisanie_point where id_spisanie=" + document + " order by id");
    QStringList written;
    for (; !lines.EOF_(); lines.MoveNext()) {
        EXPECT_EQ(lines.value(QStringLiteral("why")).toString(),
                  QStringLiteral("Истек срок реализации"));
        written << lines.value(QStringLiteral("id_storage")).toString() + ":" +
                       lines.value(QStringLiteral("quantity")).toString();
    }
    // Ordered by product name: both lots of Молоко before Сыр.
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(QSet<QString>(written.begin(), written.begin() + 2), (QSet<QString>{"1:3", "3:2"}));
    EXPECT_EQ(written[2], QStringLiteral("2:1.5"));

    // The written-off lots hold nothing more: no further question.
    EXPECT_FALSE(WriteOffExpiredBatches(db()));
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(ExpiredWriteOffTest, NothingToWriteOffAsksNothing) {
    AddLot(1, 1, 5, 10, 0);  // sale-by today alone never asks
    EXPECT_FALSE(WriteOffExpiredBatches(db()));
    EXPECT_FALSE(db().queryDefs().exists(QStringLiteral("ostatokStorA")));

    AddLot(2, 1, 5, 10, -3);
    Issue(2, 4.9996);  // 0.0004 left rounds to nothing
    EXPECT_FALSE(WriteOffExpiredBatches(db()));
    EXPECT_TRUE(db().queryDefs().exists(QStringLiteral("ostatokStorA")));
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(ExpiredWriteOffTest, DeclinedOrLinelessWriteOffMakesNoDocument) {
    AddLot(1, 1, 5, 10, -3, 1, 99);  // its store no longer exists
    presenter().QueueAnswer(ui::Answer::No);
    presenter().QueueAnswer(ui::Answer::Yes);

    EXPECT_FALSE(WriteOffExpiredBatches(db()));
    EXPECT_FALSE(WriteOffExpiredBatches(db()));
    EXPECT_EQ(messages(), (QStringList{kQuestion, kQuestion}));
    EXPECT_EQ(Count(QStringLiteral("select * from spisanie")), 0);
}

TEST_F(ExpiredWriteOffTest, SwitchOfTheInstitutionTurnsTheWriteOffOff) {
    EXPECT_TRUE(ExpiredWriteOffEnabled(db()));
    Run({"update inf set AvtSpis=-1"});
    EXPECT_FALSE(ExpiredWriteOffEnabled(db()));
}

// The total is part of the document: when it cannot be computed, the caller hears of it and
// no approved document is left with a wrong sum.
TEST_F(ExpiredWriteOffTest, AFailingTotalRollsTheDocumentBack) {
    AddLot(1, 1, 5, 10, -3);
    // A second "cost" makes the total's query ambiguous, and only that query.
    Run({"alter table spisanie_point add column cost double"});
    presenter().QueueAnswer(ui::Answer::Yes);
    EXPECT_NE(ErrorNumberOf([&] { WriteOffExpiredBatches(db()); }), 0);
    EXPECT_EQ(Count(QStringLiteral("select * from spisanie")), 0);
    EXPECT_EQ(Count(QStringLiteral("select * from spisanie_point")), 0);
}

// The road every caller takes: a failed write-off is told and counts as none; a write-off the
// institution turned off asks nothing.
TEST_F(ExpiredWriteOffTest, RunTellsAFailureAndAsksNothingWhileOff) {
    AddLot(1, 1, 5, 10, -3);
    Run({"alter table spisanie_point add column cost double"});
    presenter().QueueAnswer(ui::Answer::Yes);
    EXPECT_FALSE(RunExpiredWriteOff(db()));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[0], kQuestion);
    EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("Списание не выполнено: ")));
    EXPECT_EQ(Count(QStringLiteral("select * from spisanie")), 0);

    Run({"update inf set AvtSpis=-1"});
    EXPECT_FALSE(RunExpiredWriteOff(db()));
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(ExpiredWriteOffTest, DocumentIsNumberedInTheDatabaseGiven) {
    const QString today = Day(0);
    Run({"insert into spisanie (wdate, [№docum], status) values (" + today + ", '41', -1)"});
    auto other = Open(MakeDatabase(QStringLiteral("other.mdb")));
    for (const QString& sql : std::initializer_list<QString>{
             "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into products (id, pname, id_ed_izmer) values (1, 'Сыр', 1)",
             "insert into receipt (id, rdate, status) values (1, " + Day(-10) + ", -1)",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, "
             "IDSS, date_realization) values (1, 1, 2, 10, 1, 1, 0, 1, " +
                 Day(-2) + ")",
             "insert into spisanie (wdate, [№docum], status) values (" + today + ", '7', -1)"}) {
        other->Execute(sql);
    }
    presenter().QueueAnswer(ui::Answer::Yes);
    const std::optional<std::int32_t> written = WriteOffExpiredBatches(*other);
    ASSERT_TRUE(written);
    EXPECT_EQ(Lookup(*other, "select * from spisanie where id=" + QString::number(*written),
                     QStringLiteral("№docum"))
                  .toString(),
              QStringLiteral("8"));
    EXPECT_EQ(Count(QStringLiteral("select * from spisanie")), 1);
}

}  // namespace

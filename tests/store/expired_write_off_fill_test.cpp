/*
 * Tests the automatic write-off of expired lots: how much of a lot is written off, and which lots
 * become lines of a new document. The fill tests add lots by SQL, queue the answer to the
 * question, then call FillExpiredWriteOff with a callback that supplies the document header. The
 * answer must be queued before the call, since the question is asked inside it. Results are read
 * back from the tables and the recorded messages, so a fill that fails halfway shows up as
 * leftover rows.
 */
#include "store/expired_write_off_fill.h"
#include "platform/settings/settings.h"
#include "tests/store/day_menu_fixture.h"

namespace {

const QString kQuestion = QStringLiteral("Выполнить автоматическое списание?");
const QString kNothing = QStringLiteral("Не найдено продуктов на списание.");

TEST(ExpiredLotQuantityTest, RuleRoundsButNeverAboveTheBalanceNorToZero) {
    struct Case {
        double balance;
        jet::Value rule;
        int stored;
        double expected;
    };
    // Rules 1, 2 and 3 mean zero, one and two decimals; null, 0 and an empty string fall back to
    // the stored decimals. A rounded result of zero or above the balance is dropped for the
    // balance at the stored decimals: 1.26 under rule 2 gives 1.3, which exceeds 1.26, so 1.26 is
    // kept.
    const Case cases[] = {
        {2.5, 1, 3, 2},                    // whole units, half to even
        {3.5, 1, 3, 3.5},                  // 4 would be more than is left
        {0.4, 1, 3, 0.4},                  // 0 would write nothing
        {1.24, 2, 3, 1.2},                 // one decimal
        {1.26, 2, 3, 1.26},                // 1.3 would be more than is left
        {1.23456, 3, 3, 1.23},             // two decimals
        {1.23456, jet::Value(), 2, 1.23},  // no rule: the stored decimals
        {1.23456, 0, 4, 1.2346},
        {10.125, QStringLiteral(""), 2, 10.12},  // half to even at the stored decimals
        {0.0004, 1, 3, 0},                       // nothing left at the stored decimals either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        EXPECT_DOUBLE_EQ(ExpiredLotQuantity(c.balance, c.rule, c.stored), c.expected);
    }
}

// Lots: 1 expired opening lot without rddate (rule 1, 2.5 left); 2 expired of an approved
// receipt (3.5 left of 5, rule 1); 3 expired but of an unapproved receipt; 4 expired in a
// store that no longer exists; 5 sale-by today; 6 not expired; 7 expired, nothing left.
class ExpiredWriteOffFillTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into products (id, pname, id_ed_izmer, rule_okr) values (1, 'Сыр', 1, 1)",
             "insert into products (id, pname, id_ed_izmer, rule_okr) values (2, 'Молоко', 1, 0)",
             "insert into receipt (id, rdate, status) values (1, " + Day(-10) + ", -1)",
             "insert into receipt (id, rdate, status) values (2, " + Day(-10) + ", 0)",
             "insert into expence_docum (id, ddate, status) values (1, " + Day(-3) + ", -1)"});
    }

    static void AddLot(int id, int product, double quantity, int saleByDay, int receipt,
                       int store = 1, int status = 0) {
        // The values are bound in column order, so status comes before store although the
        // parameters run the other way. The sale-by day is an offset from today, and Day() puts it
        // into the statement as text.
        db().Execute(QStringLiteral("insert into storage (id, id_product, quantity, cost, "
                                    "id_ed_izmer, id_receipt, status, IDSS, date_realization) "
                                    "values (?,?,?,10,1,?,?,?,") +
                         Day(saleByDay) + QStringLiteral(")"),
                     {id, product, quantity, receipt, status, store});
    }
    static void Issue(int lot, double quantity) {
        // The issue hangs on expence document 1, which SetUp gives status -1. It lowers the lot's
        // balance: 5 - 1.5 leaves 3.5 for lot 2.
        db().Execute(QStringLiteral("insert into expense (id_storage, quantity, "
                                    "id_expence_docum) values (?,?,1)"),
                     {lot, quantity});
    }

    static std::optional<std::int32_t> NewHeader() {
        jet::Recordset header =
            db().OpenRecordset(QStringLiteral("select * from spisanie where id=0"));
        header.AddNew();
        // The id is read between AddNew and Update, while the new row is the current one, because
        // the fill needs it as the callback's result.
        const std::int32_t id = header.value(QStringLiteral("id")).toInt();
        header.setValue(QStringLiteral("wdate"), jet::Value::Date(QDate::currentDate()));
        header.Update();
        return id;
    }

    static QStringList Lines() {
        QStringList lines;
        jet::Recordset rows =
            db().OpenRecordset(QStringLiteral("select * from spisanie_point order by id_storage"));
        for (; !rows.EOF_(); rows.MoveNext()) {
            // Lot, quantity and reason in one text, ordered by lot, let a test compare all lines
            // at once whatever order they were written in.
            lines << rows.value(QStringLiteral("id_storage")).toString() + ":" +
                         rows.value(QStringLiteral("quantity")).toString() + ":" +
                         rows.value(QStringLiteral("why")).toString();
        }
        return lines;
    }
};

TEST_F(ExpiredWriteOffFillTest, AgreedFillWritesADraftOfEveryExpiredLotWithABalance) {
    AddLot(1, 1, 2.5, -2, 0, 1, -1);
    AddLot(2, 1, 5, -2, 1);
    Issue(2, 1.5);
    AddLot(3, 2, 4, -2, 2);
    AddLot(4, 2, 4, -2, 1, 99);
    AddLot(5, 2, 1.23456, 0, 1);
    AddLot(6, 2, 4, 5, 1);
    AddLot(7, 2, 1, -2, 1);
    Issue(7, 1);
    // Product 2 has rule 0, so this setting of two decimals decides lot 5: 1.23456 becomes 1.23.
    // Product 1 has rule 1, which gives 2 for lot 1 and leaves lot 2 at 3.5, where 4 would exceed
    // the balance.
    settings::WriteSetting("Settings", "tochOkrugl", 2);
    presenter().QueueAnswer(ui::Answer::Yes);

    const ExpiredFill fill = FillExpiredWriteOff(db(), &NewHeader);

    ASSERT_EQ(fill.result, ExpiredFillResult::Filled);
    EXPECT_EQ(messages(), QStringList{kQuestion});
    EXPECT_EQ(presenter().messages().front().defaultButton, ui::DefaultButton::Second);
    EXPECT_EQ(Value("select * from spisanie where id=" + QString::number(fill.documentId), "status")
                  .toInt(),
              0);
    EXPECT_EQ(Lines(), (QStringList{"1:2:Истек срок реализации", "2:3.5:Истек срок реализации",
                                    "5:1.23:Истек срок реализации"}));
}

TEST_F(ExpiredWriteOffFillTest, DeclinedOrNothingExpiredWritesNothing) {
    AddLot(5, 2, 4, 0, 1);  // sale-by today alone
    AddLot(7, 2, 1, -2, 1);
    Issue(7, 1);  // used up
    presenter().QueueAnswer(ui::Answer::No);
    EXPECT_EQ(FillExpiredWriteOff(db(), &NewHeader).result, ExpiredFillResult::Declined);
    EXPECT_EQ(messages(), QStringList{kQuestion});
    presenter().QueueAnswer(ui::Answer::Yes);
    // A lot due today does not start a write-off by itself, so Yes ends in NothingFound. In the
    // agreed fill above, lot 5 is also due today and is written, because expired lots stand beside
    // it.
    EXPECT_EQ(FillExpiredWriteOff(db(), &NewHeader).result, ExpiredFillResult::NothingFound);

    // Only the lot of a vanished store has a balance: counted, but nothing to write off.
    Run({"delete from storage where id=5"});
    AddLot(4, 2, 4, -2, 1, 99);
    presenter().QueueAnswer(ui::Answer::Yes);
    EXPECT_EQ(FillExpiredWriteOff(db(), &NewHeader).result, ExpiredFillResult::NothingFound);
    EXPECT_EQ(messages(), (QStringList{kQuestion, kQuestion, kNothing, kQuestion, kNothing}));
    EXPECT_EQ(Count("select * from spisanie"), 0);
}

TEST_F(ExpiredWriteOffFillTest, RefusedHeaderOrFailedLineLeavesNothing) {
    AddLot(2, 1, 5, -2, 1);
    presenter().QueueAnswer(ui::Answer::Yes);
    // A callback that returns no id stops the fill without a message of its own: the three
    // messages counted below are two questions and one error.
    EXPECT_EQ(FillExpiredWriteOff(db(), [] { return std::optional<std::int32_t>(); }).result,
              ExpiredFillResult::Refused);

    // The trigger aborts the line insert after NewHeader has stored its row, so zero rows in
    // spisanie show that the header is undone together with the line.
    InstallRefusal(
        "create trigger refuse before insert on spisanie_point begin select raise(abort, "
        "'refused'); end");
    presenter().QueueAnswer(ui::Answer::Yes);
    EXPECT_EQ(FillExpiredWriteOff(db(), &NewHeader).result, ExpiredFillResult::Failed);
    EXPECT_EQ(Count("select * from spisanie"), 0);
    EXPECT_EQ(Count("select * from spisanie_point"), 0);
    ASSERT_EQ(messages().size(), 3);
    EXPECT_TRUE(
        messages()[2].startsWith("Возникла ошибка при сохранении данных. Проверьте, "
                                 "изменились ли данные в документе. Ошибка: "));
}

}  // namespace

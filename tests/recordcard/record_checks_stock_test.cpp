/*
 * Checks how much of a stock lot an expense or write-off line may still take on its document's
 * date, and which questions or refusals follow. SetUp stores lots and the movements that reduce
 * them, Line builds a card on that date, and Available reads the offered quantity out of the
 * shortage question. Expense lines go through CheckExpenseLine and write-off lines through
 * ValidateFields. For expense lines CurrentDocumentId has to be set first, since the other lines
 * of that document affect the balance.
 */
#include <utility>

#include "recordcard/card_editing.h"
#include "tests/recordcard/record_checks_fixture.h"

namespace {

// Store 1 on 10 March 2026 (D):
// lot 1: approved receipt of 5 March, 10 units; lot 2: approved receipt of 11 March, 5 units;
// lot 3: opening lot without a date, 1,23456 units.
// Expense 1 executed on D at 18:00 takes 3 of lot 1 (line 1); expense 2, not executed, takes
// 2 (line 2) and 1 (line 3) of lot 1. Write-off 1, approved on D at 20:00, takes 0,5 of lot 1
// (line 1). Type of eaters 1 is on allowance, 2 is not.
class StockChecksTest : public RecordChecksTest {
protected:
    void SetUp() override {
        RecordChecksTest::SetUp();
        // The expected balances below are worked out from these quantities, so changing one shifts
        // several cases. Status -1 marks the approved or executed documents, and 0 marks expense 2
        // as still open.
        Run({
            "insert into receipt (id, rdate, status) values (1, #03/05/2026#, -1)",
            "insert into receipt (id, rdate, status) values (2, #03/11/2026#, -1)",
            "insert into storage (id, id_product, quantity, id_receipt, status, IDSS) values "
            "(1, 1, 10, 1, 0, 1)",
            "insert into storage (id, id_product, quantity, id_receipt, status, IDSS) values "
            "(2, 1, 5, 2, 0, 1)",
            "insert into storage (id, id_product, quantity, status, IDSS) values "
            "(3, 1, 1.23456, -1, 1)",
            "insert into expence_docum (id, ddate, status) values (1, #03/10/2026 18:00:00#, -1)",
            "insert into expence_docum (id, ddate, status) values (2, #03/10/2026#, 0)",
            "insert into expense (id, id_storage, quantity, id_expence_docum, id_type_eating) "
            "values (1, 1, 3, 1, 1)",
            "insert into expense (id, id_storage, quantity, id_expence_docum, id_type_eating) "
            "values (2, 1, 2, 2, 1)",
            "insert into expense (id, id_storage, quantity, id_expence_docum, id_type_eating) "
            "values (3, 1, 1, 2, 1)",
            "insert into spisanie (id, wdate, status) values (1, #03/10/2026 20:00:00#, -1)",
            "insert into spisanie_point (id, id_storage, quantity, id_spisanie) values "
            "(1, 1, 0.5, 1)",
            "insert into type_eating (id, ename, status) values (1, 'Ясли', -1)",
            "insert into type_eating (id, ename, status) values (2, 'Гости', 0)",
        });
    }

    // The row date has no time, yet movements at 18:00 and 20:00 that day still count. Expense
    // cards get type 1, which is on allowance, so that question does not get in the way.
    static RecordCardState Line(int mode, std::int32_t lot, const QString& quantity,
                                std::int32_t id = 0, bool copy = false) {
        RecordCardState s = Card(mode, id, copy);
        s.rowDocumentDate = QDate(2026, 3, 10);
        Choose(s, 0, lot, QStringLiteral("Картофель"));
        Type(s, 2, quantity);
        if (mode == 22) {
            Choose(s, 3, 1, QStringLiteral("Ясли"));
        }
        return s;
    }

    // The quantity the shortage question offers for a line asking for far too much; empty
    // when no question came.
    QString Available(RecordCardState asking) {
        Answer(ui::Answer::No);
        // 1000 exceeds every stored lot, the largest being 10, so a lot that is in store must
        // bring up the shortage question. The card is passed by value, so the caller's quantity
        // stays untouched.
        Type(asking, 2, QStringLiteral("1000"));
        const CheckResult result =
            asking.mode == 22 ? CheckExpenseLine(db(), asking) : ValidateFields(db(), asking);
        EXPECT_FALSE(result);
        const QString text = Shown();
        const QString prefix = QStringLiteral("Доступно: ");
        const int at = text.indexOf(prefix);
        if (at < 0) {
            return {};
        }
        // Takes the text from the prefix to the next blank: "Доступно: 4,5 единиц продукта" gives
        // "4,5".
        return text.mid(at + prefix.size()).section(QLatin1Char(' '), 0, 0);
    }
};

TEST_F(StockChecksTest, ExpenseLineSeesTheBalanceWithoutItselfAndTheDocumentsOtherLines) {
    const struct {
        const char* name;
        std::int32_t document;
        std::int32_t id;
        bool copy;
        QString available;
    } cases[] = {
        // 10 less the executed 3 (timed later on D) and the write-off of 0,5, less the other
        // lines of the unexecuted document.
        {"new line", 2, 0, false, "3,5"},
        {"changed line: not its own quantity", 2, 3, false, "4,5"},
        {"copy: the source line counts", 2, 3, true, "3,5"},
        // An executed document's lines are in the balance once; the line itself is not.
        {"line of an executed document", 1, 1, false, "9,5"},
    };
    for (const auto& c : cases) {
        CurrentDocumentId = c.document;
        EXPECT_EQ(Available(Line(22, 1, {}, c.id, c.copy)), c.available) << c.name;
    }
}

TEST_F(StockChecksTest, ShortageAsksWithNoAsDefault) {
    CurrentDocumentId = 2;
    answers().QueueAnswer(ui::Answer::No);
    const CheckResult refused = CheckExpenseLine(db(), Line(22, 1, QStringLiteral("4,501"), 3));
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.focusField, 2);
    EXPECT_TRUE(refused.selectText);
    ASSERT_EQ(answers().messages().size(), 1u);
    const ui::Message& question = answers().messages()[0];
    EXPECT_EQ(question.text,
              "На складе не хватает продукта либо вы неправильно заполнили поле Количество! "
              "Доступно: 4,5 единиц продукта. Продолжить?");
    EXPECT_EQ(question.icon, ui::Icon::Warning);
    EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(question.defaultButton, ui::DefaultButton::Second);

    answers().QueueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(CheckExpenseLine(db(), Line(22, 1, QStringLiteral("4,501"), 3)));
    EXPECT_TRUE(CheckExpenseLine(db(), Line(22, 1, QStringLiteral("4.5"), 3)));
    EXPECT_EQ(answers().messages().size(), 2u);
}

TEST_F(StockChecksTest, LotNotInStoreOnTheDateIsRefused) {
    CurrentDocumentId = 2;
    const QString missing = QStringLiteral("На складе на 10 марта 2026г. нет данного продукта!");
    for (int mode : {22, 25}) {
        // Yes is the standing answer to show that this refusal cannot be agreed away. Lot 2 was
        // delivered on 11 March, one day after the line's date, so it is not in store yet.
        Answer(ui::Answer::Yes);
        RecordCardState line = Line(mode, 2, "1");
        const CheckResult result =
            mode == 22 ? CheckExpenseLine(db(), line) : ValidateFields(db(), line);
        EXPECT_FALSE(result) << mode;
        EXPECT_EQ(result.focusField, -1) << mode;
        EXPECT_EQ(Shown(), missing) << mode;
    }
}

TEST_F(StockChecksTest, TypeOfEatersOffAllowanceAsks) {
    CurrentDocumentId = 2;
    RecordCardState line = Line(22, 1, QStringLiteral("1"));
    // Replaces the type chosen by Line with one off allowance. A quantity of 1 is within the 3,5
    // available, so no shortage question mixes in.
    Choose(line, 3, 2, QStringLiteral("Гости"));
    answers().QueueAnswer(ui::Answer::No);
    const CheckResult refused = CheckExpenseLine(db(), line);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.focusField, -1);
    EXPECT_EQ(Shown(), "Выбранный тип \"Гости\" не стоит на довольствии! Продолжить?");
    answers().QueueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(CheckExpenseLine(db(), line));
}

TEST_F(StockChecksTest, WriteOffLineLeavesOutOnlyItself) {
    const struct {
        const char* name;
        std::int32_t lot;
        std::int32_t id;
        bool copy;
        QString available;
    } cases[] = {
        // 10 less the executed expense (18:00 on D) less the write-off (20:00 on D).
        {"new line", 1, 0, false, "6,5"},
        {"changed line", 1, 1, false, "7"},
        {"copy", 1, 1, true, "6,5"},
        {"balance shown to three decimals", 3, 0, false, "1,235"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Available(Line(25, c.lot, {}, c.id, c.copy)), c.available) << c.name;
    }
    Answer(ui::Answer::No);
    // Taking exactly the available 7 is allowed and asks nothing.
    RecordCardState exact = Line(25, 1, QStringLiteral("7"), 1);
    EXPECT_TRUE(ValidateFields(db(), exact));
    EXPECT_TRUE(answers().messages().empty());
}

TEST_F(StockChecksTest, LoadedExpenseCardOffersItsLotsByTheirIds) {
    // The other tests choose lots by hand; here the card is loaded and lot 1 must be found in its
    // list by id. The unit and product rows give the stored lots something to refer to, and the
    // result must equal the new line's 3,5.
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Картофель', 1)",
         "update storage set id_ed_izmer=1"});
    CardContext.documentDate = QDate(2026, 3, 10);
    CurrentDocumentId = 2;
    RecordCardState line = Load(22);
    ASSERT_TRUE(SelectListById(At(line, 0), 1, false));
    ASSERT_TRUE(SelectListById(At(line, 3), 1, false));
    EXPECT_EQ(Available(std::move(line)), "3,5");
}

}  // namespace

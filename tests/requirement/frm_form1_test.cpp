/*
 * Drives the product replacement dialog through its own widgets and handlers, and checks both what
 * it shows and what it writes to the requirement line. A test opens Form1 on the handed-over
 * request, fills boxes and calls the click or lost-focus handlers, then compares Rows with the
 * expected lines. ProductReplaced is shared state that the tests read after the dialog has opened
 * or closed. Box texts use a decimal comma, while Rows prints a point.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/message_box.h"
#include "requirement/frm_form1.h"
#include "tests/requirement/replace_fixture.h"

namespace {

class Form1Test : public ReplaceTest {
protected:
    void SetUp() override {
        ReplaceTest::SetUp();
        StoreAccounting(false);
    }
    // Taken while the fixture is constructed, before SetUp runs, so it cannot carry anything a
    // test changes later; quantities updated in a test reach the dialog from the database.
    ReplacementDialogRequest handedOver_ = HandOver();
};

TEST_F(Form1Test, OpensOnTheLineWithTheVariantsChosen) {
    Form1 form(handedOver_);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Замена продукта Масло *"));
    // Opening already picks the first candidate, so the replacement counts as made and the title
    // bears a star.
    EXPECT_TRUE(ProductReplaced);
    EXPECT_EQ(form.Label8->text(), QStringLiteral("Необходимое количество (брутто), кг:"));
    EXPECT_EQ(form.Label27->text(), QStringLiteral("Брутто, кг"));
    const QStringList shown{form.Label6->text(),  form.Label11->text(), form.Label1->text(),
                            form.Label12->text(), form.Label13->text(), form.Label9->text(),
                            form.Label10->text(), form.Label33->text()};
    EXPECT_EQ(shown, (QStringList{"Прием пищи:", "Обед", "Суп", "Ясли", "30", "0", "0,6", "0,54"}));
    EXPECT_EQ(form.needUnit(), QStringLiteral("г"));
    EXPECT_TRUE(form.Option1->isChecked());
    EXPECT_FALSE(form.Option2->isEnabled());
    EXPECT_FALSE(form.Option3->isEnabled());  // store accounting off
    EXPECT_EQ(form.Combo1->count(), 2);
    EXPECT_EQ(form.Combo1->currentText(), QStringLiteral("Маргарин"));
    EXPECT_EQ(form.Text1->text(), QStringLiteral("25"));
    EXPECT_EQ(form.Text3->text(), QStringLiteral("0,75"));
    EXPECT_EQ(form.Label22->text(), QStringLiteral("Количество на всех, кг"));
    EXPECT_EQ(form.Label18->text(), QStringLiteral("0"));
    EXPECT_FALSE(form.Text2->isEnabled());

    // OK applies the first candidate at once.
    form.Ok_Click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Net is 0.9 of gross, as on the original line (18 of 20): 25 goes with 22.5 and 0.75 with
    // 0.675.
    EXPECT_EQ(Rows(), (QStringList{"2 25 0.75 22.5 0.675 250 1 0"}));
    EXPECT_EQ(form.Outcome().substituteId, 2);
}

TEST_F(Form1Test, TheStockAloneLeavesTheDialogUnchanged) {
    Run({"delete from recipes",
         "insert into receipt (id, rdate, status) values (1, #03/01/2024#, -1)",
         "insert into storage (id, id_product, quantity, id_ed_izmer, id_receipt, status, IDSS) "
         "values (1, 3, 10, 3, 1, 0, 1)"});
    StoreAccounting(true);
    handedOver_ = HandOver(true);
    Form1 form(handedOver_);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Замена продукта Масло"));
    // A candidate found only in stock is shown but not taken as a change, which leaves OK with
    // nothing to write.
    EXPECT_FALSE(ProductReplaced);
    EXPECT_EQ(form.Label6->text(), QStringLiteral("Категория блюда:"));
    EXPECT_EQ(form.Label11->text(), QStringLiteral("Первые блюда"));
    EXPECT_EQ(form.Label9->text(), QStringLiteral("7 кг"));
    EXPECT_TRUE(form.Option3->isChecked());
    EXPECT_EQ(form.Combo1->currentText(), QStringLiteral("Яйцо"));
    EXPECT_EQ(form.Text3->text(), QStringLiteral("12"));  // 20 g × 30 in 50 g pieces
    EXPECT_EQ(form.Label18->text(), QStringLiteral("10"));

    form.Ok_Click();  // nothing changed: nothing written
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Rows(), (QStringList{"1 20 0.6 18 0.54 250 1 7"}));
    EXPECT_EQ(form.Outcome().substituteId, 0);
}

TEST_F(Form1Test, CancelAsksWhetherToSave) {
    struct Case {
        ui::Answer answer;
        bool closed;
        bool written;
        bool replaced;
    };
    const Case cases[] = {
        {ui::Answer::Yes, true, true, true},
        {ui::Answer::No, true, false, false},
        {ui::Answer::Cancel, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // The Yes case rewrites the line with product 2, so the next case needs the original line
        // back.
        ResetLine();
        Form1 form(handedOver_);
        // A dialog never shown is invisible too, so without this the check for a closed one would
        // prove nothing.
        form.show();
        presenter().QueueAnswer(c.answer);
        form.Cancel_Click();
        ASSERT_FALSE(presenter().messages().empty());
        const ui::Message& asked = presenter().messages().back();
        EXPECT_EQ(asked.text, QStringLiteral("Сохранить изменения?"));
        EXPECT_EQ(asked.icon, ui::Icon::Warning);
        EXPECT_EQ(asked.buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(form.isVisible(), !c.closed);
        // A row starts with the product id: 2 once the substitute is written, 1 while the original
        // stands.
        EXPECT_EQ(Rows().front().startsWith(QLatin1Char('2')), c.written);
        EXPECT_EQ(ProductReplaced, c.replaced);
    }

    // Escape and the window's close button ask the same.
    ResetLine();
    Form1 form(handedOver_);
    presenter().QueueAnswer(ui::Answer::No);
    form.reject();
    EXPECT_EQ(presenter().texts().last(), QStringLiteral("Сохранить изменения?"));
    EXPECT_FALSE(ProductReplaced);
}

TEST_F(Form1Test, PartialReplacementArithmetic) {
    Run({"update menutr_point1 set kolv=2.5, kolNv=2",
         "insert into replace (id_product, id_product_replace, pr_weight, repl_weight) values "
         "(1, 3, 100, 100)"});
    Form1 form(handedOver_);
    form.Check1->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called directly.
    form.Check1_Click();
    EXPECT_TRUE(form.Text2->isEnabled());
    const auto boxes = [&] {
        return QStringList{form.Text2->text(), form.Text6->text(), form.Text1->text(),
                           form.Text3->text(), form.Label21->text()};
    };
    // Ticking starts from everything kept: the line's 2.5 gross and 2 net, with nothing for the
    // substitute.
    EXPECT_EQ(boxes(), (QStringList{"2,5", "2", "0", "0", "0"}));

    // Margarine, both in kilograms: 1 of 2.5 kept leaves 1.5, 50 g for each of 30 eaters;
    // the user moves on to the next box.
    form.show();
    // Keyboard focus needs an active window; without it, moving to Text6 would not send Text2 the
    // focus loss that starts the calculation.
    QApplication::setActiveWindow(&form);
    form.Text2->setFocus();
    form.Text2->setText(QStringLiteral("1"));
    form.Text6->setFocus();
    EXPECT_EQ(boxes(), (QStringList{"1", "2", "50", "1,5", "1,5"}));
    // Once the substitute's part is set, the kept quantity no longer moves it.
    form.Text2->setText(QStringLiteral("2"));
    form.Text2_LostFocus();
    EXPECT_EQ(form.Text3->text(), QStringLiteral("1,5"));
    EXPECT_EQ(form.Label21->text(), QStringLiteral("1,5"));
    // The substitute's part sets the kept quantity.
    form.Text3->setText(QStringLiteral("1"));
    form.Text3_LostFocus();
    // 1 of 2.5 replaced leaves 1.5 kept; 1000 g over 30 eaters is 33.33 after rounding to two
    // places. The net box keeps its 2.
    EXPECT_EQ(boxes(), (QStringList{"1,5", "2", "33,33", "1", "1"}));

    // More kept than needed: the substitute takes nothing.
    form.Text3->setText(QStringLiteral("0"));
    // With Text3 back at 0 the kept quantity drives the calculation again: 2.5 less 3 is shown as
    // -0.5, but the substitute's part stops at 0.
    form.Text2->setText(QStringLiteral("3"));
    form.Text2_LostFocus();
    EXPECT_EQ(form.Label21->text(), QStringLiteral("-0,5"));
    EXPECT_EQ(form.Text3->text(), QStringLiteral("0"));

    // Eggs of 50 g: 1 kg of 2.5 kept, a point typed, leaves 30 pieces.
    form.Option2->setChecked(true);
    form.Option2_Click();
    ASSERT_EQ(form.Combo1->currentText(), QStringLiteral("Яйцо"));
    form.Text3->setText(QStringLiteral("0"));
    form.Text2->setText(QStringLiteral("1.0"));
    form.Text2_LostFocus();
    EXPECT_EQ(form.Text2->text(), QStringLiteral("1,0"));
    EXPECT_EQ(form.Text3->text(), QStringLiteral("30"));

    for (const QString& typed : {QStringLiteral("-1"), QStringLiteral("abc")}) {
        form.Text2->setText(typed);
        form.Text2_LostFocus();
        EXPECT_EQ(presenter().texts().last(), QStringLiteral("Здесь можно вводить только цифры!"));
        EXPECT_EQ(form.Text2->selectedText(), typed);
    }

    // Cleared: the whole replacement's quantities again.
    form.Check1->setChecked(false);
    form.Check1_Click();
    EXPECT_FALSE(form.Text2->isEnabled());
    EXPECT_EQ(form.Text2->text(), QString());
    // The whole replacement goes by the 20 g per eater, not by the 2.5 set above: 20 × 30 = 600 g,
    // or 12 eggs of 50 g.
    EXPECT_EQ(form.Text3->text(), QStringLiteral("12"));
}

TEST_F(Form1Test, OkWritesThePartialReplacement) {
    Run({"update menutr_point1 set kolv=2.5, kolNv=2"});
    Form1 form(handedOver_);
    form.Check1->setChecked(true);
    form.Check1_Click();
    form.Text2->setText(QStringLiteral("1"));
    form.Text2_LostFocus();
    form.Text6->setText(QStringLiteral("abc"));
    form.Ok_Click();  // refused: nothing written, the dialog stays
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(Rows().size(), 1);

    form.Text6->setText(QStringLiteral("1"));
    form.Ok_Click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The original line keeps 1 kg, which is 1000 / 30 = 33.33 g each, and its last value of 7;
    // margarine gets a second line with 1.5 kg, 50 g each, and zero net.
    EXPECT_EQ(Rows(), (QStringList{"1 33.33 1 33.33 1 250 1 7", "2 50 1.5 0 0 250 1 0"}));
}

TEST_F(Form1Test, OkWithoutASubstituteSaysSo) {
    Run({"delete from recipes"});
    Form1 form(handedOver_);
    ASSERT_EQ(form.Combo1->count(), 0);
    // An unmodified dialog accepts OK without writing, as in the stock test; the mark makes OK ask
    // for a substitute.
    form.MarkModified();
    form.Ok_Click();
    EXPECT_EQ(presenter().texts().last(), QStringLiteral("Не выбран продукт-заменитель."));
    EXPECT_EQ(Rows(), (QStringList{"1 20 0.6 18 0.54 250 1 7"}));
}

}  // namespace

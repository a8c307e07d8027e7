/*
 * Drives the real card window from outside: opens it on a record, types into its line edits,
 * clicks OK and then looks at both the window and the database. The tables are filled before the
 * window is built, because the card loads its row in the constructor. A refused save has to leave
 * the window open with the focus in the box at fault, and an accepted one ends with
 * QDialog::Accepted. The texts shown to the user are read back through messages().
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "recordcard/record_card.h"
#include "recordcard/record_card_dialog.h"
#include "tests/recordcard/card_fixture.h"

namespace {

class RecordSaveDialogTest : public CardTest {
protected:
    // The card takes its mode, record id and copy flag from globals, so they are set before the
    // constructor runs. The window is made active and pending events are handled, because
    // QApplication::focusWidget() reports nothing while no window of the application is active.
    static std::unique_ptr<frmSD1> Open(int mode, int id = 0) {
        RefKind = mode;
        CurrentRecordId = id;
        CopyRowFlag = false;
        auto card = std::make_unique<frmSD1>(db());
        EXPECT_TRUE(card->loaded());
        card->show();
        card->activateWindow();
        QApplication::setActiveWindow(card.get());
        QApplication::processEvents();
        return card;
    }
};

TEST_F(RecordSaveDialogTest, OkSavesTheRowOrLeavesTheFocusOnTheRefusedRow) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)"});
    auto card = Open(30);
    auto* name = qobject_cast<QLineEdit*>(card->FieldControl(0));
    auto* factor = qobject_cast<QLineEdit*>(card->FieldControl(1));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(factor, nullptr);
    // The name equals that of stored row 1, so the first click on OK is refused. The factor 1 is
    // acceptable and is left alone, so the second attempt differs by the name alone.
    name->setText(QStringLiteral("кг"));
    factor->setText(QStringLiteral("1"));
    card->okButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(messages().last(),
              "Значение \"кг\" поля \"Наименование\" уже имеется в другой строке справочника. "
              "Измените введенное "
              "значение.");

    name->setText(QStringLiteral("т"));
    card->okButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(card->result(), QDialog::Accepted);
    EXPECT_TRUE(card->state().result.confirmed);
    EXPECT_EQ(Count("select * from ed_izmer where ename='т' and koef=1"), 1);
}

// A product name stored longer than the card's name box edits shows whole and is saved back
// whole when only the price changes.
TEST_F(RecordSaveDialogTest, ALongStoredProductNameIsKeptThroughASave) {
    const QString stored = QString(300, u'щ');
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into product_group (id, pname) values (1, 'Молочные')",
         "insert into products (id, pname, id_product_group, id_ed_izmer, time_storage, "
         "time_period, rule_okr, plpris) values (10, '" +
             stored + "', 1, 1, 3, 2, 3, 75)"});
    auto card = Open(12, 10);
    const int nameRow = *card->state().fieldByCaption(QStringLiteral("Наименование"));
    auto* name = qobject_cast<QLineEdit*>(card->FieldControl(nameRow));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), stored);
    int priceRow = -1;
    // The row is matched by the beginning of its caption, so whatever follows these words does not
    // matter.
    for (int i = 0; i < card->state().fieldCount(); ++i) {
        if (card->state().fields[static_cast<std::size_t>(i)].row.caption.startsWith(
                QStringLiteral("Плановая цена"))) {
            priceRow = i;
        }
    }
    auto* price = qobject_cast<QLineEdit*>(card->FieldControl(priceRow));
    ASSERT_NE(price, nullptr);
    // The price changes from 75 to 80,25, typed with a comma; the query below looks for the number
    // 80.25.
    price->setText(QStringLiteral("80,25"));
    card->okButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(card->result(), QDialog::Accepted) << messages().join('\n').toStdString();
    EXPECT_EQ(Value("select pname from products where id=10", "pname").toString(), stored);
    EXPECT_EQ(Count("select * from products where id=10 and plpris=80.25"), 1);
}

}  // namespace

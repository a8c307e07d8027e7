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

}  // namespace

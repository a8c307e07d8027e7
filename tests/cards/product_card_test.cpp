/*
 * Drives the product card as a live window over the test database: a test opens a card, edits
 * fields, nutrient boxes or keys, then checks titles, focus, messages and stored rows. The card
 * takes its product, group and copy flag from shared variables and reports back through them, so
 * Open has to set them before the card is created. Questions the card asks are answered from a
 * queue on the presenter, filled before the call that raises them. Two kinds of change are told
 * apart throughout: isModified, and the window's unsaved mark shown as a star in the title.
 */
#include "cards/product_card.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <memory>

#include "common/program_variables.h"
#include "tests/cards/product_fixture.h"
#include "tests/support/key_click.h"

using namespace cards;

namespace {

class ProductCardTest : public ProductTest {
protected:
    void TearDown() override {
        // This shared variable outlives the fixture object and the base SetUp does not reset it,
        // so amounts left here would show up in the next test's card.
        RecalculatedComposition.clear();
        ProductTest::TearDown();
    }

    // Creation takes only the database, hence the three shared variables are set first. An id of 0
    // opens a new product. The result is null when no card is created, and the caller owns it
    // otherwise.
    std::unique_ptr<FrmProd> Open(std::int32_t id, std::int32_t group = 0, bool copy = false) {
        ProductCardId = id;
        ProductCardGroupId = group;
        CopyRowFlag = copy;
        std::unique_ptr<FrmProd> card(FrmProd::Create(db()));
        if (card) {
            card->show();
            // Focus is reported only for the active window, and the pending show and activation
            // events must run before a test reads focus, title or recalculated amounts.
            QApplication::setActiveWindow(card.get());
            QApplication::processEvents();
        }
        return card;
    }

    static QWidget* Focused() { return QApplication::focusWidget(); }

    // The title as the window shows it, the unsaved mark resolved.
    static QString ShownTitle(const QWidget& window) {
        // QWidget::windowTitle() would still hold the "[*]" placeholder. The window handle exists
        // only after the native window is created, so a window not yet shown gives an empty
        // string.
        return window.windowHandle() != nullptr ? window.windowHandle()->title() : QString();
    }

    // Fills a new card with a complete product "Кефир".
    static void FillKefir(FrmProd& card) {
        FieldForm* f = card.fields();
        // Lists are chosen by row id, so group 1 and unit 1 must exist in the fixture's tables.
        f->selectItemById(kProductGroup, 1);
        f->setText(kProductName, "Кефир");
        f->selectItemById(kProductUnit, 1);
        f->setText(kProductShelfLife, "5");
        f->selectItemById(kProductShelfPeriod, 2);
        f->selectItemById(kProductRounding, 2);
        NutrientPanel* p = card.panel();
        // Boxes 0 to 2 are proteins, fats and carbohydrates. Calories and vitamins stay as the
        // card opened them.
        for (int i = 0; i < 3; ++i) {
            p->setText(i, "2,5");
        }
    }
};

}  // namespace

TEST_F(ProductCardTest, OpensNewChangedAndCopiedProducts) {
    auto fresh = Open(0, 2);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(ShownTitle(*fresh), "Продукт: Новый продукт");
    FieldForm* f = fresh->fields();
    EXPECT_EQ(f->text(kProductGroup), "Овощи");
    EXPECT_EQ(f->text(kProductUnit), "");
    // These are shelf life, inedible share, planned price and VAT, which open with 0, unlike the
    // blank code. The index is streamed so a failure names its field.
    for (int i : {4, 7, 8, 9}) {
        EXPECT_EQ(f->text(i), "0") << i;
    }
    EXPECT_EQ(f->text(kProductCode), "");
    EXPECT_EQ(f->label(kProductPlannedPrice)->text(), "Плановая цена,  за единицу измерения");
    // Four fixed nutrients come before the vitamins, so with the fixture's two vitamins box 5 is
    // the last one.
    EXPECT_EQ(fresh->panel()->text(5), "0");
    // The group was given, so focus starts at the name; the ungrouped card below starts at the
    // group instead.
    EXPECT_EQ(Focused(), f->control(kProductName));
    EXPECT_FALSE(fresh->isModified());
    EXPECT_EQ(DialogConfirmed, 0);
    // Destroying a card before opening the next leaves the active window and focus to the card
    // under test.
    fresh.reset();

    auto ungrouped = Open(0, 0);
    EXPECT_EQ(Focused(), ungrouped->fields()->control(kProductGroup));
    ungrouped.reset();

    // Unit 77 has no row in ed_izmer, and the stars in the name would be mistaken for the unsaved
    // mark if the title kept them.
    Run({"UPDATE products SET pname='Мол*око*', id_ed_izmer=77 WHERE id=10"});
    auto changed = Open(10);
    ASSERT_TRUE(changed);
    // The title leaves out the name's own "*": only a change marks it.
    EXPECT_EQ(ShownTitle(*changed), "Продукт: Молоко");
    EXPECT_FALSE(changed->isWindowModified());
    EXPECT_EQ(changed->fields()->text(kProductPlannedPrice), "75,5");
    EXPECT_EQ(changed->fields()->text(kProductRounding), "сотых (1,55)");
    EXPECT_EQ(changed->fields()->text(kProductUnit), "");  // a unit no longer in the list
    // The missing unit appears as a blank box with tag "-1", not as the stored 77.
    EXPECT_EQ(changed->fields()->tag(kProductUnit), "-1");
    // The first vitamin box belongs to vitamin 2, although vitamin 5 was inserted before it. The
    // stored 0.04 is shown with a decimal comma.
    EXPECT_EQ(changed->panel()->text(4), "0,04");
    EXPECT_FALSE(changed->isModified());
    changed.reset();

    // A copy is to be stored, yet its title shows no change before one is made.
    auto copy = Open(10, 0, true);
    EXPECT_EQ(ShownTitle(*copy), "Продукт: Новый продукт");
    EXPECT_FALSE(copy->isWindowModified());
    // Here the two states differ: the copy counts as modified because it has no row yet, while the
    // window mark waits for an edit.
    EXPECT_TRUE(copy->isModified());
    EXPECT_EQ(copy->fields()->text(kProductName), "Мол*око*");
    copy->fields()->setText(kProductName, "Мол*око* 2*");
    EXPECT_EQ(ShownTitle(*copy), "Продукт: Новый продукт*");
}

TEST_F(ProductCardTest, AMissingProductGivesNoCard) {
    for (bool copy : {false, true}) {
        EXPECT_FALSE(Open(404, 0, copy));
        // A failed opening leaves the shared id as the caller set it, and only one word of the
        // message depends on the copy flag.
        EXPECT_EQ(ProductCardId, 404);
        EXPECT_EQ(messages().last(), QString("Не найдена ") +
                                         (copy ? "копируемая" : "редактируемая") +
                                         " запись. Обновите окно (F5), выделите другую строку.");
    }
}

TEST_F(ProductCardTest, MarksChangesOnceAndKeepsTheMark) {
    auto card = Open(10);
    FieldForm* f = card->fields();
    f->setText(kProductName, "Молоко 2,5%");
    // The title keeps the name as loaded, even while the box holds a different one.
    EXPECT_EQ(ShownTitle(*card), "Продукт: Молоко*");
    f->setText(kProductName, "Молоко");  // the loaded value again
    // Restoring the name does not take the mark back, and this second change must not add another
    // star.
    card->panel()->setText(0, "3");
    EXPECT_EQ(ShownTitle(*card), "Продукт: Молоко*");
    EXPECT_TRUE(card->isModified());
    card.reset();

    // A copy is modified from the start; its first change sets the mark.
    auto copy = Open(10, 0, true);
    copy->fields()->selectItemById(kProductGroup, 2);
    EXPECT_EQ(ShownTitle(*copy), "Продукт: Новый продукт*");
}

TEST_F(ProductCardTest, EnterWalksFieldsNutrientsAndPages) {
    // Ten vitamins join the fixture's two, giving 4 + 12 = 16 boxes: 0 to 11 on the first page and
    // 12 to 15 on the second.
    for (int id = 20; id < 30; ++id) {
        Run({QString("INSERT INTO vitamin (id, vname, shname) VALUES (%1, 'V%1', 'V%1')").arg(id)});
    }
    auto card = Open(0, 1);
    FieldForm* f = card->fields();
    NutrientPanel* p = card->panel();
    ASSERT_EQ(p->count(), 16);
    f->focusField(kProductPlannedPrice);
    // Enter goes from the price to VAT, the last field, and from there into the first nutrient
    // box.
    KeyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(Focused(), f->control(kProductVat));
    KeyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(Focused(), p->box(0));
    // Box 11 ends the first page, so Enter has to turn the page before box 12 can take the focus.
    // After box 15 no box is left and the OK button gets it.
    p->focusBox(11);
    KeyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(p->page(), 1);
    EXPECT_EQ(Focused(), p->box(12));
    p->focusBox(15);
    KeyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(Focused(), card->okButton());
}

TEST_F(ProductCardTest, PanelPagesByTwelve) {
    struct Case {
        int vitamins;
        bool paging;
        int lastPage;
    };
    // The cases sit around a full page: 4 + 7 = 11 boxes need no paging, 4 + 8 = 12 show the
    // paging controls though the last page is still 0, and 4 + 13 = 17 spill onto page 1.
    for (const Case c :
         {Case{0, false, 0}, Case{7, false, 0}, Case{8, true, 0}, Case{13, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.vitamins << " vitamins");
        // Ids restart at 1 in each round, so the rows of the fixture or the previous round must go
        // first, or they would clash and be counted too.
        Run({"DELETE FROM vitamin"});
        for (int id = 1; id <= c.vitamins; ++id) {
            Run({QString("INSERT INTO vitamin (id, vname, shname) VALUES (%1, 'V%1', 'V%1')")
                     .arg(id)});
        }
        auto card = Open(0);
        EXPECT_EQ(card->panel()->count(), 4 + c.vitamins);
        EXPECT_EQ(card->panel()->pagingShown(), c.paging);
        EXPECT_EQ(card->panel()->nextButton()->isVisible(), c.paging);
        EXPECT_EQ(card->panel()->lastPage(), c.lastPage);
    }
}

TEST_F(ProductCardTest, LeavingFieldsChecksNumbers) {
    auto card = Open(10);
    FieldForm* f = card->fields();
    f->focusField(kProductPlannedPrice);
    // Leaving a number field rewrites a decimal point as a comma, so "1.5" becomes "1,5".
    f->setText(kProductPlannedPrice, "1.5");
    f->focusField(kProductVat);
    EXPECT_EQ(f->text(kProductPlannedPrice), "1,5");
    // A negative number only brings a message: the value stays and focus moves on.
    f->setText(kProductVat, "-5");
    f->focusField(kProductInedibleShare);
    EXPECT_EQ(messages().last(), "Поле \"Процент НДС, %\": Вы ввели отрицательное значение!");
    EXPECT_EQ(f->text(kProductVat), "-5");
    EXPECT_EQ(Focused(), f->control(kProductInedibleShare));
    // Text that is no number also pulls focus back to its field. Events are run before the check
    // so that a queued return of focus is seen as well.
    f->setText(kProductInedibleShare, "abc");
    f->focusField(kProductName);
    QApplication::processEvents();
    EXPECT_TRUE(
        messages().last().startsWith("Поле \"% несъедобной части\": Введите целое или дробное"));
    EXPECT_EQ(Focused(), f->control(kProductInedibleShare));
    // The bad text is cleared first, otherwise leaving this field would bring the focus back
    // again.
    f->setText(kProductInedibleShare, "");
    f->focusField(kProductName);
    f->setText(kProductName, "Молоко 2.5");
    f->focusField(kProductCode);
    EXPECT_EQ(f->text(kProductName), "Молоко 2.5");  // names keep their point

    // Focus going back from box 2 to box 1 is itself a move between boxes, so the count makes sure
    // the blank box is reported once, not twice.
    const int shown = static_cast<int>(messages().size());
    card->panel()->focusBox(1);
    card->panel()->setText(1, "");
    card->panel()->focusBox(2);
    QApplication::processEvents();
    ASSERT_EQ(messages().size(), shown + 1);
    EXPECT_EQ(Focused(), card->panel()->box(1));
}

TEST_F(ProductCardTest, ProposesTheVatRateOfTheInstitution) {
    // With NDS at -1 the rate in NDS_PR is proposed when focus enters the VAT field, which counts
    // as a change; with NDS at 0 the field keeps its "0" and the card stays unmodified.
    Run({"DELETE FROM INF", "INSERT INTO INF (NDS, NDS_PR) VALUES (-1, 20)"});
    auto card = Open(0, 1);
    card->fields()->focusField(kProductVat);
    EXPECT_EQ(card->fields()->text(kProductVat), "20");
    EXPECT_TRUE(card->isModified());
    // The proposed rate is left selected so that typing replaces it.
    EXPECT_EQ(card->fields()->textBox(kProductVat)->selectedText(), "20");
    card.reset();
    Run({"UPDATE INF SET NDS=0"});
    auto plain = Open(0, 1);
    plain->fields()->focusField(kProductVat);
    EXPECT_EQ(plain->fields()->text(kProductVat), "0");
    EXPECT_FALSE(plain->isModified());
}

TEST_F(ProductCardTest, OkSavesAndClosesOrRefuses) {
    auto empty = Open(0);
    // A refused save returns false, leaves the window open and puts focus on the field to correct.
    EXPECT_FALSE(empty->Ok_Click());
    EXPECT_EQ(messages().last(),
              "Необходимо обязательно выбрать строку в списке \"Группа продуктов\".");
    EXPECT_EQ(Focused(), empty->fields()->control(kProductGroup));
    EXPECT_TRUE(empty->isVisible());
    empty.reset();

    const int products = CountRecords(db(), "SELECT * FROM products");
    // The question comes up inside Ok_Click, so the answer has to be waiting before the call.
    presenter().QueueAnswer(ui::Answer::No);  // the norms reminder
    auto card = Open(0, 2);
    FillKefir(*card);
    SavedDishId = 0;
    // Both flags start true so that the check after the save can show they were cleared.
    SelectSavedDishCategory = SelectSavedDishRow = true;
    EXPECT_TRUE(card->Ok_Click());
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(CountRecords(db(), "SELECT * FROM products"), products + 1);
    const std::int32_t id = Value("SELECT id FROM products WHERE pname='Кефир'", "id").toInt();
    EXPECT_EQ(ProductCardId, id);
    // The card was opened for group 2, but the shared group follows the one chosen in the form.
    EXPECT_EQ(ProductCardGroupId, 1);
    EXPECT_EQ(DialogConfirmed, -1);
    EXPECT_FALSE(SelectSavedDishCategory || SelectSavedDishRow);
    EXPECT_TRUE(messages().last().startsWith("Рекомендуется добавить продукт в справочник"));
    // Both vitamins get a row although their boxes were not filled in.
    EXPECT_EQ(CountRecords(
                  db(), "SELECT * FROM vitamin_quantity WHERE id_product=" + QString::number(id)),
              2);
}

// Through the window: a price change leaves every vitamin row as it was, and a share past the
// whole is refused by its field's name with nothing written.
TEST_F(ProductCardTest, APriceChangeLeavesTheVitaminsAndAShareOver100IsRefused) {
    // The added Null amount is the telling one: its box shows 0, so a save that simply wrote the
    // boxes back would turn the Null into a number.
    Run({"INSERT INTO norms (id_type_eating, norm, id_product) VALUES (1, 100, 10)",
         "INSERT INTO vitamin_quantity (id_product, id_vitamin, quantity) VALUES (10, 5, NULL)"});
    // Row ids are part of each line, so rows deleted and inserted again would differ even with
    // equal amounts.
    const auto vitamins = [] {
        QStringList rows;
        jet::Recordset rs =
            db().OpenRecordset("SELECT id, id_vitamin, quantity FROM vitamin_quantity ORDER BY id",
                               jet::RecordsetType::Snapshot);
        for (; !rs.EOF_(); rs.MoveNext()) {
            rows << rs.value(0).toString() + ' ' + rs.value(1).toString() + ' ' +
                        (rs.value(2).isNull() ? QStringLiteral("Null") : rs.value(2).toString());
        }
        return rows;
    };
    const QStringList before = vitamins();

    auto refused = Open(10);
    refused->fields()->setText(kProductInedibleShare, "150");
    EXPECT_FALSE(refused->Ok_Click());
    EXPECT_EQ(messages().last(),
              "Значение \"150\" поля \"% несъедобной части\" не корректно. "
              "Измените введенное значение.");
    EXPECT_EQ(Focused(), refused->fields()->control(kProductInedibleShare));
    EXPECT_DOUBLE_EQ(Number("SELECT procNe FROM products WHERE id=10", "procNe"), 0);
    refused.reset();

    auto card = Open(10);
    card->fields()->setText(kProductPlannedPrice, "80,25");
    EXPECT_TRUE(card->Ok_Click());
    EXPECT_DOUBLE_EQ(Number("SELECT plpris FROM products WHERE id=10", "plpris"), 80.25);
    EXPECT_EQ(vitamins(), before);
}

// A name stored longer than the name box edits shows whole and goes back whole when only the
// price changes; a longer name pasted over it is refused with a word, not cut.
TEST_F(ProductCardTest, ALongStoredNameIsKeptThroughASave) {
    // At 300 characters the name is past the 255 the box accepts as new input, yet it must load
    // and save in full.
    const QString stored = QString(300, u'я');
    Run({"UPDATE products SET pname='" + stored + "' WHERE id=10"});
    auto card = Open(10);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->fields()->text(kProductName), stored);
    auto* name = qobject_cast<QLineEdit*>(card->fields()->control(kProductName));
    ASSERT_NE(name, nullptr);
    // With the whole name selected, accepted text would replace it, so finding the stored name
    // afterwards proves the paste was turned down as a whole.
    name->selectAll();
    name->insert(QString(100000, u'x'));  // as a paste does
    QApplication::processEvents();
    EXPECT_EQ(name->text(), stored);
    EXPECT_EQ(messages().last(),
              "Поле \"Наименование\" вмещает не больше 255 символов, а введенный текст "
              "длиннее: 100000 символов. Текст не принят.");

    card->fields()->setText(kProductPlannedPrice, "80,25");
    EXPECT_TRUE(card->Ok_Click());
    EXPECT_EQ(Value("SELECT pname FROM products WHERE id=10", "pname").toString(), stored);
    EXPECT_DOUBLE_EQ(Number("SELECT plpris FROM products WHERE id=10", "plpris"), 80.25);
}

TEST_F(ProductCardTest, CtrlEnterSavesAndEscDoesNothing) {
    // This row makes ProductHasNorms true for product 10, unlike the new product above, whose save
    // queues an answer to the norms reminder.
    Run({"INSERT INTO norms (id_type_eating, norm, id_product) VALUES (1, 100, 10)"});
    auto card = Open(10);
    KeyClick(card->fields()->control(kProductName), Qt::Key_Escape);
    EXPECT_TRUE(card->isVisible());
    card->fields()->setText(kProductCode, "M2");
    card->fields()->focusField(kProductUnit);
    // The unit is typed instead of picked, and Ctrl+Enter is pressed inside that list, so saving
    // must work from there too.
    card->fields()->comboBox(kProductUnit)->setEditText("кг");
    KeyClick(card->fields()->control(kProductUnit), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(Value("SELECT schif FROM products WHERE id=10", "schif").toString(), "M2");
    EXPECT_EQ(DialogConfirmed, -1);
}

TEST_F(ProductCardTest, ClosingAsksWhileMarked) {
    // A copy reports isModified from the start, yet closes without a question: asking depends on
    // the window mark.
    auto untouched = Open(10, 0, true);  // a copy without an edit
    untouched->close();
    EXPECT_FALSE(untouched->isVisible());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(ProductCardId, 10);

    auto card = Open(10);
    card->fields()->setText(kProductName, "");
    presenter().QueueAnswer(ui::Answer::Cancel);
    card->close();
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(
        messages().last().startsWith("Были внесены изменения. Сохранить и закрыть? "
                                     "\"Да\" – сохранить"));
    // A refused save must also stop the closing, with the mark kept so that the next close asks
    // again.
    presenter().QueueAnswer(ui::Answer::Yes);  // refused: the name is blank
    card->close();
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(messages().last(), "Необходимо обязательно заполнить поле \"Наименование\".");
    EXPECT_TRUE(card->isWindowModified());
    presenter().QueueAnswer(ui::Answer::No);
    card->close();
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(Value("SELECT pname FROM products WHERE id=10", "pname").toString(), "Молоко");
    EXPECT_EQ(DialogConfirmed, 0);

    auto fresh = Open(0, 1);
    FillKefir(*fresh);
    // Answers are taken in the order queued: first the question about saving, then the reminder
    // that the save raises.
    presenter().QueueAnswer(ui::Answer::Yes);
    presenter().QueueAnswer(ui::Answer::No);  // the norms reminder
    fresh->close();
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_EQ(ProductCardId, Value("SELECT id FROM products WHERE pname='Кефир'", "id").toInt());
    // A query that finds nothing could also convert to 0, so equality alone would not prove that a
    // row was saved.
    EXPECT_NE(ProductCardId, 0);
}

TEST_F(ProductCardTest, ActivationShowsRecalculatedCompositionUnmarked) {
    // The amounts must be set before Open, which runs the activation. Two values replace boxes 0
    // and 1 while box 2 keeps its stored 4,7. The sum 0.1 + 0.2 is slightly above 0.3 in binary
    // and must still show as "0,3".
    RecalculatedComposition = {1.5, 0.1 + 0.2};
    auto card = Open(10);
    EXPECT_EQ(card->panel()->text(0), "1,5");
    EXPECT_EQ(card->panel()->text(1), "0,3");
    EXPECT_EQ(card->panel()->text(2), "4,7");
    // The amounts are used up by the first activation, so a later one cannot apply them again.
    EXPECT_TRUE(RecalculatedComposition.empty());
    EXPECT_FALSE(card->isModified());
}

/*
 * Tests the editor of norms, kind 8, from filling its header fields to the rows left in norms and
 * norms_point. Fields are found by object name and typed into or chosen from, then OK is pressed
 * or the window closed. A text snapshot of all norms with their meals is compared after each step,
 * so a stray change to norm 7 fails a test just as a wrong new row does. A copy is stored on
 * opening, and so stays pending until OK confirms it or closing with No removes it.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/message_box.h"
#include "common/shared_state.h"
#include "store/frm_pfsch.h"
#include "tests/store/day_menu_fixture.h"

namespace {

const QString kTypeUnchosen =
    "Необходимо обязательно выбрать строку в списке \"Тип довольствующихся\".";

// Norm 7 of Ясли: group "Молочные" of 30 g, product Сыр, 10 g at breakfast and 20 g at lunch.
class NormEditorTest : public DayMenuTest {
protected:
    void SetUp() override {
        DayMenuTest::SetUp();
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into products (id, pname, id_ed_izmer) values (1, 'Сыр', 1)",
             "insert into products (id, pname, id_ed_izmer) values (2, 'Молоко', 1)",
             "insert into norms (id, id_type_eating, norm, id_product, gname) values (7, 1, 30, "
             "1, 'Молочные')",
             "insert into norms_point (id_norms, id_eating, kol) values (7, 1, 10)",
             "insert into norms_point (id_norms, id_eating, kol) values (7, 2, 20)"});
    }

    static StoreDocumentRequest Request(std::int32_t id, bool copy) {
        StoreDocumentRequest request;
        request.kind = 8;
        request.documentId = id;
        request.copy = copy;
        return request;
    }
    // The header field `i`: 0 type of eaters, 1 group, 2 group norm, 3 product.
    template <typename Control>
    static Control* Field(frmPFSch& window, int i) {
        // The lookup goes by object name and type together, so asking for the wrong type of
        // control gives null.
        return window.findChild<Control*>(QStringLiteral("Field%1").arg(i));
    }
    static void Choose(frmPFSch& window, int i, const QString& text) {
        auto* combo = Field<QComboBox>(window, i);
        // findText gives -1 for a missing text, and setting that index would clear the choice. The
        // assertion returns from this helper first and names the text, but it does not end the
        // calling test by itself.
        ASSERT_GE(combo->findText(text), 0) << text.toStdString();
        combo->setCurrentIndex(combo->findText(text));
    }
    // Every norm as "id type product group norm", then its norms per meal "eating:kol".
    static QString Norms() {
        QStringList texts;
        jet::Recordset rows = db().OpenRecordset("select * from norms order by id");
        for (; !rows.EOF_(); rows.MoveNext()) {
            QString text =
                QStringList{rows.value("id").toString(), rows.value("id_type_eating").toString(),
                            rows.value("id_product").toString(), rows.value("gname").toString(),
                            rows.value("norm").toString()}
                    .join(' ');
            // A norm without meals gets no pairs, so its text ends at the group norm, as in "8 2 2
            // Фрукты 25".
            jet::Recordset points = db().OpenRecordset(
                "select * from norms_point where id_norms=" + rows.value("id").toString() +
                " order by id_eating");
            for (; !points.EOF_(); points.MoveNext()) {
                text += " " + points.value("id_eating").toString() + ":" +
                        points.value("kol").toString();
            }
            texts << text;
        }
        return texts.join('|');
    }
};

TEST_F(NormEditorTest, ANewNormIsSavedOnceItsRequiredListsAreChosen) {
    const QString stored = "7 1 1 Молочные 30 1:10 2:20";
    frmPFSch window(db(), Request(0, false));
    ASSERT_TRUE(window.loaded());
    window.show();
    Field<QComboBox>(window, 1)->setEditText("Фрукты");
    Field<QLineEdit>(window, 2)->setText("25");
    Choose(window, 3, "Молоко");
    // A typed type of eaters that names no item is emptied, and refused like an empty one.
    Field<QComboBox>(window, 0)->setEditText("Никто");
    window.OkButton()->click();
    EXPECT_EQ(messages(), QStringList{kTypeUnchosen});
    EXPECT_TRUE(window.isVisible());
    // The refused OK stored nothing, although the other three fields were filled in.
    EXPECT_EQ(Norms(), stored);

    // Typed as an item's text (the short name of Сад), it is that item.
    Field<QComboBox>(window, 0)->setEditText("С");
    window.OkButton()->click();
    EXPECT_FALSE(window.isVisible());
    // Type 2 comes from the typed "С" and product 2 from the chosen Молоко.
    EXPECT_EQ(Norms(), stored + "|8 2 2 Фрукты 25");
    // The list still holds the first refusal alone, so the second OK saved and closed without a
    // message.
    EXPECT_EQ(messages(), QStringList{kTypeUnchosen});
}

TEST_F(NormEditorTest, ACopyIsStoredAtOnceWithItsMealsAndConfirmedByOk) {
    const QString stored = "7 1 1 Молочные 30 1:10 2:20";
    frmPFSch window(db(), Request(7, true));
    ASSERT_TRUE(window.loaded());
    window.show();
    EXPECT_TRUE(window.normCopyPending());
    EXPECT_EQ(Norms(), stored + "|8 1 1 Молочные 30 1:10 2:20");

    // Unchanged, the copy names the source's product again.
    window.OkButton()->click();
    // The copy has product 1 in group "Молочные", just like norm 7. The refusal does not remove
    // it: it stays stored and pending until the product is changed.
    EXPECT_EQ(messages(),
              QStringList{"Продукт \"Сыр\" уже добавлен в нормы в группу \"Молочные\"."});
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.normCopyPending());

    Choose(window, 3, "Молоко");
    window.OkButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.normCopyPending());
    // OK updates the row stored on opening: it keeps id 8 and its meals, and no third norm
    // appears.
    EXPECT_EQ(Norms(), stored + "|8 1 2 Молочные 30 1:10 2:20");
}

TEST_F(NormEditorTest, ACopyClosedWithNoIsRemoved) {
    frmPFSch window(db(), Request(7, true));
    ASSERT_TRUE(window.loaded());
    window.show();
    presenter().QueueAnswer(ui::Answer::No);
    window.close();
    // Nothing was edited here; a pending copy alone is enough to bring the question.
    EXPECT_EQ(messages(), QStringList{"Сохранить изменения?"});
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.normCopyPending());
    EXPECT_EQ(Norms(), "7 1 1 Молочные 30 1:10 2:20");
}

}  // namespace

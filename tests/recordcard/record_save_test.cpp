/*
 * Saves cards straight through SaveRecordCard, without a window, and checks what reaches the
 * tables, what the user is told and what the card hands back. A test fills the tables with Run,
 * gets a RecordCardState from Load, changes it with Type and Choose, queues answers to the
 * questions the save will ask, and calls Save. The save also depends on globals such as
 * CurrentDocumentId, MenuTypeStatus and CardContext, so a test that needs them sets them before it
 * loads the card. A stopped save is expected to leave the tables as they were and the card ready
 * for another try.
 */
#include "recordcard/record_save.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <clocale>
#include <functional>

#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/ref_mode.h"
#include "common/reference_search.h"
#include "common/shell_state.h"
#include "platform/jet/tabledefs.h"
#include "platform/settings/settings.h"
#include "recordcard/card_editing.h"
#include "tests/recordcard/card_fixture.h"

namespace {

// Answers as the fixture's presenter does and counts the messages shown while a transaction
// of the working database is open.
struct TransactionWatch : ui::MessagePresenter {
    // The watch answers nothing itself: inner is the fixture's presenter, so queued answers are
    // still taken from it and messages are still recorded there. scope puts the watch in front of
    // it while the watch lives, which is why a test declares one shortly before the Save it
    // observes.
    explicit TransactionWatch(ui::RecordingPresenter& answers) : inner(answers), scope(*this) {}
    ui::Answer Show(const ui::Message& message) override {
        // A message box waits for the user for as long as it takes, and a write transaction left
        // open meanwhile would keep the database locked. A test that expects 0 here demands that
        // the save asks first and writes afterwards.
        askedInTransaction += AppDatabase().inTransaction() ? 1 : 0;
        return inner.Show(message);
    }
    QString Input(const ui::InputRequest& request) override {
        askedInTransaction += AppDatabase().inTransaction() ? 1 : 0;
        return inner.Input(request);
    }
    ui::RecordingPresenter& inner;
    ui::ScopedPresenter scope;
    int askedInTransaction = 0;
};

// Base of the save tests. CurrentDocumentId is global and several tests set it, so each one starts
// from 0. The opener of list windows is replaced by one that notes the mode in openedLists; as
// that lambda captures this, TearDown has to clear it before the fixture is destroyed.
class RecordSaveTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        CurrentDocumentId = 0;
        SetListWindowOpener([this](int mode) { openedLists.push_back(mode); });
    }
    void TearDown() override {
        SetListWindowOpener({});
        CardTest::TearDown();
    }

    // Does what typing does to a card: changes the text and sets the modified mark. Without the
    // mark the save would close the card and neither check nor write the text.
    static void Type(RecordCardState& state, int i, const QString& text) {
        state.fields[static_cast<std::size_t>(i)].text = text;
        MarkModified(state);
    }
    // Picks a list item by its id, not by its position, and copies the item's text into the field
    // so that index and text agree. A failed ASSERT leaves Choose alone, not the test, which then
    // goes on with the row unchosen; the message names that row.
    static void Choose(RecordCardState& state, int i, std::int32_t id) {
        ASSERT_TRUE(SelectListById(state.fields[static_cast<std::size_t>(i)], id, false))
            << "row " << i;
        state.fields[static_cast<std::size_t>(i)].text =
            state.fields[static_cast<std::size_t>(i)]
                .items[static_cast<std::size_t>(
                    state.fields[static_cast<std::size_t>(i)].listIndex)]
                .text;
        MarkModified(state);
    }

    SaveOutcome Save(RecordCardState& state) { return SaveRecordCard(db(), state); }

    // Modes of the list windows the save asked to open, in the order of the requests.
    std::vector<int> openedLists;
};

TEST_F(RecordSaveTest, NewRowIsWrittenAndHandedBack) {
    // Mode 30 without a record id gives the card of a new unit. The typed "  ящик " is stored as
    // "ящик", without the outer spaces, and "2,5" as the number 2.5. savedId is the one way to
    // find the new row again, so the test ends early if it is 0.
    RecordCardState unit = Load(30);
    Type(unit, 0, QStringLiteral("  ящик "));
    Type(unit, 1, QStringLiteral("2,5"));
    const SaveOutcome outcome = Save(unit);
    EXPECT_EQ(outcome.result, SaveResult::Closed);
    EXPECT_TRUE(presenter().texts().isEmpty()) << presenter().texts().join('\n').toStdString();
    EXPECT_TRUE(unit.result.confirmed);
    EXPECT_FALSE(unit.isModified);
    ASSERT_NE(unit.result.savedId, 0);
    EXPECT_EQ(Value(QStringLiteral("select * from ed_izmer where id=%1").arg(unit.result.savedId),
                    "ename")
                  .toString(),
              "ящик");
    EXPECT_DOUBLE_EQ(
        Number(QStringLiteral("select * from ed_izmer where id=%1").arg(unit.result.savedId),
               "koef"),
        2.5);
}

TEST_F(RecordSaveTest, FieldRefusalsNameTheRowAndKeepEverything) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into ed_izmer (id, ename, koef) values (2, 'г', 1)"});
    // One refused attempt. A record of 0 loads the card of a new row, another value the stored row
    // with that id, and copy makes the loaded row the pattern for a new one. message is the exact
    // text shown, and focus is the field the user is sent back to: 0 for the name, 1 for the
    // factor.
    struct Case {
        int record;
        bool copy;
        QString name;
        QString factor;
        QString message;
        int focus;
    };
    const QString present = QStringLiteral(
        "Значение \"%1\" поля \"Наименование\" уже имеется в другой строке справочника. Измените "
        "введенное значение.");
    // "КГ" collides with the stored "кг", so the comparison ignores letter case. Renaming row 2 to
    // "кг" collides with row 1, and a copy of row 1 collides with its own source because it would
    // be a second row with that name. The invisible direction mark U+200F is quoted in the message
    // as U+FFFD, which makes it visible. The last name has 51 letters and is refused as incorrect,
    // with the whole text quoted.
    const std::vector<Case> cases = {
        {0, false, "   ", "1", "Необходимо обязательно заполнить поле \"Наименование\".", 0},
        {0, false, "л", "0",
         "Значение \"0\" поля \"Коэффициент пересчета в граммы\" не корректно. Измените введенное "
         "значение.",
         1},
        {0, false, "л", "abc",
         "Значение \"abc\" поля \"Коэффициент пересчета в граммы\" не корректно. Измените "
         "введенное значение.",
         1},
        {0, false, "КГ", "1", present.arg("КГ"), 0},
        {0, false, "л\u200f", "1",
         "Значение \"л\ufffd\" поля \"Наименование\" не корректно. Измените введенное значение.",
         0},
        {2, false, "кг", "1", present.arg("кг"), 0},
        {1, true, "кг", "1000", present.arg("кг"), 0},
        {0, false, QString(51, QChar(u'я')), "1",
         "Значение \"" + QString(51, QChar(u'я')) +
             "\" поля \"Наименование\" не корректно. Измените введенное значение.",
         0},
    };
    for (const Case& c : cases) {
        RecordCardState unit = Load(30, c.record, c.copy);
        Type(unit, 0, c.name);
        Type(unit, 1, c.factor);
        const int before = Count("select * from ed_izmer");
        const QString title = unit.title;
        // The presenter keeps the messages of earlier cases, so the check is for one more than
        // before and not for a total of one.
        const std::size_t shown = presenter().messages().size();
        const SaveOutcome outcome = Save(unit);
        EXPECT_EQ(outcome.result, SaveResult::Stopped) << c.name.toStdString();
        ASSERT_EQ(presenter().messages().size(), shown + 1) << c.name.toStdString();
        EXPECT_EQ(presenter().messages().back().text, c.message);
        EXPECT_EQ(presenter().messages().back().icon, ui::Icon::Warning);
        // The focus is optional, so its presence is asserted before the next line reads through
        // it.
        ASSERT_TRUE(outcome.focus);
        EXPECT_EQ(outcome.focus->field, c.focus);
        EXPECT_TRUE(unit.isModified);
        EXPECT_EQ(unit.title, title);
        EXPECT_EQ(Count("select * from ed_izmer"), before);
        // The row count alone would miss the case that renames row 2, so its name is checked as
        // well.
        EXPECT_EQ(Value("select * from ed_izmer where id=2", "ename").toString(), "г");
    }
}

TEST_F(RecordSaveTest, ChangedRowKeepsItsOwnNameAndUnchangedCardWritesNothing) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)"});
    // Row 1 is saved with its name "кг" unchanged, so the search for duplicates must leave the
    // card's own record out. Otherwise no stored unit could be edited without being renamed. Here
    // the factor goes from 1000 to 999.
    RecordCardState unit = Load(30, 1);
    Type(unit, 1, QStringLiteral("999"));
    EXPECT_EQ(Save(unit).result, SaveResult::Closed);
    EXPECT_DOUBLE_EQ(Number("select * from ed_izmer where id=1", "koef"), 999);

    // A factor of 0 is refused on a modified card, as the cases of the previous test show. Here it
    // passes and 999 stays stored, because an unmodified card closes before its fields are looked
    // at. savedId still names the record, so the caller can find its row.
    RecordCardState untouched = Load(30, 1);
    untouched.fields[1].text =
        QStringLiteral("0");  // not marked as changed: nothing is tested or written
    EXPECT_EQ(Save(untouched).result, SaveResult::Closed);
    EXPECT_TRUE(presenter().texts().isEmpty());
    EXPECT_DOUBLE_EQ(Number("select * from ed_izmer where id=1", "koef"), 999);
    EXPECT_EQ(untouched.result.savedId, 1);
}

TEST_F(RecordSaveTest, RecipeQuantitiesAreStoredPerHundredGrams) {
    AddRecipes();
    const int line =
        Value("select id from recipes where id_card_recipes=10 and id_product=1", "id").toInt();
    struct Case {
        QString weight, brutto, netto;
        jet::Value storedBrutto, storedBrutto2, storedNetto;
    };
    // Amounts are typed for the weight in field 0 and stored for 100 g. With a weight of 250,
    // brutto 10 becomes 10 * 100 / 250 = 4 and netto 0,01 becomes 0.004, while brutto2 keeps the
    // typed 10. With "100" the amounts are stored as typed and brutto2 stays Null. " 100", with a
    // space in front, gives unchanged amounts too but fills brutto2 with 7, so it is not treated
    // as the plain "100".
    const std::vector<Case> cases = {
        {"250", "10", "0,01", jet::Value(4.0), jet::Value(10.0), jet::Value(0.004)},
        {"100", "7,5", "5", jet::Value(7.5), jet::Value(), jet::Value(5.0)},
        {" 100", "7", "5", jet::Value(7.0), jet::Value(7.0), jet::Value(5.0)},
    };
    for (const Case& c : cases) {
        // brutto2 is emptied before each case, or the 10 written by the first one would still be
        // there for the second, which expects Null.
        Run({"update recipes set brutto2=null where id=" + QString::number(line)});
        RecordCardState state = Load(4, line);
        // Set without Type, since the two calls below mark the card as modified anyway.
        state.fields[0].text = c.weight;
        Type(state, 4, c.brutto);
        Type(state, 5, c.netto);
        ASSERT_EQ(Save(state).result, SaveResult::Closed)
            << c.weight.toStdString() << presenter().texts().join('\n').toStdString();
        const QString sql = "select * from recipes where id=" + QString::number(line);
        EXPECT_DOUBLE_EQ(Number(sql, "brutto"), c.storedBrutto.toDouble())
            << c.weight.toStdString();
        EXPECT_EQ(Value(sql, "brutto2").isNull(), c.storedBrutto2.isNull())
            << c.weight.toStdString();
        EXPECT_DOUBLE_EQ(Number(sql, "brutto2"), c.storedBrutto2.toDouble())
            << c.weight.toStdString();
        EXPECT_DOUBLE_EQ(Number(sql, "netto"), c.storedNetto.toDouble()) << c.weight.toStdString();
        // The card hands back the dish the line belongs to, card_recipes id 10, and not only the
        // line itself.
        EXPECT_EQ(state.result.masterRowId, 10);
    }
}

TEST_F(RecordSaveTest, OutputIsCopiedToTypesOfEatersWithoutOne) {
    AddRecipes();
    // Types of eaters 1, 2 and 3 exist, and dish 11 has no output for them yet. Saving 180/20 for
    // type 1 writes the same pair for types 2 and 3, which makes the three rows counted below.
    // Type 3 gets its row although its status is 0.
    Run({"update type_eating set shname='Я' where id=1",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values (2, 'Сад', 'С', "
         "-1, 1)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values (3, 'Персонал', "
         "'П', 0, 1)"});
    RecordCardState output = Load(5);
    Choose(output, 0, 11);
    Choose(output, 1, 1);
    Type(output, 2, QStringLiteral("180"));
    Type(output, 3, QStringLiteral("20"));
    ASSERT_EQ(Save(output).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    ASSERT_EQ(presenter().messages().size(), 1u) << presenter().texts().join('\n').toStdString();
    EXPECT_TRUE(presenter().messages()[0].text.startsWith("Вы добавили выход блюда \"Соус  \"."))
        << presenter().messages()[0].text.toStdString();
    EXPECT_EQ(Count("select * from output where id_card_recipe=11 and output1=180 and output2=20"),
              3);
    // This card hands back no id of its own row. The dish, 11, comes back instead, both as
    // masterRowId and as filterValue.
    EXPECT_EQ(output.result.savedId, 0);
    EXPECT_EQ(output.result.masterRowId, 11);
    EXPECT_EQ(output.result.filterValue, 11);

    RecordCardState again = Load(
        5,
        Value("select id from output where id_card_recipe=11 and id_type_eating=2", "id").toInt());
    // This card is opened on the output copied to type 2. The change to 190 stays in that row:
    // there are still three outputs, and one of them has the new value.
    Type(again, 2, QStringLiteral("190"));
    ASSERT_EQ(Save(again).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(presenter().messages().size(), 1u) << "every type has an output: nothing is copied";
    EXPECT_EQ(Count("select * from output where id_card_recipe=11"), 3);
    EXPECT_EQ(Count("select * from output where id_card_recipe=11 and output1=190"), 1);
}

TEST_F(RecordSaveTest, CategoryOutputsChangeEveryDishOfTheCategory) {
    AddRecipes();
    // Dishes 10 and 11 belong to category 1 and dish 12 to category 2. Dish 10 already has an
    // output, with output2 set to 30 here, and dish 11 has none, so one save has to overwrite a
    // row and to add another.
    Run({"update type_eating set shname='Я' where id=1",
         "insert into type_meal (id, tname) values (1, 'Супы')",
         "insert into type_meal (id, tname) values (2, 'Каши')",
         "update card_recipes set id_type_meal=1 where id in (10, 11)",
         "update card_recipes set id_type_meal=2 where id=12",
         "update output set output2=30 where id_card_recipe=10"});
    RecordCardState state = Load(51);
    Choose(state, 0, 1);
    Choose(state, 1, 1);
    Type(state, 2, QStringLiteral("12,5"));  // outputs are whole grams
    // The question about the whole category is put before the figures are checked, so the refused
    // attempt needs its Yes too. That explains the three messages counted below: the question and
    // the refusal of this save, then the question of the next one at index 2.
    presenter().QueueAnswer(ui::Answer::Yes);
    const SaveOutcome fraction = Save(state);
    EXPECT_EQ(fraction.result, SaveResult::Stopped);
    EXPECT_EQ(presenter().messages().back().text,
              "Значение \"12,5\" поля \"Выход 1\" не корректно. Измените введенное значение.");
    EXPECT_EQ(fraction.focus->field, 2);
    EXPECT_EQ(Count("select * from output where output1=12"), 0);

    Type(state, 2, QStringLiteral("12"));
    presenter().QueueAnswer(ui::Answer::Yes);
    ASSERT_EQ(Save(state).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    ASSERT_EQ(presenter().messages().size(), 3u);
    EXPECT_EQ(presenter().messages()[2].text,
              "Внимание! Будут изменены выходы для всех блюд категории \"Супы\" для типа "
              "довольствующегося "
              "\"Я\". Отменить изменения невозможно! Продолжить?");
    // The second and third outputs were left empty on the card and are stored as 0, so the 30 that
    // dish 10 had in output2 is gone. Both dishes of the category match, the one with an earlier
    // output and the one without.
    EXPECT_EQ(Count("select * from output where id_type_eating=1 and output1=12 and output2=0 and "
                    "output3=0 "
                    "and id_card_recipe in (10, 11)"),
              2);
    EXPECT_EQ(Count("select * from output where id_card_recipe=12"), 0);
    EXPECT_TRUE(state.result.confirmed);

    // A type of eaters is chosen but no category. The refusal has its own wording, in place of the
    // usual one that quotes a field's name, and sends the user to field 0.
    RecordCardState refused = Load(51);
    Choose(refused, 1, 1);
    const SaveOutcome outcome = Save(refused);
    EXPECT_EQ(outcome.result, SaveResult::Stopped);
    EXPECT_EQ(presenter().messages().back().text,
              "Необходимо обязательно заполнить категорию блюда.");
    EXPECT_EQ(outcome.focus->field, 0);
}

}  // namespace

namespace {

// The norms of one group are the rows with the same type of eaters and the same gname, here rows 1
// and 2. Row 3 has the same name under another type, and row 4 another name under the same type.
// The two are there to show a change that spreads too far.
class NormSaveTest : public RecordSaveTest {
protected:
    void SetUp() override {
        RecordSaveTest::SetUp();
        AddRecipes();
        Run({"update type_eating set shname='Я' where id=1",
             "insert into type_eating (id, ename, shname, status, id_type_menu) values (2, 'Сад', "
             "'С', -1, 1)",
             "insert into norms (id, id_type_eating, gname, norm, id_product) values (1, 1, "
             "'Овощи', 100, 1)",
             "insert into norms (id, id_type_eating, gname, norm, id_product) values (2, 1, "
             "'Овощи', 100, 3)",
             "insert into norms (id, id_type_eating, gname, norm, id_product) values (3, 2, "
             "'Овощи', 100, 1)",
             "insert into norms (id, id_type_eating, gname, norm, id_product) values (4, 1, "
             "'Жиры', 20, 2)"});
        CardContext.editedNormGroupName =
            QStringLiteral("Овощи");  // the group the norms window shows
    }
    // Puts the whole table into one string of gname:norm:id_product entries in order of id, so a
    // single comparison covers the rows that change and those that must not.
    static QString Norms() {
        QStringList rows;
        for (jet::Recordset rs = db().OpenRecordset("select * from norms order by id"); !rs.EOF_();
             rs.MoveNext()) {
            rows << rs["gname"].toString() + ":" + rs["norm"].toString() + ":" +
                        rs["id_product"].toString();
        }
        return rows.join(' ');
    }
};

TEST_F(NormSaveTest, ChangedNormIsSavedForTheGroupOfTheTypeOfEaters) {
    RecordCardState norm = Load(8, 1);
    Type(norm, 2, QStringLiteral("120"));
    // The card was opened on row 1, but Yes writes 120 to both rows of the group, products 1 and
    // 3. Row 3 of the other type of eaters keeps 100 although its group has the same name.
    presenter().QueueAnswer(ui::Answer::Yes);
    ASSERT_EQ(Save(norm).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(presenter().messages()[0].text,
              "Вы изменили норму для группы продуктов \"Овощи\"! Сохранить для всей группы "
              "продуктов? \"Да\" - "
              "сохранить, \"Нет\" - сохранить прежнее значение, \"Отмена\" - не сохранять.");
    EXPECT_EQ(Norms(), "Овощи:120:1 Овощи:120:3 Овощи:100:1 Жиры:20:2");
    EXPECT_EQ(norm.result.filterValue, 1);

    RecordCardState back = Load(8, 2);
    Type(back, 2, QStringLiteral("90"));
    // No gives up the typed 90 and the field shows the group's 120 again. The card still closes,
    // so this answer is not a refusal.
    presenter().QueueAnswer(ui::Answer::No);
    ASSERT_EQ(Save(back).result, SaveResult::Closed);
    EXPECT_EQ(back.fields[2].text, "120") << "the group's norm is put back";
    EXPECT_EQ(Norms(), "Овощи:120:1 Овощи:120:3 Овощи:100:1 Жиры:20:2");
}

TEST_F(NormSaveTest, CancelOnTheNormQuestionClosesWithoutSaving) {
    RecordCardState norm = Load(8, 1);
    Type(norm, 2, QStringLiteral("120"));
    // Cancel also ends as Closed, so the result alone does not tell that something was stored. The
    // difference is in confirmed, which stays false, while the modified mark is dropped so that
    // the closing card has nothing left to save.
    presenter().QueueAnswer(ui::Answer::Cancel);
    EXPECT_EQ(Save(norm).result, SaveResult::Closed);
    EXPECT_FALSE(norm.isModified);
    EXPECT_FALSE(norm.result.confirmed);
    EXPECT_EQ(Norms(), "Овощи:100:1 Овощи:100:3 Овощи:100:1 Жиры:20:2");
}

TEST_F(NormSaveTest, DroppedSaveUndoesTheGroupRename) {
    RecordCardState norm = Load(8, 1);
    // With listIndex at -1 the text counts as a name typed by the user. An index left in place
    // would still point to the item of the old group.
    norm.fields[1].listIndex = -1;
    Type(norm, 1, QStringLiteral("Корнеплоды"));
    Type(norm, 2, QStringLiteral("130"));
    presenter().QueueAnswer(ui::Answer::Yes);     // rename the group
    presenter().QueueAnswer(ui::Answer::Cancel);  // ... but not its norm: nothing is saved
    // The rename is agreed to first and the norm is cancelled after it. Had the rename been
    // written on its Yes, the second question would come either inside an open transaction or too
    // late to take the rename back. The count of 0 together with the unchanged table shows that
    // the answers are collected before the writing starts.
    TransactionWatch watch(presenter());
    EXPECT_EQ(Save(norm).result, SaveResult::Closed);
    EXPECT_EQ(watch.askedInTransaction, 0) << "no question waits while the save writes";
    ASSERT_EQ(presenter().messages().size(), 2u) << presenter().texts().join('\n').toStdString();
    EXPECT_TRUE(presenter().messages()[1].text.startsWith(
        "Вы изменили норму для группы продуктов \"Корнеплоды\"!"));
    EXPECT_EQ(Norms(), "Овощи:100:1 Овощи:100:3 Овощи:100:1 Жиры:20:2") << "the rename is not kept";

    RecordCardState again = Load(8, 1);
    again.fields[1].listIndex = -1;
    Type(again, 1, QStringLiteral("Корнеплоды"));
    // This time the name alone changes, so one answer is enough and the norm stays 100. The new
    // name reaches rows 1 and 2, while the group of the same name under type 2 keeps the old one.
    presenter().QueueAnswer(ui::Answer::Yes);
    ASSERT_EQ(Save(again).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(Norms(), "Корнеплоды:100:1 Корнеплоды:100:3 Овощи:100:1 Жиры:20:2");
    // After the save the list holds the new name as an item and has it selected, in place of the
    // -1 set above.
    EXPECT_EQ(again.fields[1].items[static_cast<std::size_t>(again.fields[1].listIndex)].text,
              "Корнеплоды");
}

}  // namespace

namespace {

TEST_F(RecordSaveTest, DayMenuLineKeepsItsEatersApartAndOffersThemToTheMeal) {
    AddRecipes();
    MenuTypeStatus = 2;
    CurrentDocumentId = 1;  // the day menu whose line the card edits
    Run({"update type_eating set shname='Я' where id=1", "update type_menu set status=2 where id=1",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values (2, 'Сад', 'С', "
         "-1, 1)",
         "insert into eating (id, ename) values (1, 'Завтрак')",
         "insert into eating (id, ename) values (2, 'Обед')",
         "insert into output (id_card_recipe, id_type_eating, output1) values (10, 2, 100)",
         "insert into output (id_card_recipe, id_type_eating, output1) values (11, 1, 100)",
         "insert into output (id_card_recipe, id_type_eating, output1) values (11, 2, 100)",
         "insert into output (id_card_recipe, id_type_eating, output1) values (12, 2, 100)",
         "insert into day_menu (id, ddate, id_type_menu) values (1, #03/02/2026#, 1)",
         "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values (1, 10, "
         "1, 1)",
         "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values (2, 11, "
         "1, 1)",
         "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values (3, 11, "
         "1, 2)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values (1, 1, "
         "10)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values (2, 1, "
         "10)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values (3, 1, "
         "10)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values (1, 2, "
         "5)"});
    auto eaters = [] {
        QStringList rows;
        for (jet::Recordset rs = db().OpenRecordset(
                 "select * from quantity_eating order by id_day_menu_point, id_type_eating");
             !rs.EOF_(); rs.MoveNext()) {
            rows << rs["id_day_menu_point"].toString() + "/" + rs["id_type_eating"].toString() +
                        ":" + rs["quantity"].toString();
        }
        return rows.join(' ');
    };
    RecordCardState line = Load(11, 1);
    Choose(line, 2, 1);
    OnListEvent(db(), line, 2, ListEvent::Click);
    ASSERT_EQ(line.fields[3].text, "10");
    Type(line, 3, QStringLiteral("12"));
    presenter().QueueAnswer(ui::Answer::No);  // the breakfast only
    ASSERT_EQ(Save(line).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(presenter().messages()[0].text,
              "Скопировать введенное Вами количество на весь день - нажмите \"Да\", на весь прием "
              "пищи - нажмите "
              "\"Нет\", не копировать - нажмите \"Отмена\"?");
    EXPECT_EQ(eaters(), "1/1:12 1/2:5 2/1:12 3/1:10");
    EXPECT_EQ(line.result.ownerId, 1);

    RecordCardState added = Load(11);
    Choose(added, 0, 2);
    Choose(added, 1, 12);
    Choose(added, 2, 2);
    Type(added, 3, QStringLiteral("7"));
    presenter().QueueAnswer(ui::Answer::Cancel);
    ASSERT_EQ(Save(added).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    const int point = added.result.savedId;
    EXPECT_EQ(
        Count(QStringLiteral(
                  "select * from day_menu_point where id=%1 and id_day_menu=1 and id_eating=2 and "
                  "id_card_recipe=12")
                  .arg(point)),
        1);
    EXPECT_EQ(eaters(), QStringLiteral("1/1:12 1/2:5 2/1:12 3/1:10 %1/2:7").arg(point));

    RecordCardState fraction = Load(11, point);
    Choose(fraction, 2, 2);
    OnListEvent(db(), fraction, 2, ListEvent::Click);
    Type(fraction, 3, QStringLiteral("7,5"));
    presenter().QueueAnswer(ui::Answer::Yes);
    const SaveOutcome outcome = Save(fraction);
    EXPECT_EQ(outcome.result, SaveResult::Stopped);
    EXPECT_EQ(presenter().messages().back().text,
              "Значение \"7,5\" поля \"Количество довольствующихся\" не корректно. Измените "
              "введенное значение.");
    EXPECT_EQ(eaters(), QStringLiteral("1/1:12 1/2:5 2/1:12 3/1:10 %1/2:7").arg(point))
        << "the copy over the day is undone with the refused line";
}

}  // namespace

namespace {

// Type of eaters 1 gets something in each table a new type can inherit from: a norm with its
// NORMS_POINT quantity, a volume in SOBBLUD, and a row of fnorms with one vitamin; AddRecipes
// supplies the output. fnorms and fnorms_vit are emptied first, so rows found there later come
// from this setup or from the copy.
class EaterTypeSaveTest : public RecordSaveTest {
protected:
    void SetUp() override {
        RecordSaveTest::SetUp();
        AddRecipes();
        Run({"update type_eating set shname='Я' where id=1",
             "insert into eating (id, ename) values (1, 'Завтрак')",
             "insert into norms (id, id_type_eating, gname, norm, id_product) values (1, 1, "
             "'Овощи', 100, 1)",
             "insert into NORMS_POINT (id_norms, id_eating, kol) values (1, 1, 25)",
             "insert into SOBBLUD (id_type_eating, id_eating, objemMin, objemMax, status) values "
             "(1, 1, 300, 400, -1)",
             "delete from fnorms_vit", "delete from fnorms",
             "insert into fnorms (IDF, id_type_eating, nfat, nprotein) values (7, 1, 60, 50)",
             "insert into fnorms_vit (idf, id_vitamin, kol) values (7, 1, 1.5)"});
        // Takes the place of the window that asks which type to copy from, and accepts the first
        // type offered, or -1 if the list is empty. It keeps its own count of calls made inside a
        // transaction, because this choice does not pass through the presenter that
        // TransactionWatch observes.
        SetEaterTypeSourceChooser([this](const std::vector<ChoiceListItem>& offered) {
            ++choices;
            choicesInTransaction += AppDatabase().inTransaction() ? 1 : 0;
            return offered.empty() ? MenuTypeChoice{true, -1}
                                   : MenuTypeChoice{true, offered.front().id};
        });
    }
    // The chooser holds a pointer to the fixture, so it is cleared here before the fixture is
    // destroyed.
    void TearDown() override {
        SetEaterTypeSourceChooser({});
        RecordSaveTest::TearDown();
    }
    // Fills in the card of a new type of eaters: name, short name and type of menu 1. The card is
    // not saved yet, so a test can queue its answers first. The short name "Ш" turns up again in
    // the closing message.
    RecordCardState NewType() {
        RecordCardState type = Load(3);
        Type(type, 0, QStringLiteral("Школа"));
        Type(type, 1, QStringLiteral("Ш"));
        Choose(type, 3, 1);
        return type;
    }
    int choices = 0;
    int choicesInTransaction = 0;
};

TEST_F(EaterTypeSaveTest, NewTypeTakesOutputsAndNormsOfTheChosenType) {
    RecordCardState type = NewType();
    // The first Yes is for copying the outputs and the second for the norms, as the text at index
    // 1 shows: it reports the outputs and goes on to ask about more. The third message tells that
    // the work is finished.
    presenter().QueueAnswer(ui::Answer::Yes);
    presenter().QueueAnswer(ui::Answer::Yes);
    TransactionWatch watch(presenter());
    ASSERT_EQ(Save(type).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(choices, 1) << "one choice serves both copies";
    EXPECT_EQ(watch.askedInTransaction + choicesInTransaction, 0)
        << "no question waits while the save writes";
    const int id = type.result.savedId;
    ASSERT_NE(id, 0);
    EXPECT_EQ(
        Value(QStringLiteral("select * from type_eating where id=%1").arg(id), "ename").toString(),
        "Школа");
    // AddRecipes leaves one output, 150 for dish 10 and type 1, and the new type must have
    // received the same.
    EXPECT_EQ(Count(QStringLiteral("select * from output where id_type_eating=%1 and "
                                   "id_card_recipe=10 and output1=150")
                        .arg(id)),
              1);
    // A copied norm gets an id of its own, so its portion is looked up by joining through
    // id_norms. A quantity left attached to the source norm would not be found under the new type.
    // The check of fnorms further down joins through idf for the same reason.
    EXPECT_EQ(
        Count(QStringLiteral("select * from norms as n, NORMS_POINT as p where p.id_norms=n.id and "
                             "n.id_type_eating=%1 and n.gname='Овощи' and p.kol=25")
                  .arg(id)),
        1);
    EXPECT_EQ(Count(QStringLiteral("select * from SOBBLUD where id_type_eating=%1 and objemMax=400")
                        .arg(id)),
              1);
    EXPECT_EQ(
        Count(QStringLiteral("select * from fnorms as f, fnorms_vit as v where v.idf=f.idf and "
                             "f.id_type_eating=%1 and f.nfat=60 and v.kol=1.5")
                  .arg(id)),
        1);
    ASSERT_EQ(presenter().messages().size(), 3u);
    EXPECT_TRUE(
        presenter().messages()[1].text.startsWith("Выходы добавлены (скопированы). Добавить"));
    EXPECT_TRUE(presenter().messages()[2].text.contains("\"Ш\" завершено."));
}

TEST_F(EaterTypeSaveTest, CancelledChoiceLeavesTheTypeUnsaved) {
    // Replaces the fixture's chooser with one that gives up. The Yes queued below agrees to the
    // copy, and the user then backs out of choosing the source.
    SetEaterTypeSourceChooser([](const std::vector<ChoiceListItem>&) {
        return MenuTypeChoice{false, -1};
    });
    RecordCardState type = NewType();
    presenter().QueueAnswer(ui::Answer::Yes);
    const int before = Count("select * from type_eating");
    EXPECT_EQ(Save(type).result, SaveResult::Stopped);
    // The type must not be stored without the outputs it was meant to get, so the count stays the
    // same. The single output is the one from AddRecipes. The card stays modified, so the user can
    // press save again.
    EXPECT_EQ(Count("select * from type_eating"), before);
    EXPECT_EQ(Count("select * from output"), 1);
    EXPECT_TRUE(type.isModified);
}

TEST_F(RecordSaveTest, SettingsRowsAndMainCurrencyAreKept) {
    Run({"delete from inf",
         "insert into inf (IDLU, allPrint, out, vloj, genVloj) values (1, 3, 1, 0, 0)",
         "delete from valuta",
         "insert into valuta (IDVAL, namev, shnamev, status) values (1, 'Рубль', 'руб.', 0)",
         "insert into valuta (IDVAL, namev, shnamev, status) values (2, 'Доллар', 'долл.', 0)"});
    // The boxes set here move allPrint from 3 to 2, out from 1 to 2 and vloj from 0 to true, while
    // genVloj stays false. The columns start from other values than the expected ones, so a save
    // that wrote nothing would be noticed.
    RecordCardState print = Load(39);
    print.fields[2].checked = true;
    print.fields[5].checked = false;
    print.fields[6].checked = true;
    print.fields[8].checked = true;
    ASSERT_EQ(Save(print).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(Number("select * from inf where idlu=1", "allPrint"), 2);
    EXPECT_EQ(Number("select * from inf where idlu=1", "out"), 2);
    EXPECT_TRUE(Value("select * from inf where idlu=1", "vloj").toBool());
    EXPECT_FALSE(Value("select * from inf where idlu=1", "genVloj").toBool());

    // Neither currency has a status that marks it as the main one. Saving currency 2 without
    // making it main gives the mark to currency 1, so the table does not stay without a main
    // currency. MarkModified is called by hand because no field is edited, and an unmodified card
    // would write nothing.
    RecordCardState currency = Load(42, 2);
    MarkModified(currency);
    ASSERT_EQ(Save(currency).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(Count("select * from valuta where status<>0 and IDVAL=1"), 1);
}

TEST_F(RecordSaveTest, NewTechnologyCardGetsOutputsForEveryTypeAndOpensItsLists) {
    AddRecipes();
    Run(
        {"insert into type_eating (id, ename, shname, status, id_type_menu) values (2, 'Сад', 'С', "
         "0, 1)",
         "insert into type_meal (id, tname) values (1, 'Супы')",
         "insert into type_culinary (id, cname) values (1, 'Варка')"});
    RecordCardState card = Load(32);
    // Fills whatever is required and still blank with the first item of the list or with "1", so
    // the test need not know which rows the technology card requires. The name may get a "1" here
    // as well, and is overwritten below.
    for (int i = 0; i < card.fieldCount(); ++i) {
        CardField& field = card.fields[static_cast<std::size_t>(i)];
        if (field.row.required != 0 && field.row.kind == ControlKind::List && field.listIndex < 0 &&
            !field.items.empty()) {
            Choose(card, i, field.items.front().id);
        } else if (field.row.required != 0 && field.row.kind == ControlKind::Text &&
                   field.text.trimmed().isEmpty()) {
            Type(card, i, QStringLiteral("1"));
        }
    }
    const std::optional<int> name = card.fieldByCaption(QStringLiteral("Наименование"));
    ASSERT_TRUE(name);
    Type(card, *name, QStringLiteral("Суп"));
    // The output of the dish is asked for once, through an input box and not a field of the card.
    // The 150 goes to both types of eaters, with output2 as 0. Type 2 gets its row although its
    // status is 0.
    presenter().QueueInput(QStringLiteral("150"));
    TransactionWatch watch(presenter());
    ASSERT_EQ(Save(card).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(watch.askedInTransaction, 0) << "no question waits while the save writes";
    const int id = card.result.savedId;
    EXPECT_EQ(
        Value(QStringLiteral("select * from card_recipes where id=%1").arg(id), "cname").toString(),
        "Суп");
    EXPECT_EQ(
        Count(QStringLiteral(
                  "select * from output where id_card_recipe=%1 and output1=150 and output2=0")
                  .arg(id)),
        2);
    // The windows of modes 5 and 4 follow the save in this order. In the other tests these are the
    // modes of a dish's outputs and of its recipe lines.
    EXPECT_EQ(openedLists, (std::vector<int>{5, 4}));
    EXPECT_EQ(SavedDishId, id);
    EXPECT_TRUE(SelectSavedDishRow);
    EXPECT_FALSE(SelectSavedDishCategory);
    ASSERT_EQ(presenter().inputs().size(), 1u);
    EXPECT_EQ(presenter().inputs()[0].prompt, "Введите выход блюда");
}

}  // namespace

namespace {

// The rounding of a quantity follows rule_okr of its product: product 2 gets rule 1 and product 3
// none, while product 1 keeps the value from AddRecipes. requirementCell selects the lines a card
// works on, here those of dish 10, working 5 and meal 1. A test adds the type of eaters, and the
// product where one is needed, before it loads the card.
class RequirementSaveTest : public RecordSaveTest {
protected:
    void SetUp() override {
        RecordSaveTest::SetUp();
        AddRecipes();
        Run({"update products set rule_okr=1 where id=2",
             "update products set rule_okr=null where id=3"});
        CardContext.requirementCell.cardId = 10;
        CardContext.requirementCell.workingId = 5;
        MenuTypeStatus = 2;
        CardContext.requirementCell.mealId = 1;
    }
    // Adds one line at meal 1, the meal named in requirementCell. The function takes the product
    // before the type of eaters, but the statement wants working, card, type and then product, so
    // the order of the bound values differs from that of the parameters. The last two parameters
    // place a line outside the cell, as the line of dish 11 does.
    static void AddLine(int product, int type, double output, double kol, double kolv, double kolN,
                        double kolNv, int card = 10, int working = 5) {
        db().Execute(
            QStringLiteral(
                "insert into menutr_point1 (idm1, id_card, id_type_eating, id_eating, id_product, "
                "output, kol, kolv, kolN, kolNv) values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
            {jet::Value(working), jet::Value(card), jet::Value(type), jet::Value(product),
             jet::Value(output), jet::Value(kol), jet::Value(kolv), jet::Value(kolN),
             jet::Value(kolNv)});
    }
    // One entry for each line, output:kol/kolv/kolN/kolNv, in order of IDMP1, which is the order
    // in which the lines were added.
    static QString Lines() {
        QStringList rows;
        for (jet::Recordset rs = db().OpenRecordset("select * from menutr_point1 order by IDMP1");
             !rs.EOF_(); rs.MoveNext()) {
            rows << QStringLiteral("%1:%2/%3/%4/%5")
                        .arg(rs["output"].toString(), rs["kol"].toString(), rs["kolv"].toString(),
                             rs["kolN"].toString(), rs["kolNv"].toString());
        }
        return rows.join(' ');
    }
};

TEST_F(RequirementSaveTest, NewOutputScalesTheDishLinesByTheirRules) {
    CardContext.requirementCell.eaterTypeId = 1;
    AddLine(1, 1, 150, 30, 0.6, 20, 0.4);      // hundredths
    AddLine(2, 1, 150, 2.3, 0.046, 2, 0.04);   // whole units, rounded up
    AddLine(3, 1, 150, 1, 0.02, 1, 0.02);      // no rule: three decimals
    AddLine(1, 1, 0, 5, 0.1, 4, 0.08);         // no output to scale from
    AddLine(1, 2, 150, 30, 0.6, 20, 0.4);      // another type of eaters
    AddLine(1, 1, 150, 30, 0.6, 20, 0.4, 11);  // another dish
    RecordCardState cell = Load(45);
    // The output goes from 150 to 200, a factor of 4/3. Product 1: 30 becomes 40 and 20 becomes
    // 26.67. Product 2: 2.3 gives 3.07 and is raised to 4, and 0.046 gives 0.06 and is raised to
    // 1. Product 3: 1 becomes 1.333. The line with output 0 has nothing to divide by, so it takes
    // the new output and keeps its quantities. The lines of type 2 and of dish 11 stay at 150.
    Type(cell, 0, QStringLiteral("200"));
    ASSERT_EQ(Save(cell).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(Lines(),
              "200:40/0.8/26.67/0.53 200:4/1/3/1 200:1.333/0.027/1.333/0.027 200:5/0.1/4/0.08 "
              "150:30/0.6/20/0.4 150:30/0.6/20/0.4");
    EXPECT_EQ(cell.result.productReplaced, true);

    RecordCardState tiny = Load(45);
    // From 200 to 1 the factor is 1/200. 40 becomes 0.2 and 26.67 becomes 0.13, in hundredths as
    // before. 0.8 gives 0.004 and 0.53 gives 0.00265; hundredths would turn both into 0, so they
    // are stored with three decimals as 0.004 and 0.003.
    Type(tiny, 0, QStringLiteral("1"));
    ASSERT_EQ(Save(tiny).result, SaveResult::Closed);
    EXPECT_TRUE(Lines().startsWith("1:0.2/0.004/0.13/0.003 "))
        << Lines().toStdString() << ": a large change of output keeps every quantity";
}

// A cell amount that is no amount, or none a portion can have, is refused by its field's name
// before anything is written.
TEST_F(RequirementSaveTest, HostileCellAmountsAreRefusedByTheirFieldsName) {
    CardContext.requirementCell.productId = 2;
    CardContext.requirementCell.eaterTypeId = 1;
    AddLine(2, 1, 150, 100, 2, 50, 1);
    const QString before = Lines();
    // 1e309 lies past the range of a double, and 1e-320 is below its smallest normal value. NaN,
    // Infinity and 0x10 are texts that strtod accepts as numbers, so a conversion that merely
    // succeeds does not prove that an amount was typed.
    for (const char* text : {"-5", "1e20", "1e-320", "1e309", "NaN", "Infinity", "0x10"}) {
        SCOPED_TRACE(text);
        RecordCardState cell = Load(46);
        Type(cell, 1, QString::fromUtf8(text));
        const SaveOutcome outcome = Save(cell);
        EXPECT_EQ(outcome.result, SaveResult::Stopped);
        EXPECT_EQ(presenter().texts().last(),
                  QStringLiteral("Значение \"%1\" поля \"Кол-во на 1 (г.)\" не корректно. "
                                 "Измените введенное значение.")
                      .arg(QString::fromUtf8(text)));
        ASSERT_TRUE(outcome.focus);
        EXPECT_EQ(outcome.focus->field, 1);
        // The line is compared as a whole, so a refused kol may not have changed the other
        // quantities either.
        EXPECT_EQ(Lines(), before);
    }
}

TEST_F(RequirementSaveTest, CellQuantitiesAreStoredOrSplitOverTheTypesOfEaters) {
    CardContext.requirementCell.productId = 2;
    AddLine(2, 1, 150, 100, 2, 50, 1);
    AddLine(2, 2, 150, 200, 6, 100, 3);
    CardContext.requirementCell.eaterTypeId = 1;
    RecordCardState one = Load(46);
    // With type 1 in requirementCell the card edits the line of that type alone. Product 2 is
    // rounded up to whole units when an output is changed, but a quantity typed here is kept as
    // 12.5.
    Type(one, 1, QStringLiteral("12,5"));
    ASSERT_EQ(Save(one).result, SaveResult::Closed) << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(Lines(), "150:12.5/2/50/1 150:200/6/100/3") << "typed values are stored as they are";

    // Puts back the 100 that the first part replaced, so the split below starts from the
    // quantities given to AddLine.
    Run({"update menutr_point1 set kol=100 where IDMP1=1"});
    CardContext.requirementCell.eaterTypeId = 0;
    RecordCardState all = Load(46);
    // A type of 0 stands for all types of eaters together, so the card deals in totals: kolv 2 + 6
    // = 8 and kolNv 1 + 3 = 4. The share of each type is worked out on the loaded card, before new
    // totals are typed over the old ones.
    ComputeReqEaterShares(db(), all);
    Type(all, 2, QStringLiteral("12"));
    Type(all, 5, QStringLiteral("8"));
    ASSERT_EQ(Save(all).result, SaveResult::Closed) << presenter().texts().join('\n').toStdString();
    // The total 12 is split by 2/8 and 6/8 into kolv 3 and 9, and kol grows at the same rate: 100
    // * 3/2 = 150 and 200 * 9/6 = 300. The total 8 is split by 1/4 and 3/4 into kolNv 2 and 6,
    // which doubles kolN to 100 and 200.
    EXPECT_EQ(Lines(), "150:150/3/100/2 150:300/9/200/6");

    // With kolNv at 0 on both lines there is no proportion by which the typed 4 could be split.
    // The save stops at field 5 and asks for the quantity of each type, and does not invent an
    // even split.
    Run({"update menutr_point1 set kolNv=0"});
    RecordCardState unshared = Load(46);
    ComputeReqEaterShares(db(), unshared);
    Type(unshared, 5, QStringLiteral("4"));
    const SaveOutcome outcome = Save(unshared);
    EXPECT_EQ(outcome.result, SaveResult::Stopped);
    EXPECT_EQ(presenter().messages().back().text,
              "Общее количество не распределено по типам довольствующихся. Введите количество для "
              "каждого типа "
              "довольствующихся.");
    EXPECT_EQ(outcome.focus->field, 5);
    EXPECT_EQ(Lines(), "150:150/3/100/0 150:300/9/200/0");
}

}  // namespace

namespace {

// Takes the main window's place and keeps the last status text, which is where the conversion of a
// plan menu reports its success. The progress calls have to be implemented but are ignored.
class RecordingPort : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { status = text; }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    QString status;
};

TEST_F(RecordSaveTest, MenuTypeGetsItsDaysOrConvertsItsPlanMenu) {
    AddRecipes();
    Run({"update inf set eatings=-1"});  // menus by meals are offered
    RecordCardState refused = Load(35);
    // Field 2 chooses the layout of the plan menu: 2 is by meals and 1 by categories of dishes, as
    // the two conversions at the end show. Field 4 is the number of days. With 0 days the save
    // stops there, and the same card is corrected and saved again below.
    Type(refused, 0, QStringLiteral("Летнее"));
    Choose(refused, 2, 2);
    Type(refused, 3, QStringLiteral("100"));
    Type(refused, 4, QStringLiteral("0"));
    SaveOutcome outcome = Save(refused);
    EXPECT_EQ(outcome.result, SaveResult::Stopped);
    EXPECT_EQ(presenter().messages().back().text, "Введите количество дней план-меню.");
    EXPECT_EQ(outcome.focus->field, 4);

    refused.request.context.newMenuType = true;  // as the list's add command opens it
    Type(refused, 4, QStringLiteral("5"));
    // Messages of the refused attempt are still recorded, so the question is counted from here.
    const std::size_t shownBefore = presenter().messages().size();
    {
        // The watch lives in its own block so that it covers this one save. The conversions below
        // run with the fixture's presenter in front again.
        TransactionWatch watch(presenter());
        ASSERT_EQ(Save(refused).result, SaveResult::Closed)
            << presenter().texts().join('\n').toStdString();
        EXPECT_EQ(watch.askedInTransaction, 0) << "no question waits while the save writes";
    }
    EXPECT_EQ(presenter().messages().size(), shownBefore + 1) << "the question is asked once";
    const int id = refused.result.savedId;
    EXPECT_EQ(presenter().messages().back().text,
              "Заполнить новый план-меню \"Летнее\" содержимым другого плана-меню?");
    // The 5 typed into field 4 becomes five rows in days, which belong to the new type through
    // id_type_menu.
    EXPECT_EQ(Count(QStringLiteral("select * from days where id_type_menu=%1").arg(id)), 5);
    EXPECT_TRUE(
        Value(QStringLiteral("select * from type_menu where id=%1").arg(id), "alldays").toBool());

    RecordingPort port;
    SetMainWindowPort(&port);
    // The plan menu of type 1 holds one dish, filed under category 7 with id_eating 0. Meal 4 is
    // inserted before meal 3, so the meal with the lowest id is not the one added first.
    Run({"insert into eating (id, ename) values (4, 'Обед')",
         "insert into eating (id, ename) values (3, 'Завтрак')",
         "insert into type_meal (id, tname) values (7, 'Супы')",
         "update card_recipes set id_type_meal=7 where id=10",
         "update type_menu set sumdolpotr=100 where id=1",
         "insert into days (id, dname, id_type_menu) values (100, 'День 1', 1)",
         "insert into plan_menu (id_day, id_card_recipes, id_type_meal, id_eating) values (100, "
         "10, 7, 0)"});
    // Converting to meals puts the dish under the meal with the lowest id and sets its category to
    // 0. The id is read from the table, so the check also holds if the fixture has meals of its
    // own.
    const int firstMeal = Value("select min(id) as m from eating", "m").toInt();
    RecordCardState changed = Load(35, 1);
    Choose(changed, 2, 2);
    ASSERT_EQ(Save(changed).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("select * from plan_menu where id_eating=%1 and id_type_meal=0")
                        .arg(firstMeal)),
              1);
    EXPECT_EQ(port.status, "Преобразование плана-меню успешно выполненно.");

    // The way back needs the category again, although plan_menu now holds 0 for it. The 7 is
    // expected to come from id_type_meal of dish 10 itself, which is why the setup stores it there
    // too.
    RecordCardState back = Load(35, 1);
    Choose(back, 2, 1);
    ASSERT_EQ(Save(back).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(Count("select * from plan_menu where id_eating=0 and id_type_meal=7"), 1);
}

TEST_F(RecordSaveTest, CopiedMenuTypeOpensItsTypesOfEatersOnlyAfterTheCopyIsStored) {
    AddRecipes();
    Run({"insert into days (id, dname, id_type_menu) values (100, 'День 1', 1)",
         "insert into plan_menu (id_day, id_card_recipes, id_type_meal, id_eating) values (100, "
         "10, 0, 0)"});
    RecordCardState copy = Load(35, 1, true);
    Type(copy, 0, QStringLiteral("Копия"));
    Type(copy, 3, QStringLiteral("100"));
    Type(copy, 4, QStringLiteral("3"));
    // The window must find the copied day stored and no transaction left open.
    bool openedInTransaction = true;
    // The start values, true above and -1 here, make the checks below fail if no window is opened
    // at all.
    int daysSeen = -1;
    // Replaces the fixture's opener with one that also looks at the database at the moment of the
    // call, since the state after Save would not show whether the window came too early.
    SetListWindowOpener([&](int mode) {
        openedLists.push_back(mode);
        openedInTransaction = AppDatabase().inTransaction();
        daysSeen = Count("select * from days where dname='День 1'");
    });
    presenter().QueueAnswer(ui::Answer::Yes);  // copy the source's dishes and days
    presenter().QueueAnswer(ui::Answer::Yes);  // open the types of eaters
    ASSERT_EQ(Save(copy).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(openedLists, std::vector<int>{ref_mode::EaterTypes});
    EXPECT_FALSE(openedInTransaction);
    // Two days are named "День 1" when the window opens, the source's and its copy. A count of 1
    // would mean that the window opened before the copied day was written.
    EXPECT_EQ(daysSeen, 2);
    EXPECT_TRUE(presenter().messages().back().text.startsWith("Копирование выполнено."));
}

TEST_F(RecordSaveTest, SearchKeepsItsParametersAndItsTexts) {
    SearchWindowCaption = QStringLiteral("Нет такого окна");
    RecordCardState search = Load(40);
    // The second round repeats the same search, and the text must still be in the list of field 0
    // just once. The fields are set directly and the card is not marked as modified, yet its
    // parameters are taken over, unlike on the card of a record. The result is Hidden, which
    // differs from both Closed and Stopped.
    for (int round = 0; round < 2; ++round) {
        search.fields[0].text = QStringLiteral("Пюре");
        search.fields[4].checked = false;
        search.fields[5].checked = true;
        EXPECT_EQ(Save(search).result, SaveResult::Hidden);
    }
    EXPECT_EQ(ListSearching().parameters().text, "Пюре");
    // The two boxes, field 4 unchecked and field 5 checked, arrive as wholeValue 0 and allSections
    // 1.
    EXPECT_EQ(ListSearching().parameters().allSections, 1);
    EXPECT_EQ(ListSearching().parameters().wholeValue, 0);
    EXPECT_EQ(std::count_if(search.fields[0].items.begin(), search.fields[0].items.end(),
                            [](const ChoiceListItem& item) { return item.text == "Пюре"; }),
              1);
    EXPECT_FALSE(search.result.confirmed);
}

TEST_F(RecordSaveTest, FailedWriteIsReportedOnceAndKeepsNothing) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)"});
    // The card looks for a duplicate name but not for a duplicate factor. With a unique index on
    // koef, "т" with the factor 1000 passes the card's own checks and is refused by the engine
    // during the write, as error 3022.
    jet::IndexDef unique;
    unique.name = QStringLiteral("koefUnique");
    unique.fields = QStringLiteral("+koef");
    unique.unique = true;
    db().tableDefs().CreateIndex(QStringLiteral("ed_izmer"), unique);
    RecordCardState unit = Load(30);
    Type(unit, 0, QStringLiteral("т"));
    Type(unit, 1, QStringLiteral("1000"));
    const SaveOutcome outcome = Save(unit);
    EXPECT_EQ(outcome.result, SaveResult::Stopped);
    ASSERT_EQ(presenter().messages().size(), 1u);
    EXPECT_TRUE(presenter().messages()[0].text.startsWith(
        "Возникла ошибка при сохранении данных. Проверьте, изменились ли данные в справочнике. "
        "Ошибка: 3022 "));
    EXPECT_EQ(presenter().messages()[0].text.count("3022"), 1) << "the number is told once";
    // The one unit is the "кг" stored at the start. The card keeps its modified mark and confirmed
    // stays false, so the user can change the factor and save again.
    EXPECT_EQ(Count("select * from ed_izmer"), 1);
    EXPECT_TRUE(unit.isModified);
    EXPECT_FALSE(unit.result.confirmed);
}

}  // namespace

namespace {

// The engine refuses the commit itself: every write went through, then the transaction cannot
// end. The card stays open and the result it hands back keeps what it held.
TEST_F(RecordSaveTest, FailedCommitHandsNothingBack) {
    AddRecipes();
    const int line =
        Value("select id from recipes where id_card_recipes=10 and id_product=1", "id").toInt();
    // table and event name the write that the trigger below is attached to, and card builds the
    // state whose save performs that write. The first case inserts a row and the second updates
    // one.
    struct Case {
        const char* name;
        const char* table;
        const char* event;
        std::function<RecordCardState()> card;
    };
    const std::vector<Case> cases = {
        {"new unit", "ed_izmer", "insert",
         [] {
             RecordCardState unit = Load(30);
             Type(unit, 0, QStringLiteral("ящик"));
             Type(unit, 1, QStringLiteral("2"));
             return unit;
         }},
        {"recipe line", "recipes", "update",
         [line] {
             RecordCardState recipe = Load(4, line);
             recipe.fields[0].text = QStringLiteral("100");
             Type(recipe, 4, QStringLiteral("12"));
             return recipe;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordCardState state = c.card();
        // The trigger adds a row to orphan whose parent -5 does not exist. The reference is
        // declared deferrable and initially deferred, so the statement that fires the trigger
        // still succeeds and the violation comes up at the commit.
        const QByteArray sql = QByteArray(
                                   "create table if not exists parent (id integer primary key);"
                                   "create table if not exists orphan (parent integer references "
                                   "parent(id) deferrable initially deferred);"
                                   "create trigger orphan_on_save after ") +
                               c.event + " on " + c.table +
                               " begin insert into orphan values (-5); end;";
        ASSERT_EQ(sqlite3_exec(db().handle(), sql.constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // SQLite checks foreign keys only when this is switched on for the connection, and it
        // ignores the switch inside a transaction, so it has to be set before Save begins one.
        ASSERT_EQ(sqlite3_exec(db().handle(), "pragma foreign_keys=on", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The tables and the trigger were created directly through sqlite3_exec, past the db
        // object, so the schema it has cached is dropped. The same is done after the trigger is
        // removed.
        db().ForgetCachedSchema();
        const QString recipeBefore =
            Value("select * from recipes where id=" + QString::number(line), "brutto").toString();
        // The result as it was before the save. It must come back unchanged: an id filled in
        // before the failed commit would send the caller to a row that was rolled back.
        const RecordCardResult before = state.result;

        EXPECT_EQ(Save(state).result, SaveResult::Stopped);
        // The trigger is dropped so that the next case can create one with the same name. The
        // tables parent and orphan stay, which is why they are created with if not exists.
        sqlite3_exec(db().handle(), "pragma foreign_keys=off; drop trigger orphan_on_save", nullptr,
                     nullptr, nullptr);
        db().ForgetCachedSchema();
        ASSERT_FALSE(presenter().texts().isEmpty());
        EXPECT_TRUE(presenter().texts().last().startsWith(
            "Возникла ошибка при сохранении данных. Проверьте, изменились ли данные в "
            "справочнике. Ошибка: "))
            << presenter().texts().last().toStdString();
        EXPECT_EQ(state.result.savedId, before.savedId);
        EXPECT_EQ(state.result.masterRowId, before.masterRowId);
        EXPECT_EQ(state.result.filterValue, before.filterValue);
        EXPECT_FALSE(state.result.confirmed);
        EXPECT_TRUE(state.isModified);
        EXPECT_EQ(Count("select * from ed_izmer where ename='ящик'"), 0);
        EXPECT_EQ(
            Value("select * from recipes where id=" + QString::number(line), "brutto").toString(),
            recipeBefore);
        // The row added by the trigger belongs to the same transaction, so its absence shows that
        // the whole of it was rolled back.
        EXPECT_EQ(Count("select * from orphan"), 0);
    }
}

// A check that cannot read refuses the save with the save-error message and writes nothing:
// a type of eaters whose use in day menus cannot be read keeps its type of menu.
TEST_F(RecordSaveTest, CheckThatCannotReadRefusesTheSave) {
    AddRecipes();
    Run({"insert into type_menu (id, tname, status) values (77, 'Диета', 2)"});
    const int before = Number("select * from type_eating where id=1", "id_type_menu");
    RecordCardState type = Load(3, 1);
    Choose(type, 3, 77);
    // The table goes after the card is loaded and the new type of menu chosen, so the failure
    // falls into the save. Moving type 1 to another type of menu needs to know whether day menus
    // use it, and that can no longer be read. An unreadable answer must not be taken for "not
    // used".
    Run({"drop table quantity_eating"});
    EXPECT_EQ(Save(type).result, SaveResult::Stopped);
    ASSERT_EQ(presenter().texts().size(), 1) << presenter().texts().join('\n').toStdString();
    EXPECT_TRUE(presenter().texts()[0].startsWith(
        "Возникла ошибка при сохранении данных. Проверьте, изменились ли данные в справочнике. "
        "Ошибка: "))
        << presenter().texts()[0].toStdString();
    EXPECT_EQ(Number("select * from type_eating where id=1", "id_type_menu"), before);
    EXPECT_TRUE(type.isModified);
    EXPECT_FALSE(type.result.confirmed);
}

// Only an administrator changes a user's role, whatever the card showed; the administrator's
// own login is not among the users.
TEST_F(RecordSaveTest, RoleChangeNeedsAnAdministratorsLogin) {
    Run({"insert into USERS (IDU, NAIM, ROLE, PSSW) values (10, 'Старший', 0, 'x')",
         "insert into USERS (IDU, NAIM, ROLE, PSSW) values (11, 'Кладовщик', 1, 'y')",
         "insert into USERS (IDU, NAIM, ROLE, PSSW) values (12, 'Повар', 2, 'z')"});
    const auto roleOf10 = [] { return Number("select * from USERS where IDU=10", "ROLE"); };
    struct Case {
        const char* login;
        SaveResult result;
        int storedRole;
    };
    // User 10 starts with role 0 and the card asks for role 1. The administrator comes last on
    // purpose of order: once role 1 is stored, choosing 1 again is no change, and a refusal could
    // not be seen. The save takes the login from the settings, so it is written there before each
    // card is loaded.
    for (const Case& c :
         {Case{"Кладовщик", SaveResult::Stopped, 0}, Case{"Повар", SaveResult::Stopped, 0},
          Case{"Администратор", SaveResult::Closed, 1}}) {
        SCOPED_TRACE(c.login);
        settings::WriteSetting(QStringLiteral("User"), QStringLiteral("Login"),
                               QString::fromUtf8(c.login));
        RecordCardState user = Load(36, 10);
        Choose(user, 1, 1);
        EXPECT_EQ(Save(user).result, c.result);
        EXPECT_EQ(roleOf10(), c.storedRole);
        if (c.result == SaveResult::Stopped) {
            // The presenter keeps the texts of earlier cases, so the last one is compared.
            EXPECT_EQ(presenter().texts().last(),
                      "Изменить роль пользователя может только администратор.");
        }
    }
    // A user's other values stay open to every login.
    settings::WriteSetting(QStringLiteral("User"), QStringLiteral("Login"),
                           QStringLiteral("Кладовщик"));
    RecordCardState user = Load(36, 10);
    // The card is saved under a login that may not change roles. Field 4 is the note, and the role
    // is left as it is, so the save goes through.
    Type(user, 4, QStringLiteral("заметка"));
    EXPECT_EQ(Save(user).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(Value("select * from USERS where IDU=10", "MEMO").toString(), "заметка");

    // Nor does such a login make a new user an administrator; another role it may give.
    const auto usersNamed = [](const char* name) {
        return Number(QStringLiteral("select count(*) as n from USERS where NAIM='%1'")
                          .arg(QString::fromUtf8(name)),
                      "n");
    };
    // Role 0 is the administrator's and is refused to this login, while role 2 is accepted. Both
    // attempts use the same name, so the count of 1 below shows that the refused one left no user
    // behind.
    for (const auto& [role, result] :
         {std::pair{0, SaveResult::Stopped}, std::pair{2, SaveResult::Closed}}) {
        SCOPED_TRACE(role);
        RecordCardState added = Load(36);
        Type(added, 0, QStringLiteral("Новый"));
        Choose(added, 1, role);
        EXPECT_EQ(Save(added).result, result) << presenter().texts().join('\n').toStdString();
    }
    EXPECT_TRUE(
        presenter().texts().contains("Назначить роль администратора может только администратор."));
    EXPECT_EQ(usersNamed("Новый"), 1);
    // Takes the login out of the settings again, so that it does not stay in force after this
    // test.
    settings::DeleteSetting(QStringLiteral("User"), QStringLiteral("Login"));
}

TEST_F(RecordSaveTest, DishVolumeStoresTheValuesOfTheChosenOption) {
    AddRecipes();
    Run({"update type_eating set shname='Я' where id=1",
         "insert into eating (id, ename) values (901, 'Полдник')"});
    RecordCardState volume = Load(55);
    Choose(volume, 0, 1);
    Choose(volume, 1, 901);
    // Fields 2 and 4 are the two options, an exact volume or a range. Field 3 belongs to the
    // first, and fields 5 and 6 to the second. All three figures are typed, but the chosen range
    // stores 300 and 400 with status true, and the 250 is left out.
    volume.fields[2].checked = false;
    volume.fields[4].checked = true;
    Type(volume, 3, QStringLiteral("250"));
    Type(volume, 5, QStringLiteral("300"));
    Type(volume, 6, QStringLiteral("400"));
    ASSERT_EQ(Save(volume).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    const int id = volume.result.savedId;
    const QString row = QStringLiteral("select * from SOBBLUD where idSO=%1").arg(id);
    EXPECT_TRUE(Value(row, "status").toBool());
    EXPECT_EQ(Number(row, "objemMin"), 300);
    EXPECT_EQ(Number(row, "objemMax"), 400);

    // The same row is saved with the other option. status turns false and 250 goes into objemMin,
    // the column that held the lower bound, so a reader of the row has to look at status before
    // using objemMax.
    RecordCardState exact = Load(55, id);
    exact.fields[2].checked = true;
    exact.fields[4].checked = false;
    Type(exact, 3, QStringLiteral("250"));
    ASSERT_EQ(Save(exact).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_FALSE(Value(row, "status").toBool());
    EXPECT_EQ(Number(row, "objemMin"), 250);
    EXPECT_EQ(Number(row, "objemMax"), 400) << "the upper bound is not written for an exact value";
}

}  // namespace

namespace {

TEST_F(RecordSaveTest, ExpenseLineIsWrittenIntoItsDocumentAfterTheStockCheck) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Картофель', 1)",
         "insert into receipt (id, rdate, status) values (1, #03/05/2026#, -1)",
         "insert into storage (id, id_product, quantity, cost, id_receipt, status, IDSS, "
         "id_ed_izmer) values "
         "(1, 1, 10, 40, 1, 0, 1, 1)",
         "insert into expence_docum (id, ddate, status) values (2, #03/10/2026#, 0)",
         "insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)"});
    // Lot 1 holds a quantity of 10 at a cost of 40 and was received on 5 March, before the expense
    // document of 10 March. The document's date and id are given through globals, since the card
    // shows one line of it.
    CardContext.documentDate = QDate(2026, 3, 10);
    CurrentDocumentId = 2;
    RecordCardState line = Load(22);
    Choose(line, 0, 1);
    Choose(line, 3, 1);
    // 12 is more than the 10 in stock, so the user is asked whether to go on. No stops the save
    // with no expense written, and the focus returns to the quantity with its text selected, ready
    // to be typed over.
    Type(line, 2, QStringLiteral("12"));
    presenter().QueueAnswer(ui::Answer::No);
    const SaveOutcome shortage = Save(line);
    EXPECT_EQ(shortage.result, SaveResult::Stopped);
    ASSERT_TRUE(shortage.focus);
    EXPECT_EQ(shortage.focus->field, 2);
    EXPECT_TRUE(shortage.focus->selectText);
    EXPECT_EQ(Count("select * from expense"), 0);

    Type(line, 2, QStringLiteral("2,5"));
    ASSERT_EQ(Save(line).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(
        Count(QStringLiteral(
                  "select * from expense where id=%1 and id_expence_docum=2 and id_storage=1 and "
                  "quantity=2.5 and id_type_eating=1")
                  .arg(line.result.savedId)),
        1);
    // Saving the line also brings the document's sum up to date: 2.5 * 40 = 100.
    EXPECT_DOUBLE_EQ(Number("select * from expence_docum where id=2", "sum"), 100);
}

}  // namespace

namespace {

// Chooses the first item of every required list and puts "1" into every required blank text.
void FillRequired(RecordCardState& state) {
    // Rows that already have a choice or a text keep it, and a required list without items stays
    // unchosen. Rows of other kinds, dates among them, are not filled, so a test that depends on a
    // date sets dateTime itself. The item is chosen without a list event, so nothing that such an
    // event would load is brought in.
    for (CardField& field : state.fields) {
        if (field.row.required == 0) {
            continue;
        }
        if (field.row.kind == ControlKind::List && field.listIndex < 0 && !field.items.empty()) {
            field.listIndex = 0;
            field.text = field.items.front().text;
        } else if (field.row.kind == ControlKind::Text && field.text.trimmed().isEmpty()) {
            field.text = QStringLiteral("1");
        }
    }
    MarkModified(state);
}

// A store line's price or quantity that is no amount is refused by the field's name, and no lot
// is written.
TEST_F(RecordSaveTest, HostileStoreLineAmountsAreRefusedByTheirFieldsName) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Картофель', 1)",
         "insert into receipt (id, rdate, status) values (3, #03/05/2026#, 0)"});
    // The receipt's date is given to the card as the document's date and as the date of a new lot,
    // equal to rdate of receipt 3.
    CardContext.documentDate = QDate(2026, 3, 5);
    CardContext.newLotDate = QDate(2026, 3, 5);
    CurrentDocumentId = 3;
    const struct {
        const char* caption;
        const char* text;
    } cases[] = {{"Цена, руб.", "-5"},   {"Цена, руб.", "1e309"}, {"Цена, руб.", "abc"},
                 {"Количество", "-5"},   {"Количество", "NaN"},   {"Количество", "Infinity"},
                 {"Количество", "0x10"}, {"Количество", "1e20"},  {"Количество", "1e-320"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.text);
        RecordCardState receipt = Load(24);
        FillRequired(receipt);
        // The dates and the quantity are given good values first, and the text of the case is
        // typed last, so it is the one thing wrong on the card. In the cases about the quantity it
        // replaces the 4.
        for (const auto& [caption, day] :
             {std::pair{"Дата выработки", 1}, std::pair{"Реализовать до", 20}}) {
            receipt
                .fields[static_cast<std::size_t>(
                    *receipt.fieldByCaption(QString::fromUtf8(caption)))]
                .dateTime = QDateTime(QDate(2026, 3, day), QTime(0, 0));
        }
        Type(receipt, *receipt.fieldByCaption(QStringLiteral("Количество")), QStringLiteral("4"));
        const int row = *receipt.fieldByCaption(QString::fromUtf8(c.caption));
        Type(receipt, row, QString::fromUtf8(c.text));
        const SaveOutcome outcome = Save(receipt);
        EXPECT_EQ(outcome.result, SaveResult::Stopped);
        EXPECT_EQ(presenter().texts().last(),
                  QStringLiteral("Значение \"%1\" поля \"%2\" не корректно. Измените введенное "
                                 "значение.")
                      .arg(QString::fromUtf8(c.text), QString::fromUtf8(c.caption)));
        // The count covers the whole table, because a refused new lot has no id by which it could
        // be looked up.
        EXPECT_EQ(Number("select count(*) as n from storage", "n"), 0);
    }
}

TEST_F(RecordSaveTest, StoreLinesTakeTheirDocument) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Картофель', 1)",
         "insert into receipt (id, rdate, status) values (3, #03/05/2026#, 0)",
         "insert into orders (id, odate) values (4, #03/05/2026#)"});
    CardContext.documentDate = QDate(2026, 3, 5);
    CardContext.newLotDate = QDate(2026, 3, 5);
    // Nothing typed into the card names its document. The save takes it from CurrentDocumentId,
    // which is 3 for this receipt line and stored as id_receipt, and 4 for the order line further
    // down, stored as id_orders.
    CurrentDocumentId = 3;
    RecordCardState receipt = Load(24);
    FillRequired(receipt);
    const int quantity = *receipt.fieldByCaption(QStringLiteral("Количество"));
    const int price = *receipt.fieldByCaption(QStringLiteral("Цена, руб."));
    Type(receipt, quantity, QStringLiteral("4"));
    Type(receipt, price, QStringLiteral("0"));
    Type(receipt, 4, QStringLiteral("999"));
    // The production and sell-by dates enclose the receipt's date of 5 March, so the save has no
    // reason to ask about an expired product.
    receipt
        .fields[static_cast<std::size_t>(*receipt.fieldByCaption(QStringLiteral("Дата выработки")))]
        .dateTime = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    receipt
        .fields[static_cast<std::size_t>(*receipt.fieldByCaption(QStringLiteral("Реализовать до")))]
        .dateTime = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    ASSERT_EQ(Save(receipt).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    const QString lot =
        QStringLiteral("select * from storage where id=%1").arg(receipt.result.savedId);
    EXPECT_EQ(Number(lot, "id_receipt"), 3);
    EXPECT_EQ(Number(lot, "quantity"), 4);
    EXPECT_EQ(Number(lot, "cost"), 0) << "a price of 0 is accepted";

    CurrentDocumentId = 4;
    RecordCardState order = Load(28);
    FillRequired(order);
    Type(order, 2, QStringLiteral("7,5"));
    ASSERT_EQ(Save(order).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    const QString line =
        QStringLiteral("select * from order_point where id=%1").arg(order.result.savedId);
    EXPECT_EQ(Number(line, "id_orders"), 4);
    EXPECT_EQ(Number(line, "quantity"), 7.5);
}

// A figure typed with a comma or a point saves as the same number, even while the C library's
// numbers follow a locale whose decimal separator is a comma: a store line and a unit.
TEST_F(RecordSaveTest, AFigureTypedWithACommaOrAPointSavesWhole) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Картофель', 1)",
         "insert into receipt (id, rdate, status) values (3, #03/05/2026#, 0)"});
    CardContext.documentDate = QDate(2026, 3, 5);
    CardContext.newLotDate = QDate(2026, 3, 5);
    CurrentDocumentId = 3;
    // setlocale returns a pointer to text that a later call may overwrite, so the name of the
    // current locale is copied into a string before the locale is changed.
    const std::string kept = std::setlocale(LC_NUMERIC, nullptr);
    // From here on strtod and printf use a decimal comma. Code that relied on them would stop
    // reading "12.5" at the point and get 12, which the checks for 12.5 would show.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"), nullptr)
        << "the locale ru_RU.UTF-8 is missing (tools/setup makes it)";
    for (const char* typed : {"12,5", "12.5"}) {
        SCOPED_TRACE(typed);
        RecordCardState receipt = Load(24);
        FillRequired(receipt);
        Type(receipt, *receipt.fieldByCaption(QStringLiteral("Количество")),
             QString::fromUtf8(typed));
        Type(receipt, *receipt.fieldByCaption(QStringLiteral("Цена, руб.")),
             QString::fromUtf8(typed));
        ASSERT_EQ(Save(receipt).result, SaveResult::Closed)
            << presenter().texts().join('\n').toStdString();
        const QString lot =
            QStringLiteral("select * from storage where id=%1").arg(receipt.result.savedId);
        EXPECT_EQ(Number(lot, "quantity"), 12.5);
        EXPECT_EQ(Number(lot, "cost"), 12.5);
        // The same line again is the same price, whichever way it was typed, told with a comma.
        RecordCardState again = Load(24);
        FillRequired(again);
        Type(again, *again.fieldByCaption(QStringLiteral("Количество")), QStringLiteral("1"));
        // "12.50" is compared with the stored price as a number, so it equals 12.5, and a second
        // line of the same product at the same price is refused. A comparison of texts would let
        // it through.
        Type(again, *again.fieldByCaption(QStringLiteral("Цена, руб.")), QStringLiteral("12.50"));
        EXPECT_EQ(Save(again).result, SaveResult::Stopped);
        EXPECT_TRUE(presenter().texts().last().contains("с ценой за единицу измерения 12,5 "))
            << presenter().texts().last().toStdString();
        // The lot is removed before the second pass, where the same price is typed with a point
        // and would otherwise be refused as already present.
        Run({"delete from storage"});

        RecordCardState unit = Load(30);
        // The typed figure is made part of the name, "ед12,5" and then "ед12.5", because two units
        // may not share a name and the first one stays in the table.
        Type(unit, 0, QStringLiteral("ед") + QString::fromUtf8(typed));
        Type(unit, 1, QString::fromUtf8(typed));
        ASSERT_EQ(Save(unit).result, SaveResult::Closed)
            << presenter().texts().join('\n').toStdString();
        EXPECT_EQ(
            Number(QStringLiteral("select * from ed_izmer where id=%1").arg(unit.result.savedId),
                   "koef"),
            12.5);
    }
    // The locale belongs to the whole process, so the earlier one is put back for the tests that
    // follow.
    std::setlocale(LC_NUMERIC, kept.c_str());
}

// A line sold by before its receipt's date is asked about with no transaction open; No writes
// nothing and keeps the card, Yes saves it.
TEST_F(RecordSaveTest, ExpiredReceiptLineIsSavedOnlyOnYes) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'л', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Кефир', 1)",
         "insert into receipt (id, rdate, status) values (3, #12/14/2026#, 0)"});
    CardContext.documentDate = QDate(2026, 12, 14);
    CardContext.newLotDate = QDate(2026, 12, 14);
    CurrentDocumentId = 3;
    RecordCardState receipt = Load(24);
    FillRequired(receipt);
    Type(receipt, *receipt.fieldByCaption(QStringLiteral("Количество")), QStringLiteral("5"));
    receipt
        .fields[static_cast<std::size_t>(*receipt.fieldByCaption(QStringLiteral("Дата выработки")))]
        .dateTime = QDateTime(QDate(2026, 12, 10), QTime(0, 0));
    // 13 December lies after the production date of 10 December but one day before the receipt of
    // 14 December, so the receipt's date is the one limit that is broken.
    const int sellBy = *receipt.fieldByCaption(QStringLiteral("Реализовать до"));
    receipt.fields[static_cast<std::size_t>(sellBy)].dateTime =
        QDateTime(QDate(2026, 12, 13), QTime(0, 0));
    TransactionWatch watch(presenter());

    presenter().QueueAnswer(ui::Answer::No);
    const SaveOutcome declined = Save(receipt);
    EXPECT_EQ(declined.result, SaveResult::Stopped);
    ASSERT_TRUE(declined.focus);
    // No sends the user back to the sell-by date, the value that raised the question.
    EXPECT_EQ(declined.focus->field, sellBy);
    EXPECT_EQ(Count("select * from storage"), 0);

    // The same card is saved again without any change, which works because the declined save left
    // it modified and with its values. The question is put in both saves, which gives the two
    // texts counted below.
    presenter().QueueAnswer(ui::Answer::Yes);
    ASSERT_EQ(Save(receipt).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(Count("select * from storage where id_receipt=3"), 1);
    EXPECT_EQ(presenter()
                  .texts()
                  .filter(QStringLiteral("Дата реализации меньше даты поставки "
                                         "14.12.2026"))
                  .size(),
              2);
    EXPECT_EQ(watch.askedInTransaction, 0);
}

}  // namespace

namespace {

TEST_F(RecordSaveTest, VariantLineMadeSeparateOrMainForItsGroup) {
    AddRecipes();
    // The lines are found by dish and product, since their ids are given by the database. A third
    // line is added below to serve as another variant, and max(id) picks it out as the newest.
    const int main =
        Value("select id from recipes where id_card_recipes=10 and id_product=1", "id").toInt();
    const int variant =
        Value("select id from recipes where id_card_recipes=10 and id_product=3", "id").toInt();
    AddLine(10, 2, 0, 5, 5, 0, -1);
    const int second = Value("select max(id) as m from recipes", "m").toInt();
    // The three lines of dish 10 become one group: variant and second point to main through
    // id_maincard, and main points to itself.
    Run({QStringLiteral("update recipes set id_maincard=%1 where id in (%2, %3)")
             .arg(main)
             .arg(variant)
             .arg(second),
         QStringLiteral("update recipes set id_maincard=%1 where id=%1").arg(main)});
    auto mainOf = [](int id) {
        return Number(QStringLiteral("select * from recipes where id=%1").arg(id), "id_maincard");
    };

    RecordCardState yes = Load(4, variant);
    // Unchecking field 6 takes the line out of its role as a variant. The state is changed first
    // and the click handler called after it, so that the handler sees the new value of the box.
    yes.fields[6].checked = false;
    OnCheckClicked(db(), yes, 6);
    MarkModified(yes);
    // Yes makes this line the main one of its group. The former main becomes a variant, and both
    // it and second then point to this line. If second kept its old reference, it would hang on a
    // line that is itself a variant.
    presenter().QueueAnswer(ui::Answer::Yes);
    TransactionWatch watch(presenter());
    ASSERT_EQ(Save(yes).result, SaveResult::Closed) << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(watch.askedInTransaction, 0) << "no message box waits while the save writes";
    EXPECT_EQ(presenter().messages()[0].text,
              "Сделать продукт основным для вариантов или отдельным? \"Да\" - основным, \"Нет\" - "
              "отдельным.");
    EXPECT_TRUE(
        Value(QStringLiteral("select * from recipes where id=%1").arg(main), "isVariant").toBool());
    EXPECT_EQ(mainOf(main), variant);
    EXPECT_EQ(mainOf(second), variant);
}

}  // namespace

namespace {

TEST_F(RecordSaveTest, PhysiologicalNormRewritesItsVitaminRows) {
    AddRecipes();
    Run({"update type_eating set shname='Я' where id=1", "delete from fnorms_vit",
         "delete from fnorms",
         "insert into vitamin (id, vname, shname, ispCard) values (901, 'Витамин А', 'A', -1)",
         "insert into vitamin (id, vname, shname, ispCard) values (902, 'Витамин Б', 'B', -1)"});
    RecordCardState norm = Load(38);
    // Rows 2 to 5 get their figures first. FillRequired then completes what is required and still
    // blank, and leaves the 50s alone.
    for (int i = 2; i <= 5; ++i) {
        Type(norm, i, QStringLiteral("50"));
    }
    FillRequired(norm);
    std::vector<int> vitamins;
    for (int i = 7; i < norm.fieldCount(); ++i) {
        // A vitamin's row is recognised by a column that starts with $. Its amount goes into a row
        // of fnorms_vit and not into a column of fnorms, and vitaminId tells which vitamin it is.
        if (norm.fields[static_cast<std::size_t>(i)].row.column.startsWith('$')) {
            vitamins.push_back(i);
        }
    }
    // The first two entries are used by index below, so the test stops here if there are fewer.
    ASSERT_GE(vitamins.size(), 2u);
    Type(norm, vitamins[0], QStringLiteral("1,5"));
    // One amount is given and one emptied. The save writes a row of fnorms_vit for each vitamin on
    // the card, and an empty amount is stored there as Null, not as 0 and not by leaving the row
    // out.
    Type(norm, vitamins[1], QString());
    ASSERT_EQ(Save(norm).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    const int id = norm.result.savedId;
    EXPECT_EQ(Count(QStringLiteral("select * from fnorms_vit where idf=%1").arg(id)),
              static_cast<int>(vitamins.size()));
    EXPECT_EQ(
        Count(QStringLiteral("select * from fnorms_vit where idf=%1 and kol=1.5 and id_vitamin=%2")
                  .arg(id)
                  .arg(norm.fields[static_cast<std::size_t>(vitamins[0])].row.vitaminId)),
        1);
    EXPECT_EQ(Count(QStringLiteral(
                        "select * from fnorms_vit where idf=%1 and kol is null and id_vitamin=%2")
                        .arg(id)
                        .arg(norm.fields[static_cast<std::size_t>(vitamins[1])].row.vitaminId)),
              1)
        << "an emptied vitamin row stays, with no quantity";
}

// Saving a product whose vitamins the user left alone keeps their rows, ids and Nulls; an
// emptied amount becomes Null in its own row, a changed one is updated in its row.
TEST_F(RecordSaveTest, ProductRecordKeepsTheVitaminRowsTheUserLeftAlone) {
    AddRecipes();
    // Product 1 gets a vitamin in each of three conditions: C has an amount of 2.5, D has a row
    // whose amount is Null, and K has no row at all.
    Run({"delete from vitamin", "delete from vitamin_quantity",
         "insert into vitamin (id, vname, shname, ispCard) values (4, 'Витамин С', 'C', -1)",
         "insert into vitamin (id, vname, shname, ispCard) values (5, 'Витамин D', 'D', -1)",
         "insert into vitamin (id, vname, shname, ispCard) values (6, 'Витамин K', 'K', -1)",
         "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (1, 4, 2.5)",
         "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (1, 5, NULL)",
         "insert into product_group (id, pname) values (1, 'Овощи')",
         "update products set id_product_group=1 where id=1"});
    // Each row is given as id, vitamin and amount. The id is part of it because a save that
    // deleted the rows and inserted them again could leave equal amounts under new ids.
    const auto rows = [] {
        QStringList lines;
        for (jet::Recordset rs = db().OpenRecordset(
                 "select id, id_vitamin, quantity from vitamin_quantity order by id");
             !rs.EOF_(); rs.MoveNext()) {
            lines << rs.value(0).toString() + ' ' + rs.value(1).toString() + ' ' +
                         (rs.value(2).isNull() ? QStringLiteral("Null") : rs.value(2).toString());
        }
        return lines;
    };
    const QStringList before = rows();
    // Finds a vitamin's row on the card by the vitamin's id, so the test does not depend on where
    // the card puts its vitamin rows. The result is -1 if the card has no such row.
    const auto vitaminRow = [](const RecordCardState& card, std::int32_t vitamin) {
        for (int i = 0; i < card.fieldCount(); ++i) {
            if (card.fields[static_cast<std::size_t>(i)].row.vitaminId == vitamin) {
                return i;
            }
        }
        return -1;
    };

    RecordCardState product = Load(12, 1);
    FillRequired(product);
    // The name alone is edited. The card is modified and the product is written, yet the rows of
    // vitamin_quantity must come out the same, including the Null of D and the missing row of K.
    Type(product, 1, QStringLiteral("Картофель молодой"));
    ASSERT_EQ(Save(product).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(rows(), before) << "no vitamin was touched";

    RecordCardState edited = Load(12, 1);
    Type(edited, vitaminRow(edited, 4), QString());
    Type(edited, vitaminRow(edited, 5), QStringLiteral("0,5"));
    MarkModified(edited);
    ASSERT_EQ(Save(edited).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    // section(' ', 0, 1) keeps the first two words, the id and the vitamin. Each expected row is
    // thus the old one with a new amount: C goes from 2.5 to Null and D from Null to 0.5.
    EXPECT_EQ(rows(), (QStringList{before[0].section(' ', 0, 1) + " Null",
                                   before[1].section(' ', 0, 1) + " 0.5"}))
        << "K, untouched and without a row, gets none";
}

// Denies every read of the vitamin amounts of products, as a damaged or locked table would.
int DenyVitaminAmounts(void*, int action, const char* table, const char*, const char*,
                       const char*) {
    // SQLite calls this while it compiles a statement, and for SQLITE_READ the first text is the
    // table's name. SQLITE_DENY makes the whole statement fail with an error. SQLITE_IGNORE would
    // let it run and deliver Null instead, which is not the failure wanted here.
    return action == SQLITE_READ && table != nullptr &&
                   QString::fromUtf8(table).compare("vitamin_quantity", Qt::CaseInsensitive) == 0
               ? SQLITE_DENY
               : SQLITE_OK;
}

// A product whose vitamin amounts cannot be read does not open with them left empty, to be
// written over when saved: the failure stops the card's load, for whoever opens it to tell, and
// the amounts stay as stored.
TEST_F(RecordSaveTest, UnreadVitaminAmountsStopTheProductsLoadAndStayAsStored) {
    AddRecipes();
    Run({"delete from vitamin",
         "insert into vitamin (id, vname, shname, ispCard) values (4, 'Витамин С', 'C', -1)",
         "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (1, 4, 2.5)",
         "insert into product_group (id, pname) values (1, 'Овощи')",
         "update products set id_product_group=1 where id=1"});
    // The denial is installed after the rows are written and removed before the count at the end,
    // which reads vitamin_quantity itself.
    sqlite3_set_authorizer(db().handle(), DenyVitaminAmounts, nullptr);
    try {
        Load(12, 1);
        ADD_FAILURE() << "the card loaded without its vitamin amounts";
    } catch (const jet::Error& error) {
        // The cause must be Storage, so that a Load that stopped for some other reason does not
        // pass for the expected failure.
        EXPECT_EQ(error.cause(), jet::Error::Cause::Storage) << error.description().toStdString();
    }
    sqlite3_set_authorizer(db().handle(), nullptr, nullptr);
    EXPECT_EQ(Count("select * from vitamin_quantity where id_product=1 and id_vitamin=4 and "
                    "quantity=2.5"),
              1);
}

}  // namespace

namespace {

// A figure no kitchen has (a sign, a slipped decimal point, a share past the whole, a date
// centuries off) is refused by its field's name and value before anything is written, whatever
// card it is typed into; the same card with a sensible figure saves.
TEST_F(RecordSaveTest, AbsurdFiguresAreRefusedByTheirFieldsName) {
    AddRecipes();
    Run({"update type_eating set shname='Я' where id=1", "update type_menu set status=2 where id=1",
         "insert into eating (id, ename) values (1, 'Завтрак')",
         "insert into vitamin (id, vname, shname) values (1, 'Аскорбиновая кислота', 'C')",
         "insert into day_menu (id, ddate, id_type_menu) values (1, #03/02/2026#, 1)",
         "insert into receipt (id, rdate, status) values (3, #03/05/2026#, 0)",
         "delete from sezon"});
    // Every row of `tables`, as text: what a refused save leaves as it was.
    const auto rowsOf = [](const QStringList& tables) {
        QStringList rows;
        for (const QString& table : tables) {
            for (jet::Recordset rs = db().OpenRecordset(QStringLiteral("select * from ") + table);
                 !rs.EOF_(); rs.MoveNext()) {
                // A row starts with the name of its table, so rows of different tables stay apart
                // in the joined text. The values follow with | between them.
                QStringList values{table};
                for (int k = 0; k < rs.fieldCount(); ++k) {
                    values << rs.value(k).toString();
                }
                rows << values.join('|');
            }
        }
        return rows.join('\n');
    };
    CardContext.documentDate = QDate(2026, 3, 5);
    CardContext.newLotDate = QDate(2026, 3, 5);
    // The makers of cards set the globals themselves, because they run anew for each figure and
    // the cases need different documents: day menu 1 here and receipt 3 in the next one.
    const auto dayMenuLine = [this] {
        MenuTypeStatus = 2;
        CurrentDocumentId = 1;
        RecordCardState s = Load(11);
        Choose(s, 0, 1);
        Choose(s, 1, 10);
        Choose(s, 2, 1);
        Type(s, 3, QStringLiteral("7"));
        presenter().QueueAnswer(ui::Answer::Cancel);  // copies the eaters to no other line
        return s;
    };
    const auto receiptLine = [] {
        CurrentDocumentId = 3;
        RecordCardState s = Load(24);
        FillRequired(s);
        Type(s, *s.fieldByCaption(QStringLiteral("Количество")), QStringLiteral("4"));
        for (const auto& [caption, day] :
             {std::pair{"Дата выработки", 1}, std::pair{"Реализовать до", 20}}) {
            s.fields[static_cast<std::size_t>(*s.fieldByCaption(QString::fromUtf8(caption)))]
                .dateTime = QDateTime(QDate(2026, 3, day), QTime(0, 0));
        }
        return s;
    };
    struct Case {
        std::function<RecordCardState()> card;  // a card that saves as it is
        const char* caption;                    // the row each figure is typed into
        std::vector<const char*> figures;       // a date row's as dd.MM.yyyy
        QStringList tables;                     // what the save writes
    };
    const auto journalLine = [] {
        RecordCardState s = Load(16);
        FillRequired(s);
        // Typed after FillRequired so that it replaces whatever was put into this row, and the
        // vitamin's amount is a small but valid one.
        Type(s, *s.fieldByCaption(QStringLiteral("Количество витамина, г")),
             QStringLiteral("0,05"));
        return s;
    };
    // Some figures are wrong by their size alone: 10001 eaters, an output of 100001 g, a loss of
    // 150 %, a quantity of 0,0009 or a price of 0,009. A price of exactly 0 is accepted in
    // StoreLinesTakeTheirDocument, so the lower limit applies to prices other than zero. The dates
    // from 1800 and 2200 are valid in the calendar and are refused for their distance.
    const std::vector<Case> cases = {
        {dayMenuLine,
         "Количество довольствующихся",
         {"-5", "10001", "1e20"},
         {"day_menu_point", "quantity_eating"}},
        {journalLine, "Количество питающихся", {"-5", "10001", "1e309"}, {"vitamin_report"}},
        {journalLine, "Количество витамина, г", {"-5", "100001", "1e309"}, {"vitamin_report"}},
        {[] {
             RecordCardState s = Load(5);
             Choose(s, 0, 11);
             Choose(s, 1, 1);
             Type(s, 2, QStringLiteral("180"));
             return s;
         },
         "Выход основного блюда, г",
         {"-5", "100001"},
         {"output"}},
        {[] {
             RecordCardState s = Load(55);
             Choose(s, 0, 1);
             Choose(s, 1, 1);
             Type(s, 3, QStringLiteral("250"));
             return s;
         },
         "Объем блюд, г",
         {"-5", "1e20"},
         {"sobblud"}},
        {[] {
             RecordCardState s = Load(57);
             FillRequired(s);
             Type(s, 7, QStringLiteral("10"));
             return s;
         },
         "Процент потерь (брутто), %",
         {"-50", "150", "1e20"},
         {"sezon"}},
        {receiptLine, "Количество", {"100001", "0,00000000000000000001", "0,0009"}, {"storage"}},
        {receiptLine,
         "Цена, руб.",
         {"1e14", "10000001", "0,00000000000000000001", "0,009"},
         {"storage"}},
        {receiptLine, "Дата выработки", {"01.01.1800"}, {"storage"}},
        {receiptLine, "Реализовать до", {"31.12.2200"}, {"storage"}},
    };
    for (const Case& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        for (const char* figure : c.figures) {
            SCOPED_TRACE(std::string(c.caption) + " " + figure);
            // The card is built again for each figure, so no wrong value from the previous one is
            // left on it.
            RecordCardState card = c.card();
            const int row = *card.fieldByCaption(caption);
            CardField& field = card.fields[static_cast<std::size_t>(row)];
            // A date row keeps its value in dateTime and not in text, so Type does not serve here
            // and the modified mark is set by hand. The refusal quotes the date as dd.MM.yyyy, the
            // same text that the case gives.
            if (field.row.kind == ControlKind::Date) {
                field.dateTime = QDateTime(
                    QDate::fromString(QString::fromUtf8(figure), QStringLiteral("dd.MM.yyyy")),
                    QTime(0, 0));
                MarkModified(card);
            } else {
                Type(card, row, QString::fromUtf8(figure));
            }
            // Taken after the card is built and just before the save, so a difference afterwards
            // can come from the save alone.
            const QString before = rowsOf(c.tables);
            const SaveOutcome outcome = Save(card);
            EXPECT_EQ(outcome.result, SaveResult::Stopped);
            EXPECT_EQ(presenter().texts().last(),
                      QStringLiteral("Значение \"%1\" поля \"%2\" не корректно. Измените "
                                     "введенное значение.")
                          .arg(QString::fromUtf8(figure), caption));
            ASSERT_TRUE(outcome.focus);
            EXPECT_EQ(outcome.focus->field, row);
            EXPECT_EQ(rowsOf(c.tables), before);
        }
        SCOPED_TRACE(c.caption);
        const QString before = rowsOf(c.tables);
        // The same card without the wrong figure has to save and to change its tables. This shows
        // that the refusals above were due to the figure, and not to something else the card
        // lacked.
        RecordCardState sensible = c.card();
        ASSERT_EQ(Save(sensible).result, SaveResult::Closed)
            << presenter().texts().join('\n').toStdString();
        EXPECT_NE(rowsOf(c.tables), before);
        // The next case starts from the same tables.
        for (const QString& table : c.tables) {
            Run({QStringLiteral("delete from ") + table});
        }
    }
}

}  // namespace

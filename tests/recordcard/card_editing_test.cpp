/*
 * Drives the card editing handlers through gtest, with cards loaded from rows that the tests
 * insert. A test inserts rows, sets the shared globals such as CardContext and MenuTypeStatus, and
 * then calls Load. It next changes a field and calls the matching handler, and checks the texts,
 * labels, lists and requirement flags of the RecordCardState. Questions to the user go through the
 * presenter, so their answers are queued before the call that asks, and the texts shown are read
 * back from messages(). Fields are addressed by their index in the card, so the numbers depend on
 * the card kind passed to Load.
 */
#include "recordcard/card_editing.h"

#include <gtest/gtest.h>

#include "common/reference_search.h"
#include "common/table_registry.h"
#include "recordcard/card_numbers.h"
#include "tests/recordcard/card_fixture.h"

namespace {

// Adds helpers that imitate one user action each: they put the new value into the field first and
// then call the handler, which works on the state as it is after the action. Writing to a field
// without the handler leaves the card unaware of the change, which the date test uses on purpose.
class CardEditingTest : public CardTest {
protected:
    static void Choose(RecordCardState& state, int i, std::int32_t id) {
        // ASSERT_TRUE needs a function returning void. On failure it leaves only Choose, so the
        // click handler is skipped while the calling test goes on.
        ASSERT_TRUE(SelectListById(state.fields[static_cast<std::size_t>(i)], id, false));
        OnListEvent(db(), state, i, ListEvent::Click);
    }
    static void Tick(RecordCardState& state, int i, bool on) {
        state.fields[static_cast<std::size_t>(i)].checked = on;
        OnCheckClicked(db(), state, i);
    }
    // Typing has two stages: OnTextChanged marks the card as modified, and OnTextLeft checks the
    // number and recalculates dependent fields. The result is that of leaving, so callers can tell
    // a refused text from an accepted one.
    static LeaveResult Type(RecordCardState& state, int i, const QString& text) {
        state.fields[static_cast<std::size_t>(i)].text = text;
        OnTextChanged(state, i);
        return OnTextLeft(db(), state, i);
    }
};

// The stored name is "л*", yet the title shows "л", so a star in a title could only be mistaken
// for a change mark. The title stays as loaded while the name is edited, and retyping the stored
// value does not reset isModified.
TEST_F(CardEditingTest, ChangeMarkIsKeptApartFromTheTitleAndNotRemovedByGoingBack) {
    Run({"insert into ed_izmer (id, ename, koef) values (9, 'л*', 1000)"});
    RecordCardState unit = Load(30, 9);
    EXPECT_EQ(unit.title, ProgramTables().itemCaption[30] + ": л")
        << "the change mark is the only star";
    EXPECT_FALSE(unit.isModified);
    Type(unit, 0, QStringLiteral("литр"));
    Type(unit, 0, QStringLiteral("литры"));
    EXPECT_TRUE(unit.isModified);
    Type(unit, 0, QStringLiteral("л*"));
    EXPECT_TRUE(unit.isModified);
    EXPECT_EQ(unit.title, ProgramTables().itemCaption[30] + ": л");
}

// Walks one recipe line through its kinds: product, comment, nested dish and variant. Check boxes
// 7, 2 and 6 select the kind; field 3 changes its label, column and list accordingly, and fields
// 4, 5 and 8 change whether they are required.
TEST_F(CardEditingTest, RecipeLineKindsSwitchRowThreeAndTheRequirements) {
    AddRecipes();
    CardMasterRowId = 10;
    RecordCardState line = Load(4);
    Choose(line, 3, 1);   // Картофель
    Tick(line, 7, true);  // a comment
    EXPECT_EQ(F(line, 3).label, "Комментарий");
    EXPECT_EQ(F(line, 3).row.column, "comment");
    // The chosen product's name is carried over as the start of the comment text, although the
    // list itself is emptied.
    EXPECT_EQ(F(line, 3).text, "Картофель");
    EXPECT_TRUE(F(line, 3).items.empty());
    EXPECT_EQ(F(line, 8).label, "Комментарий к");
    EXPECT_TRUE(F(line, 8).enabled);
    EXPECT_EQ(F(line, 8).row.required, 1);
    EXPECT_EQ(F(line, 4).row.required, 0);
    EXPECT_EQ(F(line, 5).row.required, 0);
    // The main product lists the card's product and nested lines, never comments or variants.
    std::vector<QString> candidates;
    for (const ChoiceListItem& item : F(line, 8).items) {
        candidates.push_back(item.text);
    }
    EXPECT_EQ(candidates, (std::vector<QString>{"Картофель", "Соус"}));

    Tick(line, 7, false);
    EXPECT_EQ(F(line, 3).label, "Продукт");
    // The way back is not symmetrical: the comment text is dropped rather than matched to a
    // product, so a product has to be chosen again below.
    EXPECT_EQ(F(line, 3).text, "");
    EXPECT_FALSE(F(line, 8).enabled);
    EXPECT_EQ(F(line, 8).row.required, 0);
    EXPECT_EQ(F(line, 8).label, "Основной продукт/блюдо");

    Choose(line, 3, 2);
    Tick(line, 2, true);  // nest a dish
    EXPECT_EQ(F(line, 3).label, "Вложенное блюдо");
    EXPECT_EQ(F(line, 3).row.size, 28);
    EXPECT_EQ(F(line, 3).text, "");
    EXPECT_EQ(F(line, 4).row.required, 0);
    // numberKind 0 switches off the number check, so a nested dish accepts any text in field 4,
    // while field 5 remains required.
    EXPECT_EQ(F(line, 4).row.numberKind, 0);
    EXPECT_EQ(F(line, 5).row.required, 1);

    Tick(line, 2, false);
    // Ticking and unticking field 2 swaps the list behind field 3, so the product is picked anew
    // before the variant is tested.
    Choose(line, 3, 2);
    Tick(line, 6, true);  // a variant keeps its product
    EXPECT_EQ(F(line, 3).text, "Масло");
    EXPECT_EQ(F(line, 8).row.required, 1);
    // Turning the variant into a comment clears field 6 by itself; the two boxes cannot stay
    // ticked together.
    Tick(line, 7, true);
    EXPECT_FALSE(F(line, 6).checked) << "a comment is never a variant";
    EXPECT_FALSE(F(line, 2).checked);
}

// Equal names are counted over the whole list, not just among neighbours: the third "A" comes
// after "B" and still gets [3]. "C [x]" already ends in brackets and stays unnumbered although it
// occurs twice. Order and ids are untouched, so the fourth item still has id 4.
TEST_F(CardEditingTest, MainProductListNumbersEqualNames) {
    std::vector<ChoiceListItem> items = {{"A", 1},     {"A", 2},     {"B", 3}, {"A", 4},
                                         {"C [x]", 5}, {"C [x]", 6}, {"D", 7}};
    NumberDuplicateNames(items);
    std::vector<QString> texts;
    for (const auto& item : items) {
        texts.push_back(item.text);
    }
    EXPECT_EQ(texts, (std::vector<QString>{"A [1]", "A [2]", "B", "A [3]", "C [x]", "C [x]", "D"}));
    EXPECT_EQ(items[3].id, 4);
}

// Leaving the production date, field 7, offers to recalculate the sell-by date, field 8. The offer
// needs both a modified card and a product, and field 8 changes only after a Yes. Until then it
// holds newLotDate, 1 January.
TEST_F(CardEditingTest, SellByDateIsOfferedOnlyOnAModifiedLotCard) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer, time_storage, time_period) values (1, "
         "'Молоко', 1, 3, 2)"});
    CardContext.newLotDate = QDate(2024, 1, 1);
    RecordCardState lot = Load(19);
    // Set directly, without OnDateChanged, so the card still counts as unmodified when the field
    // is left.
    lot.fields[7].dateTime = QDateTime(QDate(2024, 1, 10), QTime());
    OnDateLeft(db(), lot, 7);
    EXPECT_EQ(F(lot, 8).dateTime.date(), QDate(2024, 1, 1)) << "an unchanged card asks nothing";
    EXPECT_TRUE(messages().isEmpty());

    OnDateChanged(lot, 7);
    OnDateLeft(db(), lot, 7);
    EXPECT_TRUE(messages().isEmpty()) << "without a product nothing is asked";
    Choose(lot, 0, 1);
    presenter().QueueAnswer(ui::Answer::No);
    OnDateLeft(db(), lot, 7);
    EXPECT_EQ(F(lot, 8).dateTime.date(), QDate(2024, 1, 1));
    presenter().QueueAnswer(ui::Answer::Yes);
    OnDateLeft(db(), lot, 7);
    // The product's time_storage of 3 is added to the production date: 10 January becomes 13
    // January.
    EXPECT_EQ(F(lot, 8).dateTime.date(), QDate(2024, 1, 13));
    EXPECT_TRUE(messages().last().startsWith("Пересчитать дату реализации"));

    // A typed product that is no item: the production date.
    lot.fields[0].listIndex = -1;
    lot.fields[0].text = QStringLiteral("Кефир");
    presenter().QueueAnswer(ui::Answer::Yes);
    OnDateLeft(db(), lot, 7);
    EXPECT_EQ(F(lot, 8).dateTime.date(), QDate(2024, 1, 10));
}

// The table pairs numberKind and required with a typed text, the result of leaving and the text
// left in the field. Kind 2 demands a whole readable number and turns a dot into a comma; kind 1
// is content with leading digits, as "12abc" shows; kind 0 checks nothing. An optional blank
// becomes "0", a refused text stays for correction, and 1e400 is refused by kinds 1 and 2 because
// it exceeds the range of a double.
TEST_F(CardEditingTest, TextRowsCheckTheirNumbersOnLeaving) {
    struct Case {
        int numberKind;
        int required;
        QString typed;
        LeaveResult result;
        QString after;
    };
    const Case cases[] = {
        {2, 1, "2.5", LeaveResult::Accepted, "2,5"},
        {2, 1, "-0,5", LeaveResult::Accepted, "-0,5"},
        {2, 1, "abc", LeaveResult::Refused, "abc"},
        {2, 1, "", LeaveResult::Refused, ""},
        {2, 0, " ", LeaveResult::Accepted, "0"},
        {1, 1, "1,5", LeaveResult::Accepted, "1,5"},
        {1, 1, "12abc", LeaveResult::Accepted, "12abc"},
        {1, 1, "abc", LeaveResult::Refused, "abc"},
        {1, 1, "0,0", LeaveResult::Accepted, "0,0"},
        {0, 1, "abc", LeaveResult::Accepted, "abc"},
        {2, 1, "1e400", LeaveResult::Refused, "1e400"},
        {1, 1, "1,5e400", LeaveResult::Refused, "1,5e400"},
        {0, 1, "1e400", LeaveResult::Accepted, "1e400"},
    };
    for (const Case& c : cases) {
        // A fresh card for each case keeps a refused text or changed settings from reaching the
        // next one.
        RecordCardState card = Load(30);
        card.fields[1].row.numberKind = c.numberKind;
        card.fields[1].row.required = c.required;
        EXPECT_EQ(Type(card, 1, c.typed), c.result) << c.typed.toStdString();
        EXPECT_EQ(F(card, 1).text, c.after) << c.typed.toStdString();
    }
    // Each message on leaving names the field it is about.
    RecordCardState card = Load(30);
    const QString named = "Поле \"" + F(card, 1).row.caption + "\": ";
    const struct {
        int numberKind;
        const char* typed;
        const char* message;
    } left[] = {
        {2, "-1,5", "Вы ввели отрицательное значение!"},
        {1, "abc", "Введите целое число. Здесь можно вводить только цифры!"},
        {2, "abc",
         "Введите целое или дробное число. Здесь можно вводить только цифры, а целая часть от "
         "дробной отделяется запятой!"},
    };
    for (const auto& c : left) {
        card.fields[1].row.numberKind = c.numberKind;
        Type(card, 1, QString::fromUtf8(c.typed));
        EXPECT_EQ(messages().last(), named + QString::fromUtf8(c.message)) << c.typed;
    }
    card.fields[1].row.numberKind = 2;
    Type(card, 1, QStringLiteral("1e400"));
    // An overflowing number has its own wording, which quotes the typed value and does not start
    // with the prefix used for the other messages.
    EXPECT_EQ(messages().last(), "Значение \"1e400\" поля \"" + F(card, 1).row.caption +
                                     "\" не корректно. Измените введенное значение.");

    // The vitamin journal's total follows both factors.
    RecordCardState journal = Load(16);
    Type(journal, 4, QStringLiteral("0,1234"));
    Type(journal, 3, QStringLiteral("25"));
    // 0,1234 times 25 is 3,085, shown without trailing zeros.
    EXPECT_EQ(F(journal, 5).text, "3,085");
}

// Field 2 is the quantity, 3 the price, 4 the sum and 5 the sum with VAT. Typing a price gives the
// sums, and typing a sum gives the price back. The product's own percentage applies first, then
// NDS_PR from INF, and INF.NDS switches VAT on or off.
TEST_F(CardEditingTest, StoreRowSumsWithVat) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer, P_NDS) values (1, 'Рис', 1, 18)",
         "insert into products (id, pname, id_ed_izmer, P_NDS) values (2, 'Мука', 1, 0.5)",
         "update INF set NDS=-1, NDS_PR=20"});
    RecordCardState receipt = Load(24);
    Choose(receipt, 0, 1);
    Type(receipt, 2, QStringLiteral("2"));
    Type(receipt, 3, QStringLiteral("10,5"));
    EXPECT_EQ(F(receipt, 4).text, "21,00");
    // 2 at 10,5 is 21,00, and 18 % on top makes 24,78.
    EXPECT_EQ(F(receipt, 5).text, "24,78");
    Choose(receipt, 0, 2);  // a fractional percentage below 1 counts as none: 20 %
    Type(receipt, 3, QStringLiteral("10,5"));
    EXPECT_EQ(F(receipt, 5).text, "25,20");

    Type(receipt, 2, QStringLiteral("3"));
    Type(receipt, 3, QStringLiteral("0"));
    EXPECT_EQ(F(receipt, 5).text, "0,00");
    // 31,50 is 3 times the earlier price of 10,5, worked out when the quantity was typed. The
    // price of 0 clears only the total with VAT.
    EXPECT_EQ(F(receipt, 4).text, "31,50") << "a price of 0 leaves the sum";
    Type(receipt, 4, QStringLiteral("10"));
    EXPECT_EQ(F(receipt, 4).text, "10,00");
    // 10 divided by 3 is kept to three decimals. Multiplying back gives 9,999, so the
    // recalculation below must round to 10,00 or the typed sum would drift.
    EXPECT_EQ(F(receipt, 3).text, "3,333");
    SumAndVatFromPrice(db(), receipt);
    EXPECT_EQ(F(receipt, 4).text, "10,00") << "3 at 3,333 is 9,999: 10 roubles";
    Type(receipt, 2, QStringLiteral("650,5"));
    Type(receipt, 3, QStringLiteral("15"));
    EXPECT_EQ(F(receipt, 4).text, "9757,50");

    // The switch is changed while the card is open and counts at the next calculation. With VAT
    // off, 12 stays 12,00; at 20 % it would be 14,40.
    Run({"update INF set NDS=0"});
    Type(receipt, 4, QStringLiteral("12"));
    EXPECT_EQ(F(receipt, 5).text, "12,00");

    // An unreadable price zeroes the sum and stops there.
    Type(receipt, 3, QStringLiteral("x"));
    EXPECT_EQ(F(receipt, 4).text, "0,00");

    RecordCardState order = Load(28);
    Type(order, 2, QStringLiteral("0"));
    Type(order, 4, QStringLiteral("7"));
    EXPECT_EQ(F(order, 3).text, "0") << "no quantity: the price stays";
}

// Fields 1 and 2 are the brutto amount per eater in grams and the total, and 4 and 5 are the netto
// pair. Changing one offers to recalculate its partner, using the number of eaters implied by the
// stored row.
TEST_F(CardEditingTest, MenuRequirementQuantitiesFollowTheirPartner) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer, rule_okr) values (3, 'Мука', 1, 3)",
         "insert into products (id, pname, id_ed_izmer, rule_okr) values (4, 'Соль', 1, 1)",
         "insert into MENUTR_POINT1 (IDMP1, idm1, id_card, id_type_eating, id_eating, id_product, "
         "kol, kolv, kolN, kolNv) values (2, 1, 10, 1, 0, 3, 50, 1.5, 40, 1.2)",
         "insert into MENUTR_POINT1 (IDMP1, idm1, id_card, id_type_eating, id_eating, id_product, "
         "kol, kolv, kolN, kolNv) values (3, 1, 10, 2, 0, 3, 40, 0.4, 0, 0)",
         "insert into MENUTR_POINT1 (IDMP1, idm1, id_card, id_type_eating, id_eating, id_product, "
         "kol, kolv, kolN, kolNv) values (4, 1, 10, 1, 0, 4, 3, 0.1, 3, 0.1)"});
    CardContext.requirementCell.cardId = 10;
    CardContext.requirementCell.productId = 3;
    CardContext.requirementCell.workingId = 1;
    MenuTypeStatus = 1;
    CardContext.requirementCell.byDishCategory = true;
    CardContext.requirementCell.eaterTypeId = 1;
    presenter().QueueAnswer(ui::Answer::Yes);
    presenter().QueueAnswer(ui::Answer::Yes);
    RecordCardState one = Load(46);
    Type(one, 1, QStringLiteral("60"));
    // The stored 1.5 at 50 g means 30 eaters, so 60 g gives 1,8. In the other direction, 2,4
    // shared by 30 eaters is 80 g.
    EXPECT_EQ(F(one, 2).text, "1,8");
    Type(one, 2, QStringLiteral("2,4"));
    EXPECT_EQ(F(one, 1).text, "80");
    EXPECT_TRUE(messages().last().startsWith("Пересчитать данные поля \"Кол-во на 1 (г.)\""));
    const qsizetype asked = messages().size();
    Type(one, 1, QStringLiteral("0"));
    EXPECT_EQ(messages().size(), asked) << "0 in a one-type cell asks nothing";

    // Rule 1: whole units, rounded up.
    CardContext.requirementCell.productId = 4;
    presenter().QueueAnswer(ui::Answer::Yes);
    RecordCardState salt = Load(46);
    Type(salt, 1, QStringLiteral("4"));
    // 0.1 at 3 g is about 33 eaters, so 4 g each comes to about 0,13, which rounds up to 1.
    EXPECT_EQ(F(salt, 2).text, "1");

    // All types: shares 60/40 of 100 g for 30 and 10 eaters (the second row's brutto eaters).
    CardContext.requirementCell.productId = 3;
    CardContext.requirementCell.eaterTypeId = 0;
    // The rows now give 0.6 at 30 g, or 20 eaters, and 0.2 at 20 g, or 10 eaters. The shares are
    // 30 and 20 out of 50. For 100 g that is 60 g for 20 eaters plus 40 g for 10, together 1600 g,
    // shown as 1,6.
    Run({"update MENUTR_POINT1 set kol=30, kolv=0.6 where IDMP1=2",
         "update MENUTR_POINT1 set kol=20, kolv=0.2 where IDMP1=3"});
    RecordCardState all = Load(46);
    // The total over all types is built from these shares, so they are computed before a quantity
    // is typed.
    ComputeReqEaterShares(db(), all);
    presenter().QueueAnswer(ui::Answer::Yes);
    Type(all, 1, QStringLiteral("100"));
    EXPECT_EQ(F(all, 2).text, "1,6");
    // Netto's total was 0 at the second row only; the per-eater share list is complete.
    presenter().QueueAnswer(ui::Answer::No);
    Type(all, 5, QStringLiteral("3"));
    EXPECT_EQ(F(all, 4).text, "40");
}

// Fields 1 to 3 form one group and 5 and 6 another: ticking a box clears the others of its group.
// Unlike radio buttons, a group may end up with nothing ticked. Fields 8 and 9 are independent.
TEST_F(CardEditingTest, PrintChoicesExcludeEachOtherWithinTheirGroup) {
    RecordCardState print = Load(39);
    Tick(print, 3, true);
    EXPECT_TRUE(F(print, 3).checked);
    EXPECT_FALSE(F(print, 1).checked);
    EXPECT_FALSE(F(print, 2).checked);
    Tick(print, 3, false);
    EXPECT_FALSE(F(print, 1).checked || F(print, 2).checked || F(print, 3).checked);
    Tick(print, 6, true);
    Tick(print, 5, true);
    EXPECT_FALSE(F(print, 6).checked);
    Tick(print, 8, true);
    Tick(print, 9, true);
    EXPECT_TRUE(F(print, 8).checked && F(print, 9).checked);
}

TEST_F(CardEditingTest, SearchCardChangesRestartTheSearch) {
    SavedRefKind = 12;
    RecordCardState search = Load(40);
    // A reference to the shared search state, not a copy, so what the handler resets is visible in
    // the checks below.
    ListSearch::Cycle& cycle = ListSearching().cycle();
    cycle.position = 7;
    cycle.foundCount = 3;
    cycle.wrapped = true;
    Tick(search, 4, false);
    // The new search begins where the old one stood, at position 7, while its count of finds and
    // its wrapped flag are cleared.
    EXPECT_EQ(cycle.startPosition, 7);
    EXPECT_EQ(cycle.foundCount, 0);
    EXPECT_FALSE(cycle.wrapped);
    EXPECT_EQ(cycle.sectionsVisited, -1);
    EXPECT_TRUE(cycle.rememberSection);
}

TEST_F(CardEditingTest, DependentLookupsOfListRows) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into ed_izmer (id, ename, koef) values (2, 'шт', 1)",
         "insert into products (id, pname, id_ed_izmer, plpris) values (1, 'Рис', 1, 55)",
         "insert into products (id, pname, id_ed_izmer) values (2, 'Яйцо', 1)",
         "insert into storage (id, id_product, id_ed_izmer, IDSS, status, quantity, rddate) "
         "values (5, 2, 2, 7, -1, 10, #01/10/2024#)",
         "insert into storage (id, id_product, id_ed_izmer, IDSS, status, quantity, rddate) "
         "values (4, 2, 1, 7, -1, 10, #01/09/2024#)",
         "insert into STORAGES (IDSS, name) values (7, 'Основной')",
         "insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)",
         "insert into norms (id, id_type_eating, gname, norm) values (3, 1, 'Крупы', 40)",
         "insert into OBORUDOV (idObor, Naim, Marka) values (2, 'Плита', 'ЭП-4')",
         "insert into ROOM (idRoom, Name) values (1, 'Кухня')"});
    // Receipt row: the unit of the newest lot, the planned price.
    RecordCardState receipt = Load(24);
    Choose(receipt, 0, 2);
    // Product 2 has кг as its own unit, but its lot with the later rddate is in шт, and the lot
    // wins. Product 1 has no lot and falls back to its own unit. The price is plpris, or 0 when
    // none is stored.
    EXPECT_EQ(F(receipt, 1).text, "шт");
    EXPECT_EQ(F(receipt, 3).text, "0");
    Choose(receipt, 0, 1);
    EXPECT_EQ(F(receipt, 1).text, "кг");
    EXPECT_EQ(F(receipt, 3).text, "55");

    // Norm row: the norm of the group for the type of eaters.
    RecordCardState norm = Load(8);
    Choose(norm, 0, 1);
    ASSERT_TRUE(SelectListByText(norm.fields[1], QStringLiteral("Крупы")));
    OnListEvent(db(), norm, 1, ListEvent::Click);
    EXPECT_EQ(F(norm, 2).text, "40");
    // An index of -1 with a text imitates typing a name that is not in the list. This row keeps
    // such a text and the norm already shown, while the room field of the equipment card below
    // clears it.
    norm.fields[1].listIndex = -1;
    norm.fields[1].text = QStringLiteral("Новая группа");
    OnListEvent(db(), norm, 1, ListEvent::LostFocus);
    EXPECT_EQ(F(norm, 1).text, "Новая группа") << "a new group name stays";
    EXPECT_EQ(F(norm, 2).text, "40");

    // Expense row: the lot's store and unit.
    RecordCardState expense = Load(22);
    ASSERT_TRUE(SelectListById(expense.fields[0], 5, false));
    OnListEvent(db(), expense, 0, ListEvent::Click);
    EXPECT_EQ(F(expense, 1).text, "шт");
    EXPECT_EQ(F(expense, 4).text, "Основной");

    // Equipment of a room: its brand; a typed text that is no item goes when leaving.
    RecordCardState equipment = Load(65);
    Choose(equipment, 1, 2);
    EXPECT_EQ(F(equipment, 2).text, "ЭП-4");
    equipment.fields[0].text = QStringLiteral("Склад");
    OnListEvent(db(), equipment, 0, ListEvent::LostFocus);
    EXPECT_EQ(F(equipment, 0).text, "");
}

// Nesting is followed downwards only: 12 is found in 10 by way of 11, but 10 is not found in 12.
// Looking for 99 from 20 must end although 20 and 21 lead to each other for ever.
TEST_F(CardEditingTest, NestedDishCheckFollowsEveryDepthAndEndsOnACycle) {
    AddRecipes();  // 10 nests 11, 11 nests 12; 20 and 21 nest each other
    EXPECT_TRUE(IsDishNestedInCard(db(), 10, 12));
    EXPECT_TRUE(IsDishNestedInCard(db(), 10, 11));
    EXPECT_FALSE(IsDishNestedInCard(db(), 12, 10));
    EXPECT_FALSE(IsDishNestedInCard(db(), 11, 10));
    EXPECT_FALSE(IsDishNestedInCard(db(), 20, 99));
    EXPECT_TRUE(IsDishNestedInCard(db(), 20, 20));
}

}  // namespace

namespace {

// Adds nothing to the helpers; gtest uses the fixture's name as the suite name, so these tests are
// grouped and filtered separately.
class MenuRowTest : public CardEditingTest {};

// The status of the chosen type of menu decides whether field 2 holds a meal or a dish category.
// Switching the type in field 0 reloads the days in field 1 and narrows the dishes in field 3 to
// the category of the dish already chosen.
TEST_F(MenuRowTest, PlanMenuRowFollowsTheGroupingOfItsTypeOfMenuAndItsCategory) {
    Run({"insert into type_menu (id, tname, status) values (1, 'По категориям', 1)",
         "insert into type_menu (id, tname, status) values (2, 'По приемам', 2)",
         "insert into days (id, dname, id_type_menu) values (4, 'День 1', 1)",
         "insert into days (id, dname, id_type_menu) values (5, 'День А', 2)",
         "insert into eating (id, ename) values (1, 'Завтрак')",
         "insert into type_meal (id, tname) values (8, 'Супы')",
         "insert into type_meal (id, tname) values (9, 'Вторые')",
         "insert into card_recipes (id, cname, id_type_meal) values (10, 'Борщ', 8)",
         "insert into card_recipes (id, cname, id_type_meal) values (11, 'Плов', 9)",
         "insert into card_recipes (id, cname, id_type_meal) values (12, 'Щи', 8)"});
    MenuTypeStatus = 2;
    CardOwnerId = 2;
    RecordCardState row = Load(6);
    EXPECT_EQ(F(row, 2).label, "Прием пищи");
    Choose(row, 3, 10);  // Борщ, from all dishes
    Choose(row, 0, 1);   // a type of menu grouped by categories
    EXPECT_EQ(row.menuTypeStatus, 1);
    EXPECT_EQ(F(row, 2).label, "Категория блюда");
    EXPECT_EQ(F(row, 2).row.column, "id_type_meal");
    EXPECT_EQ(F(row, 2).text, "Супы") << "the chosen dish's own category";
    EXPECT_EQ(*F(row, 3).selectedId(), 10) << "the dish stays chosen";
    // Of the three dishes only Борщ and Щи have category 8.
    EXPECT_EQ(F(row, 3).items.size(), 2u);
    EXPECT_EQ(F(row, 1).text, "") << "the days of the new type of menu, none chosen";
    EXPECT_EQ(F(row, 1).items.size(), 1u);

    Choose(row, 2, 9);  // another category lists only its dishes
    // ASSERT rather than EXPECT, because the next line reads items[0] and must not run on an empty
    // list.
    ASSERT_EQ(F(row, 3).items.size(), 1u);
    EXPECT_TRUE(F(row, 3).items[0].text.startsWith("Плов"));
    EXPECT_TRUE(row.isModified);
}

}  // namespace

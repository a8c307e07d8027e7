/*
 * Tests ValidateFields, which checks the values on a card against each other and against stored
 * rows, and in some modes changes the card. SetUp stores the rows to conflict with, static helpers
 * build cards for single modes, and Expect runs a table of cases that either pass silently or are
 * refused with a warning. Separate tests cover the question about expired goods, the fields and
 * the mode that validation rewrites, and the date a lot's making date is compared with.
 */
#include <functional>

#include "tests/recordcard/record_checks_fixture.h"

namespace {

// Reference rows the cases below conflict with.
class FieldChecksTest : public RecordChecksTest {
protected:
    void SetUp() override {
        RecordChecksTest::SetUp();
        // Four tables are emptied so that only the rows below can conflict. Their ids matter: a
        // card opened under norm 5, distribution 4, volume 9 or physiological norms 2 is that
        // stored row and must not collide with itself. Meal 3 is the one already taken in
        // norms_point, rasps_call and sobblud.
        Run({
            "delete from fnorms",
            "delete from rasps_call",
            "delete from sobblud",
            "delete from norms_point",
            "insert into type_menu (id, tname, sezon, status) values (1, 'Летнее', 1, 1)",
            "insert into type_menu (id, tname, sezon, status) values (2, 'Зимнее', 2, 1)",
            "insert into type_eating (id, ename, id_type_menu) values (1, 'Ясли', 1)",
            "insert into type_eating (id, ename, id_type_menu) values (2, 'Сад', 1)",
            "insert into quantity_eating (id_type_eating, quantity) values (1, 12)",
            "insert into norms (id, id_product, id_type_eating, gname, norm) values "
            "(5, 7, 1, 'Овощи', 100)",
            "insert into norms (id, id_product, id_type_eating, gname, norm) values "
            "(6, 8, 1, 'Фрукты', 50)",
            "insert into norms_point (idnp, id_norms, id_eating, kol) values (1, 5, 3, 10)",
            "insert into rasps_call (idrc, id_eating, status, proz1) values (4, 3, -1, 25)",
            "insert into sobblud (idso, id_type_eating, id_eating, objemMin) values (9, 1, 3, 400)",
            "insert into fnorms (idf, id_type_eating) values (2, 1)",
            "insert into PLSTOIM (id_type_eating, pldate, stoim) values (1, #03/01/2026#, 90)",
            "insert into receipt (id, rdate, status) values (1, #03/10/2026 10:30:00#, 0)",
        });
    }

    struct Case {
        const char* name;
        std::function<RecordCardState()> card;
        QString text;  // empty: the checks pass without a message
        int focus = -1;
    };

    // Refusals in this table must be plain warnings with an Ok button only, so a check that asks a
    // question does not fit here and needs its own test, as the expired receipt line has.
    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            Answer(ui::Answer::Ok);
            RecordCardState state = c.card();
            const CheckResult result = ValidateFields(db(), state);
            EXPECT_EQ(result.passed, c.text.isEmpty()) << c.name;
            EXPECT_EQ(Shown(), c.text) << c.name;
            if (!c.text.isEmpty()) {
                EXPECT_EQ(result.focusField, c.focus) << c.name;
                EXPECT_EQ(answers().messages().back().icon, ui::Icon::Warning) << c.name;
                EXPECT_EQ(answers().messages().back().buttons, ui::Buttons::Ok) << c.name;
            }
        }
    }

    static RecordCardState Inn(const QString& text) {
        RecordCardState s = Card(34);
        Type(s, *s.fieldByCaption(QStringLiteral("ИНН")), text);
        return s;
    }
    // A receipt line made on `made`, to be sold by `sellBy`, in receipt 1 (10 March 2026).
    static RecordCardState ReceiptLine(const QDate& made, const QDate& sellBy,
                                       const QString& quantity = QStringLiteral("5")) {
        // Sets a global as well as building the card: the making date is compared with receipt 1,
        // found through CurrentDocumentId. The value stays set afterwards, so a case needing
        // another document sets its own.
        CurrentDocumentId = 1;
        RecordCardState s = Card(24);
        Type(s, 2, quantity);
        SetDate(s, 7, made);
        SetDate(s, 8, sellBy);
        return s;
    }
    // The season label follows the id because the refusal quotes it. Names are unique within a
    // season only: "Летнее" is taken in season 1 and free in season 2.
    static RecordCardState MenuType(const QString& name, int season, std::int32_t id = 0) {
        RecordCardState s = Card(35, id);
        Type(s, 0, name);
        Choose(s, 1, season, season == 1 ? QStringLiteral("Лето") : QStringLiteral("Зима"));
        return s;
    }
    static RecordCardState Norm(std::int32_t product, std::int32_t id = 0, bool copy = false) {
        RecordCardState s = Card(8, id, copy);
        Choose(s, 0, 1, QStringLiteral("Ясли"));
        Choose(s, 3, product, QStringLiteral("Морковь"));
        return s;
    }
    // The two tick boxes exclude each other and decide where the first value goes: the exact share
    // into field 2, the interval start into field 4. The second value goes into field 5 either
    // way. Distribution(false, "10", "101") thus ticks field 3 and is refused on field 5.
    static RecordCardState Distribution(bool exact, const QString& a, const QString& b,
                                        std::int32_t meal = 1, std::int32_t id = 0) {
        RecordCardState s = Card(59, id);
        Choose(s, 0, meal, QStringLiteral("Обед"));
        Tick(s, 1, exact);
        Tick(s, 3, !exact);
        Type(s, exact ? 2 : 4, a);
        Type(s, 5, b);
        return s;
    }
    // Same layout as Distribution, moved up by one index because the type of eaters comes first;
    // the meal is therefore field 1.
    static RecordCardState Volume(bool exact, const QString& a, const QString& b,
                                  std::int32_t meal = 1, std::int32_t id = 0) {
        RecordCardState s = Card(55, id);
        Choose(s, 0, 1, QStringLiteral("Ясли"));
        Choose(s, 1, meal, QStringLiteral("Обед"));
        Tick(s, 2, exact);
        Tick(s, 4, !exact);
        Type(s, exact ? 3 : 5, a);
        Type(s, 6, b);
        return s;
    }
    // Type 1 has a quantity_eating row and so counts as used, which fixes its menu type at 1. Type
    // 2 has none and may move to menu type 2.
    static RecordCardState EaterType(std::int32_t id, std::int32_t menuType) {
        RecordCardState s = Card(3, id);
        Type(s, 1, QStringLiteral("Ясли"));
        Choose(s, 3, menuType, QStringLiteral("Меню"));
        return s;
    }
    static RecordCardState RecipeLine(const QString& weight) {
        RecordCardState s = Card(4);
        Type(s, 0, weight);
        return s;
    }
    // Shared by modes whose first field is the type of eaters; the caller fills in whatever else
    // the mode compares.
    static RecordCardState WithType(int mode, std::int32_t type, std::int32_t id = 0,
                                    bool copy = false) {
        RecordCardState s = Card(mode, id, copy);
        Choose(s, 0, type, QStringLiteral("Ясли"));
        return s;
    }
};

TEST_F(FieldChecksTest, RefusalsNameTheirFieldAndStopTheSave) {
    // Dates are offsets from 5 March: five days on is 10 March, the receipt's day and still
    // allowed, while six days on is 11 March and too late.
    const QDate march5(2026, 3, 5);
    const QString volumeTaken = QStringLiteral(
        "Значение суммарного объема блюд для приема пищи \"Обед\" уже введено. Выберите другой "
        "прием пищи.");
    // Checks stop at the first refusal: the receipt line made on 15 March, sold by 5 March and
    // with quantity 0 reports only the sale-by conflict. Blanks count as characters in the
    // taxpayer number, so a blank and nine digits make ten, but an all-blank one passes as empty.
    // A share of exactly 100 is accepted and 100,5 is not. When norm 6 is changed to product 7,
    // the message names "Овощи", the group of the conflicting norm 5, not its own "Фрукты".
    Expect({
        {"short taxpayer number", [] { return Inn(QStringLiteral("123456789")); },
         "Введите 10 цифр в поле \"ИНН\".", 4},
        {"leading blank counts", [] { return Inn(QStringLiteral(" 123456789")); }, ""},
        {"blank taxpayer number", [] { return Inn(QStringLiteral("   ")); }, ""},
        {"made after sale-by, also after delivery: first only",
         [&] { return ReceiptLine(march5.addDays(10), march5, QStringLiteral("0")); },
         "Дата выработки не может быть больше даты реализации. Измените введенное значение.", 7},
        {"made after the receipt's date and time",
         [&] { return ReceiptLine(march5.addDays(6), march5.addDays(20)); },
         "Дата выработки не может быть больше даты поставки 10.03.2026 10:30:00. Измените "
         "введенное значение.",
         7},
        {"made on the sale-by date, the receipt's day",
         [&] { return ReceiptLine(march5.addDays(5), march5.addDays(5)); }, ""},
        {"zero quantity after the dates",
         [&] { return ReceiptLine(march5, march5.addDays(5), QStringLiteral("0,0")); },
         "Введите количество отличное от нуля.", 2},
        {"letters as the quantity of an expense line",
         [] {
             // Only the quantity is filled in, and its refusal is the one shown, although no lot
             // has been chosen.
             RecordCardState s = Card(22);
             Type(s, 2, QStringLiteral("abc"));
             return s;
         },
         "Значение \"abc\" поля \"Количество\" не корректно. Измените введенное значение.", 2},
        {"negative quantity",
         [] {
             // A negative number gets the same text as letters, unlike zero, which on a receipt
             // line has a message of its own.
             RecordCardState s = Card(28);
             Type(s, 2, QStringLiteral("-1"));
             return s;
         },
         "Значение \"-1\" поля \"Количество\" не корректно. Измените введенное значение.", 2},
        {"menu type name in its season, case aside",
         [] { return MenuType(QStringLiteral("ЛЕТНЕЕ"), 1); },
         "Тип меню с наименованием \"ЛЕТНЕЕ\" для сезона \"Лето\" уже добавлен в справочник.", 0},
        {"menu type name of another season", [] { return MenuType(QStringLiteral("Летнее"), 2); },
         ""},
        {"renamed menu type is not counted",
         [] { return MenuType(QStringLiteral("Летнее"), 1, 2); }, ""},
        {"meal twice in a norm row",
         [] {
             // For a meal row the current document is the norm it belongs to: norm 5, group
             // "Овощи", which already holds meal 3 in norms_point.
             CurrentDocumentId = 5;
             RecordCardState s = Card(67);
             Choose(s, 0, 3, QStringLiteral("Обед"));
             return s;
         },
         "Норма на прием пищи \"Обед\" уже добавлена в группу \"Овощи\".", 0},
        {"product twice in the norms", [] { return Norm(7); },
         "Продукт \"Морковь\" уже добавлен в нормы в группу \"Овощи\".", 3},
        {"changed norm names the conflicting row's group", [] { return Norm(7, 6); },
         "Продукт \"Морковь\" уже добавлен в нормы в группу \"Овощи\" для типа довольствующихся "
         "\"Ясли\".",
         3},
        {"changed norm keeping its product", [] { return Norm(7, 5); }, ""},
        {"copied norm counts its source", [] { return Norm(7, 5, true); },
         "Продукт \"Морковь\" уже добавлен в нормы в группу \"Овощи\".", 3},
        {"exact share above 100", [] { return Distribution(true, "100,5", ""); },
         "Введите процент распределения пищевых веществ и энергии менее 100%.", 2},
        {"exact share of 100", [] { return Distribution(true, "100", ""); }, ""},
        {"interval start missing", [] { return Distribution(false, "", "50"); },
         "Введите процент начала интервала распределения пищевых веществ и энергии.", 4},
        {"interval end above 100", [] { return Distribution(false, "10", "101"); },
         "Введите процент окончания интервала распределения пищевых веществ и энергии менее "
         "100%.",
         5},
        {"distribution meal taken", [] { return Distribution(true, "30", "", 3); },
         "Распределение пищевых веществ и энергии для приема пищи \"Обед\" уже введено. "
         "Выберите другой прием пищи.",
         0},
        {"changed distribution keeps its meal", [] { return Distribution(true, "30", "", 3, 4); },
         ""},
        {"exact volume of letters", [] { return Volume(true, "abc", ""); },
         "Введите точное значение объема блюда.", 3},
        {"exact volume ignores the interval", [] { return Volume(true, "-5", ""); }, ""},
        {"interval start before end", [] { return Volume(false, "0", "0"); },
         "Введите значение начала интервала объема блюда.", 5},
        {"interval end", [] { return Volume(false, "300", ""); },
         "Введите значение окончания интервала объема блюда.", 6},
        {"volume of a taken meal", [] { return Volume(true, "400", "", 3); }, volumeTaken, 1},
        {"changed volume keeps its meal", [] { return Volume(true, "400", "", 3, 9); }, ""},
        {"planned cost on a taken date",
         [] {
             // A new planned cost for type 1 on 1 March 2026 meets the PLSTOIM row of that type
             // and date.
             RecordCardState s = WithType(52, 1);
             SetDate(s, 1, QDate(2026, 3, 1));
             return s;
         },
         "Плановая стоимость на дату 01.03.2026 уже введена. Измените значение даты.", 1},
        {"changed planned cost may take the date",
         [] {
             RecordCardState s = WithType(52, 1, 3);
             SetDate(s, 1, QDate(2026, 3, 1));
             return s;
         },
         ""},
        {"second set of physiological norms", [] { return WithType(38, 1); },
         "Физиологические нормы для типа довольствующегося \"Ясли\" уже введены. Выберите другой "
         "тип довольствующегося.",
         0},
        {"changed norms of their own type", [] { return WithType(38, 1, 2); }, ""},
        {"menu type of a used type of eaters", [] { return EaterType(1, 2); },
         "Невозможно изменить поле \"Тип меню\", так как тип довольствующихся \"Ясли\" "
         "используется в документах меню на день.",
         3},
        {"menu type kept", [] { return EaterType(1, 1); }, ""},
        {"menu type of an unused type", [] { return EaterType(2, 2); }, ""},
        {"nothing chosen in a list a check reads", [] { return Card(38); },
         "Необходимо обязательно выбрать строку в списке \"Тип довольствующихся\".", 0},
        {"empty dish weight", [] { return RecipeLine(QString()); },
         "Обязательно введите вес блюда для песчета весов продуктов!", 0},
        {"blank dish weight", [] { return RecipeLine(QStringLiteral(" ")); },
         "Вес блюда для песчета весов продуктов должен быть больше нуля!", 0},
        {"negative dish weight", [] { return RecipeLine(QStringLiteral("-5")); },
         "Вес блюда для песчета весов продуктов должен быть больше нуля!", 0},
        {"dish weight with a comma", [] { return RecipeLine(QStringLiteral("0,5")); }, ""},
    });
}

// Receipt 1 is of 10 March 2026: a line sold by the day before arrives expired and is saved
// only on Yes; No, the default, keeps the card on its sale-by date.
TEST_F(FieldChecksTest, ReceiptLineSoldByBeforeTheReceiptAsksFirst) {
    const QDate march1(2026, 3, 1);
    // The same card is judged under both answers, so the answer alone decides the verdict. The
    // sale-by date, 9 March, is one day before the receipt. Expecting exactly one message on each
    // pass relies on Answer starting a fresh message list.
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        Answer(answer);
        RecordCardState line = ReceiptLine(march1, QDate(2026, 3, 9));
        const CheckResult result = ValidateFields(db(), line);
        EXPECT_EQ(result.passed, answer == ui::Answer::Yes);
        ASSERT_EQ(answers().messages().size(), 1u);
        const ui::Message& asked = answers().messages().front();
        EXPECT_EQ(asked.text,
                  "Дата реализации меньше даты поставки 10.03.2026: срок реализации продукта уже "
                  "истек. Продолжить сохранение?");
        EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(asked.defaultButton, ui::DefaultButton::Second);
        if (answer == ui::Answer::No) {
            EXPECT_EQ(result.focusField, 8);
        }
    }
    // Sold by the receipt's own day, or with no sale-by date: nothing is asked.
    Answer(ui::Answer::No);
    RecordCardState sameDay = ReceiptLine(march1, QDate(2026, 3, 10));
    EXPECT_TRUE(ValidateFields(db(), sameDay));
    RecordCardState undated = ReceiptLine(march1, QDate(2026, 3, 10));
    // Clears the date directly to get a card with no sale-by date. An empty date must not be taken
    // for an early one, or this line would raise the question.
    undated.fields[8].dateTime = QDateTime();
    EXPECT_TRUE(ValidateFields(db(), undated));
    EXPECT_EQ(Shown(), "");
}

TEST_F(FieldChecksTest, BlocksThatAdjustTheCardGoOnWithTheChangedValue) {
    RecordCardState vitamin = Card(13);
    // Both dots are replaced, giving "B_1_2". The notice does not stop validation: the changed
    // text stays on the card and the check passes.
    Type(vitamin, 1, QStringLiteral("B.1.2"));
    EXPECT_TRUE(ValidateFields(db(), vitamin));
    EXPECT_EQ(At(vitamin, 1).text, "B_1_2");
    EXPECT_EQ(Shown(),
              "В кратком наименовании витамина обнаружены недопустимые символы. Программа "
              "автоматически заменит их на символ \"_\".");

    RecordCardState journal = Card(16);
    // Field 5 is calculated from fields 3 and 4: 3 times 0,05 gives "0,15", written with a decimal
    // comma. With field 3 emptied the product becomes "0" rather than keeping the old result or
    // refusing.
    Type(journal, 3, QStringLiteral("3"));
    Type(journal, 4, QStringLiteral("0,05"));
    EXPECT_TRUE(ValidateFields(db(), journal));
    EXPECT_EQ(At(journal, 5).text, "0,15");
    Type(journal, 3, QString());
    EXPECT_TRUE(ValidateFields(db(), journal));
    EXPECT_EQ(At(journal, 5).text, "0");
    // The one message is the vitamin notice from above; the journal card is recalculated silently.
    EXPECT_EQ(answers().messages().size(), 1u);
}

TEST_F(FieldChecksTest, TechnologyCardIsSavedAsADish) {
    RecordCardState card = Card(32);
    // ValidateFields changes the mode on the caller's card, so checks that run after it see mode
    // 2, not 32.
    EXPECT_TRUE(ValidateFields(db(), card));
    EXPECT_EQ(card.mode, 2);
}

TEST_F(FieldChecksTest, LotFromTheStockWindowIsComparedWithItsOwnDeliveryDate) {
    // With this flag set, the making date is compared with the delivery date on the card itself,
    // here 1 May 2020, so 2 May is refused. The quantity of 1 and the distant sale-by date keep
    // other refusals out of the way.
    CardContext.stockWindowLot = true;
    RecordCardState lot = Card(19);
    const int delivery = *lot.fieldByCaption(QStringLiteral("Дата поставки"));
    Type(lot, 2, QStringLiteral("1"));
    SetDate(lot, 8, QDate(2030, 1, 1));
    SetDate(lot, delivery, QDate(2020, 5, 1));
    SetDate(lot, 7, QDate(2020, 5, 2));
    EXPECT_FALSE(ValidateFields(db(), lot));
    EXPECT_EQ(Shown(),
              "Дата выработки не может быть больше даты поставки 01.05.2020. Измените введенное "
              "значение.");

    // A lot of a receipt opened from its document compares with the receipt, or today when
    // the receipt is gone.
    CardContext.stockWindowLot = false;
    // Lot 4 belongs to stored receipt 1. Lot 5 refers to receipt 77, which has no row, so it has
    // no receipt date to compare with.
    Run(
        {"insert into storage (id, id_product, quantity, id_receipt, status) values "
         "(4, 1, 2, 1, 0)",
         "insert into storage (id, id_product, quantity, id_receipt, status) values "
         "(5, 1, 2, 77, 0)"});
    RecordCardState received = Card(19, 4);
    Type(received, 2, QStringLiteral("1"));
    SetDate(received, 7, QDate(2026, 3, 10));
    SetDate(received, 8, QDate(2030, 1, 1));
    EXPECT_TRUE(ValidateFields(db(), received));
    // Reusing the card under another id changes only the lot, and with it the date compared: lot 4
    // used the receipt of 10 March, lot 5 falls back to today.
    received.recordId = 5;
    EXPECT_TRUE(ValidateFields(db(), received));
    // Tomorrow is worked out at run time, so the date is always one day past the limit for lot 5.
    SetDate(received, 7, QDate::currentDate().addDays(1));
    EXPECT_FALSE(ValidateFields(db(), received));
}

}  // namespace

/*
 * Runs the last checks before a record card is saved: contradictions within the card, duplicates
 * of stored rows, and questions or notices about stored data. Lambdas build a card for one mode by
 * field index, and Expect passes a table of them through a check, comparing verdict, message and
 * focus field. The stored rows, and CurrentDocumentId where lines belong to a document, have to be
 * in place before the check runs. Tests that depend on particular answers, database changes or
 * exceptions call the check directly.
 */
#include <functional>

#include "platform/jet/error.h"
#include "tests/recordcard/record_checks_fixture.h"

namespace {

// Adds a table-driven loop to the shared fixture. One expected text gives both verdict and
// message: empty means the check passes silently, anything else means it refuses with exactly that
// text.
class RowChecksTest : public RecordChecksTest {
protected:
    struct Case {
        const char* name;
        std::function<RecordCardState()> card;
        QString text;  // empty: passes without a message
        // Field index a refusal should focus; -1 stands for no field. Passing cases are not
        // compared with it.
        int focus = -1;
    };

    void Expect(const std::function<CheckResult(RecordCardState&)>& check,
                const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            Answer(ui::Answer::No);
            RecordCardState state = c.card();
            const CheckResult result = check(state);
            EXPECT_EQ(result.passed, c.text.isEmpty()) << c.name;
            EXPECT_EQ(Shown(), c.text) << c.name;
            if (!c.text.isEmpty()) {
                EXPECT_EQ(result.focusField, c.focus) << c.name;
            }
        }
    }

    // Fills the first two list fields for modes that compare a pair. The labels are the same
    // whatever the ids, so the mode 5 message calls dish 10 "Картофель": it quotes the card's
    // label.
    static RecordCardState Pair(int mode, std::int32_t a, std::int32_t b, std::int32_t id = 0,
                                bool copy = false) {
        RecordCardState s = Card(mode, id, copy);
        Choose(s, 0, a, QStringLiteral("Картофель"));
        Choose(s, 1, b, QStringLiteral("Второй"));
        return s;
    }
};

TEST_F(RowChecksTest, SingleModeChecksBeforeWriting) {
    AddRecipes();
    // Day 4 and vitamin row 6 are what the cases collide with. The same values conflict on a new
    // card with id 0, but pass under id 4 or 6, where they are the stored row itself.
    Run({
        "insert into days (id, dname, id_type_menu) values (4, 'День первый', 1)",
        "insert into vitamin_quantity (id, id_product, id_vitamin, quantity) values (6, 1, 2, 5)",
    });
    const auto unit = [](const char* factor) {
        return [factor] {
            RecordCardState s = Card(30);
            Type(s, 1, QString::fromUtf8(factor));
            return s;
        };
    };
    const auto print = [](int ticked) {
        return [ticked] {
            RecordCardState s = Card(58);
            if (ticked > 0) {
                Tick(s, ticked);
            }
            return s;
        };
    };
    const auto day = [](const char* name, std::int32_t id = 0, bool copy = false) {
        return [=] {
            RecordCardState s = Card(31, id, copy);
            Choose(s, 0, 1, QStringLiteral("Основное"));
            Type(s, 1, QString::fromUtf8(name));
            return s;
        };
    };
    // The outer dish goes into field 1 and the nested one into field 3. Field 7 marks a comment
    // line and turns the test off: nest(10, 10) is refused, nest(10, 10, true) passes.
    const auto nest = [](std::int32_t dish, std::int32_t nested, bool comment = false) {
        return [=] {
            RecordCardState s = Card(4);
            Choose(s, 1, dish, QStringLiteral("Блюдо"));
            Tick(s, 2);
            Choose(s, 3, nested, QStringLiteral("Вложенное"));
            Tick(s, 7, comment);
            return s;
        };
    };
    // Direct and indirect loops share this text but not the focus: nest(10, 10) points at field 3,
    // while nest(12, 10), where dish 10 already contains dish 12, points at no field.
    const QString self = QStringLiteral("Нельзя вложить блюдо в себя!");
    const QString dayTaken = QStringLiteral(
        "Для типа меню \"Основное\" уже добавлен день \"ДЕНЬ ПЕРВЫЙ\". Измените выбранные "
        "значения.");
    // The copy flag outweighs the id: day 4 may keep its name, but a copy of day 4 is a new row
    // and collides with its source. Names match regardless of case, yet a trailing blank makes a
    // different name.
    Expect([](RecordCardState& s) { return CheckRowBeforeWriting(db(), s); },
           {
               {"zero unit factor", unit("0"), "Внимание! Введите ненулевой коэффициент пересчета!",
                1},
               {"factor below 1 with a comma", unit("0,5"), ""},
               {"nothing to print", print(0),
                "Необходимо выбрать параметр печати в разделе \"Печатать:\"!", -1},
               {"one print choice", print(2), ""},
               {"product replacing itself", [] { return Pair(15, 3, 3); },
                "Продукт и продукт-заменитель совпадают. Измените выбранные значения.", 1},
               {"day name, case aside", day("ДЕНЬ ПЕРВЫЙ"), dayTaken, 1},
               {"day name with a trailing blank", day("День первый "), ""},
               {"changed day keeps its name", day("День первый", 4), ""},
               {"copied day in the same menu type", day("День первый", 4, true),
                "Для типа меню \"Основное\" уже добавлен день \"День первый\". Измените выбранные "
                "значения.",
                1},
               {"day name with an apostrophe", day("День д'Артаньяна"), ""},
               {"vitamin twice for a product", [] { return Pair(14, 1, 2); },
                "На продукт \"Картофель\" уже добавлен витамин \"Второй\".", -1},
               {"changed vitamin row", [] { return Pair(14, 1, 2, 6); }, ""},
               {"second output of a dish", [] { return Pair(5, 10, 1); },
                "На блюдо \"Картофель\" для типа \"Второй\" уже добавлен выход.", -1},
               {"dish nested into itself", nest(10, 10), self, 3},
               {"dish nested into a dish it contains", nest(12, 10), self, -1},
               {"dish nested elsewhere", nest(10, 12), ""},
               {"comment line is not tested", nest(10, 10, true), ""},
           });
}

TEST_F(RowChecksTest, SeasonalPeriodsMayNotShareADay) {
    // Emptied first, since another period of product 1 could change which cases conflict. The
    // second period crosses the new year, so its start month 11 is above its end month 0 and a
    // plain start-to-end comparison would miss it.
    Run({"delete from sezon",
         // 1 March to 31 May (months counted from 0), and 20 December to 10 January.
         "insert into sezon (idsez, id_product, day_n, mes_n, day_o, mes_o, proz) values "
         "(1, 1, 1, 2, 31, 4, 10)",
         "insert into sezon (idsez, id_product, day_n, mes_n, day_o, mes_o, proz) values "
         "(2, 1, 20, 11, 10, 0, 5)"});
    // Months count from 0 here as in the table: period(1, 3, 30, 5) is 1 April to 30 June. The
    // month label appears in no expected text.
    const auto period = [](int dayFrom, int monthFrom, int dayTo, int monthTo, std::int32_t id = 0,
                           bool copy = false) {
        return [=] {
            RecordCardState s = Card(57, id, copy);
            Choose(s, 0, 1, QStringLiteral("Картофель"));
            Choose(s, 2, dayFrom, QString::number(dayFrom));
            Choose(s, 3, monthFrom, QStringLiteral("м"));
            Choose(s, 5, dayTo, QString::number(dayTo));
            Choose(s, 6, monthTo, QStringLiteral("м"));
            return s;
        };
    };
    const QString taken = QStringLiteral(
        "Для продукта \"Картофель\" в выбранный период уже введено значение процента потерь. "
        "Выберите другой период.");
    // Both end days belong to a period. 1 February to 1 March shares only 1 March with the first
    // stored period and is refused; 1 June to 19 December fits exactly between 31 May and 20
    // December and passes. 5 to 15 January meets the second period's tail after the new year.
    Expect([](RecordCardState& s) { return CheckSeasonalPeriod(db(), s); },
           {
               {"April to June", period(1, 3, 30, 5), taken, 2},
               {"inside the stored period", period(10, 3, 20, 3), taken, 2},
               {"ends on the stored first day", period(1, 1, 1, 2), taken, 2},
               {"September to November", period(1, 8, 30, 10), ""},
               {"1 June to 19 December", period(1, 5, 19, 11), ""},
               {"over the new year", period(5, 0, 15, 0), taken, 2},
               {"whole year from November", period(1, 10, 31, 9), taken, 2},
               {"changed period keeps its days", period(1, 2, 31, 4, 1), ""},
               {"copied period", period(1, 2, 31, 4, 1, true), taken, 2},
           });
}

TEST_F(RowChecksTest, DuplicatesWithinTheDocument) {
    AddRecipes();
    // Stores one line for each kind of document, all under document id 7. The other currencies
    // lose their mark, which leaves the rouble as the only one with status -1; the price messages
    // quote its short name "руб.".
    Run({
        "insert into storage (id, id_product, id_receipt, id_ed_izmer, cost, IDSS, quantity) "
        "values (1, 1, 7, 1, 12.3, 1, 5)",
        "insert into order_point (id, id_product, id_orders, id_ed_izmer, cost, IDSS) values "
        "(4, 1, 7, 1, 0, 1)",
        "insert into spisanie_point (id, id_storage, id_spisanie, quantity) values (2, 1, 7, 1)",
        "insert into expense (id, id_storage, id_expence_docum, id_type_eating, quantity) "
        "values (3, 1, 7, 1, 1)",
        "update valuta set status=0",
        "insert into valuta (idval, namev, shnamev, status) values (50, 'Рубль', 'руб.', -1)",
    });
    // Has to equal the document id in the rows above, because duplicates are looked for within the
    // current document.
    CurrentDocumentId = 7;
    // Builds receipt lines (mode 24) and order lines (mode 28). Finding the store by caption keeps
    // the helper independent of that field's index in either mode.
    const auto receiptLine = [](const char* price, std::int32_t id = 0, bool copy = false,
                                int mode = 24) {
        return [=] {
            RecordCardState s = Card(mode, id, copy);
            Choose(s, 0, 1, QStringLiteral("Картофель"));
            Choose(s, 1, 1, QStringLiteral("кг"));
            Type(s, 3, QString::fromUtf8(price));
            Choose(s, *s.fieldByCaption(QStringLiteral("Склад")), 1, QStringLiteral("Основной"));
            return s;
        };
    };
    const auto lotLine = [](int mode, std::int32_t id = 0, std::int32_t type = 1) {
        return [=] {
            RecordCardState s = Card(mode, id);
            Choose(s, 0, 1, QStringLiteral("Картофель"));
            if (mode == 22) {
                Choose(s, 3, type, QStringLiteral("Ясли"));
            }
            return s;
        };
    };
    Expect([](RecordCardState& s) { return CheckAndPrepareRow(db(), s); },
           {
               {"same product, unit, price and store", receiptLine("12,3"),
                "Продукт \"Картофель\" в единицах измерения \"кг\" с ценой за единицу измерения "
                "12,3 руб. уже добавлен на склад \"Основной\" в текущем приходе. Измените "
                "введенное значение.",
                0},
               {"another price", receiptLine("12,4"), ""},
               {"changed line itself", receiptLine("12.3", 1), ""},
               {"unchanged copy", receiptLine("12,3", 1, true),
                "Продукт \"Картофель\" в единицах измерения \"кг\" с ценой за единицу измерения "
                "12,3 руб. уже добавлен на склад \"Основной\" в текущем приходе. Измените "
                "введенное значение.",
                0},
               {"order line at a price of 0", receiptLine("0", 0, false, 28),
                "Продукт \"Картофель\" в единицах измерения \"кг\" с ценой за единицу измерения 0 "
                "руб. уже добавлен на склад \"Основной\" в текущем заказе. Измените введенное "
                "значение.",
                0},
               {"lot twice in a write-off", lotLine(25),
                "Продукт \"Картофель\" уже добавлен в текущем списании. Измените введенное "
                "значение.",
                0},
               {"changed write-off line", lotLine(25, 2), ""},
               {"lot twice for a type of eaters", lotLine(22),
                "Продукт \"Картофель\" для типа довольствующихся \"Ясли\" уже добавлен в текущем "
                "расходе. Измените введенное значение.",
                0},
               {"the lot for another type of eaters", lotLine(22, 0, 2), ""},
           });
}

TEST_F(RowChecksTest, CardNumberWithinItsCollectionAsks) {
    Run({"insert into card_recipes (id, cname, number, id_receptur) values (1, 'Суп', '12а', 3)"});
    // ValidateFields, which turns mode 32 into 2, is not called here, so the helper sets mode 2
    // itself. The name differs from the stored 'Суп', leaving number and collection as the only
    // possible conflict.
    const auto card = [](const char* number, std::int32_t collection, std::int32_t id = 0) {
        RecordCardState s = Card(32, id);
        s.mode = 2;
        Type(s, 2, QString::fromUtf8(number));
        Type(s, 3, QStringLiteral("Другое имя"));
        Choose(s, 6, collection, QStringLiteral("Сборник"));
        return s;
    };
    answers().QueueAnswer(ui::Answer::No);
    const CheckResult refused = CheckAndPrepareRow(db(), card("12а", 3));
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.focusField, 2);
    EXPECT_EQ(Shown(),
              "Технологическая карта с номером \"12а\" из сборника рецептур \"Сборник\" уже "
              "добавлена. Продолжить сохранение?");
    EXPECT_EQ(answers().messages()[0].icon, ui::Icon::None);
    answers().QueueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(CheckAndPrepareRow(db(), card("12а", 3)));
    EXPECT_TRUE(CheckAndPrepareRow(db(), card("12а", 3, 1)));
    EXPECT_TRUE(CheckAndPrepareRow(db(), card("12а", 4)));
    // Four checks ran but only the first two asked: card 1 does not conflict with itself, and
    // number 12а is free in collection 4.
    EXPECT_EQ(answers().messages().size(), 2u);
}

TEST_F(RowChecksTest, MainCurrencyTakesTheMarkFromTheOthers) {
    Run({"delete from valuta",
         "insert into valuta (idval, namev, shnamev, status) values (1, 'Рубль', 'руб.', -1)",
         "insert into valuta (idval, namev, shnamev, status) values (2, 'Евро', 'евро', -1)"});
    RecordCardState changed = Card(42, 2);
    Tick(changed, 2);
    // The check itself updates the table: currency 1 loses status -1, while currency 2, the record
    // being changed, keeps it.
    EXPECT_TRUE(CheckAndPrepareRow(db(), changed));
    EXPECT_EQ(Count("select * from valuta where status=-1"), 1);
    EXPECT_EQ(Value("select * from valuta where status=-1", "idval").toInt(), 2);

    RecordCardState copy = Card(42, 2, true);
    Tick(copy, 2, false);
    EXPECT_TRUE(CheckAndPrepareRow(db(), copy));
    EXPECT_EQ(Count("select * from valuta where status=-1"), 1);
    // A ticked copy is a new record, so its source, currency 2, loses the mark like the others.
    // The count reaches 0 because the check inserts no marked row of its own.
    Tick(copy, 2);
    EXPECT_TRUE(CheckAndPrepareRow(db(), copy));
    EXPECT_EQ(Count("select * from valuta where status=-1"), 0);
}

TEST_F(RowChecksTest, DishesWithoutOutputsOrRecipe) {
    AddRecipes();
    // Dish 30 gets an output but no ingredients, so the missing recipe is the only gap to report
    // for it.
    Run({"insert into card_recipes (id, cname) values (30, 'Чай')",
         "insert into output (id_card_recipe, id_type_eating, output1) values (30, 1, 200)"});
    RowMenuTypeId = 1;
    MenuTypeStatus = 2;
    const auto planDish = [](std::int32_t dish, const QString& name) {
        RecordCardState s = Card(6);
        Choose(s, 1, 1, QStringLiteral("День 1"));
        Choose(s, 2, 1, QStringLiteral("Обед"));
        Choose(s, 3, dish, name);
        return s;
    };
    // A plan menu takes a dish after the notices.
    EXPECT_TRUE(CheckAndPrepareRow(db(), planDish(11, QStringLiteral("Соус"))));
    EXPECT_EQ(Shown(),
              "На блюдо \"Соус\" не введены выходы по типам довольствующихся. Необходимо ввести "
              "выходы для корректной работы программы.");
    EXPECT_EQ(answers().messages()[0].icon, ui::Icon::Information);

    const auto dayDish = [](std::int32_t dish, const QString& name) {
        RecordCardState s = Card(11);
        Choose(s, 1, dish, name);
        Choose(s, 2, 1, QStringLiteral("Ясли"));
        return s;
    };
    // The gap that only brings a notice on a plan menu stops the dish here, with the focus on dish
    // field 1. Dish 11 lacks outputs, dish 30 ingredients, and dish 10 has both.
    Expect([](RecordCardState& s) { return CheckAndPrepareRow(db(), s); },
           {
               {"no output for the type", [&] { return dayDish(11, QStringLiteral("Соус")); },
                "Блюдо не добавлено. На блюдо \"Соус\" не введены выходы по типам "
                "довольствующихся. Необходимо ввести выходы для корректной работы программы.",
                1},
               {"no recipe", [&] { return dayDish(30, QStringLiteral("Чай")); },
                "Блюдо не добавлено. На блюдо \"Чай\" не введена рецептура. Необходимо ввести "
                "ингредиенты для корректной работы программы.",
                1},
               {"output and recipe", [&] { return dayDish(10, QStringLiteral("Пюре")); }, ""},
           });
}

// A check that cannot read what it compares with hands the error to the save, which refuses;
// it neither passes nor refuses with a message of its own.
TEST_F(RowChecksTest, ChecksThatCannotReadThrowInsteadOfPassing) {
    AddRecipes();
    struct Case {
        const char* name;
        const char* dropped;
        std::function<CheckResult()> check;
    };
    // The cards are filled in completely, so the dropped table is what stops the check; dish 10
    // with type 1 passes in the test above.
    const std::vector<Case> cases = {
        {"seasonal period", "sezon",
         [] {
             RecordCardState s = Card(57);
             Choose(s, 0, 1, QStringLiteral("Картофель"));
             Choose(s, 2, 1, QStringLiteral("1"));
             Choose(s, 3, 2, QStringLiteral("м"));
             Choose(s, 5, 31, QStringLiteral("31"));
             Choose(s, 6, 4, QStringLiteral("м"));
             return CheckSeasonalPeriod(db(), s);
         }},
        {"dish of a day menu", "recipes",
         [] {
             RecordCardState s = Card(11);
             Choose(s, 1, 10, QStringLiteral("Пюре"));
             Choose(s, 2, 1, QStringLiteral("Ясли"));
             return CheckAndPrepareRow(db(), s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing restores a dropped table between cases, so the second case runs without sezon
        // too, and a case added later would lack both.
        Run({QStringLiteral("drop table ") + QLatin1String(c.dropped)});
        EXPECT_THROW(c.check(), jet::Error);
        EXPECT_EQ(Shown(), "");
    }
}

}  // namespace

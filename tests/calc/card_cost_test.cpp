#include <QDate>

#include "calc/card_cost.h"
#include "calc/card_recalc_offer.h"
#include "common/main_window_port.h"
#include "platform/settings/settings.h"
#include "tests/calc/calc_fixture.h"
#include "tests/platform/jet/error_number.h"

namespace {

// Plan prices per gram: potato 0.09, butter 0.8, carrot 0.04.
class CardCostTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        AddRecipes();
    }
};

class StatusRecorder : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { texts << text; }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    QStringList texts;
};

TEST_F(CardCostTest, NestedCardsAddTheirCostByNetto) {
    Run({"insert into products (id, pname, id_ed_izmer) values (5, 'Соль', 1)"});
    AddLine(12, 5, 0, 5, 5);  // no plan price: adds nothing
    // Card 12: 50 g carrot = 2; card 11: 10 g butter = 8, plus 40 % of 2; card 10: 40 g
    // potato = 3.6, plus 50 % of 8.8.
    EXPECT_DOUBLE_EQ(CalcCardPlanCost(db(), 12), 2);
    EXPECT_DOUBLE_EQ(CalcCardPlanCost(db(), 11), 8.8);
    EXPECT_DOUBLE_EQ(CalcCardPlanCost(db(), 10), 8);
    // Card 20: 10 g potato = 0.9, plus half of card 21 (20 g butter = 16; its way back to
    // card 20 counts nothing).
    EXPECT_DOUBLE_EQ(CalcCardPlanCost(db(), 20), 8.9);

    const int month = QDate::currentDate().month() - 1;
    Run({"update inf set Sezonnost=-1",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, " +
             QString::number((month + 6) % 12) + ", " + QString::number((month + 6) % 12) + ", 20)",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, " + QString::number(month) +
             ", " + QString::number(month) + ", 40)"});
    // Potato 40 g becomes 53.33 g; nested lines keep their netto.
    EXPECT_DOUBLE_EQ(CalcCardPlanCost(db(), 10), 9.2);
}

TEST_F(CardCostTest, RecalculationOfStoredCostsFollowsTheAnswer) {
    StatusRecorder status;
    SetMainWindowPort(&status);
    Run({"insert into type_meal (id, tname) values (7, 'Супы')",
         "update card_recipes set id_type_meal=7 where id=11"});

    presenter().QueueAnswer(ui::Answer::Cancel);
    RecalcCardCosts(db(), 7);
    EXPECT_EQ(Count("select * from card_recipes where cost is not null"), 0);

    presenter().QueueAnswer(ui::Answer::Yes);
    RecalcCardCosts(db(), 7);
    EXPECT_DOUBLE_EQ(Number("select * from card_recipes where id=11", "cost"), 8.8);
    EXPECT_EQ(Count("select * from card_recipes where cost is not null"), 1);

    presenter().QueueAnswer(ui::Answer::No);
    RecalcCardCosts(db(), 7);
    EXPECT_DOUBLE_EQ(Number("select * from card_recipes where id=10", "cost"), 8);
    EXPECT_EQ(Count("select * from card_recipes where cost is not null"), 5);
    EXPECT_EQ(status.texts.mid(2, 2), (QStringList{"Пересчитана стоимость карт 1 из 5",
                                                   "Пересчитана стоимость карт 2 из 5"}));
    EXPECT_EQ(status.texts.last(), QStringLiteral("Готово."));
    EXPECT_EQ(messages().count(QStringLiteral("Пересчет выполнен.")), 2);
    EXPECT_TRUE(messages().first().startsWith(
        QStringLiteral("Пересчитать стоимость технологических карт категории \"Супы\"? \"Да\"")));

    presenter().QueueAnswer(ui::Answer::Yes);
    const qsizetype before = messages().size();
    RecalcCardCosts(db(), 8);  // a category without cards: no final message
    EXPECT_EQ(messages().size(), before + 1);
}

// Units that cannot be read: no cost of the lines read so far, and a recalculation that
// keeps every stored cost and says why.
TEST_F(CardCostTest, AFailingStatementReachesTheCallerAndChangesNothing) {
    Run({"update card_recipes set cost=1", "drop table ed_izmer"});
    EXPECT_EQ(ErrorNumberOf([&] { CalcCardPlanCost(db(), 10); }), jet::kTableNotFound);

    presenter().QueueAnswer(ui::Answer::No);
    RecalcCardCosts(db(), 7);
    EXPECT_EQ(Count("select * from card_recipes where cost=1"), 5);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().last().startsWith(
        QStringLiteral("Пересчет стоимости технологических карт не выполнен: ")))
        << messages().last().toStdString();
}

TEST_F(CardCostTest, OfferAfterARecipeChangeFollowsTheUserSetting) {
    const struct {
        const char* setting;  // nullptr: absent
        int questions;
    } cases[] = {{nullptr, 2}, {"", 2}, {"1", 2}, {"да", 2}, {"0", 0}, {"2", 0}};
    for (const auto& c : cases) {
        if (c.setting) {
            settings::WriteSetting(QStringLiteral("User"), QStringLiteral("ispAvtRas"),
                                   QString::fromUtf8(c.setting));
        } else {
            settings::DeleteSetting(QStringLiteral("User"), QStringLiteral("ispAvtRas"));
        }
        const qsizetype before = messages().size();
        OfferCardRecalc(db(), QStringLiteral("Пюре"), 10);
        EXPECT_EQ(messages().size() - before, c.questions) << (c.setting ? c.setting : "absent");
    }
    EXPECT_TRUE(Value("select * from card_recipes where id=10", "cost").isNull());

    settings::DeleteSetting(QStringLiteral("User"), QStringLiteral("ispAvtRas"));
    presenter().QueueAnswer(ui::Answer::No);
    presenter().QueueAnswer(ui::Answer::Yes);
    OfferCardRecalc(db(), QStringLiteral("Пюре"), 10);
    EXPECT_DOUBLE_EQ(Number("select * from card_recipes where id=10", "cost"), 8);
    EXPECT_EQ(messages().last(),
              QStringLiteral(
                  "Вы изменили рецептуру, пересчитать стоимость технологической карты \"Пюре\"?"));

    Run({"update products set plpris=0"});
    const qsizetype before = messages().size();
    OfferCardRecalc(db(), QStringLiteral("Пюре"), 10);
    EXPECT_EQ(messages().size(), before + 1);  // only the nutritive value is offered
}

// The card editor is handed the values only when the recalculation ran and cards show vitamins.
TEST_F(CardCostTest, OfferHandsTheRecalculatedCompositionToItsCaller) {
    presenter().QueueAnswer(ui::Answer::Yes);
    presenter().QueueAnswer(ui::Answer::No);
    EXPECT_TRUE(OfferCardRecalc(db(), QStringLiteral("Пюре"), 10).empty());  // no card vitamins

    Run({"insert into vitamin (id, vname, shname, ispCard) values (1, 'Витамин C', 'C', -1)"});
    presenter().QueueAnswer(ui::Answer::No);
    presenter().QueueAnswer(ui::Answer::No);
    EXPECT_TRUE(OfferCardRecalc(db(), QStringLiteral("Пюре"), 10).empty());

    presenter().QueueAnswer(ui::Answer::Yes);
    presenter().QueueAnswer(ui::Answer::No);
    const std::vector<double> shown = OfferCardRecalc(db(), QStringLiteral("Пюре"), 10);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_DOUBLE_EQ(shown[1], Number("select * from card_recipes where id=10", "fat_vih"));
}

// A recalculation the user asked for that cannot be written is told, and the card keeps its values.
TEST_F(CardCostTest, AnOfferedRecalculationThatFailsIsTold) {
    Run({"update card_recipes set calories=71.65 where id=10", "drop table vitamin_quantity"});
    presenter().QueueAnswer(ui::Answer::Yes);
    presenter().QueueAnswer(ui::Answer::No);
    EXPECT_TRUE(OfferCardRecalc(db(), QStringLiteral("Пюре"), 10).empty());
    ASSERT_EQ(messages().size(), 3);
    EXPECT_TRUE(messages()[1].startsWith(
        "Пищевая ценность технологической карты \"Пюре\" не пересчитана"))
        << messages()[1].toStdString();
    EXPECT_DOUBLE_EQ(Number("select * from card_recipes where id=10", "calories"), 71.65);
}

}  // namespace

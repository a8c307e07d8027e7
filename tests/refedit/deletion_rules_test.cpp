#include <gtest/gtest.h>

#include "common/ref_mode.h"
#include "platform/jet/recordset.h"
#include "platform/settings/settings.h"
#include "refedit/deletion_engine.h"
#include "tests/reference/reference_fixture.h"

namespace {

using refedit::DeletionInput;
using refedit::DeletionRunState;
using refedit::RowFacts;
using refedit::SelectedRow;

class DeletionRulesTest : public ReferenceTest {
protected:
    // Runs the rule of `mode` over `rows` (positions 1, 2, ...) as the window would after its
    // question, the answers given in order.
    DeletionRunState Delete(int mode, const std::vector<RowFacts>& rows,
                            const std::vector<ui::Answer>& answers = {},
                            refedit::RunEnd expectedEnd = refedit::RunEnd::Finished) {
        for (ui::Answer answer : answers) {
            presenter().QueueAnswer(answer);
        }
        std::vector<SelectedRow> selected;
        for (const RowFacts& facts : rows) {
            selected.push_back({static_cast<int>(selected.size()) + 1, facts});
        }
        DeletionInput input;
        input.mode = mode;
        input.rule = refedit::RuleFor(mode);
        input.eaterType = eaterType_;
        input.login = login_;
        DeletionRunState state;
        state.selected = static_cast<int>(rows.size());
        EXPECT_EQ(refedit::RunDeletionLoop(db(), input, selected, state), expectedEnd);
        return state;
    }

    // The first column of the first row of `sql`.
    static int Scalar(const QString& sql) {
        return db().OpenRecordset(sql, jet::RecordsetType::Snapshot).value(0).toInt();
    }

    static RowFacts Row(std::int32_t id, const QString& name) {
        RowFacts facts;
        facts.id = id;
        facts.name = name;
        return facts;
    }

    std::int32_t eaterType_ = 0;
    QString login_;
};

const ui::Answer kYes = ui::Answer::Yes;
const ui::Answer kNo = ui::Answer::No;
const ui::Answer kOk = ui::Answer::Ok;
const ui::Answer kCancel = ui::Answer::Cancel;

// One row per case: the data, the row, the answers, the messages shown and what is left.
struct RuleCase {
    const char* title;
    int mode;
    std::vector<const char*> setUp;
    std::int32_t id;
    const char* name;
    std::vector<ui::Answer> answers;
    QStringList messages;
    int deleted;
    // "select count(*)" queries and the counts they give afterwards.
    std::vector<std::pair<const char*, int>> left;
};

TEST_F(DeletionRulesTest, RulesRefuseAskAndDeleteAsTheirModeSays) {
    const std::vector<RuleCase> cases{
        {"a dish category in use", ref_mode::DishCategories,
         {"insert into type_meal (id, tname) values (5, 'Супы')",
          "insert into card_recipes (id, cname, id_type_meal) values (7, 'Щи', 5)"},
         5, "Супы", {},
         {"Невозможно удалить категорию блюд \"Супы\", так как она используется в справочнике "
          "технологических карт."},
         0, {{"select count(*) from type_meal", 1}}},
        {"the base culinary kind in any letter case", ref_mode::CulinaryKinds,
         {"insert into type_culinary (id, cname) values (4, 'Без Обработки')"},
         4, "Без Обработки", {},
         {"Невозможно удалить вид кулинарной обработки \"Без Обработки\", так как он является "
          "базовым."},
         0, {{"select count(*) from type_culinary", 1}}},
        {"a base vitamin keeps its quote open", ref_mode::Vitamins, {}, 3, "C", {},
         {"Невозможно удалить базовый витамин/минерал \"C!"}, 0, {}},
        {"frying fat: no blank before the quote", ref_mode::FryingFats,
         {"insert into VIDZHIR (IDzhir, naim) values (2, 'Пальмовый')",
          "insert into UCHZHIR (id_zhir, id_zhar) values (2, 0)"},
         2, "Пальмовый", {},
         {"Невозможно удалить вид фритюрного жира\"Пальмовый\", так как он указан в учете "
          "использованных жиров."},
         0, {{"select count(*) from VIDZHIR", 1}}},
        {"a base unit", ref_mode::Units, {"insert into ed_izmer (id, ename) values (2, 'л')"}, 2,
         "л", {}, {"Невозможно удалить единицу измерения \"л\", так как она является базовой."},
         0, {{"select count(*) from ed_izmer where id=2", 1}}},
        {"a product used in a recipe line is refused before any question", ref_mode::Products,
         {"insert into products (id, pname) values (4, 'Рис')",
          "insert into recipes (id_card_recipes, id_product, iscard) values (1, 4, 0)",
          "insert into norms (id, id_product, id_type_eating, gname) values (1, 4, 1, 'Крупы')"},
         4, "Рис", {},
         {"Невозможно удалить продукт \"Рис\", так как он используется в справочнике рецептур."},
         0, {{"select count(*) from products where id=4", 1}}},
        {"a product with norms, substitutes and seasons goes with all of them",
         ref_mode::Products,
         {"insert into products (id, pname) values (4, 'Рис')",
          "insert into products (id, pname) values (5, 'Пшено')",
          "insert into norms (id, id_product, id_type_eating, gname) values (8, 4, 1, 'Крупы')",
          "insert into NORMS_POINT (id_norms) values (8)",
          "insert into replace (id_product, id_product_replace) values (5, 4)",
          "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (4, 1, 2)",
          "insert into SEZON (id_product, proz) values (4, 10)"},
         4, "Рис", {kYes},
         {"Для продукта \"Рис\" заполнен справочник \"Нормы питания\". Удалить продукт со всеми "
          "данными?"},
         1,
         {{"select count(*) from products", 1}, {"select count(*) from norms", 0},
          {"select count(*) from NORMS_POINT", 0}, {"select count(*) from replace", 0},
          {"select count(*) from vitamin_quantity", 0}, {"select count(*) from SEZON", 0}}},
        {"a product named only as a substitute: No keeps it", ref_mode::Products,
         {"insert into products (id, pname) values (4, 'Рис')",
          "insert into replace (id_product, id_product_replace) values (5, 4)"},
         4, "Рис", {kNo},
         {"Для продукта \"Рис\" заполнен справочник \"Замен\". Удалить продукт со всеми данными?"},
         0, {{"select count(*) from products", 1}, {"select count(*) from replace", 1}}},
        {"a lot goes with its expense and write-off lines; the documents are summed again",
         ref_mode::Stock,
         {"insert into receipt (id, sum) values (3, 100)",
          "insert into storage (id, id_receipt, id_product, quantity, cost) values (9, 3, 1, 2, 50)",
          "insert into expence_docum (id, sum) values (4, 50)",
          "insert into expense (id_expence_docum, id_storage, quantity) values (4, 9, 1)",
          "insert into spisanie (id, sum) values (6, 50)",
          "insert into spisanie_point (id_spisanie, id_storage, quantity) values (6, 9, 1)"},
         9, "Молоко", {kOk},
         {"Удалить продукт Молоко вместе со строками приходов, расходов и списания? Внимание! "
          "После удаления данные восстановить будет невозможно. Продолжить?"},
         1,
         {{"select count(*) from storage", 0}, {"select count(*) from expense", 0},
          {"select count(*) from spisanie_point", 0},
          {"select count(*) from receipt where sum is null", 1},
          {"select count(*) from expence_docum where sum is null", 1},
          {"select count(*) from spisanie where sum is null", 1}}},
        {"an expense with lines clears the requirement made from it", ref_mode::Expenses,
         {"insert into expence_docum (id, status) values (4, 0)",
          "insert into expense (id_expence_docum, id_storage) values (4, 1)",
          "insert into MENUTR (IDM, id_ex) values (2, 4)"},
         4, "17", {kOk}, {"Удалить документ №17 вместе со строками?"}, 1,
         {{"select count(*) from expence_docum", 0}, {"select count(*) from expense", 0},
          {"select count(*) from MENUTR where id_ex=0", 1}}},
        {"an expense without lines clears it too", ref_mode::Expenses,
         {"insert into expence_docum (id, status) values (4, 0)",
          "insert into MENUTR (IDM, id_ex) values (2, 4)"},
         4, "17", {}, {}, 1, {{"select count(*) from MENUTR where id_ex=0", 1}}},
        {"an approved expense is refused before its lines are counted", ref_mode::Expenses,
         {"insert into expence_docum (id, status) values (4, -1)"},
         4, "17", {},
         {"Невозможно удалить утвержденный документ, сначала сделайте документ черновиком, только "
          "потом выполните операцию заново."},
         0, {{"select count(*) from expence_docum", 1}}},
        {"a receipt whose lots were issued", ref_mode::Receipts,
         {"insert into receipt (id) values (3)",
          "insert into storage (id, id_receipt, id_product) values (9, 3, 1)",
          "insert into expense (id_expence_docum, id_storage) values (4, 9)"},
         3, "12", {},
         {"Невозможно удалить документ №12, так как его строки используются в документах расхода "
          "или списания. Сначала удалите эти строки."},
         0, {{"select count(*) from storage", 1}}},
        {"a receipt with lots: Cancel keeps it", ref_mode::Receipts,
         {"insert into receipt (id) values (3)",
          "insert into storage (id, id_receipt, id_product) values (9, 3, 1)"},
         3, "12", {kCancel}, {"Удалить документ №12 вместе со строками?"}, 0,
         {{"select count(*) from receipt", 1}, {"select count(*) from storage", 1}}},
        {"an approved menu-requirement", ref_mode::Requirements,
         {"insert into MENUTR (IDM, status) values (2, -1)"}, 2, "", {},
         {"Невозможно удалить меню-требование, так как оно утверждено."}, 0,
         {{"select count(*) from MENUTR", 1}}},
        {"a menu-requirement whose expense is gone", ref_mode::Requirements,
         {"insert into MENUTR (IDM, status, id_ex) values (2, 0, 77)",
          "insert into MENUTM (IDM, id_day_menu) values (2, 1)",
          "insert into MENUTR_POINT (IDM, id_product) values (2, 1)"},
         2, "", {}, {}, 1,
         {{"select count(*) from MENUTR", 0}, {"select count(*) from MENUTM", 0},
          {"select count(*) from MENUTR_POINT", 0}}},
        {"a day menu with its lines and numbers of eaters", ref_mode::DayMenus,
         {"insert into day_menu (id) values (3)",
          "insert into day_menu_point (ID, id_day_menu) values (5, 3)",
          "insert into quantity_eating (id_day_menu_point, quantity) values (5, 20)"},
         3, "1", {}, {}, 1,
         {{"select count(*) from day_menu", 0}, {"select count(*) from day_menu_point", 0},
          {"select count(*) from quantity_eating", 0}}},
        {"physiological norms go with their vitamins", ref_mode::PhysiologicalNorms,
         {"insert into FNORMS (IDF, ID_type_eating) values (3, 1)",
          "insert into FNORMS_VIT (idf, id_vitamin) values (3, 1)"},
         3, "", {}, {}, 1,
         {{"select count(*) from FNORMS", 0}, {"select count(*) from FNORMS_VIT", 0}}},
        {"a currency marked main", ref_mode::Currencies,
         {"insert into VALUTA (IDVAL, shnamev, status) values (5, 'EUR', -1)"}, 5, "Евро", {},
         {"Невозможно удалить валюту \"Евро\", так как она является основной."}, 0,
         {{"select count(*) from VALUTA", 1}}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case leaves the database as it found it.
        db().BeginTrans();
        for (const char* sql : c.setUp) {
            db().Execute(QString::fromUtf8(sql));
        }
        const qsizetype shown = messages().size();
        const DeletionRunState state =
            Delete(c.mode, {Row(c.id, QString::fromUtf8(c.name))}, c.answers);
        EXPECT_EQ(messages().mid(shown), c.messages);
        EXPECT_EQ(state.deleted, c.deleted);
        for (const auto& [sql, count] : c.left) {
            EXPECT_EQ(Scalar(QString::fromUtf8(sql)), count) << sql;
        }
        db().Rollback();
    }
}

TEST_F(DeletionRulesTest, RefusalsOfferTheOtherRowsWhileMoreThanOneIsLeft) {
    Run({"insert into product_group (id, pname) values (1, 'Крупы')",
         "insert into product_group (id, pname) values (2, 'Овощи')",
         "insert into product_group (id, pname) values (3, 'Фрукты')",
         "insert into products (id, pname, id_product_group) values (1, 'Рис', 1)",
         "insert into products (id, pname, id_product_group) values (3, 'Яблоко', 3)"});
    const QString refusedRice = QStringLiteral(
        "Невозможно удалить группу продуктов \"Крупы\", так как она используется в справочнике "
        "продуктов.");
    const DeletionRunState state =
        Delete(ref_mode::ProductGroups,
               {Row(1, QStringLiteral("Крупы")), Row(2, QStringLiteral("Овощи")),
                Row(3, QStringLiteral("Фрукты"))},
               {kYes, kYes});
    // Three selected, one refused: two left, so the third refusal still offers the others.
    ASSERT_EQ(presenter().messages().size(), 2u);
    EXPECT_EQ(presenter().messages()[0].text,
              refusedRice + QStringLiteral("\n\nУдалить остальные выделенные строки?"));
    EXPECT_EQ(presenter().messages()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(presenter().messages()[0].defaultButton, ui::DefaultButton::Second);
    EXPECT_TRUE(presenter().messages()[1].text.endsWith(QStringLiteral("выделенные строки?")));
    EXPECT_EQ(state.deleted, 1);
    EXPECT_EQ(state.selected, 1);
    EXPECT_EQ(state.firstPosition, 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from product_group")), 2);

    // No stops the loop: the rows after the refused one are not looked at.
    presenter().QueueAnswer(kNo);
    const DeletionRunState stopped = Delete(
        ref_mode::ProductGroups, {Row(1, QStringLiteral("Крупы")), Row(3, QStringLiteral("Фрукты"))});
    EXPECT_EQ(stopped.deleted, 0);
    // A single selected row is refused with OK alone.
    const DeletionRunState single = Delete(ref_mode::ProductGroups, {Row(1, QStringLiteral("Крупы"))});
    EXPECT_EQ(presenter().messages().back().text, refusedRice);
    EXPECT_EQ(presenter().messages().back().buttons, ui::Buttons::Ok);
    EXPECT_EQ(single.selected, 0);
}

TEST_F(DeletionRulesTest, EaterTypeQuestionsStopOrTakeNormsWithTheirPoints) {
    Run({"insert into type_eating (id, ename) values (2, 'Сад')",
         "insert into type_eating (id, ename) values (3, 'Ясли')",
         "insert into quantity_eating (id_type_eating, quantity) values (2, 10)",
         "insert into norms (id, id_type_eating, gname) values (5, 2, 'Крупы')",
         "insert into NORMS_POINT (id_norms) values (5)",
         "insert into norms (id, id_type_eating, gname) values (6, 3, 'Крупы')",
         "insert into NORMS_POINT (id_norms) values (6)"});
    // Cancel at the day-menu question stops the loop before the second type.
    Delete(ref_mode::EaterTypes, {Row(2, QStringLiteral("Сад")), Row(3, QStringLiteral("Ясли"))},
           {kCancel});
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "Для типа довольствующихся Сад составлены меню на день. Удалить тип "
                              "вместе с меню? Внимание! Восстановить данные будет невозможно!")});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from type_eating where id in (2, 3)")), 2);

    const DeletionRunState state =
        Delete(ref_mode::EaterTypes, {Row(2, QStringLiteral("Сад"))}, {kOk, kYes});
    EXPECT_EQ(state.deleted, 1);
    EXPECT_EQ(state.selected, 0);  // OK at the first question lowers the count as well
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from norms")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from NORMS_POINT where id_norms=5")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from NORMS_POINT where id_norms=6")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from quantity_eating")), 0);
}

TEST_F(DeletionRulesTest, AFailingDeleteRollsItsRowBackAndRefusesIt) {
    Run({"insert into type_eating (id, ename) values (2, 'Сад')",
         "insert into norms (id, id_type_eating, gname) values (5, 2, 'Крупы')",
         "drop table fnorms_vit"});
    const DeletionRunState state =
        Delete(ref_mode::EaterTypes, {Row(2, QStringLiteral("Сад"))}, {kYes});
    EXPECT_EQ(state.deleted, 0);
    EXPECT_FALSE(state.somethingDeleted);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("Строка \"Сад\" не удалена: ")))
        << messages()[1].toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from norms")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from type_eating where id=2")), 1);
}

TEST_F(DeletionRulesTest, ANestedDishListsElevenHoldersThenGoesFromAllOfThem) {
    Run({"insert into card_recipes (id, cname, number) values (100, 'Соус', '1')"});
    for (int card = 1; card <= 12; ++card) {
        db().Execute(QStringLiteral("insert into card_recipes (id, cname, number, numrec) values "
                                    "(?, ?, ?, ?)"),
                     {card, QStringLiteral("Блюдо %1").arg(card), QString::number(card),
                      card == 1 ? jet::Value(QStringLiteral("2")) : jet::Value()});
        AddLine(card, 100, -1, 10, 10);
    }
    Delete(ref_mode::Dishes, {Row(100, QStringLiteral("Соус"))}, {kYes});
    ASSERT_EQ(messages().size(), 1);
    const QString text = messages()[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("Технологическая карта \"Соус\" используется в "
                                               "качестве вложенного блюда в: \n№1/2 Блюдо 1\n")))
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("\n№")), 11);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n....\nУдалить вложенное блюдо из всех рецептур, "
                                             "где оно используется?")));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from recipes")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from card_recipes")), 12);
}

TEST_F(DeletionRulesTest, NormsAskOnceForTheRunAndATotalRowTakesItsGroup) {
    Run({"insert into products (id, pname) values (1, 'Рис')",
         "insert into products (id, pname) values (2, 'Пшено')",
         "insert into norms (id, id_type_eating, gname, id_product) values (5, 2, 'Крупы', 1)",
         "insert into norms (id, id_type_eating, gname, id_product) values (6, 2, 'Крупы', 2)",
         "insert into norms (id, id_type_eating, gname, id_product) values (7, 3, 'Крупы', 1)",
         "insert into norms (id, id_type_eating, gname, id_product) values (8, 2, 'Овощи', 1)",
         "insert into NORMS_POINT (id_norms) values (5)",
         "insert into NORMS_POINT (id_norms) values (6)",
         "insert into NORMS_POINT (id_norms) values (7)"});
    eaterType_ = 2;
    RowFacts total;
    total.group = QStringLiteral("Крупы");
    total.totalRow = true;
    RowFacts product = Row(8, {});
    product.group = QStringLiteral("Овощи");
    const DeletionRunState state = Delete(ref_mode::Norms, {total, product}, {kYes});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Удалить нормы для всей группы продуктов "
                                                     "Крупы? Продуктов в группе: 2")});
    EXPECT_EQ(state.deleted, 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from norms")), 1);  // the other type's
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from NORMS_POINT")), 1);

    // No abandons the run.
    Delete(ref_mode::Norms, {Row(7, {})}, {kNo}, refedit::RunEnd::Abandoned);
    EXPECT_EQ(messages().back(),
              QStringLiteral("Удалить продукт \"Рис\" из группы продуктов \"\"?"));
}

TEST_F(DeletionRulesTest, OutputsWarnOnceAndRecipeLinesKeepTheirCard) {
    Run({"insert into card_recipes (id, cname) values (10, 'Пюре')",
         "insert into output (id, id_card_recipe, id_type_eating) values (1, 10, 1)",
         "insert into output (id, id_card_recipe, id_type_eating) values (2, 10, 2)",
         "insert into recipes (id, id_card_recipes, id_product) values (30, 10, 1)"});
    const DeletionRunState outputs =
        Delete(ref_mode::Outputs, {Row(0, {}), Row(1, {}), Row(2, {})}, {kYes});
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(outputs.deleted, 2);
    EXPECT_EQ(outputs.firstPosition, 2);  // the row without id is passed over

    RowFacts ingredient = Row(0, QStringLiteral("Морковь"));
    ingredient.idCellEmpty = true;
    const DeletionRunState lines =
        Delete(ref_mode::Recipes, {Row(30, QStringLiteral("Картофель")), ingredient}, {kYes});
    // The line went first, so two rows are still counted as selected at the refusal.
    EXPECT_EQ(messages().back(),
              QStringLiteral("Невозможно удалить продукт/блюдо \"Морковь\", так как он/оно "
                             "является ингредиентом вложенного блюда. Удалите вложенное блюдо."
                             "\n\nУдалить остальные выделенные строки?"));
    EXPECT_EQ(lines.deleted, 1);
    EXPECT_EQ(lines.cardName, QStringLiteral("Пюре"));
    EXPECT_EQ(lines.cardId, 10);
}

TEST_F(DeletionRulesTest, UsersAreDeletedByAnAdministratorOrWhenNobodyIsNamed) {
    Run({"insert into USERS (IDU, NAIM, ROLE) values (11, 'admin', 0)",
         "insert into USERS (IDU, NAIM, ROLE) values (12, 'oper', 1)",
         "insert into USERS (IDU, NAIM, ROLE) values (13, 'guest', 2)"});
    const QString refused =
        QStringLiteral("Невозможно удалить пользователя \"guest\". Недостаточно прав.");
    for (const QString& login : {QStringLiteral("oper"), QStringLiteral("nobody\" or \"1")}) {
        login_ = login;
        const DeletionRunState state = Delete(
            ref_mode::Users, {Row(13, QStringLiteral("guest")), Row(12, QStringLiteral("oper"))});
        EXPECT_EQ(state.deleted, 0) << login.toStdString();
        EXPECT_EQ(messages().back(), refused);
    }
    EXPECT_EQ(messages().size(), 2);  // the loop stops at the first user
    login_ = QStringLiteral("admin");
    EXPECT_EQ(Delete(ref_mode::Users, {Row(13, QStringLiteral("guest"))}).deleted, 1);
    login_.clear();
    EXPECT_EQ(Delete(ref_mode::Users, {Row(12, QStringLiteral("oper"))}).deleted, 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from USERS where IDU>10")), 1);
}

TEST_F(DeletionRulesTest, AModeWithoutARulePassesItsRowsThrough) {
    const DeletionRunState state = Delete(ref_mode::PlanMenus, {Row(1, {}), Row(2, {})});
    EXPECT_EQ(state.deleted, 0);
    EXPECT_EQ(state.firstPosition, 1);
    EXPECT_TRUE(messages().isEmpty());
}

}  // namespace

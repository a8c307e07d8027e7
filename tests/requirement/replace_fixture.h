#pragma once

#include "common/shared_state.h"
#include "requirement/frm_form1.h"
#include "requirement/replace_line.h"
#include "tests/calc/calc_fixture.h"

// A soup (card 10) at lunch (meal 1) of day menu 1 for 30 eaters of type 1; working copy 5
// holds its butter row. Units: 1 кг (1000 g), 2 г, 3 шт (50 g). Products: 1 Масло (кг),
// 2 Маргарин (кг, no rule), 3 Яйцо (шт, whole units), 4 Сметана (г), 5 Соль (no unit).
// The soup's card: butter (line 100) with the variants margarine (101) and sour cream (102).
class ReplaceTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({
            "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
            "insert into ed_izmer (id, ename, koef) values (2, 'г', 1)",
            "insert into ed_izmer (id, ename, koef) values (3, 'шт', 50)",
            "insert into products (id, pname, id_ed_izmer, rule_okr) values (1, 'Масло', 1, 3)",
            "insert into products (id, pname, id_ed_izmer, rule_okr) values (2, 'Маргарин', 1, 0)",
            "insert into products (id, pname, id_ed_izmer, rule_okr) values (3, 'Яйцо', 3, 1)",
            "insert into products (id, pname, id_ed_izmer) values (4, 'Сметана', 2)",
            "insert into products (id, pname) values (5, 'Соль')",
            "insert into eating (id, ename) values (1, 'Обед')",
            "insert into eating (id, ename) values (2, 'Ужин')",
            "insert into type_meal (id, tname) values (7, 'Первые блюда')",
            "insert into type_eating (id, shname) values (1, 'Ясли')",
            "insert into card_recipes (id, cname) values (10, 'Суп')",
            "insert into recipes (id, id_card_recipes, id_product, iscard, brutto, netto, "
            "isVariant, id_mainCard) values (100, 10, 1, 0, 8, 7, 0, 0)",
            "insert into recipes (id, id_card_recipes, id_product, iscard, brutto, netto, "
            "isVariant, id_mainCard) values (101, 10, 2, 0, 10, 9, -1, 100)",
            "insert into recipes (id, id_card_recipes, id_product, iscard, brutto, netto, "
            "isVariant, id_mainCard) values (102, 10, 4, 0, 12, 12, -1, 100)",
            "insert into day_menu (id, ddate, id_type_menu) values (1, #03/05/2024#, 1)",
            "insert into day_menu_point (id, id_day_menu, id_eating, id_card_recipe) values "
            "(1, 1, 1, 10)",
            "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
            "(1, 1, 30)",
        });
        ResetLine();
    }

    // The working copy back to the butter row alone, the soup served at lunch only.
    static void ResetLine() {
        Run({"delete from menutr_point1", "delete from quantity_eating where id_day_menu_point=2",
             "delete from day_menu_point where id=2"});
        AddRow(1, 1, 20, 0.6, 18, 0.54);
        MenuTypeStatus = 2;
        ProductReplaced = false;
    }

    // A row of working copy 5 in the soup for eaters of type 1, output 250 g.
    static void AddRow(int product, int meal, double kol, double kolv, double kolN, double kolNv) {
        db().Execute(QStringLiteral("insert into menutr_point1 (idm1, id_product, id_card, "
                                    "id_eating, id_type_eating, kol, kolv, kolN, kolNv, output, "
                                    "ost) values (5, ?, 10, ?, 1, ?, ?, ?, ?, 250, 7)"),
                     {product, meal, kol, kolv, kolN, kolNv});
    }

    // The soup served at a second meal (supper, 20 eaters) under grouping by dish category:
    // the line's two rows have no meal.
    static void ServeAtTwoMeals() {
        Run(
            {"insert into day_menu_point (id, id_day_menu, id_eating, id_card_recipe) values "
             "(2, 1, 2, 10)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
             "(2, 1, 20)",
             "update menutr_point1 set id_eating=0"});
        AddRow(1, 0, 20, 0.4, 18, 0.36);
    }

    static ReplaceLine Line(bool byDishCategory = false) {
        ReplaceLine line{.workId = 5, .dayMenuId = 1};
        line.productId = 1;
        line.mealId = byDishCategory ? 7 : 1;
        line.cardId = 10;
        line.eaterTypeId = 1;
        line.byDishCategory = byDishCategory;
        line.date = QDate(2024, 3, 5);
        return line;
    }

    // The line as the requirement window hands it to the replacement dialog.
    static ReplacementDialogRequest HandOver(bool byDishCategory = false) {
        return {.line = Line(byDishCategory),
                .eaterCount = 30,
                .storeBalanceText = QStringLiteral("7 кг"),
                .needBruttoText = QStringLiteral("0,6 кг")};
    }

    static void StoreAccounting(bool on) {
        db().Execute(QStringLiteral("update inf set VestSkl=?"), {on ? -1 : 0});
    }

    // (product, kol, kolv, kolN, kolNv, output, id_eating) of the working copy's rows, by key.
    static QStringList Rows() {
        QStringList rows;
        jet::Recordset set = db().OpenRecordset(
            QStringLiteral("select id_product, kol, kolv, kolN, kolNv, output, id_eating, ost from "
                           "menutr_point1 where idm1=5 order by IDMP1"));
        for (; !set.EOF_(); set.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < set.fieldCount(); ++i) {
                fields << set.value(i).toString();
            }
            rows << fields.join(QLatin1Char(' '));
        }
        return rows;
    }
};

#pragma once

#include "tests/calc/calc_fixture.h"

// Two menu types: 1 "Основное" grouped by dish category, 2 "Сад" grouped by meal, each with
// two types of eaters (3 "1.5-3" and 4 "3-7" for menu type 2; 1 and 5 for menu type 1).
// Meals 1 "Завтрак" and 2 "Обед"; dishes 30 "Каша" (number 1, recipe 12), 31 "Суп" (2),
// 32 "Чай" (3) with their outputs for type 3; norms of type 3 in fnorms (idf 7).
class TabletTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"delete from eating", "delete from rasps_call", "delete from vitamin",
             "delete from card_vitamin", "delete from fnorms_vit", "delete from fnorms",
             "delete from sobblud", "delete from type_eating", "delete from type_menu",
             "delete from days", "delete from plan_menu",
             "insert into type_menu (id, tname, status, sumdolpotr) values (1, 'Основное', 1, 0)",
             "insert into type_menu (id, tname, status, sumdolpotr) values (2, 'Сад', 2, 0)",
             "insert into type_eating (id, shname, ename, status, id_type_menu) "
             "values (1, 'Ясли', 'Ясли', -1, 1)",
             "insert into type_eating (id, shname, ename, status, id_type_menu) "
             "values (5, 'Сотр', 'Сотрудники', -1, 1)",
             "insert into type_eating (id, shname, ename, status, id_type_menu) "
             "values (3, '1.5-3', '1.5-3', -1, 2)",
             "insert into type_eating (id, shname, ename, status, id_type_menu) "
             "values (4, '3-7', '3-7', -1, 2)",
             "insert into eating (id, ename) values (1, 'Завтрак')",
             "insert into eating (id, ename) values (2, 'Обед')",
             "insert into card_recipes (id, cname, [number], numrec, calories, protein, fat, "
             "carbohyd) values (30, 'Каша', '1', '12', 100, 3, 2, 15)",
             "insert into card_recipes (id, cname, [number], calories, protein, fat, carbohyd) "
             "values (31, 'Суп', '2', 50, 2, 1, 6)",
             "insert into card_recipes (id, cname, [number], calories, protein, fat, carbohyd) "
             "values (32, 'Чай', '3', 40, 0, 0, 10)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (30, 3, 150)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (31, 3, 200)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (32, 3, 180)",
             "insert into fnorms (idf, id_type_eating, nprotein, nfat, ncarbohyd, ncalories) "
             "values (7, 3, 40, 45, 180, 1300)"});
    }

    static void AddDay(int id, const QString& name, int menuType = 2) {
        db().Execute(QStringLiteral("insert into days (id, dname, id_type_menu) values (?, ?, ?)"),
                     {id, name, menuType});
    }
    static void Plan(int id, int day, int meal, int card) {
        db().Execute(QStringLiteral("insert into plan_menu (id, id_day, id_eating, "
                                    "id_card_recipes) values (?, ?, ?, ?)"),
                     {id, day, meal, card});
    }
    static void VolumeNorm(int eaterType, int meal, double low, double high, bool range) {
        db().Execute(QStringLiteral("insert into sobblud (id_type_eating, id_eating, objemMin, "
                                    "objemMax, status) values (?, ?, ?, ?, ?)"),
                     {eaterType, meal, low, high, range});
    }
    static void EnergyNorm(int meal, double low, double high, bool range) {
        db().Execute(QStringLiteral("insert into rasps_call (id_eating, proz1, proz2, status) "
                                    "values (?, ?, ?, ?)"),
                     {meal, low, high, range});
    }
    static void SetOutput(int card, double grams) {
        db().Execute(QStringLiteral("update output set output1=? where id_card_recipe=? and "
                                    "id_type_eating=3"),
                     {grams, card});
    }
};

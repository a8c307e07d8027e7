#pragma once

#include <sqlite3.h>

#include "tests/calc/calc_fixture.h"

// Makes the database refuse a write: `trigger` is a whole CREATE TRIGGER statement raising an
// abort, installed under the layer, which forgets what it knew of the file afterwards.
inline void InstallRefusal(const char* trigger) {
    ASSERT_EQ(sqlite3_exec(AppDatabase().handle(), trigger, nullptr, nullptr, nullptr), SQLITE_OK);
    AppDatabase().ForgetCachedSchema();
}

// A day menu of three dishes for three types of eaters: Ясли (20 eaters), Сад (10), Школа (0).
// Dish 40 (breakfast, soups) costs 50 per 100 g and has outputs 200/20/10, 150/20 and 150 for
// the three; dish 41 (lunch, mains) has no output for Школа; dish 42 (breakfast, mains).
class DayMenuTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"insert into type_menu (id, tname, status) values (1, 'Основное', 2)",
             "insert into type_eating (id, ename, shname, status, id_type_menu) values "
             "(1, 'Ясли', 'Я', -1, 1)",
             "insert into type_eating (id, ename, shname, status, id_type_menu) values "
             "(2, 'Сад', 'С', -1, 1)",
             "insert into type_eating (id, ename, shname, status, id_type_menu) values "
             "(3, 'Школа', 'Ш', -1, 1)",
             "insert into eating (id, ename) values (1, 'Завтрак')",
             "insert into eating (id, ename) values (2, 'Обед')",
             "insert into type_meal (id, tname) values (1, 'Супы')",
             "insert into type_meal (id, tname) values (2, 'Вторые')",
             "insert into card_recipes (id, cname, number, numrec, cost, fat, id_type_meal) "
             "values (40, 'Суп', '7', '12', 50, 2.5, 1)",
             "insert into card_recipes (id, cname, cost, fat, id_type_meal) values (41, "
             "'Каша', 30, 1, 2)",
             "insert into card_recipes (id, cname, cost, fat, id_type_meal) values (42, "
             "'Омлет', 10.005, 1, 2)",
             "insert into output (id_card_recipe, id_type_eating, output1, output2, output3) "
             "values (40, 1, 200, 20, 10)",
             "insert into output (id_card_recipe, id_type_eating, output1, output2) values (40, "
             "2, 150, 20)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (40, 3, 150)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (41, 1, 100)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (41, 2, 100)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (42, 1, 100)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (42, 2, 100)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (42, 3, 100)",
             "insert into day_menu (id, ddate, id_type_menu, nom) values (1, " + Day(0) +
                 ", 1, '1')",
             "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values "
             "(1, 40, 1, 1)",
             "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values "
             "(2, 41, 1, 2)",
             "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values "
             "(3, 42, 1, 1)"});
        for (int point = 1; point <= 3; ++point) {
            const int counts[] = {20, 10, 0};
            for (int eaters = 1; eaters <= 3; ++eaters) {
                db().Execute(QStringLiteral("insert into quantity_eating (id_day_menu_point, "
                                            "id_type_eating, quantity) values (?,?,?)"),
                             {point, eaters, counts[eaters - 1]});
            }
        }
        StoreRoundingDigits(2);
    }

    // "card:meal:day menu" of a day_menu_point row, and its numbers of eaters by type.
    static QString DishRow(int key) {
        jet::Recordset row =
            db().OpenRecordset("select * from day_menu_point where id=" + QString::number(key));
        return row.value(QStringLiteral("id_card_recipe")).toString() + ":" +
               row.value(QStringLiteral("id_eating")).toString() + ":" +
               row.value(QStringLiteral("id_day_menu")).toString();
    }
    static QStringList EaterCounts(int key) {
        QStringList counts;
        jet::Recordset rows = db().OpenRecordset(
            "select * from quantity_eating where id_day_menu_point=" + QString::number(key) +
            " order by id_type_eating");
        for (; !rows.EOF_(); rows.MoveNext()) {
            counts << rows.value(QStringLiteral("id_type_eating")).toString() + "=" +
                          rows.value(QStringLiteral("quantity")).toString();
        }
        return counts;
    }
};

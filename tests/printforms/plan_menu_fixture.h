#pragma once

#include "tests/printforms/printforms_fixture.h"

// The recipes of CalcTest on a plan menu "Основное" of two days: type 1 "Ясли"
// and type 2 "Сад" active, type 3 inactive. Пюре (card 10: potato, nested sauce
// with butter and carrot) has an output of 150 g for the nursery and 200 g for
// the garden; Суп (card 13, 80 g net potato) 250 g for the nursery only. Day 1:
// Пюре at breakfast and at lunch, Суп at lunch; day 2: Пюре at breakfast.
// Nursery norms: "Овощи" 50 g (potato, carrot), "Масло" 20 g (butter); none for
// the garden. Plan prices per kg: potato 90, butter 800, carrot none.
class PlanMenuFormsTest : public PrintFormsTest {
protected:
    void SetUp() override {
        PrintFormsTest::SetUp();
        AddRecipes();
        Run({"update type_eating set shname='Ясли' where id=1",
             "insert into type_eating (id, ename, shname, status, id_type_menu) "
             "values (2, 'Сад', "
             "'Сад', -1, 1)",
             "insert into type_eating (id, ename, shname, status, id_type_menu) "
             "values (3, "
             "'Старый', 'Ст', 0, 1)",
             "update type_menu set tname='Основное' where id=1",
             "update products set plpris=Null where id=3",
             "insert into card_recipes (id, cname) values (13, 'Суп')",
             "insert into output (id_card_recipe, id_type_eating, output1) values "
             "(10, 2, 200)",
             "insert into output (id_card_recipe, id_type_eating, output1) values "
             "(13, 1, 250)",
             "insert into eating (id, ename) values (1, 'Завтрак')",
             "insert into eating (id, ename) values (2, 'Обед')",
             "insert into days (id, dname, id_type_menu) values (1, 'Понедельник', "
             "1)",
             "insert into days (id, dname, id_type_menu) values (2, 'Вторник', 1)",
             "insert into plan_menu (id, id_day, id_eating, id_card_recipes) "
             "values (1, 1, 1, 10)",
             "insert into plan_menu (id, id_day, id_eating, id_card_recipes) "
             "values (2, 1, 2, 10)",
             "insert into plan_menu (id, id_day, id_eating, id_card_recipes) "
             "values (3, 1, 2, 13)",
             "insert into plan_menu (id, id_day, id_eating, id_card_recipes) "
             "values (4, 2, 1, 10)",
             "insert into norms (id_type_eating, norm, id_product, gname) values "
             "(1, 50, 1, "
             "'Овощи')",
             "insert into norms (id_type_eating, norm, id_product, gname) values "
             "(1, 50, 3, "
             "' Овощи ')",
             "insert into norms (id_type_eating, norm, id_product, gname) values "
             "(1, 20, 2, "
             "'Масло')"});
        AddLine(13, 1, 0, 100, 80);
    }
};

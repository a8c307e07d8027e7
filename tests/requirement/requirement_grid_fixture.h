#pragma once

#include "platform/flexgrid/flex_grid.h"
#include "requirement/requirement_grid.h"
#include "tests/calc/calc_fixture.h"

// A small working copy (key 7) of day menu 1:
// - "Пюре №5/12" (card 10, dish category "Вторые") at breakfast (meal 1) and at lunch (meal 2);
//   butter of its nested sauce booked under it; "Суп" (card 30, "Первые") at lunch;
// - types of eaters 1 "Ясли" and 2 " Сад " (blanks around the short name);
// - potatoes (kg, 2 decimals), butter (kg, no rule, zero quantities in the soup) and eggs (in
//   pieces of 40 g, whole units, 1,05 + 1 pieces for all eaters);
// - another copy (key 8) of the same dish whose lines must never show.
class RequirementGridTest : public CalcTest {
protected:
    static constexpr int kCopy = 7;

    void SetUp() override {
        CalcTest::SetUp();
        Run({
            "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
            "insert into ed_izmer (id, ename, koef) values (2, 'шт', 40)",
            "insert into products (id, pname, id_ed_izmer, rule_okr) values (1, 'Картофель', 1, 3)",
            "insert into products (id, pname, id_ed_izmer, rule_okr) values (2, 'Масло', 1, null)",
            "insert into products (id, pname, id_ed_izmer, rule_okr) values (4, 'Яйцо', 2, 1)",
            "insert into eating (id, ename) values (1, 'Завтрак')",
            "insert into eating (id, ename) values (2, 'Обед')",
            "insert into type_meal (id, tname) values (1, 'Первые')",
            "insert into type_meal (id, tname) values (2, 'Вторые')",
            "insert into card_recipes (id, cname, id_type_meal, number, numrec) "
            "values (10, 'Пюре', 2, '5', '12')",
            "insert into card_recipes (id, cname, id_type_meal) values (30, 'Суп', 1)",
            "insert into type_eating (id, ename, shname) values (1, 'Ясли', 'Ясли')",
            "insert into type_eating (id, ename, shname) values (2, 'Сад', ' Сад ')",
            "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) "
            "values (101, 1, 10, 1)",
            "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) "
            "values (102, 1, 10, 2)",
            "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) "
            "values (103, 1, 30, 2)",
            "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) "
            "values (101, 1, 10)",
            "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) "
            "values (101, 2, 20)",
            "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) "
            "values (102, 1, 10)",
            "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) "
            "values (103, 1, 15)",
            "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) "
            "values (103, 2, 5)",
            "insert into menutr1 (idm1, nk) values (7, 7)",
            "insert into menutm1 (idm1, id_day_menu) values (7, 1)",
        });
        // product, type of eaters, meal, dish, kol, kolN, kolv, kolNv, ost, output
        Line(8, 1, 1, 1, 10, 999, 999, 999, 999, 999, 999);
        Line(kCopy, 1, 1, 1, 10, 40, 30, 0.4, 0.3, 5, 150);
        Line(kCopy, 1, 2, 1, 10, 60, 45, 1.2, 0.9, 5, 200);
        Line(kCopy, 2, 1, 1, 10, 5, 5, 0.05, 0.05, 0.12345, 150);
        Line(kCopy, 1, 1, 2, 10, 40, 30, 0.4, 0.3, 5, 150);
        Line(kCopy, 4, 1, 2, 30, 20, 20, 1.05, 1.05, 3, 250);
        Line(kCopy, 4, 2, 2, 30, 20, 20, 1, 1, 3, 300);
        Line(kCopy, 2, 2, 2, 30, 0, 0, 0, 0, 0.12345, 300);
    }

    static void Line(int copy, int product, int eaterType, int meal, int card, double kol,
                     double kolN, double kolv, double kolNv, double ost, double output) {
        db().Execute(QStringLiteral("insert into menutr_point1 (idm1, id_product, id_type_eating, "
                                    "id_eating, id_card, kol, kolN, kolv, kolNv, ost, output) "
                                    "values (?,?,?,?,?,?,?,?,?,?,?)"),
                     {copy, product, eaterType, meal, card, kol, kolN, kolv, kolNv, ost, output});
    }

    // The grid as the window's refresh hands it to a view.
    static flexgrid::FlexGrid EmptyGrid() {
        flexgrid::FlexGrid grid;
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        return grid;
    }

    static RequirementGridRequest Request(int groupingKind,
                                          QuantityShown quantity = QuantityShown::Brutto) {
        RequirementGridRequest request;
        request.copyId = kCopy;
        request.groupingKind = groupingKind;
        request.quantity = quantity;
        return request;
    }

    // The rows of the grid's texts from row 1 on, cells joined by "|".
    static std::vector<QString> Texts(const flexgrid::FlexGrid& grid) {
        std::vector<QString> rows;
        for (int r = 1; r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.Cols(); ++c) {
                cells << grid.Text(r, c);
            }
            rows.push_back(cells.join(QLatin1Char('|')));
        }
        return rows;
    }

    static constexpr int kByMeals = 2;
};

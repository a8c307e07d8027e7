#pragma once

#include <optional>
#include <vector>

#include "orders/order_run.h"
#include "tests/calc/calc_fixture.h"

// A kindergarten with two menu types ordering potatoes: menu type 1 "Зимнее" (days 41..44,
// types of eaters 1 "Ясли" and 2 "Сад"), menu type 2 "Летнее" (days 51, 52, type of eaters 3
// "Лагерь"). Dish 10 "Пюре" holds 200 g potatoes (kg, rule 3) and 1 g salt (a unit without a
// factor) per 100 g; its output is 100 g for types 1 and 3 and 200 g for type 2. It is planned on
// days 41, 42 and 51. Stores 1 and 2 hold 3 kg (cost 30, older) and 1 kg (cost 35) of potatoes.
class OrdersTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({
            "delete from storages",
            "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
            "insert into ed_izmer (id, ename, koef) values (2, 'г', 1)",
            "insert into ed_izmer (id, ename, koef) values (3, 'пачка', 0)",
            "insert into products (id, pname, id_ed_izmer, rule_okr, plpris) values "
            "(1, 'Картофель', 1, 3, 20)",
            "insert into products (id, pname, id_ed_izmer, rule_okr, plpris) values "
            "(3, 'Соль', 3, 2, 5)",
            "insert into type_menu (id, tname) values (1, 'Зимнее')",
            "insert into type_menu (id, tname) values (2, 'Летнее')",
            "insert into type_eating (id, shname, status, id_type_menu) values (1, 'Ясли', -1, 1)",
            "insert into type_eating (id, shname, status, id_type_menu) values (2, 'Сад', -1, 1)",
            "insert into type_eating (id, shname, status, id_type_menu) values "
            "(3, 'Лагерь', -1, 2)",
            "insert into card_recipes (id, cname) values (10, 'Пюре')",
            "insert into output (id_card_recipe, id_type_eating, output1) values (10, 1, 100)",
            "insert into output (id_card_recipe, id_type_eating, output1) values (10, 2, 200)",
            "insert into output (id_card_recipe, id_type_eating, output1) values (10, 3, 100)",
            "insert into storages (IDSS, name) values (1, 'Склад 1')",
            "insert into storages (IDSS, name) values (2, 'Склад 2')",
            "insert into storage (id, id_product, quantity, id_ed_izmer, status, rddate, IDSS, "
            "cost) values (1, 1, 3, 1, -1, #01/10/2020#, 1, 30)",
            "insert into storage (id, id_product, quantity, id_ed_izmer, status, rddate, IDSS, "
            "cost) values (2, 1, 1, 1, -1, #02/10/2020#, 2, 35)",
        });
        for (int day : {41, 42, 43, 44}) {
            AddDay(day, 1);
        }
        AddDay(51, 2);
        AddDay(52, 2);
        AddLine(10, 1, 0, 200, 150);
        AddLine(10, 3, 0, 1, 1);
        for (int day : {41, 42, 51}) {
            db().Execute("insert into plan_menu (id_day, id_card_recipes) values (?, 10)", {day});
        }
    }

    static void AddDay(int id, int menuType) {
        db().Execute("insert into days (id, dname, id_type_menu) values (?,?,?)",
                     {id, QStringLiteral("День %1").arg(id), menuType});
    }

    // A settings row and its counts of eaters as (type of eaters, count) pairs.
    static void AddSettings(int id, int menuType, int store, int days,
                            std::initializer_list<std::pair<int, int>> counts) {
        db().Execute("insert into AvtZak (IDAvt, id_storge, id_type_menu, day) values (?,?,?,?)",
                     {id, store, menuType, days});
        for (const auto& [eaterType, count] : counts) {
            db().Execute("insert into AvtZak_Point (IDAvt, id_type_eating, kol) values (?,?,?)",
                         {id, eaterType, count});
        }
    }

    // Ports that record what the run shows: each day dialog answers with the next queued day
    // (the preselected or first day when none is queued; nothing for a queued 0).
    struct RunRecorder {
        std::vector<OrderDayChoice> choices;
        std::vector<std::int32_t> shownOrders;
        std::vector<std::int32_t> answers;

        OrderRunPorts ports() {
            return {[this](const OrderDayChoice& choice) -> std::optional<std::int32_t> {
                        choices.push_back(choice);
                        if (choices.size() <= answers.size()) {
                            const std::int32_t answer = answers[choices.size() - 1];
                            return answer == 0 ? std::nullopt : std::optional(answer);
                        }
                        return choice.preselectedDayId != 0 ? choice.preselectedDayId
                                                            : choice.days.front().id;
                    },
                    [this](std::int32_t orderId) { shownOrders.push_back(orderId); }};
        }
    };
};

#pragma once

#include <optional>

#include "tests/analysis/analysis_fixture.h"

// Day menu 1 of today, menu type 1 with the active types of eaters 1 "Ясли" and 2 "Сад"; units
// 1 "г" and 2 "кг"; dishes hold one product line each and give 100 g per portion to both types.
class DayMenuExpenseTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'г', 1)",
             "insert into ed_izmer (id, ename, koef) values (2, 'кг', 1000)",
             "insert into day_menu (id, ddate, id_type_menu) values (1, " + Day(0) + ", 1)"});
        AddMenuType(1);
        AddEaterType(1, 1, QStringLiteral("Ясли"));
        AddEaterType(2, 1, QStringLiteral("Сад"));
    }

    static void Product(int id, const QString& name, int unit, const jet::Value& rule = 3) {
        db().Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer, rule_okr) "
                                    "values (?,?,?,?)"),
                     {id, name, unit, rule});
    }
    // Dish `card` of `grams` of `product` per portion, served to `first` eaters of type 1 and
    // `second` of type 2 (no count row for a type given -1).
    static void Dish(int card, int product, double grams, int first, int second = -1) {
        AddCard(card, QStringLiteral("Блюдо %1").arg(card));
        AddLine(card, product, 0, grams, grams);
        AddOutput(card, 1, 100);
        AddOutput(card, 2, 100);
        db().Execute(QStringLiteral("insert into day_menu_point (id, id_day_menu, id_card_recipe, "
                                    "id_eating) values (?, 1, ?, 1)"),
                     {card, card});
        for (const auto& [type, eaters] : {std::pair{1, first}, std::pair{2, second}}) {
            if (eaters >= 0) {
                db().Execute(QStringLiteral("insert into quantity_eating (id_day_menu_point, "
                                            "id_type_eating, quantity) values (?,?,?)"),
                             {card, type, eaters});
            }
        }
    }
    // An opening lot of yesterday, sold by today plus `saleBy` days when given.
    static void Lot(int id, int product, int unit, const jet::Value& quantity,
                    std::optional<int> saleBy = std::nullopt) {
        db().Execute(QStringLiteral("insert into storage (id, id_product, id_ed_izmer, quantity, "
                                    "cost, status, idss, rddate, date_realization) values "
                                    "(?,?,?,?,10,-1,1,") +
                         Day(-1) + QStringLiteral(",") +
                         (saleBy ? Day(*saleBy) : QStringLiteral("null")) + QStringLiteral(")"),
                     {id, product, unit, quantity});
    }
};

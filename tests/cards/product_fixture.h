#pragma once

#include "cards/nutrient_panel.h"
#include "cards/product_fields.h"
#include "cards/product_store.h"
#include "common/program_variables.h"
#include "common/shared_state.h"
#include "tests/calc/calc_fixture.h"

// A made database with two product groups, a unit, the vitamins 5 "C" and 2 "B1" and the
// product 10 "Молоко" with one vitamin amount.
class ProductTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"DELETE FROM vitamin", "DELETE FROM product_group", "DELETE FROM ed_izmer",
             "DELETE FROM valuta",
             "INSERT INTO vitamin (id, vname, shname) VALUES (5, 'Витамин C', 'C')",
             "INSERT INTO vitamin (id, vname, shname) VALUES (2, 'Витамин B1', 'B1')",
             "INSERT INTO product_group (id, pname) VALUES (1, 'Молочные')",
             "INSERT INTO product_group (id, pname) VALUES (2, 'Овощи')",
             "INSERT INTO ed_izmer (id, ename) VALUES (1, 'кг')",
             "INSERT INTO products (id, pname, id_product_group, id_ed_izmer, schif, time_storage, "
             "time_period, rule_okr, procNe, plpris, P_NDS, protein, fat, carbohyd, calories) "
             "VALUES (10, 'Молоко', 1, 1, 'M1', 3, 2, 3, 0, 75.5, 10, 2.8, 3.2, 4.7, 58)",
             "INSERT INTO vitamin_quantity (id_product, id_vitamin, quantity) VALUES (10, 2, 0.04)"});
        ProductCardId = ProductCardGroupId = 0;
        CopyRowFlag = false;
        DialogConfirmed = 0;
        formFields_ = cards::ProductFormFields(QString());
        entries_ = cards::NutrientEntries(db(), false);
    }

    // A complete new product "Кефир" of group 1, unit 1, kept 5 days, rounded to tenths.
    static cards::ProductCardValues Kefir() {
        cards::ProductCardValues values;
        values.fields = {{"Молочные", true, 1}, {"Кефир", false, 0}, {"кг", true, 1},
                         {"K7", false, 0},      {"5", false, 0},     {"сут.", true, 2},
                         {"десятых (1,5)", true, 2}, {"0", false, 0}, {"62,5", false, 0},
                         {"", false, 0}};
        // Proteins, fats, carbohydrates, calories, then the vitamins 2 (B1) and 5 (C).
        values.nutrients = {"2,9", "2,5", "4", "51", "0,03", ""};
        return values;
    }

    std::vector<cards::FormField> formFields_;
    std::vector<cards::NutrientEntry> entries_;
};

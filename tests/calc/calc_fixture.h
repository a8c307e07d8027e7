#pragma once

#include <QDate>
#include <initializer_list>

#include "common/app_database.h"
#include "common/program_values.h"
#include "common/query_helpers.h"
#include "common/shared_state.h"
#include "platform/jet/querydefs.h"
#include "tests/db/database_fixture.h"

// A database made as the program makes one, open as the working database, with the
// program-wide values of a fresh run.
class CalcTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        SetAppDatabase(Open(MakeDatabase()));
        CurrentRecordId = 0;
        CopyRowFlag = false;
    }

    static jet::Database& db() { return AppDatabase(); }

    static void Run(std::initializer_list<QString> statements) {
        for (const QString& sql : statements) {
            db().Execute(sql);
        }
    }

    static jet::Value Value(const QString& sql, const QString& field) {
        return LookupValue(db(), sql, field);
    }
    static double Number(const QString& sql, const QString& field) {
        return Value(sql, field).toDouble();
    }
    static int Count(const QString& sql) { return CountRecords(db(), sql); }

    // "#MM/dd/yyyy#" of today plus `days`, with an optional time.
    static QString Day(int days, const QString& time = {}) {
        return QLatin1Char('#') +
               QDate::currentDate().addDays(days).toString(QStringLiteral("MM/dd/yyyy")) +
               (time.isEmpty() ? QString() : QLatin1Char(' ') + time) + QLatin1Char('#');
    }

    // Units, products and cards shared by the recipe tests:
    // unit 1 "кг" (1000 g); products 1 Картофель, 2 Масло, 3 Морковь (per 100 g compositions);
    // card 10 "Пюре" holds 40 g potato and 50 g of card 11 "Соус" (plus a comment and a
    // variant line); card 11 holds 10 g butter and 40 g of card 12 "Основа"; card 12 holds
    // 50 g carrot. Cards 20 and 21 nest each other. Type of eaters 1 (menu type 1) has an
    // output of 150 g for card 10.
    static void AddRecipes() {
        Run({
            "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
            "insert into products (id, pname, id_ed_izmer, fat, protein, carbohyd, calories, "
            "procNe, plpris, rule_okr) values (1, 'Картофель', 1, 0.4, 2, 16, 80, 25, 90, 3)",
            "insert into products (id, pname, id_ed_izmer, fat, protein, carbohyd, calories, "
            "procNe, plpris, rule_okr) values (2, 'Масло', 1, 80, 1, 1, 750, 0, 800, 3)",
            "insert into products (id, pname, id_ed_izmer, fat, protein, carbohyd, calories, "
            "procNe, plpris, rule_okr) values (3, 'Морковь', 1, 0, 1, 7, 35, 20, 40, 3)",
            "insert into type_menu (id, tname, status) values (1, 'Основное', 1)",
            "insert into type_eating (id, ename, status, id_type_menu) values (1, 'Ясли', -1, 1)",
            "insert into card_recipes (id, cname) values (10, 'Пюре')",
            "insert into card_recipes (id, cname) values (11, 'Соус')",
            "insert into card_recipes (id, cname) values (12, 'Основа')",
            "insert into card_recipes (id, cname) values (20, 'Круг А')",
            "insert into card_recipes (id, cname) values (21, 'Круг Б')",
            "insert into output (id_card_recipe, id_type_eating, output1) values (10, 1, 150)",
        });
        AddLine(10, 1, 0, 40, 30);
        AddLine(10, 11, -1, 50, 50);
        AddLine(10, 2, 0, 99, 99, -1, 0);
        AddLine(10, 3, 0, 99, 99, 0, -1);
        AddLine(11, 2, 0, 10, 10);
        AddLine(11, 12, -1, 40, 40);
        AddLine(12, 3, 0, 50, 50);
        AddLine(20, 1, 0, 10, 10);
        AddLine(20, 21, -1, 50, 50);
        AddLine(21, 2, 0, 20, 20);
        AddLine(21, 20, -1, 50, 50);
    }

    static void AddLine(int card, int product, int isCard, double brutto, double netto,
                        int isComment = 0, int isVariant = 0) {
        db().Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, iscard, "
                                    "brutto, netto, iscomment, isvariant) values (?,?,?,?,?,?,?)"),
                     {card, product, isCard, brutto, netto, isComment, isVariant});
    }
};

#pragma once

#include <sqlite3.h>

#include "requirement/requirement_state.h"
#include "tests/requirement/published_copy.h"
#include "tests/calc/calc_fixture.h"

// The recipes of CalcTest (card 10 holds card 11, which holds card 12) and a day menu of today
// for them, with the working-copy values of a fresh run:
// types of eaters 1 Ясли and 2 Сад (counted) and 3 Школа (switched off); card 10 has outputs
// 150 and 200 for the first two; card 13 "Омлет" (output 100 for Ясли) holds eggs in pieces
// (unit "шт" of 40 g) and in kilograms, both rounded to whole units; card 14 "Чай" (output 200
// for Школа) holds sugar without a rounding rule.
// Day menu 1 (number 7, cost 123.5): card 10 at breakfast for 20 Ясли, 10 Сад and no Школа;
// card 13 at lunch for 25 Ясли; card 14 at lunch for 5 Школа; card 10 again at lunch for 4 Ясли.
class RequirementTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        AddRecipes();
        Run({"insert into ed_izmer (id, ename, koef) values (2, 'шт', 40)",
             "insert into ed_izmer (id, ename, koef) values (3, 'г', 1)",
             "insert into products (id, pname, id_ed_izmer, rule_okr) values (4, 'Яйцо', 2, 1)",
             "insert into products (id, pname, id_ed_izmer, rule_okr) values (5, 'Меланж', 1, 1)",
             "insert into products (id, pname, id_ed_izmer, rule_okr) values (6, 'Сахар', 1, 0)",
             "insert into type_eating (id, ename, status, id_type_menu) values (2, 'Сад', -1, 1)",
             "insert into type_eating (id, ename, status, id_type_menu) values (3, 'Школа', 0, 1)",
             "insert into card_recipes (id, cname) values (13, 'Омлет')",
             "insert into card_recipes (id, cname) values (14, 'Чай')",
             "insert into output (id_card_recipe, id_type_eating, output1) values (10, 2, 200)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (13, 1, 100)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (14, 3, 200)",
             "insert into eating (id, ename) values (1, 'Завтрак')",
             "insert into eating (id, ename) values (2, 'Обед')",
             "insert into day_menu (id, ddate, id_type_menu, nom, sum, status) values (1, " +
                 Day(0) + ", 1, '7', 123.5, 0)"});
        AddLine(13, 4, 0, 40, 36);
        AddLine(13, 5, 0, 12.3, 10);
        AddLine(14, 6, 0, 10, 10);
        AddDish(1, 10, 1, {{1, 20}, {2, 10}, {3, 0}});
        AddDish(2, 13, 2, {{1, 25}});
        AddDish(3, 14, 2, {{3, 5}});
        AddDish(4, 10, 2, {{1, 4}});
        RequirementDayMenuId = 1;
        WorkingCopyId = 0;
        RequirementIsNew = false;
        ExcludedExpenseId = 0;
        MenuTypeStatus = 0;
    }

    static void AddDish(int point, int card, int meal,
                        std::initializer_list<std::pair<int, int>> eaters) {
        db().Execute(QStringLiteral("insert into day_menu_point (id, id_day_menu, id_card_recipe, "
                                    "id_eating) values (?, 1, ?, ?)"),
                     {point, card, meal});
        for (const auto& [type, count] : eaters) {
            db().Execute(QStringLiteral("insert into quantity_eating (id_day_menu_point, "
                                        "id_type_eating, quantity) values (?,?,?)"),
                         {point, type, count});
        }
    }

    // An opening lot of `quantity` in `unit`, in store `store`.
    static void AddLot(int lot, int product, int unit, double quantity, int store = 1) {
        db().Execute(QStringLiteral("insert into storage (id, id_product, id_ed_izmer, quantity, "
                                    "status, idss) values (?,?,?,?,-1,?)"),
                     {lot, product, unit, quantity, store});
    }
    // An approved expense document dated today plus `days` (at `time`), issuing `quantity`
    // of lot `lot`.
    static void AddExpense(int document, int lot, double quantity, int days = 0,
                           const QString& time = {}) {
        if (Count("select * from expence_docum where id=" + QString::number(document)) == 0) {
            Run({"insert into expence_docum (id, ddate, status) values (" +
                 QString::number(document) + ", " + Day(days, time) + ", -1)"});
        }
        db().Execute(QStringLiteral("insert into expense (id_storage, quantity, id_expence_docum) "
                                    "values (?,?,?)"),
                     {lot, quantity, document});
    }

    // The lines of a working copy, in order: "card/type/meal/product: kol kolN kolv kolNv
    // output ost".
    static QStringList Lines(int copy) {
        QStringList lines;
        jet::Recordset rows = db().OpenRecordset(
            "select * from menutr_point1 where idm1=" + QString::number(copy) + " order by idmp1");
        for (; !rows.EOF_(); rows.MoveNext()) {
            QStringList values;
            for (const char* field : {"kol", "kolN", "kolv", "kolNv", "output", "ost"}) {
                values << rows.value(QString::fromLatin1(field)).toString();
            }
            lines << QStringLiteral("%1/%2/%3/%4: ")
                             .arg(rows.value(QStringLiteral("id_card")).toString(),
                                  rows.value(QStringLiteral("id_type_eating")).toString(),
                                  rows.value(QStringLiteral("id_eating")).toString(),
                                  rows.value(QStringLiteral("id_product")).toString()) +
                         values.join(QLatin1Char(' '));
        }
        return lines;
    }

    static int Rows(const QString& table) { return Count("select * from " + table); }

    // Runs SQL on the connection itself (a trigger that refuses a write, say).
    static void RunUnderTheLayer(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db().handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
        db().ForgetCachedSchema();
    }
};

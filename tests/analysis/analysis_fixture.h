/*
 * Gives the analysis tests short helpers that insert one kind of row each into the test database,
 * and two that turn analysis rows back into plain texts for comparison. The rows are linked only
 * by the ids a test passes: days and types of eaters name a menu type, plan rows name a day and a
 * card, and outputs and norms name a type of eaters. A test must therefore use the same ids
 * throughout.
 */
#pragma once

#include <vector>

#include "analysis/analysis_rows.h"
#include "tests/calc/calc_fixture.h"

// A plan menu to analyse, built row by row; the tests name only what they check.
class AnalysisTest : public CalcTest {
protected:
    // Status 2 makes the type one grouped by meals; a test that needs grouping by dish categories
    // inserts its own row with status 1.
    static void AddMenuType(int id, const QString& name = QStringLiteral("Основное")) {
        db().Execute(QStringLiteral("insert into type_menu (id, tname, status, allDays) values "
                                    "(?, ?, 2, -1)"),
                     {id, name});
    }
    // The one text fills both the full and the short name.
    static void AddEaterType(int id, int menuType, const QString& shname, int status = -1) {
        db().Execute(QStringLiteral("insert into type_eating (id, ename, shname, status, "
                                    "id_type_menu) values (?, ?, ?, ?, ?)"),
                     {id, shname, shname, status, menuType});
    }
    // `count` days "День 1" ... of the menu type, from id `firstId`.
    static std::vector<int> AddDays(int menuType, int count, int firstId) {
        // AddDays(1, 3, 100) stores days 100, 101 and 102, named "День 1" to "День 3", and returns
        // those ids in that order.
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) {
            db().Execute(
                QStringLiteral("insert into days (id, dname, id_type_menu) values (?, ?, ?)"),
                {firstId + i, QStringLiteral("День %1").arg(i + 1), menuType});
            ids.push_back(firstId + i);
        }
        return ids;
    }
    static void AddProduct(int id, const QString& name, const jet::Value& rule = 3) {
        db().Execute(QStringLiteral("insert into products (id, pname, rule_okr) values (?, ?, ?)"),
                     {id, name, rule});
    }
    // Each card gets the same 100 calories and 10 protein, so expected sums follow from the number
    // of dishes. The brackets are needed because number is a reserved word in Jet SQL.
    static void AddCard(int id, const QString& name, const jet::Value& number = {},
                        const jet::Value& recipe = {}) {
        db().Execute(QStringLiteral("insert into card_recipes (id, cname, [number], numrec, "
                                    "calories, protein) values (?, ?, ?, ?, 100, 10)"),
                     {id, name, number, recipe});
    }
    static void AddOutput(int card, int eaterType, int grams) {
        db().Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                    "output1) values (?, ?, ?)"),
                     {card, eaterType, grams});
    }
    // The card comes before the meal here, but after it in the column list.
    static void AddPlan(int day, int card, const jet::Value& meal = 1) {
        db().Execute(QStringLiteral("insert into plan_menu (id_day, id_eating, id_card_recipes) "
                                    "values (?, ?, ?)"),
                     {day, meal, card});
    }
    static void AddNorm(int eaterType, int product, double norm, const QString& group) {
        db().Execute(QStringLiteral("insert into norms (id_type_eating, id_product, norm, gname) "
                                    "values (?, ?, ?, ?)"),
                     {eaterType, product, norm, group});
    }

public:
    // Column texts of a row from column 1 on.
    static QStringList Texts(const AnalysisRow& row) {
        QStringList texts;
        // Starts at 1 to leave out column 0; a row with one cell or none gives an empty list.
        for (std::size_t i = 1; i < row.cells.size(); ++i) {
            texts << row.cells[i].text;
        }
        return texts;
    }
    // Counts columns from 0, unlike Texts, and needs that column to exist in each row.
    static QStringList Column(const AnalysisRows& rows, int column) {
        QStringList texts;
        for (const AnalysisRow& row : rows) {
            texts << row.cells[static_cast<std::size_t>(column)].text;
        }
        return texts;
    }
};

#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

// A statement of SQLite's own dialect, prepared at once; a text SQLite refuses ends the run.
struct HandStatement {
    HandStatement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &handle, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
    }
    ~HandStatement() { sqlite3_finalize(handle); }
    HandStatement(const HandStatement&) = delete;
    HandStatement& operator=(const HandStatement&) = delete;
    sqlite3_stmt* handle = nullptr;
};

// The program's expansion of a day menu's dishes into products written straight for SQLite:
// for one type of eaters, the product lines of the day's dishes and of every nested card
// (found card by card, a card met again on its own path adding nothing) as one UNION ALL text
// with the program's columns: id, kol1, kol1N, tid, id_card_recipe, brut, quantity.
class HandDayMenuExpansion {
public:
    explicit HandDayMenuExpansion(sqlite3* db)
        : nestedOfDishes_(
              db,
              "SELECT r.id_product, r.netto*o.output1/100.0, qe.quantity, dmp.id_card_recipe FROM"
              " quantity_eating qe, type_eating t, recipes r, output o, day_menu_point dmp WHERE"
              " qe.quantity>0 AND r.iscomment<>-1 AND r.isvariant<>-1 AND r.iscard=-1 AND NOT"
              " t.status=0 AND qe.id_day_menu_point=dmp.id AND qe.id_type_eating=t.id AND"
              " t.id=o.id_type_eating AND dmp.id_card_recipe=r.id_card_recipes AND"
              " dmp.id_card_recipe=o.id_card_recipe AND dmp.id_day_menu=?1 AND t.id=?2"),
          nestedOfCard_(db,
                        "SELECT id_product, netto*?2/100.0 FROM recipes WHERE id_card_recipes=?1"
                        " AND iscard=-1 AND iscomment=0 AND isvariant=0") {}

    std::string Text(int dayMenuId, int type) {
        const std::string eaters = std::to_string(type);
        std::string text =
            "SELECT p.id AS id, brutto*output1/100.0 AS kol1, netto*output1/100.0 AS kol1N,"
            " t.id AS tid, dmp.id_card_recipe, brutto*output1/100.0 AS brut, qe.quantity"
            " FROM quantity_eating qe, type_eating t, recipes r, output o, day_menu_point dmp,"
            " products p WHERE qe.quantity>0 AND iscomment<>-1 AND isvariant<>-1 AND iscard=0"
            " AND qe.id_day_menu_point=dmp.id AND qe.id_type_eating=t.id AND"
            " t.id=o.id_type_eating AND dmp.id_card_recipe=r.id_card_recipes AND NOT"
            " t.status=0 AND dmp.id_card_recipe=o.id_card_recipe AND dmp.id_day_menu=" +
            std::to_string(dayMenuId) + " AND t.id=" + eaters + " AND p.id=r.id_product";
        sqlite3_stmt* dishes = nestedOfDishes_.handle;
        sqlite3_bind_int(dishes, 1, dayMenuId);
        sqlite3_bind_int(dishes, 2, type);
        std::vector<std::tuple<long long, double, int, long long>> nested;
        while (sqlite3_step(dishes) == SQLITE_ROW) {
            nested.emplace_back(sqlite3_column_int64(dishes, 0), sqlite3_column_double(dishes, 1),
                                sqlite3_column_int(dishes, 2), sqlite3_column_int64(dishes, 3));
        }
        sqlite3_reset(dishes);
        std::vector<long long> path;
        for (const auto& [card, grams, quantity, dish] : nested) {
            path.assign(1, dish);
            AppendNestedCard(eaters, std::to_string(quantity), card, grams, path, text);
        }
        return text;
    }

private:
    void AppendNestedCard(const std::string& type, const std::string& eaters, long long card,
                          double grams, std::vector<long long>& path, std::string& text) {
        if (std::find(path.begin(), path.end(), card) != path.end()) {
            return;
        }
        char multiplier[32];
        std::snprintf(multiplier, sizeof multiplier, "%.9g", grams);
        text += std::string(" UNION ALL SELECT id_product, brutto*") + multiplier +
                "/100.0, netto*" + multiplier + "/100.0, '" + type + "', id_card_recipes, '', '" +
                eaters +
                "' FROM recipes WHERE iscard=0 AND iscomment<>-1 AND isvariant<>-1 AND "
                "id_card_recipes=" +
                std::to_string(card);
        sqlite3_stmt* lines = nestedOfCard_.handle;
        std::vector<std::pair<long long, double>> inner;
        sqlite3_bind_int64(lines, 1, card);
        sqlite3_bind_double(lines, 2, grams);
        while (sqlite3_step(lines) == SQLITE_ROW) {
            inner.emplace_back(sqlite3_column_int64(lines, 0), sqlite3_column_double(lines, 1));
        }
        sqlite3_reset(lines);
        path.push_back(card);
        for (const auto& [id, nestedGrams] : inner) {
            if (id != card) {
                AppendNestedCard(type, eaters, id, nestedGrams, path, text);
            }
        }
        path.pop_back();
    }

    HandStatement nestedOfDishes_;
    HandStatement nestedOfCard_;
};

/*
 * Builds a norms analysis by running hand-written SQL on one SQLite connection: how much of each
 * product the menu plans per day for an eater type, set against the norm for it. Control runs from
 * choosing the days, through filling vremTablAnaliz with direct and nested-card products, to
 * totals in ccTotals, comparison in jjj and finally the report rows. These tables are shared state
 * on the connection and are rebuilt in that order, so each step relies on the one before. The
 * connection must provide the JETTEXT collation, and an SQLite error caught by the helpers ends
 * the process.
 */
#include "decade_hand_reports.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "analysis/norm_groups.h"
#include "platform/jet/value.h"

namespace {

// Reads the connection's latest error, so it has to run before any other call on the handle. The
// exit does not unwind the stack, so a transaction still open is never committed.
[[noreturn]] void Fail(sqlite3* h) {
    std::fprintf(stderr, "hand-written side: %s\n", sqlite3_errmsg(h));
    std::exit(1);
}

// Owns one prepared statement from construction to finalize; copying is deleted because two owners
// would finalize it twice. Only the first statement of the text is compiled, so batches go through
// Exec.
struct Query {
    Query(sqlite3* h, const std::string& sql) : h(h) {
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            Fail(h);
        }
    }
    ~Query() { sqlite3_finalize(s); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    // True while a row is ready to read, false once the statement has finished. Every other
    // result, a busy database included, goes to Fail.
    bool Step() {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            Fail(h);
        }
        return rc == SQLITE_ROW;
    }
    // For statements that return no rows: one step does all the work, and the reset lets the next
    // values be bound.
    void Run() {
        Step();
        sqlite3_reset(s);
    }
    int Whole(int column) const { return sqlite3_column_int(s, column); }
    double Number(int column) const { return sqlite3_column_double(s, column); }
    // A NULL column comes back as a null pointer with length 0, which gives an empty string.
    QString Text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                                 sqlite3_column_bytes(s, column));
    }
    sqlite3* h;
    sqlite3_stmt* s = nullptr;
};

void Exec(sqlite3* h, const std::string& sql) {
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(h);
    }
}

// The days the analysis runs over: all of the menu type's, or as many as its settings say
// from the day they name.
std::string DayFilter(sqlite3* h, int menuTypeId, int& dayCount) {
    // The whole menu type is used when its row is missing, allDays is NULL or non-zero, countDays
    // is not positive, or no day matches.
    Query settings(h, "SELECT allDays, sDay, countDays FROM type_menu WHERE id = " +
                          std::to_string(menuTypeId));
    if (settings.Step() && sqlite3_column_type(settings.s, 0) != SQLITE_NULL &&
        settings.Whole(0) == 0 && settings.Whole(2) > 0) {
        // Days are counted by existing ids, not by id distance. With sDay 12, countDays 3 and ids
        // 10, 12, 15, 16, 20, the filter becomes " AND pm.id_day IN (12,15,16)". If only two days
        // remain, dayCount is 2, so the averages divide by the days really found.
        Query days(h, "SELECT id FROM days WHERE id_type_menu = " + std::to_string(menuTypeId) +
                          " AND id >= " + std::to_string(settings.Whole(1)) +
                          " ORDER BY id LIMIT " + std::to_string(settings.Whole(2)));
        std::string filter;
        dayCount = 0;
        while (days.Step()) {
            filter +=
                (filter.empty() ? " AND pm.id_day IN (" : ",") + std::to_string(days.Whole(0));
            ++dayCount;
        }
        if (dayCount > 0) {
            return filter + ")";
        }
    }
    // An empty filter is enough for all days, because the queries that take it already join days
    // to the menu type. A count of 0 tells the caller to stop before it divides by it.
    Query count(h, "SELECT count(id) FROM days WHERE id_type_menu = " + std::to_string(menuTypeId));
    dayCount = count.Step() ? count.Whole(0) : 0;
    return {};
}

// A single-precision number as its seven-digit text reads back.
double Single(double value) {
    // The float nearest 0.1 widens to about 0.10000000149; its seven-digit text is "0.1", which
    // reads back as the double nearest 0.1. This keeps the widening noise out of the SQL rounding.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(static_cast<float>(value)));
    return std::strtod(text, nullptr);
}

// SQL for the number of decimals a product is rounded to: rule_okr 1 gives 0, 3 gives 2, and zero,
// negative or NULL gives 3. A query that embeds it must alias products as p.
const std::string kDigits = "CASE WHEN p.rule_okr > 0 THEN p.rule_okr - 1 ELSE 3 END";

// The products of a nested card and of every card nested in it, on every plan row of the dish.
void AddNestedCard(sqlite3* h, Query& deeper, Query& insert, int dish, int card, float grams,
                   std::vector<int>& path) {
    // The path holds the cards from the dish down to here, so a card that contains itself,
    // directly or further down, stops the recursion. A card reached through two separate branches
    // is still added twice, since it leaves the path on return.
    for (const int on : path) {
        if (on == card) {
            return;
        }
    }
    path.push_back(card);
    sqlite3_bind_double(insert.s, 1, Single(grams));
    sqlite3_bind_int(insert.s, 2, card);
    // The dish stays the same at every depth, because plan rows are looked up by the dish and not
    // by the nested card.
    sqlite3_bind_int(insert.s, 3, dish);
    insert.Run();
    // Both statements are shared by all levels of the recursion. The nested cards are therefore
    // read out in full and the statement reset before descending; a deeper call would otherwise
    // rebind it in the middle of this loop.
    std::vector<std::pair<int, float>> nested;
    sqlite3_bind_double(deeper.s, 1, Single(grams));
    sqlite3_bind_int(deeper.s, 2, card);
    while (deeper.Step()) {
        nested.emplace_back(deeper.Whole(0), static_cast<float>(deeper.Number(1)));
    }
    sqlite3_reset(deeper.s);
    for (const auto& [id, nestedGrams] : nested) {
        AddNestedCard(h, deeper, insert, dish, id, nestedGrams, path);
    }
    path.pop_back();
}

// Works in two passes for one eater type: products listed directly in a dish, then those reached
// through nested cards. The days text is pasted into each WHERE clause and needs plan_menu aliased
// as pm.
void AddPlan(sqlite3* h, int menuTypeId, int eaterType, const std::string& days) {
    const std::string type = std::to_string(eaterType);
    const std::string menu = std::to_string(menuTypeId);
    // Recipe amounts are scaled by the output for this eater type: netto 50 with output1 200 gives
    // 100. Each plan row adds its own rows, so a dish planned on two days counts twice.
    Exec(h,
         "INSERT INTO vremTablAnaliz (tid, pid, pname, plano, dname, shname, id_eating, tname, "
         "did) SELECT t.id, p.id, p.pname, round(r.netto * o.output1 / 100.0, " +
             kDigits +
             "), d.dname, t.shname, pm.id_eating, m.tname, d.id FROM type_menu m JOIN days d ON "
             "d.id_type_menu = m.id JOIN plan_menu pm ON pm.id_day = d.id JOIN card_recipes c ON "
             "c.id = pm.id_card_recipes JOIN output o ON o.id_card_recipe = pm.id_card_recipes "
             "JOIN type_eating t ON t.id = o.id_type_eating JOIN recipes r ON r.id_card_recipes "
             "= pm.id_card_recipes JOIN products p ON p.id = r.id_product WHERE r.iscard = 0 AND "
             "r.iscomment <> -1 AND r.isvariant <> -1 AND t.status = -1 AND m.id = "
             "t.id_type_menu AND t.id = " +
             type + " AND m.id = " + menu + days);
    // DISTINCT reduces a dish planned on several days to one line per nested card. The later
    // insert joins back to every plan row of the dish, so without it a dish on two days would be
    // counted four times.
    Query nestedOfDishes(
        h,
        "SELECT DISTINCT r.id, pm.id_card_recipes, r.id_product, round(r.netto * o.output1 / "
        "100.0, 4) FROM card_recipes p, recipes r, plan_menu pm, type_eating t, card_recipes "
        "c, days d, output o, type_menu m WHERE r.iscard = -1 AND r.id_product = p.id AND "
        "r.iscomment <> -1 AND r.isvariant <> -1 AND t.status = -1 AND r.id_card_recipes = "
        "pm.id_card_recipes AND pm.id_card_recipes = c.id AND pm.id_day = d.id AND "
        "o.id_card_recipe = c.id AND m.id = t.id_type_menu AND d.id_type_menu = m.id AND "
        "o.id_type_eating = t.id AND t.id = " +
            type + " AND m.id = " + menu + days + " ORDER BY 2, 1");
    std::vector<std::tuple<int, int, float>> lines;  // dish, card, grams
    while (nestedOfDishes.Step()) {
        lines.emplace_back(nestedOfDishes.Whole(1), nestedOfDishes.Whole(2),
                           static_cast<float>(nestedOfDishes.Number(3)));
    }
    if (lines.empty()) {
        return;
    }
    // Scales a nested card by the grams of its parent: netto 30 inside 150 grams gives 0.3 * 150 =
    // 45.
    Query deeper(h,
                 "SELECT id_product, round(round(netto / 100.0, 4) * ?1, 4) FROM recipes WHERE "
                 "id_card_recipes = ?2 AND iscard = -1 AND iscomment = 0 AND isvariant = 0 "
                 "ORDER BY id");
    // The share per gram is rounded before it is multiplied, and this affects the result: netto
    // 12.5 at one decimal becomes 0.1, so 80 grams give 8 and not 10. Keeping r.id in the DISTINCT
    // stops two equal recipe lines from merging.
    Query insert(h,
                 "INSERT INTO vremTablAnaliz (tid, pid, pname, plano, dname, shname, id_eating, "
                 "tname, did) SELECT t.id, x.pid, x.pname, x.plano, d.dname, t.shname, "
                 "coalesce(pm.id_eating, 0), m.tname, d.id FROM (SELECT DISTINCT r.id, p.id AS "
                 "pid, p.pname, round(round(r.netto / 100.0, " +
                     kDigits + ") * ?1, " + kDigits +
                     ") AS plano FROM products p, recipes r WHERE r.iscomment <> -1 AND "
                     "r.iscard = 0 AND r.isvariant <> -1 AND r.id_product = p.id AND "
                     "r.id_card_recipes = ?2) x, plan_menu pm, type_eating t, days d, type_menu "
                     "m WHERE pm.id_card_recipes = ?3 AND pm.id_day = d.id AND d.id_type_menu = "
                     "m.id AND m.id = t.id_type_menu AND t.id = " +
                     type + " AND m.id = " + menu + days + " ORDER BY pm.id, x.id");
    std::vector<int> path;
    for (const auto& [dish, card, grams] : lines) {
        // Starting the path with the dish also stops a nested card from leading back to it.
        path.assign(1, dish);
        AddNestedCard(h, deeper, insert, dish, card, grams, path);
    }
}

}  // namespace

// Returns no rows, and leaves the tables untouched, when the menu type has no days. It opens its
// own transaction, so the caller must not have one open. vremTablAnaliz must already exist, as it
// is only emptied, while jjj is created anew.
AnalysisRows HandNormsAnalysis(sqlite3* h, int menuTypeId) {
    int dayCount = 0;
    const std::string days = DayFilter(h, menuTypeId, dayCount);
    if (dayCount <= 0) {
        return {};
    }
    const std::string menu = std::to_string(menuTypeId);
    Exec(h, "BEGIN; DELETE FROM vremTablAnaliz; DROP TABLE IF EXISTS jjj");
    {
        std::vector<int> types;
        Query rows(h, "SELECT id FROM type_eating WHERE status = -1 AND id_type_menu = " + menu +
                          " ORDER BY id");
        while (rows.Step()) {
            types.push_back(rows.Whole(0));
        }
        for (const int type : types) {
            AddPlan(h, menuTypeId, type, days);
        }
    }
    const std::string d = std::to_string(dayCount) + ".0";
    // Division is never whole-number division here: the sums may be whole numbers.
    const std::string planned = "(1.0 * sum(coalesce(cc.p, 0)))";
    // For a total of 240 over 10 days and a norm of 30, plan is 24, otkl is 80 (percent of the
    // norm reached) and otklRazn is -6. Norms with nothing planned stay in with plan 0, and a norm
    // of 0 or less sets both deviations to 0 instead of dividing. ccTotals is read again after the
    // commit.
    Exec(h,
         "DROP TABLE IF EXISTS temp.ccTotals; CREATE TEMP TABLE ccTotals AS SELECT min(pname) AS "
         "pname, round(sum(plano), 2) AS p, tid, pid, min(shname) AS shname FROM vremTablAnaliz "
         "GROUP BY tid, pid; CREATE TABLE jjj AS SELECT t.id_type_menu, n.id_product, t.id, "
         "coalesce(cc.shname, t.shname) AS tt, coalesce(cc.pname, p.pname) AS pp, round(" +
             planned + " / " + d + ", 2) AS plan, n.norm, CASE WHEN n.norm > 0 THEN round(" +
             planned + " / n.norm / " + d +
             " * 100, 2) ELSE 0 END AS otkl, CASE WHEN n.norm > 0 "
             "THEN round(" +
             planned + " / " + d +
             " - n.norm, 2) ELSE 0 END AS otklRazn, n.gname FROM norms n LEFT JOIN type_eating t "
             "ON n.id_type_eating = t.id LEFT JOIN ccTotals cc ON cc.pid = n.id_product AND "
             "cc.tid = n.id_type_eating LEFT JOIN products p ON n.id_product = p.id WHERE "
             "n.norm IS NOT NULL AND t.id_type_menu = " +
             menu +
             " AND t.status = -1 GROUP BY t.shname, t.id, cc.shname, cc.pname, p.pname, n.norm, "
             "n.gname, n.id_product, t.id_type_menu; COMMIT");

    AnalysisRows rows;
    {
        // Any norms row for the product and eater type counts as a match here, even one whose norm
        // is NULL and which jjj leaves out.
        Query missing(h,
                      "SELECT DISTINCT c.pname, c.shname FROM ccTotals c WHERE NOT EXISTS "
                      "(SELECT 1 FROM norms n WHERE n.id_product = c.pid AND n.id_type_eating = "
                      "c.tid) ORDER BY c.shname COLLATE JETTEXT, c.pname COLLATE JETTEXT");
        QString eaterType;
        for (bool first = true; missing.Step(); first = false) {
            if (first) {
                rows.push_back(
                    NormHeading(QStringLiteral("Продукты, которые есть в ПМ, но нет в нормах")));
            }
            const QString shname = missing.Text(1);
            // The test on first gives the opening eater type its heading even if its name is empty
            // and so equals the initial eaterType.
            if (first || shname != eaterType) {
                eaterType = shname;
                rows.push_back(NormHeading(shname, CellColour::Highlight));
            }
            AnalysisRow row(kNormColumns);
            row.cells[1].text = AnalysisText(missing.Text(0));
            row.cells[3].text = QStringLiteral("-");
            row.cells[4].text = QStringLiteral(" ");
            row.cells[5].text = QStringLiteral(" ");
            rows.push_back(std::move(row));
        }
    }
    rows.push_back(NormHeading(QStringLiteral("Итог")));
    std::vector<NormLine> lines;
    // Lists products with a positive plan. A named group with none is represented by its lowest
    // id_product that has a name: with products 4 and 9 both at 0, only 4 appears; once 9 is
    // planned, only 9 does. The plan was rounded to two decimals earlier, so a tiny amount can
    // count as 0.
    Query listed(
        h,
        "SELECT z1.tt, z1.gname, z1.norm, z1.pp, z1.plan FROM jjj z1 LEFT JOIN (SELECT "
        "z2.id, z2.gname, max(CASE WHEN z2.plan > 0 THEN 1 ELSE 0 END) AS planned, "
        "min(CASE WHEN z2.pp IS NULL THEN NULL ELSE z2.id_product END) AS lowest FROM jjj "
        "z2 GROUP BY z2.id, z2.gname) g ON g.id = z1.id AND g.gname = z1.gname WHERE "
        "z1.id_type_menu = " +
            menu +
            " AND z1.pp IS NOT NULL AND (z1.plan > 0 OR (g.planned = 0 AND "
            "z1.id_product = g.lowest)) ORDER BY z1.tt COLLATE JETTEXT, z1.id, z1.gname COLLATE "
            "JETTEXT, z1.pp COLLATE JETTEXT");
    while (listed.Step()) {
        NormLine line;
        line.eaterType = listed.Text(0);
        line.group = listed.Text(1);
        line.norm = listed.Number(2);
        line.product = listed.Text(3);
        line.plan = listed.Number(4);
        // The SQL drops NULL product names; this drops the empty ones too.
        if (!line.product.isEmpty()) {
            lines.push_back(std::move(line));
        }
    }
    // The lines arrive sorted by eater type, group and product, which keeps those of one group
    // together.
    AppendNormGroups(rows, lines, false);
    rows.emplace_back(kNormColumns);
    return rows;
}

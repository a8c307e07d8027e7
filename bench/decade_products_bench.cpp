#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "analysis/day_menu_expense.h"
#include "platform/jet/database.h"
#include "platform/jet/value.h"

#include "decade_file.h"
#include "decade_hand_expansion.h"

// The day's products against the balances written straight for SQLite with the program's
// algorithm: each type of eaters' product lines summed per product (the units rounded line by
// line by the product's rule), then the balances of the needed products from the lot totals the
// file keeps. Checked once against the program's list: the same rows, and the same total and
// balance for every product.

namespace {

// The rounding of a need in the product's unit the list's SQL applies: Round(x, rule - 1), a
// quantity that rounds to 0 keeping up to four more decimals, whole units (rule 1) rounded up,
// 4 decimals without a rule.
double ByListRule(double x, int rule) {
    if (rule == 0) {
        return jet::RoundHalfEven(x, 4);
    }
    if (jet::RoundHalfEven(x, rule - 1) != 0) {
        if (rule == 1) {
            const double whole = std::trunc(x);
            return x > whole ? whole + 1 : whole;
        }
        return jet::RoundHalfEven(x, rule - 1);
    }
    for (int digits = rule; digits < rule + 4; ++digits) {
        if (jet::RoundHalfEven(x, digits) != 0) {
            return jet::RoundHalfEven(x, digits);
        }
    }
    return jet::RoundHalfEven(x, rule + 4);
}

struct HandProduct {
    QString unitName;
    double factor = 0;
    double grams = 0;
    double units = 0;
    int ownRows = 0;  // active types of eaters with a need of it
};

// Each needed product's total and balance as the list shows them, by product id, and the
// number of rows.
struct ProductFigures {
    std::map<int, std::pair<QString, QString>> byProduct;
    std::size_t rows = 0;
};

ProductFigures HandProductsAgainstBalances(jet::Database& db) {
    sqlite3* h = db.handle();
    const int day = File().dayMenuId;
    HandStatement date(h, "SELECT ddate FROM day_menu WHERE id=" + std::to_string(day));
    sqlite3_step(date.handle);
    const std::string upTo = std::to_string(sqlite3_column_double(date.handle, 0) + 1);

    HandDayMenuExpansion expansion(h);
    std::map<int, HandProduct> products;
    HandStatement types(h,
                        "SELECT DISTINCT q.id_type_eating, coalesce(t.status, 0) FROM "
                        "quantity_eating q JOIN day_menu_point d ON d.id=q.id_day_menu_point "
                        "LEFT JOIN type_eating t ON t.id=q.id_type_eating WHERE d.id_day_menu=" +
                            std::to_string(day) + " ORDER BY q.id_type_eating");
    while (sqlite3_step(types.handle) == SQLITE_ROW) {
        const int type = sqlite3_column_int(types.handle, 0);
        const bool active = sqlite3_column_int(types.handle, 1) == -1;
        HandStatement lines(h,
                            "SELECT c.id, c.kol1*c.quantity, e.ename, e.koef, "
                            "coalesce(p.rule_okr, 0) FROM (" +
                                expansion.Text(day, type) +
                                ") c JOIN products p ON p.id=c.id LEFT JOIN ed_izmer e ON "
                                "e.id=p.id_ed_izmer");
        std::map<int, bool> needed;
        while (sqlite3_step(lines.handle) == SQLITE_ROW) {
            const int id = sqlite3_column_int(lines.handle, 0);
            const double grams = sqlite3_column_double(lines.handle, 1);
            HandProduct& product = products[id];
            product.unitName = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(lines.handle, 2)));
            product.factor = sqlite3_column_double(lines.handle, 3);
            product.grams += grams;
            product.units +=
                ByListRule(grams / product.factor, sqlite3_column_int(lines.handle, 4));
            needed[id] = true;
        }
        if (active) {
            for (const auto& [id, yes] : needed) {
                ++products[id].ownRows;
            }
        }
    }

    std::string ids;
    for (const auto& [id, product] : products) {
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    // Each lot counted on the day less its expense and write-off, the kept totals read as the
    // program reads them, summed in grams per needed product.
    HandStatement balances(
        h,
        "WITH ex AS (SELECT t.id_storage AS lot, CASE WHEN t.last_date < " + upTo +
            " THEN t.total ELSE (SELECT sum(l.quantity) FROM expense l JOIN expence_docum d ON "
            "d.id = l.id_expence_docum WHERE d.status = -1 AND d.ddate < " +
            upTo +
            " AND l.id_storage = t.id_storage) END AS q FROM __lot_expense_totals t WHERE "
            "t.first_date < " +
            upTo + "), wo AS (SELECT t.id_storage AS lot, CASE WHEN t.last_date < " + upTo +
            " THEN t.total ELSE (SELECT sum(l.quantity) FROM spisanie_point l JOIN spisanie d ON "
            "d.id = l.id_spisanie WHERE d.status = -1 AND d.wdate < " +
            upTo +
            " AND l.id_storage = t.id_storage) END AS q FROM __lot_writeoff_totals t WHERE "
            "t.first_date < " +
            upTo +
            ") SELECT s.id_product, sum((s.quantity - CASE WHEN ex.q > 0 THEN ex.q ELSE 0 END - "
            "CASE WHEN wo.q > 0 THEN wo.q ELSE 0 END) * e.koef) FROM storage s LEFT JOIN receipt "
            "r ON r.id = s.id_receipt LEFT JOIN ex ON ex.lot = s.id LEFT JOIN wo ON wo.lot = s.id "
            "JOIN ed_izmer e ON e.id = s.id_ed_izmer WHERE (CASE WHEN s.status = -1 THEN s.status "
            "ELSE r.status END) = -1 AND (CASE WHEN s.status = -1 THEN coalesce(s.rddate, 32874) "
            "ELSE r.rdate END) < " +
            upTo + " AND s.id_product IN (" + ids + ") GROUP BY s.id_product");
    std::map<int, QString> balanceTexts;
    while (sqlite3_step(balances.handle) == SQLITE_ROW) {
        const int id = sqlite3_column_int(balances.handle, 0);
        if (sqlite3_column_type(balances.handle, 1) == SQLITE_NULL) {
            balanceTexts[id] = QStringLiteral("0");
            continue;
        }
        const HandProduct& product = products[id];
        const double grams = sqlite3_column_double(balances.handle, 1);
        balanceTexts[id] =
            QuantityText(jet::RoundHalfEven(grams, 0),
                         jet::RoundHalfEven(grams / product.factor, 0), product.unitName);
    }
    ProductFigures figures;
    for (const auto& [id, product] : products) {
        if (product.ownRows == 0) {
            continue;
        }
        figures.rows += static_cast<std::size_t>(product.ownRows);
        figures.byProduct[id] = {
            QuantityText(jet::RoundHalfEven(product.grams, 0), product.units, product.unitName),
            balanceTexts.count(id) ? balanceTexts[id] : QString()};
    }
    return figures;
}

// The same figures read from the program's list: a product's total and balance stand on its
// last row.
ProductFigures ProgramFigures(const DayMenuExpenseList& list) {
    ProductFigures figures;
    figures.rows = list.rows.size();
    for (const AnalysisRow& row : list.rows) {
        figures.byProduct[row.cells[6].text.toInt()] = {row.cells[4].text, row.cells[5].text};
    }
    return figures;
}

void BM_DayProductsAgainstBalances_HandWrittenSqlite(benchmark::State& state) {
    jet::Database& db = Db();
    const ProductFigures program = ProgramFigures(DayMenuExpenseRows(db, File().dayMenuId));
    const ProductFigures hand = HandProductsAgainstBalances(db);
    if (program.rows == 0 || program.rows != hand.rows || program.byProduct != hand.byProduct) {
        std::fprintf(stderr, "%zu rows against %zu\n", program.rows, hand.rows);
        for (const auto& [id, texts] : program.byProduct) {
            const auto other = hand.byProduct.find(id);
            if (other == hand.byProduct.end() || other->second != texts) {
                std::fprintf(
                    stderr, "product %d: %s | %s against %s | %s\n", id, qPrintable(texts.first),
                    qPrintable(texts.second),
                    other == hand.byProduct.end() ? "-" : qPrintable(other->second.first),
                    other == hand.byProduct.end() ? "-" : qPrintable(other->second.second));
                break;
            }
        }
        state.SkipWithError("the routine and the hand-written statements disagree");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandProductsAgainstBalances(db));
    }
    state.counters["rows"] = static_cast<double>(hand.rows);
}

}  // namespace

BENCHMARK(BM_DayProductsAgainstBalances_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

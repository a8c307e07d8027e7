#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

#include "common/figure_text.h"
#include "common/program_switches.h"
#include "planmenu/summary_norms.h"
#include "planmenu/tablet_numbers.h"
#include "tests/calc/calc_fixture.h"

namespace {

using Grid = std::vector<std::vector<QString>>;

// A plan menu of 6 days, 3 meals of up to 4 dishes, for 3 types of eaters in use (a fourth
// switched off, a fifth of another menu type with outputs of its own), with costs and 2
// vitamins; card 5 holds card 6 as a nested card. Products by kg, one without a unit (no plan
// price: its lines are not costed), one never delivered; lots of several dates up to today, two
// on the latest date, a future one, one of a receipt not approved and opening lots without a
// date.
class SummaryCostTest : public CalcTest {
protected:
    static constexpr int kMenuType = 2;
    static constexpr int kDays = 6;
    static constexpr int kMeals = 3;
    static constexpr int kCards = 24;
    static constexpr int kProducts = 14;

    void SetUp() override {
        CalcTest::SetUp();
        db().BeginTrans();
        Run({"delete from eating",
             "delete from type_eating",
             "delete from type_menu",
             "delete from days",
             "delete from plan_menu",
             "delete from vitamin",
             "delete from card_vitamin",
             "delete from fnorms",
             "delete from fnorms_vit",
             "delete from recipes",
             "delete from storage",
             "delete from products",
             "delete from ed_izmer",
             "delete from receipt",
             "insert into type_menu (id, tname, status, sumdolpotr) values (1, 'Сад', 2, 0)",
             "insert into type_menu (id, tname, status, sumdolpotr) values (2, 'Ясли', 2, 85)",
             "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into receipt (id, rdate, status) values (1, " + Day(-40) + ", -1)",
             "insert into receipt (id, rdate, status) values (2, " + Day(-3) + ", -1)",
             "insert into receipt (id, rdate, status) values (3, " + Day(5) + ", -1)",
             "insert into receipt (id, rdate, status) values (4, " + Day(-1) + ", 0)"});
        const struct {
            int id;
            const char* name;
            int status;
            int menuType;
        } types[] = {{11, "Я1", -1, 2},
                     {12, "Я2", -1, 2},
                     {13, "Я3", -1, 2},
                     {14, "Я4", 0, 2},
                     {15, "С1", -1, 1}};
        for (const auto& type : types) {
            db().Execute(QStringLiteral("insert into type_eating (id, shname, ename, status, "
                                        "id_type_menu) values (?, ?, ?, ?, ?)"),
                         {type.id, QString::fromUtf8(type.name), QString::fromUtf8(type.name),
                          type.status, type.menuType});
            db().Execute(QStringLiteral("insert into fnorms (idf, id_type_eating, nprotein, "
                                        "nfat, ncarbohyd, ncalories) values (?, ?, ?, ?, ?, ?)"),
                         {type.id, type.id, type.id * 3, 45, 180 + type.id, 1300});
            for (int v = 1; v <= 2; ++v) {
                db().Execute(QStringLiteral("insert into fnorms_vit (idf, id_vitamin, kol) "
                                            "values (?, ?, ?)"),
                             {type.id, v, 10 * v + type.id});
            }
            for (int c = 1; c <= kCards; ++c) {
                db().Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                            "output1) values (?, ?, ?)"),
                             {c, type.id, 60 + 10 * (type.id - 10) + (c * 7) % 130});
            }
        }
        for (int v = 1; v <= 2; ++v) {
            db().Execute(QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values "
                                        "(?, ?, ?, true)"),
                         {v, QStringLiteral("Витамин %1").arg(v), QStringLiteral("V%1").arg(v)});
        }
        for (int m = 1; m <= kMeals; ++m) {
            db().Execute(QStringLiteral("insert into eating (id, ename) values (?, ?)"),
                         {m, QStringLiteral("Прием %1").arg(m)});
        }
        for (int p = 1; p <= kProducts; ++p) {
            db().Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer, plpris) "
                                        "values (?, ?, ?, ?)"),
                         {p, QStringLiteral("Продукт %1").arg(p), p == 7 ? 0 : 1, 50 + p % 9});
            if (p == 9) {
                continue;  // never delivered
            }
            // An old lot, two on the latest date, one to come, one not approved.
            Lot(p, 30 + p, 1);
            Lot(p, 40 + p % 11, 2);
            Lot(p, 45 + p % 5, 2);
            Lot(p, 900, 3);
            Lot(p, 990, 4);
        }
        // Opening lots without a date count as of 1 January 1990: older than any receipt.
        Run(
            {"insert into storage (id_product, quantity, cost, id_ed_izmer, status) values "
             "(9, 1, 70, 1, -1)",
             "insert into storage (id_product, quantity, cost, id_ed_izmer, status) values "
             "(3, 1, 700, 1, -1)"});
        for (int c = 1; c <= kCards; ++c) {
            db().Execute(QStringLiteral("insert into card_recipes (id, cname, calories, protein, "
                                        "fat, carbohyd) values (?, ?, ?, ?, ?, ?)"),
                         {c, QStringLiteral("Блюдо %1").arg(c), 40 + c % 90, 0.25 * (c % 23),
                          0.5 * (c % 13), 1.5 * (c % 17)});
            for (int line = 0; line < 3; ++line) {
                Line(c, (c * 5 + line * 3) % kProducts + 1, 0, 10 + (c + line) % 40, 10);
            }
            db().Execute(QStringLiteral("insert into card_vitamin (id_card_recipes, id_vitamin, "
                                        "kol) values (?, ?, ?)"),
                         {c, c % 2 + 1, 0.5 * (c % 9 + 1)});
        }
        Line(5, 6, -1, 0, 100);  // card 6 inside card 5: 100 g of it per 100 g of card 5
        int row = 1;
        for (int d = 1; d <= kDays; ++d) {
            db().Execute(
                QStringLiteral("insert into days (id, dname, id_type_menu) values (?, ?, ?)"),
                {100 + d, QStringLiteral("День %1").arg(d), kMenuType});
            for (int m = 1; m <= kMeals; ++m) {
                const int dishes = (d + m) % 4 == 0 ? 2 : 4;
                for (int k = 0; k < dishes; ++k, ++row) {
                    db().Execute(QStringLiteral("insert into plan_menu (id, id_day, id_eating, "
                                                "id_card_recipes) values (?, ?, ?, ?)"),
                                 {row, 100 + d, m, (row * 5 + d) % kCards + 1});
                }
            }
        }
        // A day of another menu type with the same dishes stays out.
        Run({"insert into days (id, dname, id_type_menu) values (200, 'Другой', 1)",
             "insert into plan_menu (id_day, id_eating, id_card_recipes) values (200, 1, 5)"});
        db().CommitTrans();
    }

    static void Lot(int product, double cost, int receipt) {
        db().Execute(QStringLiteral("insert into storage (id_product, quantity, cost, "
                                    "id_ed_izmer, id_receipt, status) values (?, 1, ?, 1, ?, 0)"),
                     {product, cost, receipt});
    }
    static void Line(int card, int product, int isCard, double brutto, double netto) {
        db().Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, iscard, "
                                    "brutto, netto, iscomment, isvariant) values (?, ?, ?, ?, "
                                    "?, 0, 0)"),
                     {card, product, isCard, brutto, netto});
    }

    // Runs `sql` straight on SQLite with `parameters`, calling `row` for each row.
    template <typename Row>
    static void EachRow(const char* sql, const std::vector<double>& parameters, Row row) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db().handle(), sql, -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db().handle());
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            sqlite3_bind_double(statement, static_cast<int>(i + 1), parameters[i]);
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            row(statement);
        }
        sqlite3_finalize(statement);
    }
    static double Number(sqlite3_stmt* s, int column) { return sqlite3_column_double(s, column); }
    static bool IsNull(sqlite3_stmt* s, int column) {
        return sqlite3_column_type(s, column) == SQLITE_NULL;
    }
    static QString Rounded(double value, int digits) {
        return FigureText(jet::RoundHalfEven(value, digits));
    }

    static Grid ProgramGrid() {
        SummaryRequest request;
        request.menuTypeId = kMenuType;
        request.listsHaveRows = true;
        request.dayId = 101;
        request.groupId = 1;
        request.scope = SummaryScope::WholeMenu;
        request.costShown = true;
        request.vitaminsShown = true;
        const PlanMenuSummary summary = CalcPlanMenuSummary(db(), request);
        Grid grid;
        for (const TabletStatsRow& row : summary.rows) {
            std::vector<QString> texts;
            for (std::size_t c = 2; c < row.cells.size(); ++c) {
                texts.push_back(row.cells[c].text);
            }
            grid.push_back(texts);
        }
        return grid;
    }

    // The whole-period summary written straight for SQLite: totals, then averages per day.
    static Grid HandWrittenGrid() {
        std::map<int, int> columnOf;
        EachRow(
            "select id from type_eating where id_type_menu = ?1 and status <> 0 order by "
            "shname",
            {kMenuType}, [&](sqlite3_stmt* s) {
                const int column = static_cast<int>(columnOf.size());
                columnOf[sqlite3_column_int(s, 0)] = column;
            });
        const double perDay = kDays;
        const int digits = StoredRoundingDigits();
        // Lines: heading, 4 nutrients, 2 vitamins, cost, volume; the same again for averages.
        const int half = 9;
        Grid grid(2 * half, std::vector<QString>(columnOf.size()));
        EachRow(
            "select t.id, sum(o.output1 * protein / 100.0), sum(o.output1 * fat / 100.0), "
            "sum(o.output1 * carbohyd / 100.0), sum(o.output1 * calories / 100.0), "
            "sum(o.output1), n.nprotein, n.nfat, n.ncarbohyd, n.ncalories from plan_menu p join "
            "card_recipes c on c.id = p.id_card_recipes join output o on o.id_card_recipe = c.id "
            "join days d on d.id = p.id_day join type_eating t on t.id = o.id_type_eating left "
            "join fnorms n on n.id_type_eating = t.id where d.id_type_menu = ?1 and "
            "t.id_type_menu = ?1 and t.status <> 0 group by t.id",
            {kMenuType}, [&](sqlite3_stmt* s) {
                const int column = columnOf.at(sqlite3_column_int(s, 0));
                grid[half][column] = QStringLiteral("Факт(норма)");
                for (int n = 0; n < 4; ++n) {
                    grid[1 + n][column] = Rounded(Number(s, 1 + n), digits);
                    grid[half + 1 + n][column] = Rounded(Number(s, 1 + n) / perDay, digits) +
                                                 QStringLiteral(" (") +
                                                 FigureText(Number(s, 6 + n)) + QLatin1Char(')');
                }
                grid[half - 1][column] = Rounded(Number(s, 5), 0);
                grid[2 * half - 1][column] = Rounded(Number(s, 5) / perDay, 0);
            });
        EachRow(
            "select t.id, v.id_vitamin, sum(o.output1 * v.kol / 100.0), (select n.kol from "
            "fnorms_vit n join fnorms f on f.idf = n.idf where f.id_type_eating = t.id and "
            "n.id_vitamin = v.id_vitamin) from plan_menu p join output o on o.id_card_recipe = "
            "p.id_card_recipes join days d on d.id = p.id_day join type_eating t on t.id = "
            "o.id_type_eating join card_vitamin v on v.id_card_recipes = p.id_card_recipes where "
            "d.id_type_menu = ?1 and t.id_type_menu = ?1 and t.status <> 0 group by t.id, "
            "v.id_vitamin",
            {kMenuType}, [&](sqlite3_stmt* s) {
                const int column = columnOf.at(sqlite3_column_int(s, 0));
                const int line = 4 + sqlite3_column_int(s, 1);
                grid[line][column] = Rounded(Number(s, 2), 4);
                grid[line + half][column] = Rounded(Number(s, 2) / perDay, 4) + QLatin1Char('(') +
                                            FigureText(Number(s, 3)) + QLatin1Char(')');
            });
        // Costs: each product by the highest price per gram of its latest lots up to today and
        // by its plan price, the nested card's products at its grams; rounded per line, then
        // per day and over the days.
        struct DayCost {
            double actual = 0;
            double planned = 0;
        };
        std::map<int, std::map<int, DayCost>> costs;  // type -> day
        EachRow(
            "with lots as (select s.id_product as pid, s.cost * 1.0 / e.koef as price, case when "
            "s.status <> 0 then coalesce(s.rddate, ?3) else r.rdate end as dd from storage s "
            "left join receipt r on r.id = s.id_receipt left join ed_izmer e on e.id = "
            "s.id_ed_izmer where (case when s.status <> 0 then s.status else r.status end) <> 0), "
            "latest as (select pid, max(dd) as dd from lots where dd < ?2 group by pid), "
            "prices as (select l.pid, max(l.price) as price from lots l join latest m on m.pid = "
            "l.pid and m.dd = l.dd where l.price is not null group by l.pid), "
            "planned as (select p.id_day as day, o.id_type_eating as type, r.id_product as card, "
            "r.iscard, r.brutto * o.output1 / 100.0 as grams, r.netto * o.output1 / 100.0 as "
            "nested from plan_menu p join days d on d.id = p.id_day join output o on "
            "o.id_card_recipe = p.id_card_recipes join type_eating t on t.id = o.id_type_eating "
            "join recipes r on r.id_card_recipes = p.id_card_recipes where d.id_type_menu = ?1 "
            "and t.id_type_menu = ?1 and t.status <> 0), "
            "lines as (select type, day, card as product, round(grams, 2) as grams from planned "
            "where iscard = 0 union all select type, day, n.id_product, round(n.brutto * "
            "round(nested, 2) / 100.0, 2) from planned join recipes n on n.id_card_recipes = "
            "planned.card and n.iscard = 0 where planned.iscard = -1) "
            "select type, day, grams, pr.price, coalesce(g.plpris, 0) * 1.0 / u.koef from lines "
            "join products g on g.id = lines.product left join ed_izmer u on u.id = "
            "g.id_ed_izmer left join prices pr on pr.pid = lines.product",
            {kMenuType, jet::DateToSerial(QDate::currentDate().addDays(1)),
             jet::DateToSerial(QDate(1990, 1, 1))},
            [&](sqlite3_stmt* s) {
                if (IsNull(s, 4)) {
                    return;
                }
                DayCost& day = costs[sqlite3_column_int(s, 0)][sqlite3_column_int(s, 1)];
                day.actual += jet::RoundHalfEven(Number(s, 2) * Number(s, 3), digits);
                day.planned += jet::RoundHalfEven(Number(s, 2) * Number(s, 4), digits);
            });
        for (const auto& [type, column] : columnOf) {
            double actual = 0;
            double planned = 0;
            for (const auto& [day, cost] : costs[type]) {
                actual =
                    jet::RoundHalfEven(jet::RoundHalfEven(cost.actual, digits) + actual, digits);
                planned = jet::RoundHalfEven(planned + cost.planned, digits);
            }
            // Costs are money: kopecks.
            grid[half - 2][column] =
                MoneyText(actual) + QLatin1Char('(') + MoneyText(planned) + QLatin1Char(')');
            grid[2 * half - 2][column] = MoneyText(actual / perDay) + QLatin1Char('(') +
                                         MoneyText(planned / perDay) + QLatin1Char(')');
        }
        return grid;
    }
};

TEST_F(SummaryCostTest, WholePeriodCellsEqualTheHandWrittenQueries) {
    const Grid program = ProgramGrid();
    const Grid handWritten = HandWrittenGrid();
    ASSERT_EQ(program.size(), handWritten.size());
    for (std::size_t line = 0; line < program.size(); ++line) {
        EXPECT_EQ(program[line], handWritten[line]) << "line " << line;
    }
    // The plan holds costs and the nested card's products: none of it is empty.
    for (const QString& cell : program[7]) {
        EXPECT_NE(cell, QStringLiteral("0(0)"));
        EXPECT_FALSE(cell.isEmpty());
    }
}

}  // namespace

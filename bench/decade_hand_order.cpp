#include <sqlite3.h>

#include <QDate>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/document_numbering.h"
#include "common/rule_rounding.h"
#include "orders/order_demand.h"
#include "platform/jet/value.h"

#include "decade_hand_expansion.h"
#include "decade_hand_expense.h"
#include "decade_hand_reports.h"

// The automatic order run written straight for SQLite: the program's steps, reads and writes,
// with its plain roundings (RoundedRowNeed, RoundByRule) and its number increment.

namespace {

[[noreturn]] void Fail(sqlite3* h) {
    std::fprintf(stderr, "hand-written order run: %s\n", sqlite3_errmsg(h));
    std::exit(1);
}

void Exec(sqlite3* h, const std::string& sql) {
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(h);
    }
}

// Steps `statement`, a failing step ending the run.
bool Row(sqlite3* h, HandStatement& statement) {
    const int rc = sqlite3_step(statement.handle);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Fail(h);
    }
    return rc == SQLITE_ROW;
}

void Done(sqlite3* h, HandStatement& statement) {
    Row(h, statement);
    sqlite3_reset(statement.handle);
    sqlite3_clear_bindings(statement.handle);
}

const std::string kCounting = "(CASE WHEN s.status = -1 THEN s.status ELSE r.status END) = -1";
const std::string kLotDate =
    "(CASE WHEN s.status = -1 THEN coalesce(s.rddate, 32874) ELSE r.rdate END)";

// The balance of every product per store and unit on `today` into VREM_OS.
void FillBalances(sqlite3* h, const QDate& today, int withoutRule) {
    const double upTo = jet::DateToSerial(today.addDays(1));
    Exec(h, "INSERT INTO VREM_OS (pid, idss, pname, osted, bolll, koef) " +
                KeptLotSums(h, upTo, 0) +
                " SELECT s.id_product, s.IDSS, p.pname, round(round(sum(s.quantity - CASE WHEN "
                "ex.q > 0 THEN ex.q ELSE 0 END - CASE WHEN wo.q > 0 THEN wo.q ELSE 0 END), 3) * "
                "e.koef, CASE WHEN p.rule_okr IS NULL OR p.rule_okr = 0 THEN " +
                std::to_string(withoutRule) +
                " ELSE p.rule_okr - 1 END), 0, e.koef FROM storages g JOIN storage s ON s.IDSS "
                "= g.IDSS LEFT JOIN receipt r ON r.id = s.id_receipt LEFT JOIN ex ON ex.lot = "
                "s.id LEFT JOIN wo ON wo.lot = s.id JOIN products p ON p.id = s.id_product JOIN "
                "ed_izmer e ON e.id = s.id_ed_izmer WHERE " +
                kCounting + " AND " + kLotDate + " < " + std::to_string(upTo) +
                " GROUP BY s.IDSS, e.id, p.id");
}

struct Settings {
    int id = 0;
    int menuType = 0;
    int store = 0;
    int dayCount = 0;
};

// The planned day `places` after `day` in `cycle`, counting on from the first past the last;
// 0 when `day` is not in it.
int DayAfter(const std::vector<int>& cycle, int day, int places) {
    const auto at = std::find(cycle.begin(), cycle.end(), day);
    if (at == cycle.end() || places < 0) {
        return 0;
    }
    return cycle[(static_cast<std::size_t>(at - cycle.begin()) + places) % cycle.size()];
}

// The first day the run takes: the one after the days the last order of the menu type covered,
// else the cycle's first day. The day names of the note are read as the dialog reads them.
int FirstDay(sqlite3* h, const Settings& settings, const std::vector<int>& cycle) {
    HandStatement caption(
        h, "SELECT tname FROM type_menu WHERE id = " + std::to_string(settings.menuType));
    Row(h, caption);
    HandStatement latest(h,
                         "SELECT z.id_day FROM zakaz z JOIN orders o ON o.id = z.id_orders WHERE "
                         "z.id_type_menu = " +
                             std::to_string(settings.menuType) +
                             " ORDER BY o.odate DESC, o.id DESC, z.IDZ DESC LIMIT 1");
    if (!Row(h, latest)) {
        return cycle.front();
    }
    const int last = sqlite3_column_int(latest.handle, 0);
    const int day = DayAfter(cycle, last, std::max(settings.dayCount, 1));
    if (day == 0) {
        return cycle.front();
    }
    HandStatement name(h, "SELECT dname FROM days WHERE id = ?1");
    for (const int id : {last, day}) {
        sqlite3_bind_int(name.handle, 1, id);
        Done(h, name);
    }
    return day;
}

// The SQL text of a single-precision number as the program writes it into its statements.
std::string SingleText(float value) {
    return QString::number(static_cast<double>(value), 'g', 7).toStdString();
}

// The plan-menu product lines of one type of eaters on `days`, nested cards expanded, as one
// UNION ALL text with VREMAUTOZ's columns (id, kol1, tid, id_card_recipes, koltip, rule_okr).
class PlanExpansion {
public:
    explicit PlanExpansion(sqlite3* h)
        : h_(h),
          nestedOfCard_(h,
                        "SELECT id_product, netto*?2/100.0 FROM recipes WHERE id_card_recipes=?1"
                        " AND iscard=-1 AND iscomment=0 AND isvariant=0") {}

    std::string Text(int menuType, int eaterType, int eaters, const std::string& days) {
        type_ = std::to_string(eaterType);
        eaters_ = std::to_string(eaters);
        std::string text =
            "SELECT p.id, brutto*output1/100.0, t.id, pm.id_card_recipes, " + eaters_ +
            ", rule_okr FROM plan_menu pm, type_eating t, recipes r, output o, products p "
            "WHERE iscomment<>-1 AND isvariant<>-1 AND iscard=0 AND NOT t.status=0 AND "
            "t.id=o.id_type_eating AND pm.id_card_recipes=r.id_card_recipes AND "
            "pm.id_card_recipes=o.id_card_recipe AND t.id=" +
            type_ + " AND p.id=r.id_product AND pm.id_day IN (" + days + ")";
        HandStatement nested(h_,
                             "SELECT r.id_product, netto*output1/100.0, pm.id_card_recipes FROM "
                             "plan_menu pm, type_eating t, recipes r, output o WHERE "
                             "iscomment<>-1 AND isvariant<>-1 AND iscard=-1 AND "
                             "t.id=o.id_type_eating AND pm.id_card_recipes=r.id_card_recipes AND "
                             "NOT t.status=0 AND pm.id_card_recipes=o.id_card_recipe AND t.id=" +
                                 type_ + " AND t.id_type_menu=" + std::to_string(menuType) +
                                 " AND pm.id_day IN (" + days + ")");
        std::vector<std::tuple<int, float, int>> lines;  // card, grams, dish
        while (Row(h_, nested)) {
            lines.emplace_back(sqlite3_column_int(nested.handle, 0),
                               static_cast<float>(sqlite3_column_double(nested.handle, 1)),
                               sqlite3_column_int(nested.handle, 2));
        }
        for (const auto& [card, grams, dish] : lines) {
            std::vector<int> path{dish};
            Append(card, grams, path, text);
        }
        return text;
    }

private:
    void Append(int card, float grams, std::vector<int>& path, std::string& text) {
        if (std::find(path.begin(), path.end(), card) != path.end()) {
            return;
        }
        const std::string m = SingleText(grams);
        text += " UNION ALL SELECT id_product, brutto*" + m + "/100.0, '" + type_ +
                "', id_card_recipes, " + eaters_ +
                ", NULL FROM recipes WHERE iscard=0 AND iscomment<>-1 AND isvariant<>-1 AND "
                "id_card_recipes=" +
                std::to_string(card);
        std::vector<std::pair<int, float>> inner;
        sqlite3_bind_int(nestedOfCard_.handle, 1, card);
        sqlite3_bind_double(nestedOfCard_.handle, 2, std::strtod(m.c_str(), nullptr));
        while (Row(h_, nestedOfCard_)) {
            inner.emplace_back(sqlite3_column_int(nestedOfCard_.handle, 0),
                               static_cast<float>(sqlite3_column_double(nestedOfCard_.handle, 1)));
        }
        sqlite3_reset(nestedOfCard_.handle);
        path.push_back(card);
        for (const auto& [id, nestedGrams] : inner) {
            if (id != card) {
                Append(id, nestedGrams, path, text);
            }
        }
        path.pop_back();
    }

    sqlite3* h_;
    HandStatement nestedOfCard_;
    std::string type_;
    std::string eaters_;
};

// Grams for one eater rounded by the product's rule as the order's demand query rounds them.
double PerEater(double grams, sqlite3_value* rule) {
    if (sqlite3_value_type(rule) == SQLITE_NULL) {
        return jet::RoundHalfEven(grams, 4);
    }
    switch (sqlite3_value_int(rule)) {
        case 1: {
            const double whole = std::trunc(grams);
            return jet::RoundHalfEven(grams, 9) > whole ? whole + 1 : whole;
        }
        case 0:
            return jet::RoundHalfEven(grams, 5);
        case 2:
            return jet::RoundHalfEven(grams, 1);
        case 3:
            return jet::RoundHalfEven(grams, 2);
        default:
            return jet::RoundHalfEven(grams, 4);
    }
}

jet::Value RuleOf(sqlite3_stmt* statement, int column) {
    return sqlite3_column_type(statement, column) == SQLITE_NULL
               ? jet::Value()
               : jet::Value(sqlite3_column_int(statement, column));
}

int DecimalsOf(const jet::Value& rule, int withoutRule) {
    const int value = rule.isNull() ? 0 : rule.toInt();
    return value == 0 ? withoutRule : value - 1;
}

struct Need {
    QString name;
    double quantity = 0;
    int factor = 0;
    int unit = 0;
};

// The plan's demand of the menu type's eaters into VREMAUTOZ and each product's need into
// VREM_TAB_KOL.
void CollectNeeds(sqlite3* h, const Settings& settings, const std::string& days) {
    Exec(h, "DELETE FROM VREMAUTOZ");
    std::vector<std::pair<int, int>> eaters;
    {
        HandStatement rows(h,
                           "SELECT z.id_type_eating, z.kol FROM AvtZak_Point z JOIN type_eating "
                           "t ON t.id = z.id_type_eating WHERE t.status = -1 AND z.IDAvt = " +
                               std::to_string(settings.id) + " ORDER BY z.IDAP");
        while (Row(h, rows)) {
            eaters.emplace_back(sqlite3_column_int(rows.handle, 0),
                                sqlite3_column_int(rows.handle, 1));
        }
    }
    PlanExpansion expansion(h);
    for (const auto& [type, count] : eaters) {
        Exec(h, "INSERT INTO VREMAUTOZ (id, kol1, tid, id_card_recipes, koltip, rule_okr) " +
                    expansion.Text(settings.menuType, type, count, days));
    }
    std::map<int, Need> needs;
    HandStatement rows(h,
                       "SELECT p.id, p.pname, v.kol1, p.rule_okr, e.koef, e.id, v.koltip FROM "
                       "VREMAUTOZ v JOIN products p0 ON p0.id = v.id JOIN products p ON p.id = "
                       "v.id JOIN ed_izmer e ON e.id = p.id_ed_izmer ORDER BY p.id, p.pname, "
                       "e.ename, e.koef, e.id, v.koltip");
    while (Row(h, rows)) {
        sqlite3_stmt* s = rows.handle;
        const int factor = sqlite3_column_type(s, 4) == SQLITE_NULL
                               ? 0
                               : static_cast<int>(jet::RoundHalfEven(sqlite3_column_double(s, 4)));
        if (factor == 0) {
            continue;
        }
        const double perEater = PerEater(sqlite3_column_double(s, 2), sqlite3_column_value(s, 3));
        Need& need = needs[sqlite3_column_int(s, 0)];
        need.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        need.factor = factor;
        need.unit = sqlite3_column_int(s, 5);
        need.quantity +=
            RoundedRowNeed(sqlite3_column_double(s, 6) * perEater / factor, RuleOf(s, 3));
    }
    HandStatement insert(h,
                         "INSERT INTO VREM_TAB_KOL (pid, pname, kol, koef, eid, idss_verm) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (const auto& [product, need] : needs) {
        const QByteArray name = need.name.toUtf8();
        sqlite3_bind_int(insert.handle, 1, product);
        sqlite3_bind_text(insert.handle, 2, name.constData(), static_cast<int>(name.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_double(insert.handle, 3, need.quantity);
        sqlite3_bind_int(insert.handle, 4, need.factor);
        sqlite3_bind_int(insert.handle, 5, need.unit);
        sqlite3_bind_int(insert.handle, 6, settings.store);
        Done(h, insert);
    }
}

// Each need set against the balances not yet used up: a shortfall into VREM_TAB, the rest left
// on the product's first balance row and its other rows emptied.
void NeedsAgainstBalances(sqlite3* h, int store, int withoutRule) {
    struct Wanted {
        int product = 0;
        int unit = 0;
        double quantity = 0;
        double factor = 0;
        jet::Value rule;
    };
    std::vector<Wanted> needs;
    {
        HandStatement rows(h,
                           "SELECT t.pid, t.eid, t.kol, t.koef, p.rule_okr FROM VREM_TAB_KOL t "
                           "LEFT JOIN products p ON p.id = t.pid WHERE t.pid <> 0 ORDER BY t.pid");
        while (Row(h, rows)) {
            needs.push_back({sqlite3_column_int(rows.handle, 0), sqlite3_column_int(rows.handle, 1),
                             sqlite3_column_double(rows.handle, 2),
                             sqlite3_column_double(rows.handle, 3), RuleOf(rows.handle, 4)});
        }
    }
    std::map<int, std::vector<std::pair<int, double>>> balances;
    {
        HandStatement rows(
            h,
            "SELECT pid, IDosvrem, osted FROM VREM_OS WHERE (bolll = 0 OR bolll "
            "IS NULL)" +
                (store == 0 ? std::string() : " AND idss = " + std::to_string(store)) +
                " ORDER BY IDosvrem");
        while (Row(h, rows)) {
            balances[sqlite3_column_int(rows.handle, 0)].emplace_back(
                sqlite3_column_int(rows.handle, 1), sqlite3_column_double(rows.handle, 2));
        }
    }
    HandStatement shortfall(h,
                            "INSERT INTO VREM_TAB (id_product, id_ed_izmer, quantity, idss) "
                            "VALUES (?1, ?2, ?3, ?4)");
    HandStatement rest(h, "UPDATE VREM_OS SET osted = ?1, bolll = ?2 WHERE IDosvrem = ?3");
    for (const Wanted& need : needs) {
        const std::vector<std::pair<int, double>>& rows = balances[need.product];
        double grams = 0;
        for (const auto& row : rows) {
            grams += row.second;
        }
        const double difference = grams / need.factor - need.quantity;
        const bool isShort = difference < 0;
        if (isShort) {
            sqlite3_bind_int(shortfall.handle, 1, need.product);
            sqlite3_bind_int(shortfall.handle, 2, need.unit);
            sqlite3_bind_double(shortfall.handle, 3, -difference);
            sqlite3_bind_int(shortfall.handle, 4, store);
            Done(h, shortfall);
        }
        const double remainder =
            RoundByRule(difference * need.factor, DecimalsOf(need.rule, withoutRule));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            sqlite3_bind_double(rest.handle, 1, i == 0 ? remainder : 0.0);
            sqlite3_bind_int(rest.handle, 2, isShort ? -1 : 0);
            sqlite3_bind_int(rest.handle, 3, rows[i].first);
            Done(h, rest);
        }
    }
}

// The next order number of the current year, as the program numbers documents.
QString NextOrderNumber(sqlite3* h) {
    const int year = QDate::currentDate().year();
    const std::string inYear = "odate >= " + std::to_string(jet::DateToSerial(QDate(year, 1, 1))) +
                               " AND odate < " +
                               std::to_string(jet::DateToSerial(QDate(year + 1, 1, 1)));
    HandStatement last(
        h, "SELECT \"№docum\" FROM orders WHERE " + inYear + " ORDER BY id DESC LIMIT 1");
    QString text =
        Row(h, last) && sqlite3_column_type(last.handle, 0) != SQLITE_NULL
            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(last.handle, 0)))
                  .trimmed()
            : QString();
    if (text.isEmpty()) {
        text = QStringLiteral("0");
    }
    QString candidate = IncrementNumberText(text);
    HandStatement taken(h,
                        "SELECT id FROM orders WHERE \"№docum\" = ?1 AND " + inYear + " LIMIT 1");
    for (;;) {
        const QByteArray utf8 = candidate.toUtf8();
        sqlite3_bind_text(taken.handle, 1, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
        const bool isTaken = Row(h, taken) && sqlite3_column_double(taken.handle, 0) > 0;
        sqlite3_reset(taken.handle);
        if (!isTaken) {
            return candidate;
        }
        QString current = candidate;
        candidate = IncrementNumberText(current);
    }
}

struct Total {
    int product = 0;
    int unit = 0;
    int store = 0;
    double quantity = 0;
    jet::Value rule;
};

// The order from the shortfalls; false when nothing is short.
bool WriteOrder(sqlite3* h, const std::vector<std::pair<int, int>>& menuTypes, const QDate& today,
                int withoutRule) {
    HandStatement first(h, "SELECT IDSS FROM storages ORDER BY IDSS LIMIT 1");
    const int lowestStore = Row(h, first) ? sqlite3_column_int(first.handle, 0) : 0;
    std::vector<Total> totals;
    {
        HandStatement rows(h,
                           "SELECT sum(t.quantity), t.id_product, t.id_ed_izmer, t.idss, "
                           "p.rule_okr FROM VREM_TAB t LEFT JOIN products p ON p.id = "
                           "t.id_product GROUP BY t.id_product, t.id_ed_izmer, t.idss, p.rule_okr");
        while (Row(h, rows)) {
            sqlite3_stmt* s = rows.handle;
            Total total{sqlite3_column_int(s, 1), sqlite3_column_int(s, 2),
                        sqlite3_column_int(s, 3), sqlite3_column_double(s, 0), RuleOf(s, 4)};
            if (total.store == 0) {
                total.store = lowestStore;
            }
            const auto same = std::find_if(totals.begin(), totals.end(), [&](const Total& other) {
                return other.product == total.product && other.unit == total.unit &&
                       other.store == total.store;
            });
            if (same == totals.end()) {
                totals.push_back(total);
            } else {
                same->quantity += total.quantity;
            }
        }
    }
    if (totals.empty()) {
        return false;
    }
    const QByteArray number = NextOrderNumber(h).toUtf8();
    Exec(h, "BEGIN");
    HandStatement header(h,
                         "INSERT INTO orders (odate, \"SUM\", \"№docum\", status) VALUES (?1, 0, "
                         "?2, -1)");
    sqlite3_bind_double(header.handle, 1, jet::DateToSerial(today));
    sqlite3_bind_text(header.handle, 2, number.constData(), static_cast<int>(number.size()),
                      SQLITE_TRANSIENT);
    Done(h, header);
    const sqlite3_int64 order = sqlite3_last_insert_rowid(h);
    HandStatement price(h,
                        "SELECT s.cost FROM storage s LEFT JOIN receipt r ON s.id_receipt = r.id "
                        "WHERE s.id_product = ?1 ORDER BY " +
                            kLotDate + " DESC, s.date_realization DESC, s.id DESC LIMIT 1");
    HandStatement plannedPrice(h, "SELECT plpris FROM products WHERE id = ?1");
    HandStatement line(h,
                       "INSERT INTO order_point (id_product, id_orders, id_ed_izmer, cost, IDSS, "
                       "quantity, quantity1) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)");
    for (const Total& total : totals) {
        sqlite3_bind_int(price.handle, 1, total.product);
        double cost = Row(h, price) ? sqlite3_column_double(price.handle, 0) : 0;
        sqlite3_reset(price.handle);
        if (cost == 0) {
            sqlite3_bind_int(plannedPrice.handle, 1, total.product);
            cost = Row(h, plannedPrice) ? sqlite3_column_double(plannedPrice.handle, 0) : 0;
            sqlite3_reset(plannedPrice.handle);
        }
        sqlite3_bind_int(line.handle, 1, total.product);
        sqlite3_bind_int64(line.handle, 2, order);
        sqlite3_bind_int(line.handle, 3, total.unit);
        sqlite3_bind_double(line.handle, 4, cost);
        sqlite3_bind_int(line.handle, 5, total.store);
        sqlite3_bind_double(
            line.handle, 6,
            std::abs(RoundByRule(total.quantity, DecimalsOf(total.rule, withoutRule))));
        Done(h, line);
    }
    HandStatement ordered(
        h, "INSERT INTO ZAKAZ (id_type_menu, id_day, id_orders) VALUES (?1, ?2, ?3)");
    for (const auto& [menuType, day] : menuTypes) {
        sqlite3_bind_int(ordered.handle, 1, menuType);
        sqlite3_bind_int(ordered.handle, 2, day);
        sqlite3_bind_int64(ordered.handle, 3, order);
        Done(h, ordered);
    }
    HandStatement sum(h, "SELECT sum(cost * quantity) FROM order_point WHERE id_orders = " +
                             std::to_string(order));
    Row(h, sum);
    const bool numeric = sqlite3_column_type(sum.handle, 0) != SQLITE_NULL;
    const double value =
        numeric ? jet::RoundHalfEven(sqlite3_column_double(sum.handle, 0), withoutRule) : 0;
    sqlite3_reset(sum.handle);
    HandStatement header2(h, "UPDATE orders SET \"SUM\" = ?1 WHERE id = ?2");
    if (numeric) {
        sqlite3_bind_double(header2.handle, 1, value);
    }
    sqlite3_bind_int64(header2.handle, 2, order);
    Done(h, header2);
    Exec(h, "COMMIT");
    return true;
}

}  // namespace

bool HandOrderRun(sqlite3* h, const QDate& today, int withoutRule) {
    Exec(h, "BEGIN; DELETE FROM VREM_TAB; DELETE FROM VREM_OS; DELETE FROM VREM_TAB_KOL");
    FillBalances(h, today, withoutRule);
    Exec(h, "COMMIT");
    {
        HandStatement seasonal(h, "SELECT Sezonnost FROM INF");
        if (Row(h, seasonal) && sqlite3_column_int(seasonal.handle, 0) != 0) {
            std::fprintf(stderr, "hand-written order run: season losses are not written\n");
            std::exit(1);
        }
    }
    std::vector<Settings> settings;
    {
        HandStatement rows(h,
                           "SELECT IDAvt, id_type_menu, id_storge, day FROM AvtZak a WHERE EXISTS "
                           "(SELECT 1 FROM AvtZak_Point z JOIN type_eating t ON t.id = "
                           "z.id_type_eating WHERE t.status = -1 AND z.IDAvt = a.IDAvt) ORDER BY "
                           "IDAvt");
        while (Row(h, rows)) {
            settings.push_back(
                {sqlite3_column_int(rows.handle, 0), sqlite3_column_int(rows.handle, 1),
                 sqlite3_column_int(rows.handle, 2), sqlite3_column_int(rows.handle, 3)});
        }
    }
    std::vector<std::pair<int, int>> menuTypes;
    for (const Settings& setting : settings) {
        std::vector<int> cycle;
        {
            HandStatement days(h, "SELECT id, dname FROM days WHERE id_type_menu = " +
                                      std::to_string(setting.menuType) + " ORDER BY id");
            while (Row(h, days)) {
                cycle.push_back(sqlite3_column_int(days.handle, 0));
            }
        }
        if (cycle.empty()) {
            return false;
        }
        const int firstDay = FirstDay(h, setting, cycle);
        menuTypes.emplace_back(setting.menuType, firstDay);
        std::string days;
        for (int place = 0; place < std::max(setting.dayCount, 1); ++place) {
            days += (days.empty() ? "" : ",") + std::to_string(DayAfter(cycle, firstDay, place));
        }
        Exec(h, "BEGIN; DELETE FROM VREM_TAB_KOL");
        CollectNeeds(h, setting, days);
        NeedsAgainstBalances(h, setting.store, withoutRule);
        Exec(h, "COMMIT");
    }
    return WriteOrder(h, menuTypes, today, withoutRule);
}

#include "decade_hand_expense.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calc/expense_walk.h"
#include "platform/jet/value.h"

namespace {

[[noreturn]] void Fail(sqlite3* h) {
    std::fprintf(stderr, "hand-written side: %s\n", sqlite3_errmsg(h));
    std::exit(1);
}

// A prepared statement whose parameters are bound in order; a refused statement or step ends
// the run.
class Sql {
public:
    Sql(sqlite3* h, const std::string& text) : h_(h) {
        if (sqlite3_prepare_v2(h, text.c_str(), -1, &s_, nullptr) != SQLITE_OK) {
            Fail(h);
        }
    }
    ~Sql() { sqlite3_finalize(s_); }
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    template <typename... Values>
    Sql& Bind(Values... values) {
        sqlite3_reset(s_);
        int index = 1;
        (BindOne(index++, values), ...);
        return *this;
    }
    bool Step() {
        const int rc = sqlite3_step(s_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            Fail(h_);
        }
        return rc == SQLITE_ROW;
    }
    template <typename... Values>
    void Run(Values... values) {
        Bind(values...);
        Step();
        sqlite3_reset(s_);
    }
    int Whole(int column) const { return sqlite3_column_int(s_, column); }
    double Number(int column) const { return sqlite3_column_double(s_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(s_, column) == SQLITE_NULL; }
    QString Text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s_, column)),
                                 sqlite3_column_bytes(s_, column));
    }
    std::optional<double> Maybe(int column) const {
        return IsNull(column) ? std::nullopt : std::optional(Number(column));
    }

private:
    void BindOne(int index, int value) { sqlite3_bind_int(s_, index, value); }
    void BindOne(int index, double value) { sqlite3_bind_double(s_, index, value); }
    void BindOne(int index, std::optional<double> value) {
        if (value) {
            sqlite3_bind_double(s_, index, *value);
        } else {
            sqlite3_bind_null(s_, index);
        }
    }
    void BindOne(int index, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(s_, index, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
    }
    sqlite3* h_;
    sqlite3_stmt* s_ = nullptr;
};

void Exec(sqlite3* h, const char* sql) {
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(h);
    }
}

std::string List(const std::set<int>& ids) {
    std::string list;
    for (const int id : ids) {
        list += (list.empty() ? "" : ",") + std::to_string(id);
    }
    return list;
}

// A lot's date: its own for an opening lot (1 January 1990 without one), else its receipt's.
const std::string kLotDate =
    "(CASE WHEN s.status = -1 THEN coalesce(s.rddate, 32874) ELSE r.rdate END)";
const std::string kCounting = "(CASE WHEN s.status = -1 THEN s.status ELSE r.status END) = -1";

}  // namespace

std::string KeptLotSums(sqlite3* h, double upTo, int document) {
    std::string documentDate = "NULL";
    {
        Sql date(h, "SELECT ddate FROM expence_docum WHERE id = ?1 AND status = -1");
        date.Bind(document);
        if (date.Step() && !date.IsNull(0)) {
            documentDate = std::to_string(date.Number(0));
        }
    }
    const std::string to = std::to_string(upTo);
    const std::string left = std::to_string(document);
    return "WITH ex AS (SELECT t.id_storage AS lot, CASE WHEN t.last_date < " + to +
           " THEN t.total - CASE WHEN t.first_date <= " + documentDate +
           " AND t.last_date >= " + documentDate +
           " THEN coalesce((SELECT sum(l.quantity) FROM expense l WHERE l.id_expence_docum = " +
           left +
           " AND l.id_storage = t.id_storage), 0) ELSE 0 END ELSE (SELECT sum(l.quantity) FROM "
           "expense l JOIN expence_docum d ON d.id = l.id_expence_docum WHERE d.status = -1 AND "
           "d.ddate < " +
           to + " AND d.id <> " + left +
           " AND l.id_storage = t.id_storage) END AS q FROM __lot_expense_totals t WHERE "
           "t.first_date < " +
           to + "), wo AS (SELECT t.id_storage AS lot, CASE WHEN t.last_date < " + to +
           " THEN t.total ELSE (SELECT sum(l.quantity) FROM spisanie_point l JOIN spisanie d ON "
           "d.id = l.id_spisanie WHERE d.status = -1 AND d.wdate < " +
           to +
           " AND l.id_storage = t.id_storage) END AS q FROM __lot_writeoff_totals t WHERE "
           "t.first_date < " +
           to + ")";
}

namespace {

// The lots of the needed products on the day, in the order the expense takes them, their
// balances from the kept totals with the lines of `document` taken off.
std::vector<ExpenseLot> HandLots(sqlite3* h, double day, int storeId, int document,
                                 const std::set<int>& products, int withoutRule) {
    const std::string store = storeId != 0 ? " AND s.IDSS = " + std::to_string(storeId) : "";
    Sql rows(
        h,
        KeptLotSums(h, day + 1, document) +
            " SELECT s.id, s.id_product, e.koef, "
            "p.pname, p.rule_okr, pe.koef, s.quantity - CASE WHEN ex.q > 0 THEN ex.q ELSE 0 END - "
            "CASE WHEN wo.q > 0 THEN wo.q ELSE 0 END FROM storage s LEFT JOIN receipt r ON r.id = "
            "s.id_receipt LEFT JOIN ex ON ex.lot = s.id LEFT JOIN wo ON wo.lot = s.id LEFT JOIN "
            "ed_izmer e ON e.id = s.id_ed_izmer LEFT JOIN products p ON p.id = s.id_product LEFT "
            "JOIN ed_izmer pe ON pe.id = p.id_ed_izmer WHERE " +
            kCounting + " AND " + kLotDate + " < ?1" + store +
            " AND s.quantity IS NOT NULL AND s.id_product IN (" + List(products) +
            ") AND (s.date_realization IS NULL OR s.date_realization >= ?2) ORDER BY "
            "s.id_product, s.date_realization, " +
            kLotDate + ", s.id");
    rows.Bind(day + 1, day);
    std::vector<ExpenseLot> lots;
    while (rows.Step()) {
        ExpenseLot lot;
        lot.lotId = rows.Whole(0);
        lot.productId = rows.Whole(1);
        lot.lotFactor = rows.Number(2);
        const int rule = rows.IsNull(4) ? 0 : rows.Whole(4);
        lot.decimals =
            LotDecimals(rule - 1 < 0 ? withoutRule : rule - 1, lot.lotFactor, rows.Number(5));
        lot.balance = jet::RoundHalfEven(rows.Number(6), lot.decimals);
        lot.productName = rows.Text(3);
        lots.push_back(lot);
    }
    return lots;
}

// The copy's cost at the last receipt prices of the store (every store for 0) in each
// product's own unit: per type of eaters of the day menu, each product's quantities summed
// before pricing.
double HandCost(sqlite3* h, const HandExpenseRun& run, double day) {
    std::set<int> types;
    {
        Sql rows(h,
                 "SELECT DISTINCT q.id_type_eating FROM quantity_eating q JOIN day_menu_point d "
                 "ON d.id = q.id_day_menu_point JOIN type_eating t ON t.id = q.id_type_eating "
                 "WHERE d.id_day_menu = ?1");
        rows.Bind(run.dayMenuId);
        while (rows.Step()) {
            types.insert(rows.Whole(0));
        }
    }
    if (types.empty()) {
        return 0;
    }
    const std::string store =
        run.storeId != 0 ? " AND s.IDSS = " + std::to_string(run.storeId) : "";
    Sql rows(h,
             "WITH lines AS (SELECT m.id_type_eating AS tid, m.id_product AS pid, m.kolv AS q "
             "FROM menutr_point1 m JOIN products p ON p.id = m.id_product JOIN ed_izmer u ON "
             "u.id = p.id_ed_izmer WHERE m.idm1 = ?1 AND m.id_type_eating IN (" +
                 List(types) + ")), latest AS (SELECT s.id_product AS pid, max(" + kLotDate +
                 ") AS dd FROM (SELECT DISTINCT pid FROM lines) x JOIN storage s ON "
                 "s.id_product = x.pid LEFT JOIN receipt r ON r.id = s.id_receipt LEFT JOIN "
                 "ed_izmer e ON e.id = s.id_ed_izmer WHERE s.cost / e.koef IS NOT NULL AND " +
                 kCounting + " AND " + kLotDate + " < ?2" + store +
                 " GROUP BY s.id_product), price AS (SELECT pid, max(st) AS st FROM (SELECT "
                 "DISTINCT s.id_product AS pid, s.cost * e2.koef / e.koef AS st FROM latest x "
                 "JOIN storage s ON s.id_product = x.pid LEFT JOIN ed_izmer e ON e.id = "
                 "s.id_ed_izmer LEFT JOIN receipt r ON r.id = s.id_receipt LEFT JOIN products p "
                 "ON p.id = s.id_product LEFT JOIN ed_izmer e2 ON e2.id = p.id_ed_izmer WHERE "
                 "s.cost IS NOT NULL AND " +
                 kCounting + " AND " + kLotDate + " = x.dd" + store +
                 ") GROUP BY pid) SELECT l.tid, l.pid, sum(l.q), price.st FROM lines l LEFT JOIN "
                 "price ON price.pid = l.pid GROUP BY l.tid, l.pid ORDER BY l.tid, l.pid");
    rows.Bind(run.workId, day + 1);
    std::map<int, double> byType;
    while (rows.Step()) {
        double& cost = byType[rows.Whole(0)];
        if (!rows.IsNull(2) && !rows.IsNull(3)) {
            cost += rows.Number(3) * rows.Number(2);
        }
    }
    double total = 0;
    for (const auto& [type, cost] : byType) {
        total += cost;
    }
    return jet::RoundHalfEven(total, run.sumDigits);
}

}  // namespace

void HandExpense(sqlite3* h, const HandExpenseRun& run, bool inTransaction) {
    double day = 0;
    {
        Sql date(h, "SELECT ddate FROM day_menu WHERE id = ?1");
        date.Bind(run.dayMenuId);
        date.Step();
        day = date.Number(0);
    }
    int document = 0;
    QString number;
    std::optional<double> requirementDate;
    {
        Sql copy(h,
                 "SELECT w.id_ex, w.nom_m, w.date_m FROM menutr1 w JOIN expence_docum d ON d.id "
                 "= w.id_ex WHERE w.idm1 = ?1");
        copy.Bind(run.workId);
        if (!copy.Step()) {
            std::fprintf(stderr, "hand-written side: the working copy names no expense document\n");
            std::exit(1);
        }
        document = copy.Whole(0);
        number = copy.Text(1);
        requirementDate = copy.Maybe(2);
    }
    // Each category of eaters with eaters in the day menu, by id, and what it needs in grams.
    std::vector<CategoryNeeds> categories;
    std::map<int, std::size_t> indexOf;
    {
        Sql rows(h,
                 "SELECT DISTINCT q.id_type_eating FROM quantity_eating q JOIN day_menu_point d "
                 "ON d.id = q.id_day_menu_point JOIN type_eating t ON t.id = q.id_type_eating "
                 "WHERE d.id_day_menu = ?1 AND q.quantity > 0 ORDER BY 1");
        rows.Bind(run.dayMenuId);
        while (rows.Step()) {
            indexOf[rows.Whole(0)] = categories.size();
            categories.push_back({rows.Whole(0), {}});
        }
    }
    std::set<int> products;
    {
        Sql rows(h,
                 "SELECT m.id_type_eating, m.id_product, sum(m.kolv) * e.koef FROM menutr_point1 "
                 "m JOIN products p ON p.id = m.id_product JOIN ed_izmer e ON e.id = "
                 "p.id_ed_izmer WHERE m.idm1 = ?1 GROUP BY m.id_type_eating, m.id_product, "
                 "e.koef");
        rows.Bind(run.workId);
        while (rows.Step()) {
            const auto index = indexOf.find(rows.Whole(0));
            if (index != indexOf.end()) {
                categories[index->second].grams[rows.Whole(1)] = rows.Number(2);
                products.insert(rows.Whole(1));
            }
        }
    }
    std::vector<ExpenseLot> lots =
        products.empty() ? std::vector<ExpenseLot>()
                         : HandLots(h, day, run.storeId, document, products, run.withoutRule);
    const double cost = HandCost(h, run, day);
    int grouping = 0;
    {
        Sql menu(h,
                 "SELECT t.status FROM day_menu d JOIN type_menu t ON t.id = d.id_type_menu WHERE "
                 "d.id = ?1");
        menu.Bind(run.dayMenuId);
        grouping = menu.Step() ? menu.Whole(0) : 0;
    }

    if (!inTransaction) {
        Exec(h, "BEGIN");
    }
    Sql(h, "DELETE FROM expense WHERE id_expence_docum = ?1").Run(document);
    {
        Sql insert(h,
                   "INSERT INTO expense (id_storage, quantity, id_expence_docum, id_type_eating) "
                   "VALUES (?1, ?2, ?3, ?4)");
        for (const CategoryNeeds& category : categories) {
            for (const ExpenseTake& take : TakeCategoryNeeds(lots, category)) {
                insert.Run(take.lotId, take.quantity, document, category.category);
            }
        }
    }
    Exec(h, "DELETE FROM VREM_TAB_KOL");
    {
        Sql insert(h,
                   "INSERT INTO VREM_TAB_KOL (pid, pname, kol, koef, eid) VALUES (?1, ?2, ?3, "
                   "?4, ?5)");
        for (const ExpenseLot& lot : lots) {
            insert.Run(lot.productId, lot.productName, lot.balance, lot.lotFactor, lot.lotId);
        }
    }
    {
        Sql sum(h,
                "SELECT sum(s.cost * u.quantity) FROM expense u JOIN storage s ON s.id = "
                "u.id_storage WHERE u.id_expence_docum = ?1");
        sum.Bind(document);
        sum.Step();
        const std::optional<double> total = sum.Maybe(0);
        Sql(h, "UPDATE expence_docum SET sum = ?1 WHERE id = ?2")
            .Run(total ? std::optional(jet::RoundHalfEven(*total, run.sumDigits)) : std::nullopt,
                 document);
    }
    Sql(h, "UPDATE menutr SET stoim = ?1, id_ex = ?2, nom_m = ?3, date_m = ?4 WHERE idm = ?5")
        .Run(cost, document, number, requirementDate, run.requirementId);
    Sql(h, "UPDATE menutm SET idskl = ?1 WHERE idm = ?2")
        .Run(std::max(run.storeId, 0), run.requirementId);
    Sql(h, "DELETE FROM menutr_point WHERE idm = ?1").Run(run.requirementId);
    Sql(h,
        "INSERT INTO menutr_point (id_product, id_type_eating, id_eating, id_card, kol, kolv, "
        "kolN, kolNv, output, idm) SELECT id_product, id_type_eating, CASE WHEN ?1 = 2 THEN "
        "id_eating END, id_card, kol, kolv, kolN, kolNv, output, ?2 FROM menutr_point1 WHERE "
        "idm1 = ?3 ORDER BY idmp1")
        .Run(grouping, run.requirementId, run.workId);
    if (!inTransaction) {
        Exec(h, "COMMIT");
    }
}

void HandRecalc(sqlite3* h, const QDate& from, int withoutRule, int sumDigits) {
    struct Selected {
        int id = 0;
        int dayMenuId = 0;
        int storeId = 0;
    };
    std::vector<Selected> selected;
    {
        Sql rows(h,
                 "SELECT r.idm, (SELECT l.id_day_menu FROM menutm l WHERE l.idm = r.idm ORDER BY "
                 "l.idtm LIMIT 1), (SELECT l.idskl FROM menutm l WHERE l.idm = r.idm ORDER BY "
                 "l.idtm LIMIT 1) FROM menutr r WHERE r.\"date\" >= ?1 AND r.status = -1 ORDER "
                 "BY r.\"date\", r.idm");
        rows.Bind(static_cast<double>(jet::DateToSerial(from)));
        while (rows.Step()) {
            selected.push_back({rows.Whole(0), rows.Whole(1), rows.Whole(2)});
        }
    }
    bool storeAccounting = false;
    {
        Sql inf(h, "SELECT VestSkl FROM INF");
        storeAccounting = inf.Step() && inf.Whole(0) != 0;
    }
    Exec(h, "BEGIN");
    {
        Sql empty(h,
                  "DELETE FROM expense WHERE id_expence_docum IN (SELECT id_ex FROM menutr WHERE "
                  "idm = ?1)");
        for (const Selected& requirement : selected) {
            if (requirement.dayMenuId > 0) {
                empty.Run(requirement.id);
            }
        }
    }
    Sql header(h,
               "INSERT INTO menutr1 (\"date\", stoim, status, id_ex, date_m, nom_m, nk) SELECT "
               "d.ddate, r.stoim, r.status, r.id_ex, d.ddate, r.nom_m, coalesce((SELECT max(nk) "
               "FROM menutr1), 0) + 1 FROM menutr r, day_menu d WHERE r.idm = ?1 AND d.id = ?2");
    Sql link(h, "INSERT INTO menutm1 (idm1, id_day_menu, idskl) VALUES (?1, ?2, ?3)");
    Sql lines(h,
              "INSERT INTO menutr_point1 (idm1, id_product, id_type_eating, id_eating, id_card, "
              "kol, kolv, output, kolN, kolNv, ost) SELECT ?1, id_product, id_type_eating, "
              "id_eating, id_card, kol, kolv, output, coalesce(kolN, 0), coalesce(kolNv, 0), NULL "
              "FROM menutr_point WHERE idm = ?2 ORDER BY idmp");
    Sql clearHeader(h, "DELETE FROM menutr1 WHERE idm1 = ?1");
    Sql clearLink(h, "DELETE FROM menutm1 WHERE idm1 = ?1");
    Sql clearLines(h, "DELETE FROM menutr_point1 WHERE idm1 = ?1");
    for (const Selected& requirement : selected) {
        if (requirement.dayMenuId <= 0) {
            continue;
        }
        header.Run(requirement.id, requirement.dayMenuId);
        const int copy = static_cast<int>(sqlite3_last_insert_rowid(h));
        link.Run(copy, requirement.dayMenuId, requirement.storeId);
        lines.Run(copy, requirement.id);
        HandExpense(h,
                    {requirement.dayMenuId, copy, requirement.id,
                     storeAccounting ? requirement.storeId : 0, withoutRule, sumDigits},
                    true);
        clearHeader.Run(copy);
        clearLink.Run(copy);
        clearLines.Run(copy);
    }
    Exec(h, "COMMIT");
}

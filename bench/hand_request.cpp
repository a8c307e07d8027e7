/*
 * Prices products from the stored lots that count up to a given day and formats signatories'
 * names. The two price functions differ only in the query text they pick: the text is first
 * rewritten for the requested ids and store, then prepared, bound with the dates and read into a
 * map. Ids are spliced into the text, while the day limit and the fallback lot date are bound as
 * parameters.
 */
#include "hand_request.h"

#include "hand_statement.h"

namespace {

// A lot kept without its receipt date counts as received on 01.01.1990.
constexpr double kLotDateWhenNone = 32874;

// The latest counting lots' prices up to the day: per gram, or in the product's own unit.
std::string LotPricesSql(bool perGram, const HandFormRequest& q) {
    // Both texts find each product's latest lot date below ?1 and take the highest price among
    // lots sharing that date. Dividing cost by the lot unit's koef gives the per-gram price;
    // multiplying by the product unit's koef converts it back. A cost of 80 with koef 1000, for a
    // product unit of koef 500, gives 40. The factor 1.0 keeps SQLite from dividing integers.
    return RequestIds(
        q, perGram
               ? "with lots as (select s.id_product as pid, s.cost * 1.0 / e.koef as st, "
                 "case when s.status=-1 then coalesce(s.rddate, ?2) else r.rdate end as dd "
                 "from storage s left join receipt r on r.id=s.id_receipt left join "
                 "ed_izmer e on e.id=s.id_ed_izmer where (case when s.status=-1 then "
                 "s.status else r.status end)=-1 and s.cost / e.koef is not null STORE ), "
                 "latest as (select pid, max(dd) as dd from lots where dd < ?1 group by "
                 "pid), prices as (select l.pid, max(l.st) as st from lots l join latest m "
                 "on m.pid=l.pid and m.dd=l.dd group by l.pid) "
                 "select m.id_type_eating, sum(p.st * m.kol) from menutr_point m join "
                 "prices p on p.pid=m.id_product where m.idm=1 group by m.id_type_eating"
               : "with lots as (select s.id_product as pid, s.cost * 1.0 * e2.koef / e.koef as "
                 "st, case when s.status=-1 then coalesce(s.rddate, ?2) else r.rdate end "
                 "as dd from storage s left join receipt r on r.id=s.id_receipt left join "
                 "ed_izmer e on e.id=s.id_ed_izmer left join products p on "
                 "p.id=s.id_product left join ed_izmer e2 on e2.id=p.id_ed_izmer where "
                 "(case when s.status=-1 then s.status else r.status end)=-1 and s.cost is "
                 "not null STORE ), latest as (select pid, max(dd) as dd from lots where dd < ?1 "
                 "group by pid) select l.pid, max(l.st) from lots l join latest m on "
                 "m.pid=l.pid and m.dd=l.dd group by l.pid");
}

std::map<int, double> ReadPrices(sqlite3* handle, const std::string& sql, double date) {
    direct::Statement rows(handle, sql.c_str());
    // The queries compare with a strict less-than, so adding one lets in lots of the day itself:
    // for 45000, a lot at 45000.75 still counts.
    rows.bind(1, date + 1);
    rows.bind(2, kLotDateWhenNone);
    std::map<int, double> prices;
    while (rows.step()) {
        prices[rows.integer(0)] = rows.number(1);
    }
    return prices;
}

}  // namespace

std::string RequestIds(const HandFormRequest& q, std::string sql) {
    const auto replace = [&sql](const std::string& from, const std::string& to) {
        // The search resumes after the inserted text, because that text can contain the pattern:
        // "idm=1" becomes "idm=12", which would otherwise match again without end.
        for (std::size_t at = sql.find(from); at != std::string::npos;
             at = sql.find(from, at + to.size())) {
            sql.replace(at, from.size(), to);
        }
    };
    replace("id_day_menu=1", "id_day_menu=" + std::to_string(q.dayMenuId));
    replace("idm=1", "idm=" + std::to_string(q.requirementId));
    replace("day_menu where id=1", "day_menu where id=" + std::to_string(q.dayMenuId));
    // The mark goes together with both its spaces, and the condition needs storage to carry the
    // alias s in the query.
    replace(" STORE ", q.storeId == 0 ? std::string() : " and s.IDSS=" + std::to_string(q.storeId));
    return sql;
}

std::map<int, double> HandEaterCosts(sqlite3* handle, const HandFormRequest& q, double date) {
    return ReadPrices(handle, LotPricesSql(true, q), date);
}

std::map<int, double> HandProductPrices(sqlite3* handle, const HandFormRequest& q, double date) {
    return ReadPrices(handle, LotPricesSql(false, q), date);
}

QString HandShortName(const QString& surname, const QString& name, const QString& patronymic) {
    if (surname.trimmed().isEmpty()) {
        return {};
    }
    QString text = surname.trimmed();
    if (!name.trimmed().isEmpty()) {
        text += QLatin1Char(' ') + name.trimmed().left(1) + QLatin1Char('.');
        // The patronymic's initial is added only after a name's initial, never directly after the
        // surname.
        if (!patronymic.trimmed().isEmpty()) {
            text += patronymic.trimmed().left(1) + QLatin1Char('.');
        }
    }
    return text;
}

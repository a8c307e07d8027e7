#include "requirement/expense_lots.h"

#include <algorithm>
#include <cmath>

#include "calc/lot_balance.h"
#include "calc/sql_values.h"
#include "common/program_switches.h"
#include "platform/jet/querydefs.h"

namespace {

const QString kLotDate = QStringLiteral(
    "iif(storage.status=-1,iif(not rddate is null,rddate,#01/01/1990#),receipt.rdate)");

int ProductDecimals(const jet::Value& rule, int withoutRule) {
    const int decimals = (rule.isNull() ? 0 : rule.toInt()) - 1;
    return decimals < 0 ? withoutRule : decimals;
}

}  // namespace

int LotDecimals(int productDecimals, double lotFactor, double productFactor) {
    const int shift = static_cast<int>(std::lround(std::log10(lotFactor / productFactor)));
    return std::max(0, productDecimals + shift);
}

ExpenseLots BuildExpenseLots(jet::Database& database, const QDate& date, std::int32_t storeId,
                             std::int32_t workId) {
    LotBalanceQueries chain;
    chain.suffix = QStringLiteral("VipR");
    chain.date = date;
    if (storeId != 0) {
        chain.storeId = storeId;
    }
    chain.Build(database);

    jet::QueryDefs& queries = database.queryDefs();
    queries.ReplaceTemporary(
        QStringLiteral("ostskladVipR"),
        QStringLiteral("SELECT storage.id, storage.id_product AS pd, ostatok AS ost, koef, "
                       "date_realization, %1 AS rdate1 FROM ((%2 LEFT JOIN storage ON %2.id = "
                       "storage.id) LEFT JOIN ed_izmer ON storage.id_ed_izmer = ed_izmer.id) "
                       "LEFT JOIN receipt ON storage.id_receipt=receipt.id;")
            .arg(kLotDate, chain.balanceName()));
    queries.ReplaceTemporary(
        QStringLiteral("postVipR"),
        QStringLiteral("SELECT o.id AS sid, o.pd AS pid, o.ost AS ostat, o.koef, "
                       "o.date_realization, o.rdate1 FROM ostskladVipR AS o WHERE not o.ost is "
                       "null and o.pd in (select id_product from menutr_point1 where idm1=%1);")
            .arg(SqlId(workId)));

    const int withoutRule = StoredRoundingDigits();
    ExpenseLots result;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT l.sid, l.pid, l.ostat, l.koef, p.pname, p.rule_okr, e.koef AS pkoef "
                       "FROM (postVipR AS l LEFT JOIN products AS p ON p.id=l.pid) LEFT JOIN "
                       "ed_izmer AS e ON e.id=p.id_ed_izmer ORDER BY l.pid, l.date_realization, "
                       "l.rdate1, l.sid;"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const double lotFactor = rows.value(QStringLiteral("koef")).toDouble();
        const double productFactor = rows.value(QStringLiteral("pkoef")).toDouble();
        const QString name = rows.value(QStringLiteral("pname")).toString();
        if (!(lotFactor > 0) || !(productFactor > 0)) {
            result.failure = QStringLiteral(
                                 "У единицы измерения продукта «%1» или его партии не "
                                 "задан коэффициент.")
                                 .arg(name);
            return result;
        }
        ExpenseLot lot;
        lot.lotId = rows.value(QStringLiteral("sid")).toInt();
        lot.productId = rows.value(QStringLiteral("pid")).toInt();
        lot.lotFactor = lotFactor;
        lot.decimals =
            LotDecimals(ProductDecimals(rows.value(QStringLiteral("rule_okr")), withoutRule),
                        lotFactor, productFactor);
        lot.balance =
            jet::RoundHalfEven(rows.value(QStringLiteral("ostat")).toDouble(), lot.decimals);
        lot.productName = name;
        result.lots.push_back(lot);
    }
    return result;
}

void WriteWorkBalances(jet::Database& database, const std::vector<ExpenseLot>& lots) {
    database.Execute(QStringLiteral("DELETE FROM VREM_TAB_KOL"));
    for (const ExpenseLot& lot : lots) {
        database.Execute(
            QStringLiteral("INSERT INTO VREM_TAB_KOL (pid, pname, kol, koef, eid) VALUES "
                           "(?,?,?,?,?)"),
            {jet::Value(lot.productId), jet::Value(lot.productName), jet::Value(lot.balance),
             jet::Value(lot.lotFactor), jet::Value(lot.lotId)},
            jet::ExecuteOption::FailOnError);
    }
}

#include "printforms/store_movement_reader.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "calc/sql_values.h"
#include "calc/work_queries.h"

namespace {

QString LotFilterSql(const MovementFilter& filter) {
    QString sql;
    if (filter.storeId) {
        sql += QStringLiteral(" and s.idss = ") + SqlId(*filter.storeId);
    }
    if (filter.productId) {
        sql += QStringLiteral(" and s.id_product = ") + SqlId(*filter.productId);
    }
    return sql;
}

// The approved lines of expenses or write-offs dated in the period, each line's lot.
QString LotsIssuedInPeriodSql(const MovementFilter& filter, bool writeOff) {
    return writeOff ? QStringLiteral(
                          "SELECT x.id_storage FROM spisanie_point AS x INNER JOIN "
                          "spisanie AS d ON x.id_spisanie = d.id WHERE d.status = -1 "
                          "and d.wdate >= ") +
                          SqlDate(filter.start) + QStringLiteral(" and d.wdate") +
                          SqlUpToEndOf(filter.end)
                    : QStringLiteral(
                          "SELECT x.id_storage FROM expense AS x INNER JOIN "
                          "expence_docum AS d ON x.id_expence_docum = d.id WHERE "
                          "d.status = -1 and d.ddate >= ") +
                          SqlDate(filter.start) + QStringLiteral(" and d.ddate") +
                          SqlUpToEndOf(filter.end);
}

// Without the balances, only the lots dated in the period or issued from in it.
QString LotsMovedSql(const MovementFilter& filter) {
    if (filter.balances) {
        return {};
    }
    return QStringLiteral(" and (") + kLotDateSql + QStringLiteral(" >= ") + SqlDate(filter.start) +
           QStringLiteral(" or s.id in (") + LotsIssuedInPeriodSql(filter, false) +
           QStringLiteral(") or s.id in (") + LotsIssuedInPeriodSql(filter, true) +
           QStringLiteral("))");
}

QString LotsSql(const MovementFilter& filter) {
    return QStringLiteral(
               "SELECT s.id, s.id_product, p.pname, p.schif, s.id_ed_izmer, e.ename, s.idss, "
               "s.cost, s.quantity, s.status AS own, s.rddate, r.rdate, r.id AS rid, "
               "r.[№docum] AS rnum, r.id_supplier, sp.sname "
               "FROM (((storage AS s LEFT JOIN receipt AS r ON s.id_receipt = r.id) "
               "LEFT JOIN products AS p ON p.id = s.id_product) "
               "LEFT JOIN ed_izmer AS e ON e.id = s.id_ed_izmer) "
               "LEFT JOIN supplier AS sp ON sp.id = r.id_supplier "
               "WHERE IIf(s.status = -1, s.status, r.status) = -1 and ") +
           kLotDateSql + SqlUpToEndOf(filter.end) + LotFilterSql(filter) + LotsMovedSql(filter);
}

// What is read of the approved lines of expenses or write-offs.
enum class IssueRows {
    TotalsBeforePeriod,  // each lot's total of the lines dated before the period
    Lines,               // each line of the period: its lot, date and quantity
    LinesWithDocuments,  // the same with the line, its document and the reason
};

// The approved lines of expenses (`writeOff` false) or write-offs: those dated in the period,
// or with `earlyLots` (an id list of lots) those of these lots dated before it. The two are
// read apart: one condition holding either would make SQLite pass over every line up to the
// period's end.
QString IssuesSql(const MovementFilter& filter, bool writeOff, IssueRows rows,
                  const QString& earlyLots = {}) {
    const QString lines = writeOff ? QStringLiteral("spisanie_point") : QStringLiteral("expense");
    const QString documents =
        writeOff ? QStringLiteral("spisanie") : QStringLiteral("expence_docum");
    const QString link =
        writeOff ? QStringLiteral("id_spisanie") : QStringLiteral("id_expence_docum");
    const QString date = writeOff ? QStringLiteral("d.wdate") : QStringLiteral("d.ddate");
    const QString reason = writeOff ? QStringLiteral("x.why") : QStringLiteral("Null");
    QString fields = QStringLiteral("x.id_storage, ") + date + QStringLiteral(" AS dd, x.quantity");
    QString dates = earlyLots.isEmpty()
                        ? date + QStringLiteral(" >= ") + SqlDate(filter.start) +
                              QStringLiteral(" and ") + date + SqlUpToEndOf(filter.end)
                        : date + QStringLiteral(" < ") + SqlDate(filter.start) +
                              QStringLiteral(" and x.id_storage in (") + earlyLots +
                              QLatin1Char(')');
    if (rows == IssueRows::TotalsBeforePeriod) {
        fields = QStringLiteral("x.id_storage, Sum(x.quantity) AS quantity");
        dates = date + QStringLiteral(" < ") + SqlDate(filter.start);
    } else if (rows == IssueRows::LinesWithDocuments) {
        fields = QStringLiteral("x.id AS lid, x.id_storage, ") + reason +
                 QStringLiteral(" AS why, d.id, ") + date +
                 QStringLiteral(" AS dd, d.[№docum] AS num, x.quantity");
    }
    const QString join = lines + QStringLiteral(" AS x INNER JOIN ") + documents +
                         QStringLiteral(" AS d ON x.") + link + QStringLiteral(" = d.id");
    // The lots are joined only to be filtered: the reader passes over a line of a lot it
    // has not read.
    const QString lotFilter = LotFilterSql(filter);
    const QString from =
        lotFilter.isEmpty()
            ? join
            : QStringLiteral("(") + join +
                  QStringLiteral(") INNER JOIN storage AS s ON s.id = x.id_storage");
    return QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + from +
           QStringLiteral(" WHERE d.status = -1 and ") + dates + lotFilter +
           (rows == IssueRows::TotalsBeforePeriod ? QStringLiteral(" GROUP BY x.id_storage")
                                                  : QString());
}

int KindOrder(MovementKind kind) {
    return static_cast<int>(kind);
}

}  // namespace

std::vector<LotMovements> ReadStoreMovements(jet::Database& database,
                                             const MovementFilter& filter) {
    std::vector<LotMovements> lots;
    std::unordered_map<std::int32_t, std::size_t> byId;
    std::vector<QDate> arrivals;  // of each lot of `lots`
    jet::Recordset rs = database.OpenRecordset(LotsSql(filter), jet::RecordsetType::Snapshot);
    lots.reserve(static_cast<std::size_t>(rs.RecordCount()));
    arrivals.reserve(lots.capacity());
    byId.reserve(lots.capacity());
    // The fields by number, looked up once rather than by name on every row.
    const auto field = [&rs](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
    const int idField = field("id"), productField = field("id_product"), nameField = field("pname"),
              codeField = field("schif"), unitField = field("id_ed_izmer"),
              unitNameField = field("ename"), storeField = field("idss"), costField = field("cost"),
              quantityField = field("quantity"), ownField = field("own"),
              ownDateField = field("rddate"), receiptDateField = field("rdate"),
              receiptField = field("rid"), receiptNumberField = field("rnum"),
              supplierField = field("id_supplier"), supplierNameField = field("sname");
    for (; !rs.EOF_(); rs.MoveNext()) {
        LotMovements lot;
        lot.lotId = rs.value(idField).toInt();
        lot.productId = rs.value(productField).toInt();
        lot.productName = rs.value(nameField).toString();
        lot.productCode = rs.value(codeField).toString();
        lot.unitId = rs.value(unitField).toInt();
        lot.unitName = rs.value(unitNameField).toString();
        lot.storeId = rs.value(storeField).toInt();
        lot.cost = rs.value(costField).toDouble();
        lot.opening = rs.value(ownField).toInt() == -1;
        LotMovement arrival;
        arrival.lineId = lot.lotId;
        arrival.quantity = rs.value(quantityField).toDouble();
        if (lot.opening) {
            const jet::Value own = rs.value(ownDateField);
            arrival.kind = MovementKind::Opening;
            arrival.date = own.isNull() ? QDate(1990, 1, 1) : own.toDate();
        } else {
            arrival.kind = MovementKind::Receipt;
            arrival.date = rs.value(receiptDateField).toDate();
            arrival.documentId = rs.value(receiptField).toInt();
            arrival.documentNumber = rs.value(receiptNumberField).toString();
            lot.supplierId = rs.value(supplierField).toInt();
            lot.supplierName = rs.value(supplierNameField).toString();
        }
        if (arrival.date < filter.start) {
            lot.openingBalance = filter.balances ? arrival.quantity : 0;
        } else {
            lot.receipts = arrival.quantity;
            if (filter.movements) {
                lot.movements.push_back(arrival);
            }
        }
        byId.emplace(lot.lotId, lots.size());
        arrivals.push_back(arrival.date);
        lots.push_back(std::move(lot));
    }
    rs.Close();

    // A lot dated in the period has its issues dated before it in the period too.
    std::vector<std::int32_t> datedInPeriod;
    if (!filter.balances) {
        for (std::size_t i = 0; i < lots.size(); ++i) {
            if (arrivals[i] >= filter.start) {
                datedInPeriod.push_back(lots[i].lotId);
            }
        }
    }
    const IssueRows lineRows = filter.movements ? IssueRows::LinesWithDocuments : IssueRows::Lines;
    for (const bool writeOff : {false, true}) {
        // Years of issues before the period only lower the balances it opens with: they are
        // read as one total per lot. A lot dated in the period has its earlier issues in it,
        // so they are read line by line with the period's own.
        std::vector<std::int32_t> lotsIssuedEarly;
        if (filter.balances) {
            jet::Recordset before =
                database.OpenRecordset(IssuesSql(filter, writeOff, IssueRows::TotalsBeforePeriod),
                                       jet::RecordsetType::Snapshot);
            for (; !before.EOF_(); before.MoveNext()) {
                const auto found = byId.find(before.value(0).toInt());
                if (found == byId.end()) {
                    continue;  // a lot that does not count
                }
                if (arrivals[found->second] < filter.start) {
                    lots[found->second].openingBalance -= before.value(1).toDouble();
                } else {
                    lotsIssuedEarly.push_back(lots[found->second].lotId);
                }
            }
        }
        const std::vector<std::int32_t>& early = filter.balances ? lotsIssuedEarly : datedInPeriod;
        QStringList reads{IssuesSql(filter, writeOff, lineRows)};
        if (!early.empty()) {
            reads << IssuesSql(filter, writeOff, lineRows, SqlIdList(early));
        }
        for (const QString& sql : reads) {
            jet::Recordset issues = database.OpenRecordset(sql, jet::RecordsetType::Snapshot);
            const auto column = [&issues](const char* name) {
                return issues.fieldIndex(QString::fromLatin1(name));
            };
            const int lotField = column("id_storage"), dateField = column("dd"),
                      quantityField = column("quantity");
            const int lineField = column("lid"), reasonField = column("why"),
                      documentField = column("id"), numberField = column("num");
            for (; !issues.EOF_(); issues.MoveNext()) {
                const auto found = byId.find(issues.value(lotField).toInt());
                if (found == byId.end()) {
                    continue;  // a line of a lot that does not count
                }
                LotMovements& lot = lots[found->second];
                const QDate date = issues.value(dateField).toDate();
                const double quantity = issues.value(quantityField).toDouble();
                (writeOff ? lot.writeOffs : lot.expenses) += quantity;
                if (!filter.movements) {
                    continue;
                }
                LotMovement issue;
                issue.kind = writeOff ? MovementKind::WriteOff : MovementKind::Expense;
                issue.date = date;
                issue.documentId = issues.value(documentField).toInt();
                issue.documentNumber = issues.value(numberField).toString();
                issue.lineId = issues.value(lineField).toInt();
                issue.reason = issues.value(reasonField).toString();
                issue.quantity = quantity;
                lot.movements.push_back(issue);
            }
        }
    }

    for (LotMovements& lot : lots) {
        std::stable_sort(lot.movements.begin(), lot.movements.end(),
                         [](const LotMovement& a, const LotMovement& b) {
                             return std::tuple(a.date, KindOrder(a.kind), a.documentId) <
                                    std::tuple(b.date, KindOrder(b.kind), b.documentId);
                         });
    }
    std::sort(lots.begin(), lots.end(), [](const LotMovements& a, const LotMovements& b) {
        const int byName = QString::compare(a.productName, b.productName, Qt::CaseInsensitive);
        if (byName != 0) {
            return byName < 0;
        }
        return std::tuple(a.unitName, a.productId, a.unitId, a.cost, a.lotId) <
               std::tuple(b.unitName, b.productId, b.unitId, b.cost, b.lotId);
    });
    return lots;
}

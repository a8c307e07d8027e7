#include "orders/order_document.h"

#include <algorithm>
#include <cmath>

#include "calc/document_sum.h"
#include "calc/work_queries.h"
#include "common/document_numbering.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/rule_rounding.h"
#include "platform/jet/tabledefs.h"

namespace {

constexpr int kOrderDocumentKind = 28;

struct Total {
    std::int32_t productId = 0;
    std::int32_t unitId = 0;
    std::int32_t storeId = 0;
    double quantity = 0;
    jet::Value rule;
};

// Totals per product, unit and store, a shortfall without a store counted in `lowestStore`.
std::vector<Total> ShortfallTotals(jet::Database& database, std::int32_t lowestStore) {
    std::vector<Total> totals;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select sum(t.quantity) as q, t.id_product, t.id_ed_izmer, t.idss, "
                       "p.rule_okr from VREM_TAB AS t LEFT JOIN products AS p ON "
                       "p.id=t.id_product group by t.id_product, t.id_ed_izmer, t.idss, "
                       "p.rule_okr"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        Total total{rows.value(1).toInt(), rows.value(2).toInt(), rows.value(3).toInt(),
                    rows.value(0).toDouble(), rows.value(4)};
        if (total.storeId == 0) {
            total.storeId = lowestStore;
        }
        const auto same = std::find_if(totals.begin(), totals.end(), [&](const Total& other) {
            return other.productId == total.productId && other.unitId == total.unitId &&
                   other.storeId == total.storeId;
        });
        if (same == totals.end()) {
            totals.push_back(total);
        } else {
            same->quantity += total.quantity;
        }
    }
    return totals;
}

}  // namespace

double OrderLinePrice(jet::Database& database, std::int32_t productId) {
    const double lotCost =
        LookupValue(database,
                    QStringLiteral("SELECT TOP 1 s.cost FROM storage AS s LEFT JOIN receipt ON "
                                   "s.id_receipt=receipt.id WHERE s.id_product=? ORDER BY ") +
                        kLotDateSql + QStringLiteral(" DESC, s.date_realization DESC, s.id DESC"),
                    {jet::Value(productId)}, QStringLiteral("cost"))
            .toDouble();
    if (lotCost != 0) {
        return lotCost;
    }
    return LookupValue(database, QStringLiteral("SELECT plpris FROM products WHERE id=?"),
                       {jet::Value(productId)}, QStringLiteral("plpris"))
        .toDouble();
}

std::int32_t WriteOrderDocument(jet::Database& database,
                                const std::vector<OrderedMenuType>& menuTypes, const QDate& today) {
    const std::int32_t lowestStore =
        LookupValue(database, QStringLiteral("select IDSS from storages order by IDSS"),
                    QStringLiteral("IDSS"))
            .toInt();
    const std::vector<Total> totals = ShortfallTotals(database, lowestStore);
    if (totals.empty()) {
        return 0;
    }
    // A file made new lacks quantity1 until its second open renames the field.
    const std::optional<jet::TableDef> lineTable =
        database.tableDefs().find(QStringLiteral("order_point"));
    const bool hasQuantity1 = lineTable && lineTable->field(QStringLiteral("quantity1")) != nullptr;
    const QString number = NextDocumentNumber(database, kOrderDocumentKind);

    jet::Transaction transaction(database);
    // Opened for adding only: the existing orders and their lines are never read.
    jet::Recordset header =
        database.OpenRecordset(QStringLiteral("select * from orders where 1=0"));
    header.AddNew();
    const std::int32_t orderId = header.value(QStringLiteral("id")).toInt();
    header.setValue(QStringLiteral("odate"), jet::Value::Date(today));
    header.setValue(QStringLiteral("sum"), 0);
    header.setValue(QStringLiteral("№docum"), number);
    header.setValue(QStringLiteral("status"), true);
    header.Update();
    header.Close();

    jet::Recordset lines =
        database.OpenRecordset(QStringLiteral("select * from order_point where 1=0"));
    // Read once: the setting is read from the settings file, and there is a line per product.
    const int roundingDigits = StoredRoundingDigits();
    for (const Total& total : totals) {
        const double quantity = std::abs(RoundByRule(
            total.quantity, RuleDecimals(total.rule, roundingDigits), roundingDigits));
        lines.AddNew();
        lines.setValue(QStringLiteral("id_product"), total.productId);
        lines.setValue(QStringLiteral("id_orders"), orderId);
        lines.setValue(QStringLiteral("id_ed_izmer"), total.unitId);
        lines.setValue(QStringLiteral("cost"), OrderLinePrice(database, total.productId));
        lines.setValue(QStringLiteral("idss"), total.storeId);
        lines.setValue(QStringLiteral("quantity"), quantity);
        if (hasQuantity1) {
            lines.setValue(QStringLiteral("quantity1"), quantity);
        }
        lines.Update();
    }
    lines.Close();

    for (const OrderedMenuType& menuType : menuTypes) {
        database.Execute(
            QStringLiteral("INSERT INTO ZAKAZ (id_type_menu, id_day, id_orders) VALUES (?,?,?)"),
            {menuType.menuTypeId, menuType.firstDayId, orderId});
    }
    WriteDocumentSum(database, kOrderDocumentKind, orderId);
    transaction.Commit();
    return orderId;
}

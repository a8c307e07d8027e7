#include "reference/detail_lots.h"

#include "calc/lot_balance.h"
#include "calc/sql_values.h"
#include "common/skipped_error.h"
#include "reference/detail_lists.h"

QString StockLotsQuery(jet::Database& database, std::int32_t productId, std::int32_t unitId,
                       std::int32_t storeId, const QDate& date) {
    LotBalanceQueries queries;
    queries.suffix = QStringLiteral("Stor");
    queries.date = date;
    queries.form = LotBalanceQueries::Form::StoreRestricted;
    queries.storeId = storeId;
    queries.productId = productId;
    queries.Build(database);
    return QStringLiteral(
               "SELECT pname,rddate, ename, round(iif(sum(ostatok)<>0,sum(ostatok),0),3) as ost,"
               "storage.quantity,storage.temphr,storage.cost,FORMAT(date_realization, "
               "'dd.mm.yyyy') as date_realization1,iif(storage.status=0,FORMAT(rdate, "
               "'dd.mm.yyyy') & \" \" & rtime,iif(not rddate is null,FORMAT(rddate, 'dd.mm.yyyy') "
               "& \" \" & rdtime,FORMAT(#01/01/1990#, 'dd.mm.yyyy'))) as rdate22 ,№docum,storage.id_receipt,storage.id, "
               "rtime, rdtime,date_izg,izg,nom_sert FROM ((((") +
           queries.balanceName() +
           QStringLiteral(
               "  left join storage  on ") +
           queries.balanceName() +
           QStringLiteral(
               ".id = storage.id) left join  products  on  products.id = storage.id_product ) "
               "left join ed_izmer on storage.id_ed_izmer =  ed_izmer.id) left join receipt  on  "
               "storage.id_receipt=receipt.id) Where storage.id_ed_izmer=") +
           SqlId(unitId) + QStringLiteral(" and storage.id_product=") + SqlId(productId) +
           QStringLiteral(
               " GROUP BY ed_izmer.id, products.id, pname, ename,storage.quantity,storage.cost,"
               "date_realization,rdate,№docum,rdate, rtime,storage.id_receipt,storage.id,rddate, "
               "rdtime,storage.status,storage.temphr,date_izg,izg,nom_sert;");
}

DetailFill StockLotRows(jet::Database& database, std::int32_t productId, std::int32_t unitId,
                        std::optional<std::int32_t> storeId, const QDate& date,
                        const ListColumnLayout& layout) {
    DetailFill fill;
    if (!storeId || productId == 0) {
        return fill;
    }
    SkipAndLogErrors([&] {
        fill.query = StockLotsQuery(database, productId, unitId, *storeId, date);
    });
    if (!fill.query.isEmpty()) {
        fill.rows = ReadDetailRows(database, 19, fill.query, layout);
    }
    return fill;
}

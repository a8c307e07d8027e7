#include "store/document_totals.h"

#include "common/figure_text.h"
#include "common/sql_identifier.h"
#include "platform/jet/database.h"

QString TotalLabel(double total, const QString& currency, bool dayMenu, bool roundedPerDish) {
    return (roundedPerDish ? QStringLiteral("Итого (c учетом округлений по каждому блюду): ")
                           : QStringLiteral("Итого: ")) +
           (dayMenu ? MoneyText(total) : KopeckText(total)) + QLatin1Char(' ') + currency;
}

void StoreDayMenuTotal(jet::Database& database, std::int32_t dayMenuId, double total,
                       int basisPosition) {
    database.Execute(QStringLiteral("update day_menu set sum=?, filtr=? where id=?"),
                     {total, basisPosition, dayMenuId});
}

bool DayMenuExecuted(jet::Database& database, std::int32_t dayMenuId) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select status from day_menu where id=?"), {jet::Value(dayMenuId)});
    return !rows.EOF_() && rows.value(0).toInt() != 0;
}

void StoreDocumentTotal(jet::Database& database, const StoreDocumentLayout& layout,
                        std::int32_t documentId, double total) {
    database.Execute(QStringLiteral("update ") + SqlIdentifier(layout.headerTable) +
                         QStringLiteral(" set sum=? where id=?"),
                     {jet::RoundHalfEven(total, kMoneyDecimals), documentId});
}

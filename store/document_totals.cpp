/*
 * Formats the total under a document's rows, writes it to the header record and reads it back for
 * an executed day menu. ExecutedDayMenuTotal supplies the kept figure, which ExecutedTotalNote
 * compares with the total of the rows as listed now.
 */
#include "store/document_totals.h"

#include "common/figure_text.h"
#include "common/sql_identifier.h"
#include "platform/jet/database.h"

QString TotalLabel(double total, const QString& currency, bool roundedPerDish) {
    return (roundedPerDish ? QStringLiteral("Итого (c учетом округлений по каждому блюду): ")
                           : QStringLiteral("Итого: ")) +
           MoneyText(total) + QLatin1Char(' ') + currency;
}

void StoreDayMenuTotal(jet::Database& database, std::int32_t dayMenuId, double total,
                       int basisPosition) {
    // filtr takes the position in the price-basis list, not a CostBasis value; which basis a
    // position means depends on whether that list includes the last receipt.
    database.Execute(QStringLiteral("update day_menu set sum=?, filtr=? where id=?"),
                     {total, basisPosition, dayMenuId});
}

bool DayMenuExecuted(jet::Database& database, std::int32_t dayMenuId) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select status from day_menu where id=?"), {jet::Value(dayMenuId)});
    // Any non-zero status counts as executed; a missing day menu does not.
    return !rows.EOF_() && rows.value(0).toInt() != 0;
}

std::optional<double> ExecutedDayMenuTotal(jet::Database& database, std::int32_t dayMenuId) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select status, sum from day_menu where id=?"), {jet::Value(dayMenuId)});
    // The missing record is tested first, before any value is read. A stored zero is a real total
    // and is returned; only a null sum counts as none.
    if (rows.EOF_() || rows.value(0).toInt() == 0 || rows.value(1).isNull()) {
        return std::nullopt;
    }
    return rows.value(1).toDouble();
}

QString ExecutedTotalNote(double keptTotal, double listedTotal) {
    // Compared as the label shows money: a difference below a kopeck is none.
    if (MoneyText(keptTotal) == MoneyText(listedTotal)) {
        return {};
    }
    return QStringLiteral(
               "Технологические карты или цены изменены после выполнения расхода: "
               "итог показан на момент выполнения, по текущим данным ") +
           MoneyText(listedTotal) + QLatin1Char('.');
}

void StoreDocumentTotal(jet::Database& database, const StoreDocumentLayout& layout,
                        std::int32_t documentId, double total) {
    // The header table comes from the layout, so one statement serves the different kinds.
    // Rounding happens here, whereas a day menu's total is stored as passed.
    database.Execute(QStringLiteral("update ") + SqlIdentifier(layout.headerTable) +
                         QStringLiteral(" set sum=? where id=?"),
                     {jet::RoundHalfEven(total, kMoneyDecimals), documentId});
}

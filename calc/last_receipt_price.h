#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <set>

#include "platform/jet/database.h"

// The last receipt price of the products of a saved query, as two saved queries: the latest
// date of a priced lot of each product, then its price at that date. A lot counts when it is an
// opening lot or a lot of an approved receipt, dated (its own date for an opening lot, 1 January
// 1990 when it has none; else its receipt's) up to the end of the asked day, of the asked store
// or of every store for 0, and has a price (kPricedLotSql): a later lot without one does not
// hide the earlier price. Among the priced counting lots of the latest date the highest price
// wins.

// The queries of one chain: the query listing the products (a column id_product), and the
// names of the two queries built over it.
struct LastReceiptPriceQueries {
    QString products;
    QString latestDates;  // id_product, dd
    QString prices;       // pid, st
};

enum class ReceiptPriceUnit {
    Gram,         // the price of one gram
    ProductUnit,  // the price of one product's own unit
};

struct LastReceiptPriceRequest {
    LastReceiptPriceQueries queries;
    std::int32_t storeId = 0;
    QDate onDate;
    ReceiptPriceUnit unit = ReceiptPriceUnit::Gram;
    // The products query holds a card's expansion: its nested-card rows (iscard -1) are left out.
    bool productsHoldCards = false;
};

// Rebuilds the two queries of the chain; a failing statement is thrown as jet::Error.
void BuildLastReceiptPriceQueries(jet::Database& database, const LastReceiptPriceRequest& request);

// The names of products `ids`, alphabetically: the products a cost leaves out for want of a
// price, for the user to be told. A failing statement is thrown as jet::Error.
QStringList ProductNames(jet::Database& database, const std::set<std::int32_t>& ids);

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "store/document_layouts.h"

// The rows list of a store document: one list row per row of the kind's rows query, in the
// query's order, one cell per layout column after the first. Money cells are rounded half to
// even: a store document's to kopecks, a day menu's portions to the precision of totals the
// caller read once (StoredRoundingDigits); texts show on one line.

// How the portions of a day menu are priced.
enum class CostBasis {
    // Each product at its latest approved lot price: of every store in the store editor, of its
    // own store in the menu-requirement.
    LastReceipt,
    PlanProductPrices,  // the products' planned prices, seasonal losses when counted
    PlanCardCost,       // the card's planned cost per 100 g
};

// The basis at `position` of the price-basis list: with the store kept the list begins with the
// last receipt, without it with the planned product prices. Nothing for a position outside it.
std::optional<CostBasis> CostBasisAt(int position, bool storeKept);

// The grouping of a day menu's type of menu (type_menu.status; 0 when the day menu or its type
// is missing): 1 groups by dish categories, any other value by meals.
int DayMenuTypeStatus(jet::Database& database, std::int32_t dayMenuId);

struct RowsRequest {
    std::int32_t documentId = 0;  // the header's id; below 1 the document is not stored yet
    CostBasis basis = CostBasis::PlanProductPrices;
    QDate costDate;  // the date a day menu's portions are priced on
};

struct DocumentRows {
    std::vector<QStringList> rows;  // per list row, the cells of columns 1 to n
    double total = 0;               // the rounded cells of the sum column added up
    // A day menu's portion that could not be priced: its cost cells stay empty and this names
    // the first such dish and why. The total then must not be stored.
    QString costFailure;
    // The products a day menu's costs leave out because they have no last receipt price, by
    // name alphabetically: the total is shown with them named.
    QStringList unpriced;
};

// Reads the rows of the document of `layout`'s kind. Errors of the rows query go to the
// caller; a portion cost that fails is reported in the result.
DocumentRows ListDocumentRows(jet::Database& database, const StoreDocumentLayout& layout,
                              const RowsRequest& request, int roundingDigits);

#pragma once

#include <QString>
#include <vector>

#include "common/ref_mode.h"

// What the store-document editor shows for each kind of document: the window caption, the
// header table and its fields from top to bottom, and the columns of the rows list. The layout
// of a kind never changes while a window is open; only a day menu's cost caption follows the
// price basis chosen.

// The controls of the header fields; the numbers are the codes the saved layouts used.
enum class HeaderControl {
    Text = 0,
    Combo = 1,
    Check = 2,
    Date = 3,
    TwoRowText = 4,
    Time = 6,
};

// What a header field holds, for the code that must find one by its meaning.
enum class HeaderRole {
    Plain,
    Number,        // the document number, unique within its table
    Date,          // the document date
    Time,          // the time of the document
    Supplier,      // a supplier chosen from the list
    MenuType,      // a day menu's type of menu
    Grouping,      // how a day menu's type of menu groups its dishes
    EaterType,     // a norm's type of eaters
    ProductGroup,  // a norm's product group, chosen or typed
    GroupNorm,     // the norm of a product group
    Product,       // a norm's product
};

struct HeaderField {
    QString caption;
    HeaderControl control = HeaderControl::Text;
    QString field;       // the header column shown and saved
    int sizeOrList = 0;  // a text box's length limit (0: none), or a combo's list kind
    int required = 0;    // 0 may stay empty, 1 must be filled, 2 filled and unique
    bool locked = false;
    int valueCheck = 0;  // 0 none, 1 a number, 2 a number other than 0, 3 a time "hh:mm"
    HeaderRole role = HeaderRole::Plain;
    int width = 2;  // in multiples of the layout's field width
};

enum class ColumnAlign { Left = 0, Right = 1, Center = 2 };

// What a rows-list column holds.
enum class ColumnRole {
    Plain,
    Sum,    // the row's money sum, added up into the document total
    Cost,   // a day menu's portion cost
    RefId,  // the id of a record the row refers to (zero wide)
    RowId,  // the row's own id (the last column, zero wide)
};

struct RowColumn {
    QString caption;
    QString field;  // the column of the rows query
    ColumnAlign align = ColumnAlign::Left;
    int divisor = 0;   // the column takes the list's width divided by this; 0: no share
    int minWidth = 0;  // least width in twips
    ColumnRole role = ColumnRole::Plain;
};

struct StoreDocumentLayout {
    int kind = 0;
    QString caption;      // the window caption
    QString headerTable;  // the table of the document's header row (key `id`)
    QString rowsTable;    // the table of its rows
    QString rowsLink;     // the rows' column that holds the header's id
    std::vector<HeaderField> header;
    std::vector<RowColumn> columns;

    // The first header field of that caption, letter case ignored; 0 when there is none.
    int HeaderFieldIndex(const QString& caption) const;
    // The first header field of that role, or -1.
    int FieldOfRole(HeaderRole role) const;
    // The first column of that role, or -1.
    int ColumnOfRole(ColumnRole role) const;
};

// What a layout depends on besides the kind.
struct DocumentLayoutContext {
    QString currency;        // the main currency's short name (empty when none)
    int menuTypeStatus = 0;  // a day menu's grouping: 1 by dish categories, any other by meals
    QString costBasisText;   // a day menu's price basis as the list shows it
};

// The kinds the editor serves: norms, day menus, expenses, receipts, write-offs and orders.
bool IsStoreDocumentKind(int kind);

// The layout of `kind`; an empty layout (kind 0, no fields) for a kind the editor does not
// serve.
StoreDocumentLayout DocumentLayout(int kind, const DocumentLayoutContext& context);

// "Стоимость " + the price basis in lower case + ", " + the currency.
QString DayMenuCostCaption(const QString& costBasisText, const QString& currency);

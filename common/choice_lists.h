#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "common/list_query_sql.h"

class QComboBox;
class QListWidget;

// The choice lists of every window: a list kind names the choices a combo box or list box
// offers. Fixed kinds (5, 16, 20, 25, 29, 32, 40, 44, 101, 102, 103, 250..255) are built in;
// the other kinds 0..62 are read from the working database by the query of ListQuerySql;
// -1 and any other value give no items. Each item carries its text and, as its data
// (Qt::UserRole), the id of the choice. Nothing is selected: the caller selects by id.

struct ChoiceListItem {
    QString text;
    std::int32_t id = 0;
};

// The items of list `kind`. `filterId`, `extraId` and `extraSql` go to the list's query
// (extraId and extraSql only when `useExtra`). A failing query gives the items read up to the
// failure; kind 15 first rebuilds the saved queries of today's lot balances.
std::vector<ChoiceListItem> ChoiceListItems(int kind, std::int32_t filterId = 0,
                                            bool useExtra = false, std::int32_t extraId = 0,
                                            const QString& extraSql = {});
// The same for a dependent list, limited by what `context` gives.
std::vector<ChoiceListItem> ChoiceListItems(int kind, const ListQueryContext& context,
                                            std::int32_t filterId = 0, bool useExtra = false,
                                            std::int32_t extraId = 0, const QString& extraSql = {});

// The stores (list 26) led by "Все склады" (id 0), for the windows that can work on all stores.
inline constexpr int kStoreListKind = 26;
std::vector<ChoiceListItem> AllStoresChoiceItems();

// Fills the control with the items of list `kind`, after emptying it unless `keepItems`. An
// emptied combo box is left with no item selected; filling signals no change of selection.
void FillList(QComboBox* ctl, int kind, bool keepItems = false, std::int32_t filterId = 0,
              bool useExtra = false, std::int32_t extraId = 0, const QString& extraSql = {});
void FillList(QListWidget* ctl, int kind, bool keepItems = false, std::int32_t filterId = 0,
              bool useExtra = false, std::int32_t extraId = 0, const QString& extraSql = {});
// Fills the combo box with the items of dependent list `kind` limited by `context`, after
// emptying it.
void FillList(QComboBox* ctl, int kind, const ListQueryContext& context);
// Fills the combo box with AllStoresChoiceItems, as FillList does.
void FillAllStoresList(QComboBox* ctl);

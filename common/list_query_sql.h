#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The query-driven choice lists, kinds 0 to 62: for each kind the SQL text that selects the
// choices, the field whose value becomes an item's id and the field an item shows. The texts
// of the dependent lists take their values from the ListQueryContext the window filling the
// list passes. Kinds served as fixed lists (5, 16, 20, 25, 29, 32, 40, 44) and kinds 31, 47, 48
// and 50 have no SQL text.

// What the dependent lists are limited by, as the window that fills one knows it. A dependent
// kind whose value is not given has no SQL text, so its list stays empty rather than showing
// the choices some other window last asked for.
struct ListQueryContext {
    std::optional<std::int32_t> daysMenuTypeId;  // kinds 11, 55: the type of menu whose days
    std::optional<std::int32_t> mealTypeId;      // kinds 21, 36, 37, 53: the dish category
    std::optional<std::int32_t> menuTypeId;      // kinds 22, 35, 36: the type of menu
    std::optional<std::int32_t> cardId;          // kinds 23, 46: the card whose lines are listed
    // Kinds 23, 24, 46: the recipe line being edited, left out of its own list unless copied.
    std::int32_t editedLineId = 0;
    bool copiesLine = false;
    std::optional<int> searchedMode;        // kind 30: the mode whose searchable fields are listed
    std::optional<std::int32_t> dayMenuId;  // kind 42: the day menu whose requirements are listed
};

inline constexpr int kListQuerySql = 0;
inline constexpr int kListQueryIdField = 1;
inline constexpr int kListQueryShownField = 2;

// The `part` (kListQuerySql, kListQueryIdField or kListQueryShownField; any other part gives
// "") of the list `kind`; no value for a kind outside 0..62. `filterId` is written into the
// texts of kinds 13, 49, 51, 52, 53, 54 and 55, as the status of the types of menu into kinds
// 27 and 61, as the product whose replacements kind 43 lists and as the dish category of
// kind 45; `extraId` into kind 41, as the card kind 45 leaves out and as the type of menu kind
// 61 leaves out; and `extraSql` (a condition the program builds, such as
// " and ( id_type_menu=3 or id_type_menu=5)") into kind 60; `context` into the dependent kinds.
std::optional<QString> ListQuerySql(int kind, int part, std::int32_t filterId = 0,
                                    std::int32_t extraId = 0, const QString& extraSql = {},
                                    const ListQueryContext& context = {});

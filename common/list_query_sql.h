#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The query-driven choice lists, kinds 0 to 62: for each kind the SQL text that selects the
// choices, the field whose value becomes an item's id and the field an item shows. The texts
// of the dependent lists read the list context of common/shared_state.h at the moment of the
// call. Kinds served as fixed lists (5, 16, 20, 25, 29, 32, 40, 44) and kinds 31, 47, 48 and
// 50 have no SQL text.

inline constexpr int kListQuerySql = 0;
inline constexpr int kListQueryIdField = 1;
inline constexpr int kListQueryShownField = 2;

// The `part` (kListQuerySql, kListQueryIdField or kListQueryShownField; any other part gives
// "") of the list `kind`; no value for a kind outside 0..62. `filterId` is written into the
// texts of kinds 13, 49, 51, 52, 53, 54 and 55, as the status of the types of menu into kinds
// 27 and 61, as the product whose replacements kind 43 lists and as the dish category of
// kind 45; `extraId` into kind 41, as the card kind 45 leaves out and as the type of menu kind
// 61 leaves out; and `extraSql` (a condition the program builds, such as
// " and ( id_type_menu=3 or id_type_menu=5)") into kind 60.
std::optional<QString> ListQuerySql(int kind, int part, std::int32_t filterId = 0,
                                    std::int32_t extraId = 0, const QString& extraSql = {});

#pragma once

#include <QStringList>
#include <initializer_list>

#include "reference/list_layout.h"

// Shorthands the per-mode layout tables are written with.
namespace layout_parts {


constexpr ListColumnAlignment L = kAlignLeft;
constexpr ListColumnAlignment R = kAlignRight;
constexpr ListColumnAlignment M = kAlignCenter;
constexpr ListSortKind T = kSortText;
constexpr ListSortKind N = kSortNumber;
constexpr ListSortKind D = kSortDate;

inline ListColumn Col(const QString& caption, int divisor, int minTwips, ListColumnAlignment alignment,
               const QString& field, ListSortKind sort) {
    return {caption, divisor, minTwips, alignment, field, sort};
}

// A column of money: shown in roubles and kopecks, sorted as numbers.
inline ListColumn MoneyCol(const QString& caption, int divisor, int minTwips,
                           ListColumnAlignment alignment, const QString& field) {
    ListColumn column{caption, divisor, minTwips, alignment, field, kSortNumber};
    column.money = true;
    return column;
}

// A hidden column holding a key; keys sort as numbers.
inline ListColumn Key(const QString& caption, const QString& field, ListColumnAlignment alignment = L) {
    return {caption, 0, 0, alignment, field, N};
}

// A layout: the sort-key column, then `columns`.
inline ListColumnLayout Layout(std::initializer_list<ListColumn> columns) {
    ListColumnLayout layout{ListColumn{QString(), 0, 0, L, QString(), T}};
    layout.insert(layout.end(), columns);
    return layout;
}

// One visible name column and the hidden key.
inline ListColumnLayout NameLayout(const QString& caption, const QString& field, int divisor, int minTwips,
                      const QString& keyField) {
    return Layout({Col(caption, divisor, minTwips, L, field, T), Key(keyField, keyField)});
}

// The vitamin content columns ("$") or loss columns ("#") of the vitamins shown on cards.
inline std::vector<ListColumn> VitaminColumns(const QStringList& names, bool losses) {
    std::vector<ListColumn> columns;
    for (const QString& name : names) {
        columns.push_back(Col(name + (losses ? QStringLiteral(",%") : QStringLiteral(", мг")), 20,
                              150, M, (losses ? QStringLiteral("#") : QStringLiteral("$")) + name,
                              N));
    }
    return columns;
}

inline void Append(ListColumnLayout& layout, const std::vector<ListColumn>& columns) {
    layout.insert(layout.end(), columns.begin(), columns.end());
}

inline QString WithCurrency(const QString& caption, const QString& currency) {
    return caption + currency;
}

}  // namespace layout_parts

// The layouts of the plain reference books, and of the dish, product, store and journal lists.
void ReferenceBookLayouts(jet::Database& database, int mode, ModeLayouts& out,
                          const QString& currency);
void DishAndJournalLayouts(jet::Database& database, int mode, ModeLayouts& out,
                           const QString& currency);

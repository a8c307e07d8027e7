#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// What a menu-requirement printout is asked to print, and the user's print settings read once
// for the run.

struct PrintFormRequest {
    std::int32_t dayMenuId = 0;
    std::int32_t requirementId = 0;  // the stored requirement (menutr.idm)
    std::int32_t storeId = 0;        // the store whose lots price the products; 0 for all
    int menuTypeStatus = 0;          // 1 groups the dishes by dish category, else by meals
    int priceMode = 0;               // 0 the store's lots, 1 the products' plan prices
};

struct PrintFormOptions {
    QString fontSize = QStringLiteral("8");       // ordinary cells
    std::optional<QString> quantityFontSize;      // quantities for all portions; none: kept
    QString totalFontSize = QStringLiteral("8");  // category totals
    int portionLayout = 1;     // 0: one merged cell per product and column (all portions only)
    bool repeatHeader = true;  // the official form repeats its table header on every page
    int roundingDigits = 3;
    bool gross = false;  // gross quantities instead of net ones

    bool perPortion() const { return portionLayout != 0; }
};

#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"

// Which printout a print request of the plan-menu window starts. The printouts are menu
// commands registered under their captions; the argument says the variant.

struct PlanMenuPrintout {
    QString caption;
    int argument = 0;

    bool operator==(const PlanMenuPrintout&) const = default;
};

// Arguments of the printouts.
namespace plan_print {
inline constexpr int kWithCalculation = 1;  // the sanitary-norm forms
inline constexpr int kByProducts = 1;       // the plan menu by dish categories
inline constexpr int kPer100g = 0;          // the calculation card
inline constexpr int kByEaterOutputs = 1;
}  // namespace plan_print

// The answer of the print question: by dishes (Yes) or by products (No).
enum class PrintBy { Dishes, Products };

// The plan-menu printout for the print question's answer: a menu type grouped by dish category
// (status 1) prints by categories, otherwise editions 1 to 4 of the sanitary norms
// (INF.NewSanpin) take the sanitary-norm form.
PlanMenuPrintout PlanMenuPrintoutFor(int menuTypeStatus, int newSanpin, PrintBy by);

// The printout of an item of the print drop-down ("keyPlan", "keypl", ...); none for an item
// that prints nothing by itself (the calculation card asks first: CalculationCardPrintout).
std::optional<PlanMenuPrintout> PrintMenuItemPrintout(const QString& key, int newSanpin);

// The technology-card printout's form by the sanitary-norm edition: 0 for editions 1-2, 1 for
// 3-4, 2 for any other.
PlanMenuPrintout TechCardsPrintout(int newSanpin);
PlanMenuPrintout CalculationCardPrintout(bool per100g);

// The texts of the questions.
QString PlanMenuPrintQuestion();
QString CalculationCardPrintQuestion();

// For the printouts by products, one union part ("union all ...") per card: the
// plain product lines of card `cardId` with name, unit, netto and brutto at `output` grams per
// 100 g of the card (divided by the unit's factor) and the product id, then depth first the
// parts of its nested cards at their lines' grams. A card already on the path adds nothing.
QString CardProductsForPrintSql(jet::Database& database, std::int32_t cardId, float output);

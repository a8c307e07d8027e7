#pragma once

#include <QString>
#include <vector>

#include "cards/field_form.h"
#include "cards/nutrient_panel.h"
#include "common/list_column_layout.h"
#include "platform/jet/database.h"

// What the technology card editor shows: its field rows, the columns of its two lists and the
// nutrients of its composition and heat-loss panels.

namespace cards {

// The field rows of a technology card, by position.
enum TechField {
    kTechGeneralHeading = 0,
    kTechCategory = 1,
    kTechNumber = 2,
    kTechRecipeNumber = 3,
    kTechName = 4,
    kTechTechnology = 5,
    kTechProcessing = 6,
    kTechCollection = 7,
    kTechCost = 8,
    kTechOrganolepticHeading = 9,
    kTechOrganoleptic = 10,
    kTechWeightsHeading = 11,
};

// The twelve field rows; the planned cost names the main currency `currency`.
std::vector<FormField> TechCardFormFields(const QString& currency);

// The first field whose caption equals `caption` regardless of letter case; 0 when none does.
int FieldIndexByCaption(const std::vector<FormField>& formFields, const QString& caption);

// Protein, fat, carbohydrates, calories, then the vitamins shown on cards in the order the
// card recalculation hands its values over.
std::vector<NutrientEntry> TechCardNutrients(jet::Database& database);

// The heat-loss caption of a nutrient: a basic nutrient without its unit, a vitamin as named.
QString LossCaption(const NutrientEntry& entry);

// Columns of the ingredient list (kind, ingredient, weights, product id, line id) and of the
// output list (type of eaters, output, output id); the last column holds the row's key.
ListColumnLayout IngredientListLayout();
ListColumnLayout OutputListLayout();

// Nutrients per page of the composition and heat-loss panels.
inline constexpr int kTechPanelPageSize = 13;

inline const QString kTechCardTitle = QStringLiteral("Технологическая карта");
inline const QString kNoProcessing = QStringLiteral("Без обработки");

// The editor's caption for a new card or a stored card by its name, every "*" left out. It ends
// in Qt's "[*]" placeholder, so the window shows its unsaved state (setWindowModified) there.
QString NewCardCaption();
QString StoredCardCaption(const QString& name);

}  // namespace cards

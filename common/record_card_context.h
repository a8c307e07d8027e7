#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

// What a window that opens the record card knows about the row beyond its mode and id: the
// document row's texts, the preselections of a new row, and for the menu-requirement the cell
// the card edits. It travels in the card's request and is read only by the card it opens.

// A cell of the menu-requirement: a dish for a type of eaters (0: all) and a meal (0: none),
// one of its products, in the working copy of the requirement (idm1).
struct RequirementCell {
    std::int32_t eaterTypeId = 0;
    std::int32_t cardId = 0;
    std::int32_t mealId = 0;
    std::int32_t productId = 0;
    std::int32_t workingId = 0;
    // The type of menu groups its dishes by dish category, so the cell is not one of a meal.
    bool byDishCategory = false;
};

struct RecordCardContext {
    // The document row being edited: the text of its fourth list column (its unit or dish
    // category) and the id of a hidden column (the lot of an expense row, the type of eaters of
    // a day-menu row).
    QString rowText;
    std::int32_t rowRefId = 0;
    // Expense and write-off rows: the date of their document.
    QDate documentDate;
    // Day-menu rows: the day menu's types of menu, "/"-separated items, each an id, "*" and
    // more text.
    QString dayMenuTypes;
    // The technology-card editor opens the card for one of its rows: the dish cannot change.
    bool fromTechEditor = false;
    // A base vitamin is edited: only "Участвует в расчетах" may change.
    bool baseVitamin = false;
    // A stock lot is opened from the stock window (its long layout).
    bool stockWindowLot = false;
    // The reference window's add command opened the card for a new type of menu, whose save
    // offers to fill it from another plan menu.
    bool newMenuType = false;
    // A new output row of the outputs window: the dish category it lists and the type of eaters
    // of the row chosen.
    std::int32_t outputCategoryId = 0;
    std::int32_t outputEaterTypeId = 0;
    // A new plan-menu row's dish category or meal; -1 for none.
    std::int32_t planMenuGroupId = -1;
    // The product-group name of a new norm row, and of the norm row opened for editing.
    QString normGroupName;
    QString editedNormGroupName;
    // The date the date rows of a new stock lot take; none: today.
    QDate newLotDate;
    // 0, or the field row of the print choice to tick instead of the stored ones.
    int printChoicePreset = 0;
    RequirementCell requirementCell;
};

#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/choice_lists.h"
#include "platform/jet/recordset.h"
#include "recordcard/field_layout.h"
#include "recordcard/record_card_request.h"

// The state of one open record card: its rows with their values, and the card-wide values the
// loading prepares, the field handlers change and the save reads. The dialog shows it and
// writes the user's edits into it; the logic works on it without a window.

struct CardField {
    FieldRow row;   // the layout entry (the recipe line and menu rows rewrite it)
    QString label;  // the caption shown beside the control

    // Text, long-text and list rows: the text shown (a list row's typed or chosen text).
    QString text;
    // The value as loaded: a text box's text, a list row's position ("-1": the stored value
    // was not found; stock lots: the product id), "1"/"0" of a check box or option, a date's
    // or time's text. Empty for an untouched row of a new card.
    QString tag;

    // List rows.
    std::vector<ChoiceListItem> items;
    int listIndex = -1;

    // Check boxes and option buttons.
    bool checked = false;

    // Date and time rows.
    QDateTime dateTime;

    bool enabled = true;
    bool readOnly = false;

    // Placement: row slot and column (0 or 1) of the row.
    int slot = 0;
    int column = 0;

    // The id of the chosen item, or none.
    std::optional<std::int32_t> selectedId() const {
        if (listIndex < 0 || listIndex >= static_cast<int>(items.size())) {
            return std::nullopt;
        }
        return items[static_cast<std::size_t>(listIndex)].id;
    }
};

struct RecordCardState {
    RecordCardRequest request;  // what the card was opened with
    // What the card gives back: unconfirmed with the request's ids until a save commits, whose
    // hand-backs it then holds.
    RecordCardResult result;
    int mode = 0;
    std::int32_t recordId = 0;
    bool copy = false;
    // The grouping of the type of menu the row follows (1 by dish categories, 2 by meals): the
    // request's, then that of the type of menu chosen in the card (mode PlanMenus).
    int menuTypeStatus = 0;

    bool isModified = false;
    // A change was made in the card: a copy, to be stored from the start, shows the title's
    // unsaved mark only from then on.
    bool changedHere = false;
    bool isLoading = false;
    QString title;

    QString recordSql;
    jet::Recordset recordRs;  // the row shown; not open for a new row
    bool hasRecord = false;   // recordRs holds the row
    jet::Recordset parentRs;  // mode Products and Outputs of a new row: the parent row

    QString recordNameText;
    QDate rowDocumentDate;  // modes Expenses and WriteOffs
    QDate today;

    std::vector<CardField> fields;
    // What the card's dependent lists are limited by (the dish category, the card whose lines
    // are listed, ...), changed as the user chooses.
    ListQueryContext lists;

    // Mode Recipes.
    bool recipeLineIsCard = false;
    bool recipeLineIsComment = false;
    bool isVariantLine = false;
    std::int32_t loadedMainItemId = 0;
    // Mode Norms: the position of the product group as loaded (-1 none).
    int loadedGroupIndex = -1;
    // Mode Stock: the product of the lot as loaded.
    std::int32_t lotProductId = 0;
    // Mode DayMenus: the first number of eaters shown.
    std::int32_t initialEatersQuantity = 0;
    bool initialEatersQuantityTaken = false;
    // Mode PlanMenus: the dish kept while the lists are rebuilt.
    std::int32_t planDishId = 0;
    // Mode RequirementQuantities over all types of eaters: per-row shares (percent) of the four
    // quantities (k, kv, n, nv) in the cell's row order; a quantity whose total was 0 has none.
    std::array<std::vector<double>, 4> eaterShares;
    // Modes Products and PhysiologicalNorms: the stored amount of each vitamin of the row by
    // vitamin id, read in one query by the first vitamin row of a load.
    std::optional<QHash<std::int32_t, jet::Value>> vitaminAmounts;
    // The stored amounts could not be read: the vitamin rows show nothing, take no input, and
    // the save leaves the stored rows as they are instead of writing the blanks over them.
    bool vitaminsUnread = false;

    // Depth of the first column (last row slot) and the column of the last row.
    int firstColumnDepth = 0;
    int lastColumn = 0;

    // Mode Search: the OK button reads "Найти далее".
    QString okCaption = QStringLiteral("OK");

    int fieldCount() const { return static_cast<int>(fields.size()); }
    bool has(int i) const { return i >= 0 && i < fieldCount(); }
    std::vector<FieldRow> layoutRows() const {
        std::vector<FieldRow> rows;
        rows.reserve(fields.size());
        for (const CardField& field : fields) {
            rows.push_back(field.row);
        }
        return rows;
    }
    // The text of the row of `role`, empty when the layout has none.
    QString textWith(FieldRole role) const {
        const int i = fieldWith(role);
        return i < 0 ? QString() : fields[static_cast<std::size_t>(i)].text;
    }
    // The row of `role`, none when the layout has none.
    CardField* fieldOf(FieldRole role) {
        const int i = fieldWith(role);
        return i < 0 ? nullptr : &fields[static_cast<std::size_t>(i)];
    }
    // The row of `role`, -1 when the layout has none.
    int fieldWith(FieldRole role) const {
        for (int i = 0; i < fieldCount(); ++i) {
            if (fields[static_cast<std::size_t>(i)].row.role == role) {
                return i;
            }
        }
        return -1;
    }
    std::optional<int> fieldByCaption(const QString& caption) const {
        return FieldListItem(layoutRows(), caption);
    }
};

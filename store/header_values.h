#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "store/document_layouts.h"
#include "store/header_save.h"

// What a store document's header shows when its window opens: the stored values of a saved
// document, or the defaults of a new one.

// One line per plan day of a "T*D/T*D" list: the type of menu's name with its season, then the
// day's name in brackets. A part whose ids do not read as whole numbers adds no line; an id
// that names no row gives an empty name.
QString PlanDayLines(jet::Database& database, const QString& planDayList);

struct LoadedHeader {
    bool found = false;  // the stored header exists (always true for a new document)
    std::vector<HeaderFieldValue> fields;  // one per header field; a plan-day list as stored
    QString comment;
    double sum = 0;  // the stored total; negative or empty as 0
};

struct NewHeaderDefaults {
    QDate date;               // the document's date (today unless the caller gives one)
    QString planDayList;      // a new day menu's plan days
    int menuTypeStatus = 0;   // a new day menu's grouping: 1 by dish categories
};

// The stored header `documentId` of the layout's kind, or nothing found.
LoadedHeader LoadStoredHeader(jet::Database& database, const StoreDocumentLayout& layout,
                              std::int32_t documentId);

// The values of a new document's header: empty texts and choices, the date, the current time.
LoadedHeader NewHeader(const StoreDocumentLayout& layout, const NewHeaderDefaults& defaults);

// Whether a menu-requirement executed the expense `documentId`: its date and time are fixed
// and its rows are not added, copied or deleted from the window.
bool ExpenseOfRequirement(jet::Database& database, std::int32_t documentId);

// Deletes the product lines of technology cards (neither nested cards nor comments) whose
// product no longer exists. Errors go to the caller.
void RemoveRecipeLinesWithoutProduct(jet::Database& database);

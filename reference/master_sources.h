#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"

// Where a mode's master list comes from.
enum class MasterSourceKind {
    None,          // no layout: the list stays empty
    Fixed,         // a table or query fixed at load
    Filtered,      // rebuilt from the item chosen in the filter combo
    Journal,       // rebuilt from the period
    StoreBalance,  // the balance of the chosen store on the start date
};

MasterSourceKind SourceKindOf(int mode);

// The texts of a filtered source: head + chosen id + tail, or the nothing-chosen text, which
// selects no rows.
struct FilteredSourceTexts {
    QString head;
    QString tail;
    QString nothingChosen;
};
std::optional<FilteredSourceTexts> FilteredSourceOf(int mode);

// What the refresh of a filtered, journal or store-balance mode reads from the window.
struct MasterQueryInput {
    std::optional<std::int32_t> chosenId;  // item data of the filter's choice
    QDate start;
    QDate end;
};

// The master source of a mode whose source the refresh builds. The store balance first
// rebuilds its saved queries ("...Ost") when a store is chosen; errors of that reach the caller.
QString BuildMasterSource(jet::Database& database, int mode, const MasterQueryInput& input);

// A date as the engine's literal without its "#": "MM/dd/yyyy".
QString JetDateText(const QDate& date);

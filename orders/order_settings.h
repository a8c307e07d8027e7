#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"

// The automatic-order settings (AVTZAK: one row per menu type taking part, with its store and
// day count; AVTZAK_POINT: its numbers of eaters per type of eaters) and their work copy
// AVTZAK1, which the settings window edits and saves back.

// A tab of the settings window: a menu type with a type of eaters in use.
struct SettingsTab {
    std::int32_t menuTypeId = 0;
    QString name;
};
std::vector<SettingsTab> SettingsTabs(jet::Database& database);

// Cleans the saved settings in one transaction (settings of menu types without types of eaters
// go, count rows of deleted types of eaters go, a type of eaters without a count row gets one
// with 0) and copies them into an emptied work copy, every menu type taking part. Returns the
// day count of the first work row, nothing when the work copy stays empty.
std::optional<int> LoadSettingsWorkCopy(jet::Database& database);

// One list row of a tab: a type of eaters in use, its count and its work row; `workId` is 0
// while the count was never entered since the tab made its work rows.
struct EaterCountRow {
    std::int32_t eaterTypeId = 0;
    QString name;
    int count = 0;
    std::int32_t workId = 0;
};

struct SettingsTabState {
    bool inUse = false;
    std::int32_t storeId = 0;  // 0: every store
    std::vector<EaterCountRow> rows;
};

// The tab of `menuTypeId`; its first visit makes its work rows (not taking part, every store,
// counts 0, `dayCount` days).
SettingsTabState ShowSettingsTab(jet::Database& database, std::int32_t menuTypeId, int dayCount);

// Whether the menu type takes part, and its store, for all its work rows.
void SetTabInUse(jet::Database& database, std::int32_t menuTypeId, bool inUse);
void SetTabStore(jet::Database& database, std::int32_t menuTypeId, std::int32_t storeId);

// The count of one type of eaters of the tab; a work row missing for it is made with the tab's
// store, day count and use mark. Returns the work row's id.
std::int32_t SetEaterCount(jet::Database& database, std::int32_t menuTypeId,
                           std::int32_t eaterTypeId, int count, std::int32_t storeId, int dayCount,
                           bool inUse);

// Replaces the saved settings, in one transaction, by the work rows of the menu types taking
// part (one settings row per menu type, `dayCount` in each), or by nothing when `useOrders` is
// false.
void SaveSettings(jet::Database& database, bool useOrders, int dayCount);

void ClearSettingsWorkCopy(jet::Database& database);

// A day count as typed: a whole number of at least 1.
std::optional<int> ParseDayCount(const QString& text);
// A number of eaters as typed ("." read as ","): its whole part, from 1 to 32767.
std::optional<int> ParseEaterCount(const QString& text);

#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "common/list_column_layout.h"
#include "planmenu/tablet_stats.h"
#include "platform/jet/database.h"

// The summary of a plan menu against the physiological norms: one column per type of eaters in
// use for the menu type, one line per indicator, for the whole period (totals and averages per
// planned day), the selected planned day, or one meal or dish category of that day.

enum class SummaryScope { WholeMenu = 1, Day = 2, Group = 3 };

struct SummaryRequest {
    std::int32_t menuTypeId = 0;
    // The selected planned day and the meal or dish category of the selected dish row; false
    // when the days or the dishes list has no row.
    bool listsHaveRows = false;
    std::int32_t dayId = 0;
    std::int32_t groupId = 0;
    QString groupName;
    SummaryScope scope = SummaryScope::WholeMenu;
    bool costShown = false;
    bool vitaminsShown = false;
};

struct PlanMenuSummary {
    // False: the day has no dishes or the menu type no type of eaters in use; the summary area
    // is hidden.
    bool shown = true;
    // Captions of the day and group tabs.
    QString dayCaption;
    QString groupCaption;
    // Empty when the lists had no row: the list keeps its columns and loses its lines.
    ListColumnLayout layout;
    std::vector<TabletStatsRow> rows;
};

PlanMenuSummary CalcPlanMenuSummary(jet::Database& database, const SummaryRequest& request);

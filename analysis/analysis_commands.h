#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "calc/plan_menu_copy.h"
#include "common/choice_lists.h"
#include "common/required_field.h"
#include "platform/jet/database.h"

// The four plan-menu analyses up to the opening of their window: the choice of the menu type
// (unless the caller gives it), the start line of the log and the checks of the data.

// Window modes of the analyses.
inline constexpr int kNormsAnalysisMode = 51;
inline constexpr int kEnergyAnalysisMode = 60;
inline constexpr int kRepeatsAnalysisMode = 61;
inline constexpr int kProductsAnalysisMode = 70;

// Shows the menu types offered with item `preselected` chosen (-1: none) and returns the
// user's choice.
using AnalysisMenuTypeChooser =
    std::function<MenuTypeChoice(const std::vector<ChoiceListItem>& offered, int preselected)>;
void SetAnalysisMenuTypeChooser(AnalysisMenuTypeChooser chooser);

// The menu types the choice offers for analysis `mode`: every one by name, or for the energy
// analysis those grouped by meals, each named with its season.
std::vector<ChoiceListItem> AnalysisMenuTypes(jet::Database& database, int mode);

struct PlanMenuAnalysisRequest {
    Required<int> mode;
    // The type of menu the caller has chosen already; none: the user chooses it.
    std::optional<std::int32_t> menuTypeId{};
};

struct PlanMenuAnalysisStart {
    // A type of menu was given or chosen: it is menuTypeId.
    bool chosen = false;
    std::int32_t menuTypeId = 0;
    // The checks of its data passed: the analysis window is to open.
    bool open = false;
};

// Runs the steps before the window of an analysis: the choice of the type of menu (remembered
// for the next choice), the start line of the log and the checks of the data. Not open: the
// user cancelled or was told what is missing.
PlanMenuAnalysisStart StartPlanMenuAnalysis(jet::Database& database,
                                            const PlanMenuAnalysisRequest& request);

// Logs the end of analysis `mode` once its window is open.
void FinishPlanMenuAnalysis(int mode);

#pragma once

#include <functional>
#include <vector>

#include "calc/plan_menu_copy.h"
#include "common/choice_lists.h"
#include "platform/jet/database.h"

// The four plan-menu analyses up to the opening of their window: the choice of the menu type
// (unless AnalysisMenuTypeKnown), the start line of the log and the checks of the data.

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

// Runs the steps before the window of analysis `mode`: true when it is to open (CurrentMenuTypeId
// and RefKind set, AnalysisMenuTypeKnown back to false). Otherwise the user cancelled or was
// told what is missing.
bool StartPlanMenuAnalysis(jet::Database& database, int mode);

// Logs the end of analysis `mode` once its window is open.
void FinishPlanMenuAnalysis(int mode);

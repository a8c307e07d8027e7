#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Program-wide values of the calculations, read and written on the window thread only.

// The union text the card expansions and the card nutrient computation build.
inline QString CardExpansionSql;
// Visits of the cost-side expansion since the last cost computation began.
inline int ExpansionVisitCount = 0;
// Set when a visit was refused because the budget had run out.
inline bool ExpansionBudgetExceeded = false;
// Cost by plan prices of the selection of the last plan-menu cost computation.
inline double PlanPriceCost = 0;
// Per-output protein, fat, carbohydrates, energy, then the card vitamins, left by a card
// recalculation with hand-over for the card editors, which take them and empty the list.
inline std::vector<double> RecalculatedComposition;
// The write-off document made by the last expired-lot write-off.
inline std::int32_t ExpiredWriteOffId = 0;
// The menu type chosen in a menu-type choice; also the type of eaters copied from.
inline std::int32_t SelectedMenuTypeId = 0;
// -1 when the last call made planned days, else 0.
inline int PlanDaysCreated = 0;
// The plan-menu row being moved, pasted or edited (0: none); left out of the repeat count.
inline std::int32_t EditedPlanMenuRowId = 0;

// The two cyclic neighbours of a planned day on each side.
struct NeighbourDaySet {
    std::int32_t BeforeDayA = 0;
    std::int32_t BeforeDayB = 0;
    std::int32_t AfterDayA = 0;
    std::int32_t AfterDayB = 0;
};
inline NeighbourDaySet NeighbourDayIds;

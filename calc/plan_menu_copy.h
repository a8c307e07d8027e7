#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/choice_lists.h"
#include "platform/jet/database.h"

// The answer of the plan-menu choice: confirmed with OK, and the id chosen (-1: none).
struct MenuTypeChoice {
    bool confirmed = false;
    std::int32_t chosenId = -1;
};
// Shows the plan menus offered (first one proposed) and returns the user's choice.
using MenuTypeChooser = std::function<MenuTypeChoice(const std::vector<ChoiceListItem>& offered)>;
// Opens the reference of the types of eaters for the user.
using EaterTypesOpener = std::function<void()>;

// Fills the plan menu `targetId` from another plan menu of the same grouping chosen by the
// user: its days by name and every dish of every day, in one transaction. Then recommends
// adding the types of eaters and on Yes calls `openEaterTypes`. False when the choice was
// left, nothing was chosen, the source has no days, or the copy failed (nothing is then
// kept and the user is told).
bool CopyPlanMenu(jet::Database& database, std::int32_t targetId, const MenuTypeChooser& choose,
                  const EaterTypesOpener& openEaterTypes);

// Copies the days and dishes of `sourceId` into `targetId` after aligning the target's
// grouping with the source's; a day whose name the target already has is skipped with its
// dishes, then recommends the types of eaters as CopyPlanMenu does. False when the source
// has no days, nothing was left to copy, or the copy failed.
bool CopyPlanMenuDays(jet::Database& database, std::int32_t sourceId, std::int32_t targetId,
                      const EaterTypesOpener& openEaterTypes);

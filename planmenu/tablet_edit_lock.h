#pragma once

// Whether the user's setting forbids every change of plan menus (User/zapretPlM equal to 1).
bool PlanMenuEditLocked();

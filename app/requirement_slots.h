#pragma once

// Fills the reference window's menu-requirement slots with the routines that compute and load
// a working copy; a failure is shown to the user and answered false.
void InstallRequirementSlots();

#pragma once

// Fills the reference window's menu-requirement slots with the routines that compute and load
// a working copy, and with the recalculation of the lots' consumption on the main window's
// progress bar; a failure is shown to the user and answered false.
void InstallRequirementSlots();

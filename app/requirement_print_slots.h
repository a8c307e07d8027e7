#pragma once

// Fills the menu-requirement window's slots of the products and cook's printouts: each asks
// for the print parameters first and prints nothing when they are cancelled.
void InstallRequirementPrintSlots();

#pragma once

// Fills the menu-requirement window's slots of the new-template and official-form printouts;
// the official form asks for its print parameters first and prints nothing when they are
// cancelled.
void InstallRequirementPrintFormSlots();

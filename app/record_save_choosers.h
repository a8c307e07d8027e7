#pragma once

// Installs the choice dialogs the record card's save asks through: the type of eaters a new
// type copies from and the plan menu a new menu type is filled from.
void InstallRecordSaveChoosers();

#pragma once

// Registers the outside services under the names of the main-menu items that run them:
// "mnuObnova" (update information), "mnuAnyDesk", "mnuAA" and "mnuSpravUD" (remote access),
// "mnuTPemail" (the letter to technical support), "keyHass" (the HACCP documents), "mnu1C"
// (the export for the accounting system).
namespace services {

void RegisterServiceCommands();

}  // namespace services

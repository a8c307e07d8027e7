#pragma once

#include <QString>
#include <functional>

// The main window's menu items, run by their names ("mnuProducts1") from the services above it:
// the main window installs the runner as it is made.
namespace services {

// Runs the item as choosing it does; false when the item has no command.
using MainMenuRunner = std::function<bool(const QString& item)>;

void SetMainMenuRunner(MainMenuRunner runner);
// False when no runner is installed or the item has no command.
bool RunMainMenuItem(const QString& item);

}  // namespace services

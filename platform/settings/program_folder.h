#pragma once

#include <QString>

namespace settings {

// The folder that holds the database, the templates, the documents and the logs:
// $NUTRICON_HOME when set, otherwise $XDG_DATA_HOME/nutricon (~/.local/share/nutricon).
// Created when missing.
QString ProgramFolder();

// A path inside the program folder.
QString ProgramPath(const QString& relative);

// Copies the shipped resources (templates, pages, packages) from `shippedFolder` into the
// program folder, leaving every file that is already there untouched, so a user's edited
// template survives an update. Returns false when a file could not be copied.
bool InstallShippedResources(const QString& shippedFolder);

// Where the executable's shipped resources lie: "resources" beside the executable.
QString ShippedResourcesFolder();

}  // namespace settings

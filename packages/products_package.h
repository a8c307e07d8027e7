#pragma once

#include <QString>
#include <pugixml.hpp>

#include "packages/import_progress.h"
#include "platform/jet/database.h"

namespace packages {

// Copies one list of the products package ("vitamins", "ed_izmers", "eatings",
// "type_culinarys" or "products") into its table. Rows whose name exists (letter case
// ignored) are left as they are; a new product gets its vitamin contents and seasonal losses.
// An unknown list name or a missing list writes nothing. A name (or a vitamin's short name)
// the list gives twice, or a value its column cannot hold, throws PackageRefusal; database
// errors are thrown.
void LoadXmlTable(jet::Database& database, const pugi::xml_node& root, const QString& listName);

// Imports the products package file in one transaction: the five lists in their fixed order,
// advancing the fill progress once per list. A file that does not parse, whose root is not
// "entities", or that the lists refuse is told to the user and writes nothing: false.
// Database errors are thrown after the transaction is undone.
bool ImportProductsPackage(jet::Database& database, const QString& path,
                           const ProgressListener& progress = {});

}  // namespace packages

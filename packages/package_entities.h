#pragma once

#include <QString>
#include <functional>
#include <pugixml.hpp>

#include "platform/jet/database.h"

namespace packages {

// Loads the package at `path` and gives its "entities" root. A file that does not load is told
// to the user with the reader's error, one of another kind with `wrongRootMessage` followed by
// the file's name and its root element; both give a null node.
pugi::xml_node OpenPackageEntities(const QString& path, pugi::xml_document& document,
                                   const QString& wrongRootMessage);

// Runs `fill` in one transaction and commits it. A package `fill` refuses (PackageRefusal) is
// undone whole and told to the user with its file named: false. Database errors are thrown
// after the transaction is undone.
bool FillInOneTransaction(jet::Database& database, const QString& path,
                          const std::function<void()>& fill);

}  // namespace packages

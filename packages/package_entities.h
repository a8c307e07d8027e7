#pragma once

#include <QString>
#include <pugixml.hpp>

namespace packages {

// Loads the package at `path` and gives its "entities" root. A file that does not load is told
// to the user with the reader's error, one of another kind with `wrongRootMessage`; both give a
// null node.
pugi::xml_node OpenPackageEntities(const QString& path, pugi::xml_document& document,
                                   const QString& wrongRootMessage);

}  // namespace packages

#pragma once

#include <QString>
#include <pugixml.hpp>

// The parts of an ingredient of the recipe collection, read by their full paths from the
// ingredient element: one reader for every pass over the recipes.
namespace packages {

pugi::xml_node IngredientElement(const pugi::xml_node& ingredient, const char* name);
QString IngredientText(const pugi::xml_node& ingredient, const char* name);
// A flag of the ingredient ("isCard", "isComment", "isVariant"); false when it is missing.
bool IngredientFlag(const pugi::xml_node& ingredient, const char* name);

}  // namespace packages

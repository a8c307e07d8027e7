/*
 * Resolves a part of an ingredient by its full path and builds the text and flag readers on that
 * single lookup, so the path prefix is written once.
 */
#include "packages/recipe_elements.h"

#include "packages/xml_package.h"

namespace packages {

pugi::xml_node IngredientElement(const pugi::xml_node& ingredient, const char* name) {
    return FindElementByPath(ingredient,
                             QStringLiteral("entities/recipe/ingredient/") + QString::fromLatin1(name));
}

QString IngredientText(const pugi::xml_node& ingredient, const char* name) {
    return Text(IngredientElement(ingredient, name));
}

bool IngredientFlag(const pugi::xml_node& ingredient, const char* name) {
    const pugi::xml_node flag = IngredientElement(ingredient, name);
    // The element is tested first, so a missing one gives false whatever ReadFlag makes of empty
    // text.
    return flag && ReadFlag(Text(flag));
}

}  // namespace packages

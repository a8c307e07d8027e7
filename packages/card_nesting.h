#pragma once

#include <pugixml.hpp>

namespace packages {

// Refuses a recipe collection (PackageRefusal) that gives one card twice (its name, number and
// collection number) or whose cards nest in a circle: a card naming itself as its nested card,
// or one reached again through its nested cards. A nested card matches as the import finds it:
// by name, and by number and collection number when the reference gives them.
void RefuseRepeatedOrCircularCards(const pugi::xml_node& root);

}  // namespace packages

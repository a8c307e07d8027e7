#pragma once

#include <QString>
#include <pugixml.hpp>

#include "packages/import_progress.h"
#include "platform/jet/database.h"

// The recipe collection package: its types of eaters with their menu types, its technology
// cards (outputs, nutrition, composition lines, nested cards, variants, comments) and its
// ready plan menus.
namespace packages {

struct CollectionOptions {
    int stayRegime = 0;      // index into NormPercents, the share a new general menu type covers
    bool fillPlans = false;  // the questionnaire's "Заполнить план-меню"
};

// The package file in one transaction: types of eaters, cards, plans, each advancing the fill
// progress. A file that does not parse, whose root is not "entities", that gives a card or a
// type of eaters twice, makes a card contain itself or holds a value its column cannot hold is
// told to the user: false, nothing written. A package without recipes says so and keeps its types
// of eaters.
bool ImportRecipeCollection(jet::Database& database, const QString& path,
                            const CollectionOptions& options,
                            const ProgressListener& progress = {});

// The technology cards of the package file at `path` added to the open database in one
// transaction, as the collection import writes them; the file's types of eaters are not added,
// its outputs count for the database's types of the same short name. False when the file was
// refused (told to the user), nothing written.
bool ImportRecipeCardFile(jet::Database& database, const QString& path);

void ImportEaterTypes(jet::Database& database, const pugi::xml_node& root, int stayRegime);
// The cards of the package: first those without nested cards, then those with them. A card
// the package gives no nutrition for gets it computed from its lines; the cards that cannot
// be computed are named to the user.
void ImportRecipeList(jet::Database& database, const pugi::xml_node& root);
// One recipe element as a new card; its id, or 0 when the database has no types of eaters
// (said to the user).
int ImportRecipeCard(jet::Database& database, const pugi::xml_node& recipe);
void ImportCollectionPlans(jet::Database& database, const pugi::xml_node& root);

// Whether the package holds a plan row ("entities/plans/planStr").
bool PackageHasPlans(const pugi::xml_node& root);

// The season number of a menu-type caption's season text, "(зимний)" and the like; 8 for any
// other text.
int SeasonNumber(const QString& seasonText);

}  // namespace packages

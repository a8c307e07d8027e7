#pragma once

#include <QString>
#include <pugixml.hpp>

#include "packages/import_progress.h"
#include "platform/jet/database.h"

// The sanitary-norm package: product replacements, types of eaters with their norms, the
// distribution of energy over meals and the vitamins counted in the cards. In the adding mode
// (a new database) rows are added; in the mapping mode (a move to a new edition) existing rows
// are updated by their keys and every change is written to the norms change log.
namespace packages {

struct SanPinOptions {
    bool keepPackageValues = false;  // norms as the package gives them, not scaled to the stay
    bool useMapping = false;         // apply the package to the types paired in eaterTypeMapping
    int stayRegime = 0;              // index into NormPercents
    // "<id>||<package shname>/*/..." pairs of existing types with package types.
    QString eaterTypeMapping;
};

// The whole package file in one transaction, in the fixed order replacements, types of eaters,
// distribution over meals, vitamins; then the fill progress advances once. A file that does
// not parse, whose root is not "entities", that names a type of eaters twice or holds a value
// its column cannot hold is told to the user: false, nothing written.
bool ImportSanPinPackage(jet::Database& database, const QString& path, const SanPinOptions& options,
                         const ProgressListener& progress = {});

// The sections, each doing nothing when the package lacks it. `update` is the mapping mode.
void ImportReplacements(jet::Database& database, const pugi::xml_node& root, bool update);
void ImportMealDistribution(jet::Database& database, const pugi::xml_node& root, bool update);
void ImportSanPinVitamins(jet::Database& database, const pugi::xml_node& root);
void ImportSanPinEaterTypes(jet::Database& database, const pugi::xml_node& root,
                            const SanPinOptions& options);
// The norms of one package type for the database's type `typeId`.
void ImportEaterTypeNorms(jet::Database& database, const pugi::xml_node& typeElement, int typeId,
                          const SanPinOptions& options);

}  // namespace packages

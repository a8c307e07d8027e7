#pragma once

#include <QString>

#include "common/new_database_answers.h"
#include "packages/import_progress.h"

// The steps of a new database's fill that come from the shipped packages of the examples
// folder. The new-database routine takes them from its caller, so the database layer does not
// depend on the package import.

// Fills the working database's reference tables from the main collection's archive, with the
// sanitary-norm package of the answers' edition, their norms scaled by the answers' meal scheme
// and the ready plan menus when the answers ask for them; as ImportXmlReferencePackages.
bool FillReferencesFromShippedPackages(const NewDatabaseAnswers& answers,
                                       const packages::ProgressListener& progress);

// As FillReferencesFromShippedPackages for a database made without windows, where nobody
// reads the warnings: false, with a message, when the packages brought no product at all, so
// that an empty database is never taken for a made one.
bool FillReferencesFromShippedPackagesOrRefuse(const NewDatabaseAnswers& answers,
                                               const packages::ProgressListener& progress);

// Whether the main collection brings ready plan menus; as HasCollectionPlans.
bool ShippedCollectionHasPlans();

// The caption of an edition of the sanitary norms as the package import names it.
QString NormsEditionCaption(int edition);

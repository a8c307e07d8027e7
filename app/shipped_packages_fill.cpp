#include "app/shipped_packages_fill.h"

#include "packages/reference_archive.h"
#include "packages/shipped_fill.h"

NewDatabaseFill ShippedPackagesFill() {
    return {FillReferencesFromShippedPackages, SeedSampleDocuments, ShippedCollectionHasPlans};
}

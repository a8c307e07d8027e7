#include "app/shipped_packages_fill.h"

#include "packages/shipped_fill.h"
#include "requirement/sample_documents.h"

NewDatabaseFill ShippedPackagesFill() {
    return {FillReferencesFromShippedPackages, SeedSampleDocuments, ShippedCollectionHasPlans};
}

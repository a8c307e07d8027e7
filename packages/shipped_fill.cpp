#include "packages/shipped_fill.h"

#include "common/program_values.h"
#include "packages/reference_archive.h"

bool FillReferencesFromShippedPackages(const packages::ProgressListener& progress) {
    return ImportXmlReferencePackages(ListRecipeCollections(true, false),
                                      NormsEditionCaption(NormsEdition), false, progress);
}

bool ShippedCollectionHasPlans() {
    return HasCollectionPlans(ListRecipeCollections(true, false));
}

QString NormsEditionCaption(int edition) {
    switch (edition) {
        case 0:
            return QStringLiteral("СанПиН 2.4.1.2660-10");
        case 1:
            return QStringLiteral("СанПиН 2.4.1.3049-13");
        case 2:
            return QStringLiteral("СанПиН 2.4.1.3147-13");
        case 3:
            return QStringLiteral("СанПиН 2.3/2.4.3590-20");
        default:
            return QStringLiteral("СанПиН 2.3/2.4.3590-20 (ред. 23г)");
    }
}

#include "packages/shipped_fill.h"

#include "common/app_database.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "packages/reference_archive.h"

bool FillReferencesFromShippedPackages(const NewDatabaseAnswers& answers,
                                       const packages::ProgressListener& progress) {
    return ImportXmlReferencePackages(ListRecipeCollections(true, false),
                                      NormsEditionCaption(answers.normsEdition), false,
                                      answers.mealScheme, answers.fillPlanMenu, progress);
}

bool FillReferencesFromShippedPackagesOrRefuse(const NewDatabaseAnswers& answers,
                                               const packages::ProgressListener& progress) {
    if (!FillReferencesFromShippedPackages(answers, progress)) {
        return false;
    }
    if (CountRecords(AppDatabase(), QStringLiteral("select top 1 id from products")) > 0) {
        return true;
    }
    ui::MsgBox(QStringLiteral("Справочные пакеты не найдены или не прочитаны: в новой базе "
                              "данных нет ни одного продукта. База данных не создана."),
               ui::Icon::Critical);
    return false;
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

#include "tests/printouts/week_printouts.h"

namespace {

class WeekPrintoutsTest : public PrintoutHarness {};

TEST_F(WeekPrintoutsTest, TheMainMenuReportsReadWhole) {
    ExpectEachFits(MainMenuReports());
}

TEST_F(WeekPrintoutsTest, TheCardAndPlanMenuPrintoutsReadWhole) {
    ExpectEachFits(CardAndPlanMenuPrintouts());
}

TEST_F(WeekPrintoutsTest, TheRequirementPrintoutsReadWhole) {
    ExpectEachFits(RequirementPrintouts());
}

TEST_F(WeekPrintoutsTest, TheStoreDocumentsReadWhole) {
    ExpectEachFits(StoreDocuments());
}

TEST_F(WeekPrintoutsTest, TheReferenceBooksAndJournalsReadWhole) {
    ExpectEachFits(ReferencePrintouts());
}

TEST_F(WeekPrintoutsTest, TheAnalysesReadWhole) {
    ExpectEachFits(AnalysisPrintouts());
}

// Another spreadsheet program prints each of them on the pages it needs, no page holding only a
// row or a signature that fell off the one before.
TEST_F(WeekPrintoutsTest, EachPrintoutTakesItsPagesInTheOfficeSuite) {
    std::vector<Printout> all;
    for (const auto& group : {MainMenuReports(), CardAndPlanMenuPrintouts(), RequirementPrintouts(),
                              StoreDocuments(), ReferencePrintouts(), AnalysisPrintouts()}) {
        all.insert(all.end(), group.begin(), group.end());
    }
    ExpectEachTakesItsPages(all);
}

}  // namespace

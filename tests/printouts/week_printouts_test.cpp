#include <QRegularExpression>
#include <algorithm>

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

// The menu-requirement in the products layout wraps its products' names over their pair of
// columns: none is cut but by a single word wider than the pair.
TEST_F(WeekPrintoutsTest, TheRequirementWrapsItsProductNames) {
    const QString file = Make(RequirementPrintouts().front());
    sheet::Workbook book;
    ASSERT_TRUE(book.open(file));
    const sheet::Worksheet ws = book.Worksheets(QStringLiteral("Лист1"));
    QStringList names;
    for (int c = 1; c <= ws.LastCell().column(); ++c) {
        names << ws.Cells(15, c).text();
    }
    ASSERT_FALSE(names.filter(QStringLiteral("Молоко питьевое")).isEmpty())
        << names.join(u'|').toStdString();
    const QRegularExpression heading(QStringLiteral("^Лист1![A-Z]+15 "));
    QStringList cut;
    for (const QString& fault : PrintoutFitFaults(book)) {
        if (heading.match(fault).hasMatch() &&
            !fault.contains(QStringLiteral("a word wider than its cell"))) {
            cut << fault;
        }
    }
    EXPECT_EQ(cut.join(u'\n'), QString());
}

// The official form's pages end where its header copies start: it prints at the scale its
// tallest page needs, so no page breaks once more, and at three quarters of its size or more.
TEST_F(WeekPrintoutsTest, TheOfficialFormPrintsEachOfItsPagesReadably) {
    const std::vector<Printout> printouts = RequirementPrintouts();
    const auto form = std::find_if(printouts.begin(), printouts.end(), [](const Printout& p) {
        return QString::fromUtf8(p.caption).contains(QStringLiteral("0504202"));
    });
    ASSERT_NE(form, printouts.end());
    sheet::Workbook book;
    ASSERT_TRUE(book.open(Make(*form)));
    const sheet::PageSetup page = book.Worksheets(QStringLiteral("Лист1")).pageSetup();
    EXPECT_EQ(page.rowBreaks.size(), 2u);
    EXPECT_FALSE(page.fitToPages);
    EXPECT_GE(page.scale, 75);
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

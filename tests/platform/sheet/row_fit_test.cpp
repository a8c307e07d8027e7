#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/sheet/workbook.h"
#include "tests/support/printout_fit.h"

namespace {

const QString kLongName =
    QStringLiteral("Масло сливочное крестьянское несолёное высшего сорта 72,5% в брикетах");

// A printed list: a wrapped product column 20 characters wide with rows of the default height,
// a merged wrapped caption over three columns, and a title in a large font.
class RowFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
            GTEST_SKIP() << "no font measuring without a GUI application";
        }
        ASSERT_TRUE(folder.isValid());
        ws = book.ActiveSheet();
        ws.Columns(1).setColumnWidth(20);
        ws.Columns(2, 4).setColumnWidth(10);
        ws.Range(1, 1, 10, 4).setWrapText(true);
        ws.Range(1, 1, 10, 4).font().setName(QStringLiteral("Arial"));
        ws.Range(1, 1, 10, 4).font().setSize(10);
    }

    // The book as the file keeps it after a save.
    sheet::Workbook SavedAndRead(const QString& name = QStringLiteral("list.xlsx")) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(book.SaveAs(path)) << book.lastError().toStdString();
        sheet::Workbook read;
        EXPECT_TRUE(read.open(path));
        return read;
    }

    QTemporaryDir folder;
    sheet::Workbook book;
    sheet::Worksheet ws;
};

TEST_F(RowFitTest, RowsGrowToTheLinesTheirWrappedTextTakes) {
    ws.Cells(2, 1).setValue(kLongName);
    ws.Cells(3, 1).setValue(QStringLiteral("Соль"));
    ws.Cells(4, 2).setValue(kLongName);  // merged over three columns: fewer lines
    ws.Range(4, 2, 4, 4).Merge();
    ws.Cells(5, 1).setValue(QStringLiteral("Молоко\nпитьевое"));
    ws.Cells(6, 1).setValue(QStringLiteral("Хлеб"));
    ws.Rows(6).setRowHeight(40);  // a row set taller stays so
    ws.Cells(7, 1).setValue(QStringLiteral("Заголовок"));
    ws.Cells(7, 1).font().setSize(16);
    ws.Cells(7, 1).setWrapText(false);

    const sheet::Workbook read = SavedAndRead();
    const sheet::Worksheet saved = read.ActiveSheet();
    EXPECT_EQ(PrintoutFitFaults(read), QStringList());
    EXPECT_GE(saved.Rows(2).rowHeight(), 3 * 12.0);
    EXPECT_DOUBLE_EQ(saved.Rows(3).rowHeight(), 15.0);  // one line fits the default height
    EXPECT_GT(saved.Rows(4).rowHeight(), 15.0);
    EXPECT_LT(saved.Rows(4).rowHeight(), saved.Rows(2).rowHeight());
    EXPECT_GE(saved.Rows(5).rowHeight(), 2 * 12.0);
    EXPECT_DOUBLE_EQ(saved.Rows(6).rowHeight(), 40.0);
    EXPECT_GT(saved.Rows(7).rowHeight(), 15.0);
    // The workbook in memory is fitted as its file is.
    EXPECT_DOUBLE_EQ(ws.Rows(2).rowHeight(), saved.Rows(2).rowHeight());
}

// A sheet is fitted again as a printout is laid out: each change since the last fit that
// makes the text need more room grows its row then.
// A number on one line grows its row to its font, whatever it reads; a zero its format shows
// as nothing leaves the row as it is. A total is fitted by the number it gives.
TEST_F(RowFitTest, NumbersAndTotalsGrowTheirRowsToTheirFontUnlessTheyShowNothing) {
    ws.Range(2, 2, 6, 2).setWrapText(false);
    ws.Range(2, 2, 6, 2).font().setSize(16);
    ws.Cells(2, 2).setNumberFormat(QStringLiteral("0.00"));
    ws.Cells(2, 2).setValue(12.5);
    ws.Cells(3, 2).setNumberFormat(QStringLiteral("0.00;-0.00;\"\""));
    ws.Cells(3, 2).setValue(0);
    ASSERT_EQ(ws.Cells(3, 2).text(), QString());
    ws.Cells(4, 2).setNumberFormat(QStringLiteral("dd.mm.yyyy"));
    ws.Cells(4, 2).setValue(45000);
    ws.Cells(5, 2).setNumberFormat(QStringLiteral("0.00"));
    ws.Cells(5, 2).setFormulaLocal(QStringLiteral("=R2C2+R6C2"));
    ws.Cells(6, 2).setNumberFormat(QStringLiteral("0.00;-0.00;\"\""));
    ws.Cells(6, 2).setFormulaLocal(QStringLiteral("=R3C2*2"));
    ASSERT_EQ(ws.Cells(6, 2).text(), QString());

    const sheet::Workbook read = SavedAndRead();
    const sheet::Worksheet saved = read.ActiveSheet();
    EXPECT_GT(saved.Rows(2).rowHeight(), 18.0);
    EXPECT_LT(saved.Rows(3).rowHeight(), 16.0);
    EXPECT_GT(saved.Rows(4).rowHeight(), 18.0);
    EXPECT_GT(saved.Rows(5).rowHeight(), 18.0);
    EXPECT_LT(saved.Rows(6).rowHeight(), 16.0);
}

TEST_F(RowFitTest, ARowFittedAgainGrowsToWhatChangedSinceTheLastFit) {
    struct Case {
        const char* name;
        bool byFormula;  // the cell shows a formula's result, the change is to its source
        void (*change)(sheet::Worksheet& ws);
    };
    const Case cases[] = {
        {"a longer text", false, [](sheet::Worksheet& ws) { ws.Cells(2, 1).setValue(kLongName); }},
        {"a narrower column", false, [](sheet::Worksheet& ws) { ws.Columns(1).setColumnWidth(4); }},
        {"a larger font", false, [](sheet::Worksheet& ws) { ws.Cells(2, 1).font().setSize(16); }},
        {"a longer result of its formula", true,
         [](sheet::Worksheet& ws) { ws.Cells(5, 5).setValue(kLongName); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook fitted;
        sheet::Worksheet sheet = fitted.ActiveSheet();
        sheet.Columns(1).setColumnWidth(20);
        sheet.Cells(2, 1).setWrapText(true);
        sheet.Cells(2, 1).font().setName(QStringLiteral("Arial"));
        sheet.Cells(2, 1).font().setSize(10);
        sheet.Cells(5, 5).setValue(QStringLiteral("Соль и перец"));
        if (c.byFormula) {
            ASSERT_TRUE(sheet.Cells(2, 1).setFormulaLocal(QStringLiteral("=R5C5")));
        } else {
            sheet.Cells(2, 1).setValue(QStringLiteral("Соль и перец"));
        }
        ASSERT_TRUE(sheet.FitRowsToText());
        const double before = sheet.Rows(2).rowHeight();
        c.change(sheet);
        ASSERT_TRUE(sheet.FitRowsToText());
        EXPECT_GT(sheet.Rows(2).rowHeight(), before + 5.0);
    }
}

TEST_F(RowFitTest, AMergedAreaOfSeveralRowsGrowsByItsLastShownRow) {
    ws.Cells(2, 1).setValue(kLongName + QLatin1Char(' ') + kLongName);
    ws.Range(2, 1, 4, 1).Merge();
    ws.Rows(4).setHidden(true);
    ws.Cells(6, 1).setValue(kLongName);
    ws.Rows(6).setHidden(true);  // hidden rows keep their height

    const sheet::Workbook read = SavedAndRead();
    const sheet::Worksheet saved = read.ActiveSheet();
    EXPECT_EQ(PrintoutFitFaults(read), QStringList());
    EXPECT_DOUBLE_EQ(saved.Rows(2).rowHeight(), 15.0);
    EXPECT_GT(saved.Rows(3).rowHeight(), 40.0);
    EXPECT_DOUBLE_EQ(saved.Rows(4).rowHeight(), 15.0);
    EXPECT_DOUBLE_EQ(saved.Rows(6).rowHeight(), 15.0);
}

// An upright text over two rows reads along both: their top row first grows to its own taller
// text right of it, and the rows under it stay as they were rather than grown for height the top
// row then has anyway.
TEST_F(RowFitTest, AnUprightAreaGrowsOnlyByWhatItsRowsLackOnceTheTopRowFitsItsOwnTexts) {
    ws.Cells(2, 1).setValue(kLongName);
    ws.Range(2, 1, 3, 1).Merge();
    ws.Cells(2, 1).setOrientation(90);
    ws.Cells(2, 2).setValue(QStringLiteral("масло ").repeated(15));

    const sheet::Workbook read = SavedAndRead();
    const sheet::Worksheet saved = read.ActiveSheet();
    EXPECT_EQ(PrintoutFitFaults(read), QStringList());
    EXPECT_GT(saved.Rows(2).rowHeight(), 100.0);
    EXPECT_DOUBLE_EQ(saved.Rows(3).rowHeight(), 15.0);
}

TEST_F(RowFitTest, UprightTextGetsTheHeightItReadsAlong) {
    ws.Cells(2, 2).setValue(QStringLiteral("Энергетическая ценность, ккал"));
    ws.Cells(2, 2).setOrientation(90);
    ws.Cells(2, 3).setValue(QStringLiteral("Витамин C, мг"));
    ws.Cells(2, 3).setOrientation(90);
    ws.Cells(2, 3).setWrapText(false);

    const sheet::Workbook read = SavedAndRead();
    EXPECT_EQ(PrintoutFitFaults(read), QStringList());
    EXPECT_GT(read.ActiveSheet().Rows(2).rowHeight(), 50.0);
}

TEST_F(RowFitTest, ATemplateKeepsItsHeightsAndTheCheckSeesWhatIsCut) {
    ws.Cells(2, 1).setValue(kLongName);
    ws.Cells(3, 2).setValue(QDate(2026, 12, 14));
    ws.Columns(2).setColumnWidth(3);

    const sheet::Workbook read = SavedAndRead(QStringLiteral("list.xltx"));
    EXPECT_DOUBLE_EQ(read.ActiveSheet().Rows(2).rowHeight(), 15.0);
    const QStringList faults = PrintoutFitFaults(read);
    ASSERT_EQ(faults.size(), 2) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("Лист1!A2 ")) && faults[0].contains(u"cut"));
    EXPECT_TRUE(faults[1].startsWith(QStringLiteral("Лист1!B3 ")) && faults[1].contains(u"###"));
}

}  // namespace

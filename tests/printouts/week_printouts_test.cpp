#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/sheet/zip_archive.h"
#include "tests/printouts/week_printouts.h"
#include "tests/support/office_pdf.h"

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
    // The products' heading row: the header above it may have taken more rows on paper.
    int row = 1;
    while (row < ws.LastCell().row() &&
           ws.Cells(row, 3).text() != QStringLiteral("Наименование продуктов")) {
        ++row;
    }
    QStringList names;
    for (int c = 1; c <= ws.LastCell().column(); ++c) {
        names << ws.Cells(row, c).text();
    }
    ASSERT_FALSE(names.filter(QStringLiteral("Молоко питьевое")).isEmpty())
        << names.join(u'|').toStdString();
    const QRegularExpression heading(QStringLiteral("^Лист1![A-Z]+%1 ").arg(row));
    QStringList cut;
    for (const QString& fault : PrintoutFitFaults(book)) {
        if (heading.match(fault).hasMatch() &&
            !fault.contains(QStringLiteral("a word wider than its cell"))) {
            cut << fault;
        }
    }
    EXPECT_EQ(cut.join(u'\n'), QString());
}

// Printed in strips, the menu-requirement in the products layout shows its title, code box and
// signatures once: the title and the codes on page 1, every caption of the signatures on the
// one page that also holds the totals, none of them cut into pieces on the other strips.
TEST_F(WeekPrintoutsTest, TheRequirementInStripsPrintsItsHeaderAndSignaturesOnce) {
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const QString file = Make(RequirementPrintouts().front());
    const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
    ASSERT_EQ(ConvertToPdf(office, {file}, pdfFolder, scratchPath(QStringLiteral("office"))),
              QString());
    QString error;
    const std::optional<QStringList> pages = PdfPageTexts(PdfOf(file, pdfFolder), &error);
    if (!pages) {
        GTEST_SKIP() << error.toStdString();
    }
    ASSERT_GT(pages->size(), 2);
    const auto pagesWith = [&](const QString& text) {
        QList<int> found;
        for (int p = 0; p < pages->size(); ++p) {
            if (printout_pages::Squeezed(pages->at(p)).contains(text)) {
                found << p + 1;
            }
        }
        return found;
    };
    for (const char* head : {"МЕНЮ-ТРЕБОВАНИЕ", "Коды", "ОКПО", "Руководительучреждения"}) {
        EXPECT_EQ(pagesWith(QString::fromUtf8(head)), QList<int>{1}) << head;
    }
    const QList<int> totals = pagesWith(QStringLiteral("Шифрпродукта"));
    const QList<int> signatures = pagesWith(QStringLiteral("Бухгалтер"));
    ASSERT_EQ(signatures.size(), 1);
    EXPECT_TRUE(totals.contains(signatures.front()));
    for (const char* caption : {"Врач(диетсестра)", "Ответственныйисполнитель", "Повар",
                                "Кладовщик", "(подпись)", "(расшифровкаподписи)"}) {
        EXPECT_EQ(pagesWith(QString::fromUtf8(caption)), signatures) << caption;
    }

    // Each strip ends between two products, as the workbook's breaks say: the office program
    // adds none, and a product's heading prints on its own strip's pages only, never cut in two
    // at a strip's edge.
    sheet::Workbook book;
    ASSERT_TRUE(book.open(file));
    const sheet::Worksheet ws = book.Worksheets(QStringLiteral("Лист1"));
    const sheet::PageSetup page = ws.pageSetup();
    ASSERT_TRUE(page.repeatRows && page.repeatColumns);
    const int strips = static_cast<int>(page.columnBreaks.size()) + 1;
    ASSERT_GT(strips, 1);
    ASSERT_EQ(pages->size() % strips, 0);
    const int pagesDown = static_cast<int>(pages->size()) / strips;
    // A product named as a dish ("Хлеб пшеничный") prints on every strip.
    QString dishes;
    for (int r = page.repeatRows->bottom + 1; r <= ws.LastCell().row(); ++r) {
        for (int c = 1; c <= page.repeatColumns->right; ++c) {
            dishes += printout_pages::Squeezed(ws.Cells(r, c).text()) + u'|';
        }
    }
    std::vector<QStringList> products(static_cast<std::size_t>(strips));
    for (int c = page.repeatColumns->right + 1; c <= ws.LastCell().column(); ++c) {
        const int strip = static_cast<int>(std::count_if(
            page.columnBreaks.begin(), page.columnBreaks.end(), [&](int b) { return b <= c; }));
        const QString name = printout_pages::Squeezed(ws.Cells(page.repeatRows->top, c).text());
        if (!name.isEmpty() && !dishes.contains(name)) {
            products[std::size_t(strip)] << name;
        }
    }
    for (int strip = 0; strip < strips; ++strip) {
        for (int down = 0; down < pagesDown; ++down) {
            const QString text = printout_pages::Squeezed(pages->at(strip * pagesDown + down));
            for (int other = 0; other < strips; ++other) {
                for (const QString& name : products[std::size_t(other)]) {
                    const bool within = std::any_of(
                        products[std::size_t(strip)].begin(), products[std::size_t(strip)].end(),
                        [&](const QString& own) { return own.contains(name); });
                    EXPECT_EQ(text.contains(name), within)
                        << name.toStdString() << " on page " << strip * pagesDown + down + 1;
                }
            }
        }
    }
}

// The official form's pages end where its header copies start: it prints at the scale its
// tallest page needs, so no page breaks once more, and at three quarters of its size or more.
// Wider than a page, each of its pages begins with the products' names, codes and units.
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
    EXPECT_EQ(page.repeatColumns, (sheet::CellRect{1, 1, sheet::kMaxRows, 7}));
}

// Wider than a page, the official form, net and gross, prints its head on the first page: the
// title and its number, the date and the code box with its measure, each whole.
TEST_F(WeekPrintoutsTest, TheOfficialFormPrintsItsHeadOnTheFirstPage) {
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    QStringList files;
    for (const Printout& printout : RequirementPrintouts()) {
        if (QString::fromUtf8(printout.caption).contains(QStringLiteral("0504202"))) {
            files << Make(printout);
        }
    }
    ASSERT_EQ(files.size(), 2);
    const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
    ASSERT_EQ(ConvertToPdf(office, files, pdfFolder, scratchPath(QStringLiteral("office"))),
              QString());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QString error;
        const std::optional<QStringList> pages = PdfPageTexts(PdfOf(file, pdfFolder), &error);
        if (!pages) {
            GTEST_SKIP() << error.toStdString();
        }
        sheet::Workbook book;
        ASSERT_TRUE(book.open(file));
        EXPECT_GT(pages->size(), 1);
        const QStringList faults = PrintoutPageFaults(book, *pages);
        EXPECT_EQ(faults.filter(QStringLiteral("page 1: no ")), QStringList());
        EXPECT_TRUE(pages->front().contains(QStringLiteral("Единица измерения: руб.")));
    }
}

// Printed in strips, the menu-requirement forms repeat their products' columns on every strip:
// the head (approval, title, code box, institution, category table) stands right of them, so the
// first text in those columns is the products' heading and no merged area of the head crosses
// their edge, while the approval and the category table are still there.
TEST_F(WeekPrintoutsTest, TheRequirementFormsKeepTheirHeadsRightOfTheRepeatedColumns) {
    // The first cell, row by row, that reads `text`: {0, 0} for none.
    const auto find = [](const sheet::Worksheet& ws, const QString& text) {
        const sheet::Range last = ws.LastCell();
        for (int r = 1; r <= last.row(); ++r) {
            for (int c = 1; c <= last.column(); ++c) {
                if (ws.Cells(r, c).text() == text) {
                    return std::pair{r, c};
                }
            }
        }
        return std::pair{0, 0};
    };
    const std::vector<Printout> printouts = RequirementPrintouts();
    QStringList forms;
    for (const Printout& printout : printouts) {
        sheet::Workbook book;
        ASSERT_TRUE(book.open(Make(printout)));
        const sheet::Worksheet ws = book.Worksheets(QStringLiteral("Лист1"));
        const std::optional<sheet::CellRect> labels = ws.pageSetup().repeatColumns;
        const auto [approvedRow, approvedColumn] = find(ws, QStringLiteral("УТВЕРЖДАЮ"));
        if (!labels || approvedRow == 0) {
            continue;
        }
        SCOPED_TRACE(printout.caption);
        forms << QString::fromUtf8(printout.caption);
        int heading = 0;
        for (int r = 1; heading == 0 && r <= ws.LastCell().row(); ++r) {
            for (int c = 1; c <= labels->right; ++c) {
                if (!ws.Cells(r, c).text().isEmpty()) {
                    heading = r;
                }
            }
        }
        ASSERT_GT(heading, 0);
        QStringList texts;
        for (int c = 1; c <= labels->right; ++c) {
            texts << ws.Cells(heading, c).text();
        }
        EXPECT_TRUE(texts.contains(QStringLiteral("Наименование продуктов")) ||
                    texts.contains(QStringLiteral("Продукты питания: наименование")))
            << texts.join(u'|').toStdString();
        EXPECT_LT(approvedRow, heading);
        EXPECT_GT(approvedColumn, labels->right);
        const int categoriesRow = find(ws, QStringLiteral("Категория довольствующихся")).first;
        EXPECT_GT(categoriesRow, 0);
        EXPECT_LT(categoriesRow, heading);
        for (int r = 1; r < heading; ++r) {
            const sheet::CellRect area = ws.Cells(r, labels->right).MergeArea().rect();
            EXPECT_EQ(area.right, labels->right) << r;
        }
    }
    EXPECT_EQ(forms.size(), 3) << forms.join(u'|').toStdString();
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

// The printouts the locale test makes: numbers in cells, column widths, row heights, margins.
std::vector<Printout> LocalePrintouts() {
    return {RequirementPrintouts().front(), StoreDocuments().front()};
}

// Where a Russian desktop's C library writes numbers with a comma, the program writes the same
// workbooks as under the C locale, and another spreadsheet program reads the same numbers from
// them. The printouts are made by this very test program started under each locale: it makes
// them into the folder NUTRICON_PRINTOUT_INTO names and does nothing else.
TEST_F(WeekPrintoutsTest, APrintoutIsTheSameWorkbookUnderTheRussianLocale) {
    const QString into = qEnvironmentVariable("NUTRICON_PRINTOUT_INTO");
    if (!into.isEmpty()) {
        for (const Printout& printout : LocalePrintouts()) {
            const QString file = Make(printout);
            ASSERT_TRUE(QFile::copy(file, into + u'/' + QFileInfo(file).fileName()));
        }
        return;
    }
    locale_t russian = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", nullptr);
    ASSERT_NE(russian, nullptr) << "the locale ru_RU.UTF-8 is missing (tools/setup makes it)";
    freelocale(russian);
    const auto makeUnder = [&](const QString& locale) {
        const QString folder = scratchPath(locale);
        QDir().mkpath(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), locale);
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("NUTRICON_PRINTOUT_INTO"), folder);
        QProcess test;
        test.setProcessEnvironment(environment);
        test.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=WeekPrintoutsTest."
                                   "APrintoutIsTheSameWorkbookUnderTheRussianLocale")});
        EXPECT_TRUE(test.waitForFinished(300000) && test.exitCode() == 0)
            << test.readAll().toStdString();
        QStringList files;
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            files << folder + u'/' + name;
        }
        return files;
    };
    const QStringList underC = makeUnder(QStringLiteral("C.UTF-8"));
    const QStringList underRussian = makeUnder(QStringLiteral("ru_RU.UTF-8"));
    ASSERT_EQ(underC.size(), static_cast<qsizetype>(LocalePrintouts().size()));
    ASSERT_EQ(underRussian.size(), underC.size());
    for (qsizetype i = 0; i < underC.size(); ++i) {
        SCOPED_TRACE(underC[i].toStdString());
        std::map<QString, QByteArray> expected;
        std::map<QString, QByteArray> written;
        QString error;
        ASSERT_TRUE(sheet::ReadZipEntries(underC[i], &expected, &error)) << error.toStdString();
        ASSERT_TRUE(sheet::ReadZipEntries(underRussian[i], &written, &error))
            << error.toStdString();
        // The time the workbook was made differs, and only it.
        expected.erase(QStringLiteral("docProps/core.xml"));
        written.erase(QStringLiteral("docProps/core.xml"));
        EXPECT_TRUE(written == expected);
        EXPECT_FALSE(written[QStringLiteral("xl/worksheets/sheet1.xml")].contains("<v>0,"));
    }

    // Another spreadsheet program reads each number of the first sheet as this program does.
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const QString file = underRussian.front();
    const QString csvFolder = scratchPath(QStringLiteral("csv"));
    QProcess convert;
    convert.start(office,
                  {QStringLiteral("--headless"),
                   QStringLiteral("-env:UserInstallation=file://") + scratchPath("office"),
                   QStringLiteral("--convert-to"),
                   // Semicolons between fields, UTF-8, numbers in full (with the decimal
                   // separator of the office program's own locale).
                   QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,"
                                  "false,false"),
                   QStringLiteral("--outdir"), csvFolder, file});
    ASSERT_TRUE(convert.waitForFinished(600000) && convert.exitCode() == 0)
        << convert.readAllStandardError().toStdString();
    QFile csv(csvFolder + u'/' + QFileInfo(file).completeBaseName() + QStringLiteral(".csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n');
    sheet::Workbook book;
    ASSERT_TRUE(book.open(file));
    const sheet::Worksheet ws = book.Worksheets(1);
    int fractions = 0;
    QStringList differing;
    for (int r = 1; r <= ws.LastCell().row() && r <= lines.size(); ++r) {
        const QStringList fields = lines[r - 1].split(u';');
        for (int c = 1; c <= ws.LastCell().column() && c <= fields.size(); ++c) {
            const sheet::CellValue value = ws.Cells(r, c).value();
            if (!value.isNumber() || value.isDate()) {
                continue;
            }
            fractions += value.number() != std::floor(value.number()) ? 1 : 0;
            bool read = false;
            const double office = QString(fields[c - 1]).replace(u',', u'.').toDouble(&read);
            if (!read || std::fabs(office - value.number()) > 1e-9 * std::fabs(value.number())) {
                differing << QStringLiteral("R%1C%2 %3 / %4")
                                 .arg(r)
                                 .arg(c)
                                 .arg(value.number(), 0, 'g', 17)
                                 .arg(fields[c - 1]);
            }
        }
    }
    EXPECT_GT(fractions, 10);
    EXPECT_EQ(differing.mid(0, 10), QStringList());
}

// Another spreadsheet program prints each of them on the pages it needs, no page holding only a
// row or a signature that fell off the one before; each page names its rows, page 1 holds the
// title and the date, and the signatures stand whole beside the table's last rows.
TEST_F(WeekPrintoutsTest, EachPrintoutTakesItsPagesInTheOfficeSuite) {
    std::vector<Printout> all;
    for (const auto& group : {MainMenuReports(), CardAndPlanMenuPrintouts(), RequirementPrintouts(),
                              StoreDocuments(), ReferencePrintouts(), AnalysisPrintouts()}) {
        all.insert(all.end(), group.begin(), group.end());
    }
    ExpectEachTakesItsPages(all);
}

}  // namespace

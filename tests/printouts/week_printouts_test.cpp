#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/sheet/zip_archive.h"
#include "tests/printouts/week_printouts.h"
#include "tests/support/office_pdf.h"

namespace {

class WeekPrintoutsTest : public PrintoutHarness {
protected:
    // The texts of the pages `file` prints on in the office suite; none, with the reason in
    // `why`, where the suite or the PDF reader is missing or the conversion failed (a failure).
    std::optional<QStringList> PrintedPages(const QString& file, QString* why) {
        bool missing = false;
        auto printed = OfficePageTexts({file}, scratchPath(QStringLiteral("paper")), why, &missing);
        if (!printed) {
            if (!missing) {
                ADD_FAILURE() << why->toStdString();
            }
            return std::nullopt;
        }
        return printed->front();
    }
};

// The pages, counted from 1, whose text holds `text` (blanks left out of both).
QList<int> PagesWith(const QStringList& pages, const QString& text) {
    QList<int> found;
    for (int p = 0; p < pages.size(); ++p) {
        if (printout_pages::Squeezed(pages.at(p)).contains(text)) {
            found << p + 1;
        }
    }
    return found;
}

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
    QString why;
    const QString file = Make(RequirementPrintouts().front());
    const std::optional<QStringList> pages = PrintedPages(file, &why);
    if (!pages) {
        GTEST_SKIP() << why.toStdString();
    }
    ASSERT_GT(pages->size(), 2);
    const auto pagesWith = [&](const QString& text) { return PagesWith(*pages, text); };
    for (const char* head : {"МЕНЮ-ТРЕБОВАНИЕ", "Коды", "ОКПО", "Руководительучреждения"}) {
        EXPECT_EQ(pagesWith(QString::fromUtf8(head)), QList<int>{1}) << head;
    }
    const QList<int> totals = pagesWith(QStringLiteral("Шифрпродукта"));
    const QList<int> signatures = pagesWith(QStringLiteral("Бухгалтер"));
    ASSERT_EQ(signatures.size(), 1);
    // The signatures end the document.
    EXPECT_EQ(signatures.front(), pages->size());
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

// The official form's pages end where the paper does, between two products, the last product
// with the whole signature block that follows it on the last strip: on the week three pages
// down, where pages of the form's own 33 rows would take four, at three quarters of its size or
// more. Wider than a page, each of its pages begins with the products' names, codes and units.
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
        const std::optional<PrintedPdf> pdf = ReadPrintedPdf(PdfOf(file, pdfFolder), &error);
        if (!pdf) {
            GTEST_SKIP() << error.toStdString();
        }
        sheet::Workbook book;
        ASSERT_TRUE(book.open(file));
        EXPECT_GT(pdf->pages.size(), 1u);
        const QStringList faults = PrintoutPageFaults(book, *pdf);
        EXPECT_EQ(faults.filter(QStringLiteral("page 1: no ")), QStringList());
        EXPECT_TRUE(pdf->pages.front().text.contains(QStringLiteral("Единица измерения: руб.")));
    }
}

// Printed in strips, the official form, net and gross, and the new-template requirement sign
// once, at the end: the whole block, the accountant's group with the cook's and the
// storekeeper's, on the last page, which holds the table's last rows; every caption and line
// whole, none cut at a strip's edge.
TEST_F(WeekPrintoutsTest, TheRequirementFormsSignWholeOnThePagesOfTheirLastRows) {
    // The new template, the official form net and gross.
    const std::vector<Printout> printouts = RequirementPrintouts();
    const QStringList files = {Make(printouts[2]), Make(printouts[3]), Make(printouts[4])};
    QString error;
    bool missing = false;
    const auto printed =
        OfficePageTexts(files, scratchPath(QStringLiteral("paper")), &error, &missing);
    if (missing) {
        GTEST_SKIP() << error.toStdString();
    }
    ASSERT_TRUE(printed) << error.toStdString();
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const QStringList* pages = &(*printed)[std::size_t(i)];
        // Pages in the office program's order: down the first strip, then down the next.
        const auto count = [&](int page, const QString& text) {
            return int(printout_pages::Squeezed(pages->at(page - 1)).count(text));
        };
        const auto pagesWith = [&](const QString& text) {
            QList<int> found;
            for (int p = 1; p <= pages->size(); ++p) {
                if (count(p, text) > 0) {
                    found << p;
                }
            }
            return found;
        };
        const int last = int(pages->size());
        ASSERT_GT(last, 3);
        for (const char* name : {"Бухгалтер", "БеловаА.С.", "Врач(диетсестра)", "СмирноваВ.",
                                 "Ответственныйисполнитель", "МарковаИ.Ю.", "Повар", "ПетровИ.",
                                 "Кладовщик", "КузнецоваО.П."}) {
            // The heads name their storekeeper or responsible person on page 1 too.
            QList<int> found = pagesWith(QString::fromUtf8(name));
            found.removeOne(1);
            EXPECT_EQ(found, QList<int>{last}) << name;
        }
        for (const char* caption : {"(подпись)", "(расшифровкаподписи)"}) {
            EXPECT_EQ(count(last, QString::fromUtf8(caption)), 5) << caption;
        }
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

// Too small on two pages across, the new-template requirement prints its strips at three
// quarters of their size (its smallest text at 6 points), each beginning with the products.
TEST_F(WeekPrintoutsTest, TheNewTemplatePrintsItsStripsReadably) {
    sheet::Workbook book;
    ASSERT_TRUE(book.open(Make(RequirementPrintouts()[2])));
    const sheet::PageSetup page = book.Worksheets(QStringLiteral("Лист1")).pageSetup();
    EXPECT_FALSE(page.fitToPages);
    EXPECT_EQ(page.scale, 75);
    EXPECT_EQ(page.repeatColumns, (sheet::CellRect{1, 1, sheet::kMaxRows, 8}));
}

// Printed in strips, the new-template requirement lines its institution's lines up under its
// title from the first column after the repeated ones, a row each, their values underlined to one
// right edge, so page 1 keeps no empty area between the approval and the category table.
TEST_F(WeekPrintoutsTest, TheNewTemplateLinesUpItsInstitutionUnderItsTitle) {
    const std::vector<Printout> printouts = RequirementPrintouts();
    sheet::Workbook book;
    ASSERT_TRUE(book.open(Make(printouts[2])));
    const sheet::Worksheet ws = book.Worksheets(QStringLiteral("Лист1"));
    const std::optional<sheet::CellRect> labels = ws.pageSetup().repeatColumns;
    ASSERT_TRUE(labels);
    const int first = labels->right + 1;
    int row = 0;
    std::optional<int> right;
    for (const char* label : {"Учреждение", "Структурное подразделение", "Кладовщик", "ИНН"}) {
        SCOPED_TRACE(label);
        int found = 0;
        for (int r = 1; found == 0 && r <= 20; ++r) {
            found = ws.Cells(r, first).text() == QString::fromUtf8(label) ? r : 0;
        }
        ASSERT_GT(found, 0);
        EXPECT_TRUE(row == 0 || found == row + 1) << found;
        row = found;
        const sheet::Range value = ws.Cells(row, ws.Cells(row, first).MergeArea().rect().right + 1);
        EXPECT_EQ(value.MergeArea().rect().right, right.value_or(value.MergeArea().rect().right));
        right = value.MergeArea().rect().right;
        EXPECT_GT(*right, first + 10);
        // Underlined to its end, the cells it newly takes too.
        EXPECT_EQ(ws.Cells(row, *right).style().border(sheet::CellEdge::Bottom),
                  sheet::BorderLine::Thin);
    }
    // The institution's name stands in its value.
    EXPECT_FALSE(ws.Cells(row - 3, first + 4).text().isEmpty());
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
// Printed in strips, the cook's menu-requirement reads whole on every page: each dish's name on
// one page under "Наименование блюд" and its meal's name, and the signatures once, every
// signatory with the name, on the page of the last product.
TEST_F(WeekPrintoutsTest, TheCookRequirementKeepsItsDishesAndSignaturesWhole) {
    const std::vector<Printout> printouts = RequirementPrintouts();
    const auto cook = std::find_if(printouts.begin(), printouts.end(), [](const Printout& p) {
        return QString::fromUtf8(p.caption).contains(QStringLiteral("повара"));
    });
    ASSERT_NE(cook, printouts.end());
    const QString file = Make(*cook);
    QString why;
    const std::optional<QStringList> pages = PrintedPages(file, &why);
    if (!pages) {
        GTEST_SKIP() << why.toStdString();
    }
    const auto pagesWith = [&](const QString& text) { return PagesWith(*pages, text); };
    // Each dish's name and its meal's as the sheet holds them, from the first dish column on;
    // a name that a product's or another dish's holds tells no page.
    sheet::Workbook book;
    ASSERT_TRUE(book.open(file));
    const sheet::Worksheet ws = book.Worksheets(QStringLiteral("Лист2"));
    ASSERT_TRUE(ws.pageSetup().repeatColumns.has_value());
    QStringList names;
    for (int r = 16; r <= ws.LastCell().row(); ++r) {
        names << printout_pages::Squeezed(ws.Cells(r, 2).text());
    }
    std::vector<std::pair<QString, QString>> dishes;
    for (int c = 10; c <= ws.LastCell().column(); ++c) {
        const sheet::Range dish = ws.Cells(7, c);
        if (dish.MergeArea().rect().left == c && !dish.text().isEmpty()) {
            names << printout_pages::Squeezed(dish.text());
            dishes.emplace_back(names.back(),
                                printout_pages::Squeezed(ws.Cells(6, c).MergeArea().text()));
        }
    }
    std::erase_if(dishes, [&](const auto& dish) { return names.filter(dish.first).size() > 1; });
    ASSERT_GT(dishes.size(), 10u);
    const QList<int> dishesCaption = pagesWith(QStringLiteral("Наименованиеблюд"));
    for (const auto& [dish, meal] : dishes) {
        SCOPED_TRACE(dish.toStdString());
        const QList<int> found = pagesWith(dish);
        EXPECT_FALSE(found.isEmpty()) << "cut";
        const QList<int> withMeal = pagesWith(meal);
        for (const int page : found) {
            EXPECT_TRUE(dishesCaption.contains(page)) << page;
            EXPECT_TRUE(withMeal.contains(page)) << meal.toStdString() << " on " << page;
        }
    }
    const QList<int> signatures = pagesWith(QStringLiteral("Бухгалтер"));
    ASSERT_EQ(signatures.size(), 1);
    EXPECT_EQ(signatures.front(), pages->size());
    for (const char* text : {"Повар", "ПетровИ.", "Кладовщик", "КузнецоваО.П.", "Врач(диетсестра)",
                             "(расшифровкаподписи)"}) {
        EXPECT_EQ(pagesWith(QString::fromUtf8(text)), signatures) << text;
    }
    EXPECT_TRUE(pagesWith(QStringLiteral("Яйцокуриноестоловое")).contains(signatures.front()));
}

TEST_F(WeekPrintoutsTest, EachPrintoutTakesItsPagesInTheOfficeSuite) {
    std::vector<Printout> all;
    for (const auto& group : {MainMenuReports(), CardAndPlanMenuPrintouts(), RequirementPrintouts(),
                              StoreDocuments(), ReferencePrintouts(), AnalysisPrintouts()}) {
        all.insert(all.end(), group.begin(), group.end());
    }
    ExpectEachTakesItsPages(all);
}

}  // namespace

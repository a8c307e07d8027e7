#include <gtest/gtest.h>

#include <string_view>

#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "requirement_printouts/official_form_data.h"
#include "requirement_printouts/official_form_paper.h"
#include "requirement_printouts/official_form_sheet.h"
#include "requirement_printouts/signatures.h"
#include "tests/requirement/print_forms/print_forms_fixture.h"
#include "tests/support/office_pdf.h"
#include "tests/support/printout_fit.h"
#include "tests/support/printout_pages.h"

namespace {

// Cells are read back as the saved form has them: column 1 and the two key rows deleted, so
// every column one place left and every row below the table header two places up.
class OfficialFormTest : public PrintFormsTest {
protected:
    void SetUp() override {
        PrintFormsTest::SetUp();
        Run({"delete from INF",
             "insert into INF (famdir, imdir, otchdir, fammat, immat, otchmat, naim, struktur, "
             "okpo, inn) values ('Иванова', 'анна', 'ильинична', 'Сидорова', null, 'ивановна', "
             "'Детский сад № 5', 'Пищеблок', '123', '007701')"});
    }

    sheet::Workbook Print(const PrintFormRequest& request, const PrintFormOptions& options,
                          OfficialFormPositions* at = nullptr) {
        sheet::Workbook book = Template(QStringLiteral("Меню-требование (ОКУД 0504202)"));
        book.Worksheets(QStringLiteral("Лист1")).Select();
        const OfficialFormData data = ReadOfficialFormData(db(), request, options);
        const OfficialFormPositions used = FillOfficialForm(book, data, options);
        if (at != nullptr) {
            *at = used;
        }
        return Reopened(book);
    }

    // The form filled with all its text and its totals at `size` and the table's heading on every
    // page, signed and laid on paper as the printout lays it.
    sheet::Workbook LaidOnPaper(const char* size, OfficialFormPositions* at) {
        PrintFormOptions options;
        options.fontSize = QString::fromLatin1(size);
        options.totalFontSize = options.fontSize;
        options.repeatHeader = true;
        sheet::Workbook book = Template(QStringLiteral("Меню-требование (ОКУД 0504202)"));
        book.Worksheets(QStringLiteral("Лист1")).Select();
        *at = FillOfficialForm(book, ReadOfficialFormData(db(), Request(1), options), options);
        PutSignatures(db(), book, at->E - 1);
        LayOfficialFormOnPaper(book, *at);
        return book;
    }

    static QString Lower(const QString& text) { return text.toLower(); }
};

TEST_F(OfficialFormTest, PrintsByDishCategoryWithStaffColumnsPerPortion) {
    PrintFormOptions options;
    options.roundingDigits = 2;
    options.gross = true;
    options.totalFontSize = QStringLiteral("9");
    OfficialFormPositions at;
    const sheet::Workbook book = Print(Request(1), options, &at);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(PrintoutFitFaults(book).join(u'\n'), QString());
    EXPECT_EQ(at.B, 12);
    EXPECT_EQ(at.F, 12);
    EXPECT_EQ(at.Q, 13);
    EXPECT_EQ(at.L, 18);

    EXPECT_EQ(ws.Cells(1, 28).text(), QStringLiteral("7"));
    EXPECT_EQ(ws.Cells(2, 9).text(), QStringLiteral("Иванова А.И."));
    EXPECT_EQ(ws.Cells(6, 21).text(), QStringLiteral("Детский сад № 5"));
    EXPECT_EQ(ws.Cells(7, 23).text(), QStringLiteral("007701"));
    EXPECT_EQ(ws.Cells(7, 31).text(), QStringLiteral("123"));
    EXPECT_EQ(ws.Cells(8, 23).text(), QStringLiteral("Пищеблок"));
    EXPECT_EQ(ws.Cells(9, 24).text(), QStringLiteral("Сидорова "));
    EXPECT_EQ(ws.Cells(5, 31).text(), QStringLiteral("0504202"));

    // Children's categories only; the staff's largest number beside the total.
    EXPECT_EQ(Texts(ws, 9, 2, 2) + Texts(ws, 10, 2, 2) + Texts(ws, 11, 2, 2),
              (QStringList{"Ясли", "Сад", "Всего"}));
    EXPECT_EQ(Texts(ws, 9, 7, 9), (QStringList{"120,12", "", "25"}));
    EXPECT_EQ(ws.Cells(9, 12).formulaLocal(), QStringLiteral("=R9C7*R9C9"));
    EXPECT_EQ(Lower(ws.Cells(11, 9).formulaLocal()), QStringLiteral("=сумм(r9c9;r10c9)"));
    EXPECT_EQ(Lower(ws.Cells(11, 12).formulaLocal()), QStringLiteral("=сумм(r9c12;r10c12)"));
    EXPECT_EQ(ws.Cells(11, 16).text(), QStringLiteral("5"));
    // The actual cost per child over all children: the day's cost over them, in kopecks.
    const double yasli = ws.Cells(9, 14).value().number();
    const double sad = ws.Cells(10, 14).value().number();
    const double children = ws.Cells(9, 9).value().number() + ws.Cells(10, 9).value().number();
    ASSERT_GT(children, 25);
    EXPECT_DOUBLE_EQ(ws.Cells(11, 14).value().number(),
                     jet::RoundHalfEven((jet::RoundHalfEven(yasli * 25, 2) +
                                         jet::RoundHalfEven(sad * (children - 25), 2)) /
                                            children,
                                        2));
    EXPECT_NE(ws.Cells(11, 14).value().number(), jet::RoundHalfEven(yasli + sad, 2));
    // Under them, the day's actual cost: the categories' costs for all their eaters.
    EXPECT_EQ(ws.Cells(12, 2).text(), QStringLiteral("Фактическая стоимость за день"));
    EXPECT_NEAR(ws.Cells(12, 14).value().number(),
                jet::RoundHalfEven(yasli * 25, 2) + jet::RoundHalfEven(sad * (children - 25), 2),
                1e-9);
    EXPECT_GT(ws.Cells(12, 14).value().number(), 0);
    EXPECT_EQ(ws.Cells(12, 14).numberFormat(), QStringLiteral("#0.00"));
    EXPECT_EQ(ws.Cells(9, 7).text(), QStringLiteral("120,12"));
    EXPECT_EQ(ws.Cells(11, 12).numberFormat(), QStringLiteral("#0.00"));

    // The dish table's header from row B + 1 = 13.
    EXPECT_EQ(Texts(ws, 14, 8, 11),
              (QStringList{"Гарниры", "", "Вторые", "Для обслуживающего персонала"}));
    EXPECT_EQ(Texts(ws, 15, 8, 10), (QStringList{"Ясли", "Сад", "Ясли"}));
    EXPECT_EQ(Texts(ws, 16, 8, 11), (QStringList{"Пюре", "Пюре", "Омлет", "Пюре"}));
    EXPECT_EQ(ws.Rows(16).rowHeight(), 75);
    EXPECT_EQ(Texts(ws, 17, 7, 16), (QStringList{"3", "4", "5", "6", "7", "8", "", "9", "", "10"}));
    EXPECT_EQ(Texts(ws, 18, 8, 11), (QStringList{"20", "10", "25", "5"}));
    EXPECT_EQ(Texts(ws, 19, 8, 11), (QStringList{"150", "200", "100", "250"}));
    EXPECT_EQ(ws.Cells(13, 12).text(), QStringLiteral("Расход продуктов питания (количество)"));
    EXPECT_EQ(ws.Cells(13, 12).MergeArea().address(), QStringLiteral("L13:Q14"));
    EXPECT_EQ(Texts(ws, 16, 12, 16), (QStringList{"Ясли", "", "Сад", "", "на персонал"}));

    // Products from row 20, the code kept as text, no unit for salt.
    EXPECT_EQ(Texts(ws, 20, 1, 7), (QStringList{"", "Картофель", "", "", "", "", "кг"}));
    EXPECT_EQ(Texts(ws, 24, 2, 7), (QStringList{"Соль", "", "", "", "007", ""}));
    // Quantities per portion over all portions; the card at two meals in one column.
    EXPECT_EQ(Texts(ws, 20, 8, 11), (QStringList{"40", "50", "", "60"}));
    EXPECT_EQ(Texts(ws, 21, 8, 11), (QStringList{"0,96", "0,5", "", "0,3"}));
    EXPECT_EQ(Texts(ws, 24, 8, 10) + Texts(ws, 25, 8, 10),
              (QStringList{"", "", "3", "", "", "75"}));
    // Each pair sums its category's dish columns that hold the product.
    EXPECT_EQ(Formulas(ws, 20, 12, 16), (QStringList{"=R20C8", "", "=R20C9", "", "=R20C11"}));
    EXPECT_EQ(Formulas(ws, 23, 12, 16), (QStringList{"=R23C8+R23C10", "", "", "", ""}));
    EXPECT_EQ(ws.Cells(20, 12).MergeArea().address(), QStringLiteral("L20:M20"));
    // B is even: the first rows take the totals' size as the second rows do.
    EXPECT_EQ(ws.Cells(20, 12).style().fontSize, 9);
    EXPECT_EQ(ws.Cells(21, 12).style().fontSize, 9);
    EXPECT_TRUE(ws.pageSetup().rowBreaks.empty());
}

// "Материально ответственное лицо" is the responsible executor, or where the organisation card
// names none, its storekeeper: never empty while the card names someone for the store.
TEST_F(OfficialFormTest, TheResponsiblePersonIsTheStorekeeperWhereNoExecutorIsNamed) {
    Run({"update INF set fammat=Null, famk='Кузнецова', imk='ольга', otchk='петровна'"});
    const sheet::Workbook book = Print(Request(1), PrintFormOptions());
    EXPECT_EQ(book.ActiveSheet().Cells(9, 24).text(), QStringLiteral("Кузнецова О.П."));
    EXPECT_EQ(book.ActiveSheet().Cells(6, 21).text(), QStringLiteral("Детский сад № 5"));
    EXPECT_EQ(book.ActiveSheet().Cells(7, 23).text(), QStringLiteral("007701"));
}

TEST_F(OfficialFormTest, RepeatsTheHeaderOnEveryPageAndFillsTheStaffPairWithZeros) {
    Run({"delete from menutr_point where id_type_eating=3",
         "delete from quantity_eating where id_type_eating=3",
         "insert into products (id, pname, id_ed_izmer) values (8, 'Яблоко', 1)",
         "insert into products (id, pname, id_ed_izmer) values (9, 'Хлеб', 1)"});
    AddLine(13, 1, 2, 8, 100, 20, 18, 0.5, 0.45);
    AddLine(13, 1, 2, 9, 100, 30, 30, 0.75, 0.75);
    PrintFormOptions options;
    options.portionLayout = 0;
    options.repeatHeader = true;
    OfficialFormPositions at;
    const sheet::Workbook book = Print(Request(2), options, &at);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(at.pageEnds, (std::vector<int>{29}));
    EXPECT_EQ(at.staffDishColumns, 0);

    // Four products, two empty rows, the seven header rows again, and the fifth product.
    EXPECT_EQ(ws.pageSetup().rowBreaks, (std::vector<int>{30}));
    for (int row = 13; row <= 19; ++row) {
        EXPECT_EQ(Texts(ws, row, 2, 17), Texts(ws, row + 17, 2, 17)) << row;
    }
    EXPECT_EQ(ws.Rows(33).rowHeight(), 75);
    EXPECT_EQ(ws.Cells(26, 2).text(), QStringLiteral("Хлеб"));
    EXPECT_EQ(Texts(ws, 28, 2, 2) + Texts(ws, 29, 2, 2), (QStringList{"", ""}));
    EXPECT_EQ(ws.Cells(37, 2).text(), QStringLiteral("Яблоко"));

    // Grouped by meals each column takes its own meal's lines; net, for all portions only.
    EXPECT_EQ(Texts(ws, 16, 8, 11), (QStringList{"Пюре", "Пюре", "Пюре", "Омлет"}));
    EXPECT_EQ(Texts(ws, 20, 8, 11), (QStringList{"0,6", "0,4", "0,12", ""}));
    EXPECT_EQ(ws.Cells(20, 8).MergeArea().address(), QStringLiteral("H20:H21"));
    EXPECT_EQ(ws.Cells(20, 12).formulaLocal(), QStringLiteral("=R20C8+R20C10"));
    EXPECT_EQ(ws.Cells(20, 12).MergeArea().address(), QStringLiteral("L20:M21"));
    EXPECT_EQ(ws.Cells(37, 11).text(), QStringLiteral("0,45"));
    EXPECT_EQ(ws.Cells(37, 12).formulaLocal(), QStringLiteral("=R37C11"));
    // No staff dish column: the staff pair holds zeros on every page, not in the header copy.
    EXPECT_EQ(Texts(ws, 20, 16, 16) + Texts(ws, 37, 16, 16), (QStringList{"0", "0"}));
    EXPECT_EQ(Texts(ws, 28, 16, 16) + Texts(ws, 35, 16, 16), (QStringList{"", ""}));
}

TEST_F(OfficialFormTest, StaffOnlyKeepsAnEmptyCategoryRow) {
    Run({"delete from quantity_eating where id_type_eating<>3"});
    OfficialFormPositions at;
    const sheet::Workbook book = Print(Request(1), PrintFormOptions(), &at);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(at.B, 11);
    EXPECT_EQ(Texts(ws, 9, 2, 2) + Texts(ws, 10, 2, 2), (QStringList{"", "Всего"}));
    EXPECT_EQ(ws.Cells(9, 2).MergeArea().address(), QStringLiteral("B9:C9"));
    EXPECT_EQ(ws.Cells(10, 9).formulaLocal(), QString());
    EXPECT_EQ(ws.Cells(10, 16).text(), QStringLiteral("5"));
    // The staff dish column right after the fixed columns, then the staff pair alone.
    EXPECT_EQ(Texts(ws, 15, 8, 9), (QStringList{"Пюре", "на персонал"}));
    EXPECT_EQ(Texts(ws, 16, 7, 9), (QStringList{"3", "4", "5"}));
    EXPECT_EQ(ws.Cells(19, 8).text(), QStringLiteral("50"));
    EXPECT_EQ(ws.Cells(19, 9).formulaLocal(), QStringLiteral("=R19C8"));
}

// A day whose table is narrower than the form's head: fitted to one page across with the head,
// the user's size would print too small, so the head's side and the code box stack over the
// category table and the sheet prints on one page across with that size readable, not raised.
TEST_F(OfficialFormTest, StacksTheHeadOverANarrowTableSoTheChosenSizeReads) {
    for (const char* size : {"6", "8", "14"}) {
        SCOPED_TRACE(size);
        PrintFormOptions options;
        options.fontSize = QString::fromLatin1(size);
        OfficialFormPositions at;
        sheet::Workbook book = Template(QStringLiteral("Меню-требование (ОКУД 0504202)"));
        book.Worksheets(QStringLiteral("Лист1")).Select();
        at = FillOfficialForm(book, ReadOfficialFormData(db(), Request(1), options), options);
        PutSignatures(db(), book, at.E - 1);
        LayOfficialFormOnPaper(book, at);
        const sheet::Workbook saved = Reopened(book);
        const sheet::Worksheet ws = saved.ActiveSheet();

        // The side and the box from column 9, the title's number over the codes.
        EXPECT_EQ(Texts(ws, 6, 9, 12), (QStringList{"Учреждение", "", "", "Детский сад № 5"}));
        EXPECT_EQ(ws.Cells(7, 9).text(), QStringLiteral("ИНН"));
        EXPECT_EQ(ws.Cells(7, 14).text(), QStringLiteral("007701"));
        EXPECT_EQ(ws.Cells(5, 22).text(), QStringLiteral("0504202"));
        EXPECT_EQ(ws.Cells(1, 22).text(), QStringLiteral("7"));
        EXPECT_EQ(Texts(ws, 4, 23, 31), QStringList(9, QString()));
        // The category table below them, its formulas following it.
        EXPECT_EQ(ws.Cells(at.T + 3, 2).text(), QStringLiteral("Всего"));
        EXPECT_EQ(ws.Cells(10, 2).text(), QStringLiteral("Категория довольствующихся"));

        const sheet::PageSetup page = ws.pageSetup();
        EXPECT_FALSE(page.fitToPages);
        // Every column that shows something prints on the one page across.
        int shown = 1;
        for (int r = 1; r <= ws.LastCell().row(); ++r) {
            for (int c = shown + 1; c <= ws.LastCell().column(); ++c) {
                shown = ws.Cells(r, c).text().isEmpty() ? shown : c;
            }
        }
        EXPECT_TRUE(paper::PrintsOnePageAcross(ws, shown)) << shown;
        EXPECT_TRUE(paper::PrintsReadably(options.fontSize.toDouble(), page.scale / 100.0));
        EXPECT_EQ(ws.Cells(6, 12).style().fontSize, options.fontSize.toDouble());
    }
}

// The same narrow day at 14 points with the table's heading on every page: side by side the
// signatures would print the table's text too small, stacked they do not fit one page with the
// last product under the repeated heading. The row names begin every strip, the first holds the
// whole head and the table, the signatures stand side by side on a strip of their own beside the
// last rows; the office suite prints every page whole (the head on the first, the signatures with
// the last product's name on the last) and at the chosen size.
TEST_F(OfficialFormTest, ANarrowTableSignsOnAStripOfItsOwnWhereNoPageHoldsTheBlockUnderIt) {
    // Long dish names, printed turned, make the repeated heading tall.
    Run({"update card_recipes set cname='Пюре картофельное с маслом' where id=10",
         "update card_recipes set cname='Омлет натуральный с молоком' where id=13"});
    PrintFormOptions options;
    options.fontSize = QStringLiteral("14");
    options.repeatHeader = true;
    sheet::Workbook book = Template(QStringLiteral("Меню-требование (ОКУД 0504202)"));
    book.Worksheets(QStringLiteral("Лист1")).Select();
    const OfficialFormPositions at =
        FillOfficialForm(book, ReadOfficialFormData(db(), Request(1), options), options);
    PutSignatures(db(), book, at.E - 1);
    LayOfficialFormOnPaper(book, at);
    const QString file = scratchPath(QStringLiteral("narrow.xlsx"));
    ASSERT_TRUE(book.SaveAs(file));
    sheet::Workbook saved;
    ASSERT_TRUE(saved.open(file));
    const sheet::Worksheet ws = saved.ActiveSheet();

    const sheet::PageSetup page = ws.pageSetup();
    EXPECT_FALSE(page.fitToPages);
    EXPECT_TRUE(paper::PrintsReadably(14.0, page.scale / 100.0));
    ASSERT_TRUE(page.repeatColumns);
    EXPECT_EQ(page.repeatColumns->right, 7);
    ASSERT_TRUE(page.repeatRows);
    ASSERT_EQ(page.columnBreaks.size(), 1U);
    const int strip = page.columnBreaks.front();
    // Nothing of the head past the first strip; every signature on the second, under the table.
    const int heading = page.repeatRows->top;
    for (int r = 1; r < heading; ++r) {
        for (int c = strip; c <= ws.LastCell().column(); ++c) {
            EXPECT_EQ(ws.Cells(r, c).text(), QString()) << r << "," << c;
        }
    }
    for (const QString& signing : {QStringLiteral("Бухгалтер"), QStringLiteral("Кладовщик")}) {
        int found = 0;
        for (int r = heading; r <= ws.LastCell().row(); ++r) {
            for (int c = 1; c <= ws.LastCell().column(); ++c) {
                if (ws.Cells(r, c).text() == signing) {
                    ++found;
                    EXPECT_GE(c, strip) << signing.toStdString();
                }
            }
        }
        EXPECT_EQ(found, 1) << signing.toStdString();
    }

    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const QString paper = scratchPath(QStringLiteral("paper"));
    ASSERT_EQ(ConvertToPdf(office, {file}, paper, scratchPath(QStringLiteral("office"))),
              QString());
    QString error;
    const std::optional<PrintedPdf> pdf = ReadPrintedPdf(PdfOf(file, paper), &error);
    if (!pdf) {
        GTEST_SKIP() << error.toStdString();
    }
    EXPECT_EQ(PrintoutPageFaults(saved, *pdf), QStringList());
}

// A day of thirty products over four pages down. Where the user asked for the heading on
// every page, the table's heading rows are the sheet's repeated rows, so a page that the paper's
// height begins among the products carries them too; the copies the form writes among the
// products are hidden (else they print twice), and each page begins with a product's first row.
// Without that setting the list runs on as written.
TEST_F(OfficialFormTest, EveryPageDownCarriesTheTableHeadingWhereAsked) {
    for (int k = 0; k < 27; ++k) {
        const int id = 100 + k;
        Run({QStringLiteral("insert into products (id, pname, id_ed_izmer) values (%1, "
                            "'Продукт %2', 1)")
                 .arg(id)
                 .arg(k + 10)});
        AddLine(13, 1, 2, id, 100, 10, 9, 0.25, 0.225);
    }
    for (const bool repeat : {true, false}) {
        SCOPED_TRACE(repeat);
        PrintFormOptions options;
        options.repeatHeader = repeat;
        sheet::Workbook book = Template(QStringLiteral("Меню-требование (ОКУД 0504202)"));
        book.Worksheets(QStringLiteral("Лист1")).Select();
        const OfficialFormPositions at =
            FillOfficialForm(book, ReadOfficialFormData(db(), Request(2), options), options);
        ASSERT_EQ(at.pageEnds.size(), repeat ? 3U : 0U);
        PutSignatures(db(), book, at.E - 1);
        LayOfficialFormOnPaper(book, at);
        const sheet::Workbook saved = Reopened(book);
        const sheet::Worksheet ws = saved.ActiveSheet();
        const sheet::PageSetup page = ws.pageSetup();
        int hidden = 0;
        for (int r = 1; r <= ws.LastCell().row(); ++r) {
            hidden += ws.Rows(r).hidden() ? 1 : 0;
        }
        // No page begins among a product's rows or with a hidden one.
        for (const int row : page.rowBreaks) {
            EXPECT_FALSE(ws.Rows(row).hidden()) << row;
            EXPECT_FALSE(ws.Cells(row, 2).text().isEmpty()) << row;
            EXPECT_EQ(ws.Cells(row, 2).MergeArea().row(), row);
        }
        if (!repeat) {
            EXPECT_FALSE(page.repeatRows);
            EXPECT_EQ(hidden, 0);
            continue;
        }
        ASSERT_TRUE(page.repeatRows);
        const int heading = page.repeatRows->top;
        EXPECT_EQ(page.repeatRows->bottom, heading + 6);
        EXPECT_TRUE(Texts(ws, heading, 2, 20)
                        .contains(QStringLiteral("Расход продуктов питания "
                                                 "(количество)")));
        EXPECT_EQ(hidden, 9 * 3);
        // Each copy, hidden with the two empty rows over it, holds the heading; the pages end
        // where the paper does, not where the copies stand.
        const QStringList empty(20 - 2 + 1, QString());
        for (int r = heading + 7; r <= ws.LastCell().row(); ++r) {
            if (ws.Rows(r).hidden() && !ws.Rows(r - 1).hidden()) {
                for (int row = r; row < r + 9; ++row) {
                    EXPECT_TRUE(ws.Rows(row).hidden()) << row;
                    if (row < r + 2) {
                        EXPECT_EQ(Texts(ws, row, 2, 20), empty) << row;
                    } else {
                        EXPECT_EQ(Texts(ws, row, 2, 20), Texts(ws, heading + row - r - 2, 2, 20))
                            << row;
                    }
                }
            }
        }
        EXPECT_FALSE(ws.Rows(heading).hidden());
    }
}

}  // namespace

// The narrow day at the largest sizes with the table's heading on every page: neither stacked nor
// in strips of its own does it print whole, and the form is fitted to pages across with the
// head's columns to its codes. Every step after reckons by them too: the head's captions read at
// the scale the sheet prints at, and its figures past the table's columns (the day's sums) show
// whole, not "###". The table's heading, its dishes' long names turned, is taller than a page at
// these sizes: repeated atop every page it would leave no page room for a product, and the
// products would print on none; it prints once instead.
TEST_F(OfficialFormTest, ANarrowTableFittedWithTheHeadReadsToTheCodes) {
    Run({"update card_recipes set cname='Пюре картофельное с маслом' where id=10",
         "update card_recipes set cname='Омлет натуральный с молоком' where id=13"});
    for (const char* size : {"20", "25"}) {
        SCOPED_TRACE(size);
        OfficialFormPositions at;
        sheet::Workbook book = LaidOnPaper(size, &at);
        ASSERT_LT(at.L - 1, kOfficialCodesColumn);
        const sheet::Workbook saved = Reopened(book);
        const sheet::Worksheet ws = saved.ActiveSheet();
        const double scale = paper::PrintScale(ws, ws.pageSetup(), kOfficialCodesColumn);
        QStringList small;
        for (int r = 1; r <= at.T; ++r) {
            for (int c = 1; c <= kOfficialCodesColumn; ++c) {
                const sheet::Range cell = ws.Cells(r, c);
                if (!cell.text().isEmpty() &&
                    !paper::PrintsReadably(cell.style().fontSize, scale)) {
                    small << cell.address() + QLatin1Char(' ') + cell.text();
                }
            }
        }
        EXPECT_EQ(small, QStringList{});
        EXPECT_EQ(PrintoutFitFaults(saved).filter(QStringLiteral("###")), QStringList{});
        int product = 0;
        for (int r = ws.LastCell().row(); r > at.T; --r) {
            product = ws.Cells(r, 2).text() == QStringLiteral("Картофель") ? r : product;
        }
        ASSERT_GT(product, 0);
        EXPECT_TRUE(paper::RowsFitOnOnePage(ws, product - 1, product)) << product;
    }
}

// A dish's long name makes the table's heading tall. At the default size, repeated on every
// page, the heading does not fit the first page under the head: it begins the second, and no row
// prints past the first page's foot, lost. At the largest size the name is longer than the
// tallest row turned upright: it wraps, its column widened, and its row holds it whole.
TEST_F(OfficialFormTest, ALongDishNameStandsWholeUprightAndItsTallHeadingLosesNoRow) {
    const QString name = QStringLiteral(
        "Запеканка из творога с изюмом и сметанным соусом, запеченная в духовом шкафу");
    Run({QStringLiteral("update card_recipes set cname='") + name +
         QStringLiteral("' where id=10")});
    const QString office = OfficeProgram();
    for (const char* size : {"8", "25"}) {
        SCOPED_TRACE(size);
        OfficialFormPositions at;
        sheet::Workbook book = LaidOnPaper(size, &at);
        const QString file = scratchPath(QStringLiteral("long-%1.xlsx").arg(size));
        ASSERT_TRUE(book.SaveAs(file));
        sheet::Workbook saved;
        ASSERT_TRUE(saved.open(file));
        const sheet::Worksheet ws = saved.ActiveSheet();
        int found = 0;
        for (int row = 1; row <= ws.LastCell().row(); ++row) {
            for (int column = 1; column <= ws.LastCell().column(); ++column) {
                const sheet::Range cell = ws.Cells(row, column);
                if (cell.text() != name) {
                    continue;
                }
                ++found;
                const std::optional<double> need = ws.TextHeight(cell.MergeArea().rect());
                ASSERT_TRUE(need);
                EXPECT_LE(*need, ws.Rows(row).rowHeight() + 0.01) << cell.address().toStdString();
            }
        }
        EXPECT_GT(found, 0);
        // At the largest size the long name's heading is checked on the sheet alone.
        if (office.isEmpty() || std::string_view(size) != "8") {
            continue;
        }
        const QString paper = scratchPath(QStringLiteral("paper-%1").arg(size));
        ASSERT_EQ(ConvertToPdf(office, {file}, paper, scratchPath(QStringLiteral("office"))),
                  QString());
        QString error;
        const std::optional<PrintedPdf> pdf = ReadPrintedPdf(PdfOf(file, paper), &error);
        ASSERT_TRUE(pdf) << error.toStdString();
        EXPECT_EQ(PrintoutPageFaults(saved, *pdf), QStringList());
    }
}

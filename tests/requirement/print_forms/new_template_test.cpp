#include <gtest/gtest.h>

#include <algorithm>

#include "common/figure_text.h"
#include "platform/paper/page_rules.h"
#include "requirement_printouts/new_template_data.h"
#include "requirement_printouts/new_template_paper.h"
#include "requirement_printouts/new_template_sheet.h"
#include "tests/requirement/print_forms/print_forms_fixture.h"

namespace {

class NewTemplateTest : public PrintFormsTest {
protected:
    void SetUp() override {
        PrintFormsTest::SetUp();
        Run({"delete from INF"});
        db().Execute(QStringLiteral("insert into INF (famdir, imdir, otchdir, famk, imk, otchk, "
                                    "naim, struktur, okpo, inn) values ('Иванова', 'анна', null, "
                                    "'Петров', 'пётр', 'ильич', ?, 'Пищеблок', '123', '7701')"),
                     {QStringLiteral("Детский сад\r\n№ 5")});
    }

    // The printout on its template, saved and read back; `at` gets the positions used. Laid out
    // on paper with `onPaper`.
    sheet::Workbook Print(const PrintFormRequest& request, const PrintFormOptions& options,
                          NewTemplatePositions* at = nullptr, bool onPaper = false) {
        sheet::Workbook book = Template(QStringLiteral("Меню-требование№299"));
        book.Worksheets(QStringLiteral("Лист1")).Select();
        const NewTemplateData data = ReadNewTemplateData(db(), request, options);
        const NewTemplatePositions used = FillNewTemplate(book, data, options);
        if (onPaper) {
            LayNewTemplateOnPaper(book.ActiveSheet(), used, NewTemplateChosenPoints(options));
        }
        if (at != nullptr) {
            *at = used;
        }
        return Reopened(book);
    }
};

TEST_F(NewTemplateTest, PrintsByDishCategoryPerPortion) {
    PrintFormOptions options;
    options.roundingDigits = 2;
    options.gross = true;
    options.totalFontSize = QStringLiteral("9");
    NewTemplatePositions at;
    const sheet::Workbook book = Print(Request(1), options, &at);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(at.S, 12);
    EXPECT_EQ(at.L, 26);

    EXPECT_EQ(ws.Cells(2, 5).text(), QStringLiteral("Иванова А."));
    EXPECT_EQ(ws.Cells(3, 17).text(), QStringLiteral("7"));
    EXPECT_EQ(ws.Cells(3, 19).text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(ws.Cells(6, 26).text(), QStringLiteral("Детский сад № 5"));
    EXPECT_EQ(ws.Cells(7, 26).text(), QStringLiteral("Пищеблок"));
    EXPECT_EQ(ws.Cells(10, 29).text(), QStringLiteral("Петров П.И."));
    EXPECT_EQ(ws.Cells(11, 26).text(), QStringLiteral("7701"));

    // Every type of eaters of the day menu, staff included; the plan cost of yesterday's row,
    // half to even.
    EXPECT_EQ(Texts(ws, 7, 3, 3) + Texts(ws, 8, 3, 3) + Texts(ws, 9, 3, 3),
              (QStringList{"Ясли", "Сад", "Сотр"}));
    EXPECT_EQ(Texts(ws, 7, 5, 13), (QStringList{"Я", "", "", "", "25", "", "", "", "120,12"}));
    EXPECT_EQ(ws.Cells(8, 13).value().number(), 0);
    EXPECT_EQ(ws.Cells(10, 3).text(), QStringLiteral("Всего"));
    EXPECT_EQ(ws.Cells(10, 9).formulaLocal().toLower(), QStringLiteral("=сумм(r7c9:r9c10)"));
    // The costs for all of a category's eaters, and in "Всего" the day's cost with its share per
    // eater over all of them: 120,12 × 25 over every eater, not the sum of the costs per eater.
    const double eaters = ws.Cells(7, 9).value().number() + ws.Cells(8, 9).value().number() +
                          ws.Cells(9, 9).value().number();
    ASSERT_GT(eaters, 25);
    EXPECT_EQ(ws.Cells(7, 15).value().number(), 3003);
    EXPECT_EQ(ws.Cells(10, 15).value().number(), 3003);
    EXPECT_DOUBLE_EQ(ws.Cells(10, 13).value().number(), jet::RoundHalfEven(3003 / eaters, 2));
    EXPECT_EQ(ws.Cells(7, 15).text(), QStringLiteral("3003,00"));
    double actualTotal = 0;
    for (int row = 7; row <= 9; ++row) {
        EXPECT_DOUBLE_EQ(
            ws.Cells(row, 19).value().number(),
            jet::RoundHalfEven(
                ws.Cells(row, 17).value().number() * ws.Cells(row, 9).value().number(), 2))
            << row;
        actualTotal += ws.Cells(row, 19).value().number();
    }
    EXPECT_DOUBLE_EQ(ws.Cells(10, 19).value().number(), actualTotal);
    EXPECT_DOUBLE_EQ(ws.Cells(10, 17).value().number(),
                     jet::RoundHalfEven(actualTotal / eaters, 2));

    // One column per dish and category; the card at two meals counts once for Ясли.
    EXPECT_EQ(Texts(ws, 12, 9, 11), (QStringList{"Гарниры", "", "Вторые"}));
    EXPECT_EQ(ws.Cells(12, 9).MergeArea().address(), QStringLiteral("I12:J12"));
    EXPECT_EQ(Texts(ws, 13, 9, 11), (QStringList{"Пюре", "", "Омлет"}));
    EXPECT_EQ(Texts(ws, 17, 9, 11), (QStringList{"Ясли", "Сад", "Ясли"}));
    EXPECT_EQ(Texts(ws, 20, 8, 12), (QStringList{"3", "4", "5", "6", "7"}));
    EXPECT_EQ(Texts(ws, 21, 9, 11), (QStringList{"150", "200", "100"}));
    EXPECT_EQ(Texts(ws, 22, 9, 11), (QStringList{"3000", "2000", "2500"}));

    // The children's and staff blocks.
    EXPECT_EQ(ws.Cells(12, 12).text(), QStringLiteral("Выход на день (дети)"));
    EXPECT_EQ(Texts(ws, 17, 12, 17), (QStringList{"Ясли", "Сад", "", "Ясли", "Сад", "Всего"}));
    EXPECT_EQ(ws.Cells(12, 14).text(), QStringLiteral("Отпуск продуктов питания со склада (дети)"));
    EXPECT_EQ(ws.Cells(12, 15).text(), QStringLiteral("Снятие (-) добавление (+)"));
    EXPECT_EQ(Texts(ws, 12, 19, 21), (QStringList{"Цена", "Сумма", "Меню сотрудников"}));
    EXPECT_EQ(Texts(ws, 18, 23, 24), (QStringList{"на 1-го чел.", "всего"}));
    EXPECT_EQ(ws.Cells(17, 26).text(), QStringLiteral("сумма"));
    EXPECT_EQ(Texts(ws, 20, 12, 13), (QStringList{"7", "8"}));
    EXPECT_EQ(ws.Cells(20, 26).text(), QStringLiteral("21"));
    EXPECT_EQ(ws.Columns(19).columnWidth(), 10);

    // The working rows are gone: the products start in row 23, without their ids.
    EXPECT_EQ(Texts(ws, 23, 1, 8), (QStringList{"", "", "1", "Картофель", "", "", "", "кг"}));
    EXPECT_EQ(Texts(ws, 27, 3, 8), (QStringList{"3", "Соль", "", "", "", ""}));
    for (int row = 23; row <= 28; ++row) {
        EXPECT_EQ(ws.Cells(row, 1).text(), QString()) << row;
    }
    // Lots of every store: the highest price of the latest approved date; salt has no unit.
    // Prices in kopecks.
    EXPECT_EQ(Texts(ws, 23, 19, 19) + Texts(ws, 25, 19, 19) + Texts(ws, 27, 19, 19),
              (QStringList{"60,00", "700,00", "0,00"}));
    EXPECT_EQ(Formulas(ws, 23, 20, 20) + Formulas(ws, 24, 20, 20) + Formulas(ws, 27, 20, 20) +
                  Formulas(ws, 28, 20, 20),
              (QStringList{"=(R23C19*R23C14)/1000", "=ОКРУГЛ(R23C19*R24C14;2)", "",
                           "=ОКРУГЛ(R27C19*R28C14;2)"}));
    EXPECT_EQ(ws.Cells(24, 20).numberFormat(), QStringLiteral("#0.00"));
    // Both of a product's sums at the general size, like its price.
    EXPECT_EQ(ws.Cells(23, 20).style().fontSize, 8);
    EXPECT_EQ(ws.Cells(24, 20).style().fontSize, 8);
    // Under the "Сумма" column the total of the products' sums for all portions, in kopecks as
    // they print.
    EXPECT_EQ(ws.Cells(29, 19).text(), QStringLiteral("Итого"));
    EXPECT_EQ(ws.Cells(29, 20).formulaLocal().toUpper(),
              QStringLiteral("=СУММ(R24C20;R26C20;R28C20)"));
    EXPECT_DOUBLE_EQ(ws.Cells(29, 20).value().number(), ws.Cells(24, 20).value().number() +
                                                            ws.Cells(26, 20).value().number() +
                                                            ws.Cells(28, 20).value().number());
    EXPECT_GT(ws.Cells(29, 20).value().number(), 0);
    EXPECT_EQ(ws.Cells(29, 20).numberFormat(), QStringLiteral("#0.00"));

    // Quantities per portion over those for all portions, both meals' lines in one column.
    EXPECT_EQ(Texts(ws, 23, 9, 11), (QStringList{"40", "50", ""}));
    EXPECT_EQ(Texts(ws, 24, 9, 11), (QStringList{"0,96", "0,5", ""}));
    EXPECT_EQ(Texts(ws, 27, 9, 11) + Texts(ws, 28, 9, 11),
              (QStringList{"", "", "3", "", "", "75"}));
    EXPECT_TRUE(ws.Cells(24, 9).style().bold);
    EXPECT_FALSE(ws.Cells(23, 9).style().bold);
    EXPECT_EQ(Formulas(ws, 23, 12, 14),
              (QStringList{"=R23C9+R23C11", "=R23C10", "=R23C12+R23C13"}));
    EXPECT_EQ(ws.Cells(24, 12).formulaLocal(), QStringLiteral("=R24C9+R24C11"));
    // Odd sheet rows take the totals' size while the sheet is filled (27 then, 24 now).
    EXPECT_EQ(ws.Cells(23, 12).style().fontSize, 8);
    EXPECT_EQ(ws.Cells(24, 12).style().fontSize, 9);
}

// The costs per eater print in kopecks and hold what they show, whatever the rounding setting,
// so each cost for all of a category's eaters is the printed cost per eater times the printed
// eaters, and "Всего" adds those up: a reader checks the head with a pencil, to the kopeck.
TEST_F(NewTemplateTest, EachCostForAllIsThePrintedCostPerEaterTimesItsEaters) {
    // Plan prices past the kopeck (the day menu prices by plan), so that the rations cost
    // fractions of a kopeck.
    Run({"update products set plpris=plpris+0.0173"});
    for (int digits : {3, 2}) {
        SCOPED_TRACE(digits);
        PrintFormOptions options;
        options.roundingDigits = digits;
        const sheet::Workbook book = Print(Request(1), options);
        const sheet::Worksheet ws = book.ActiveSheet();
        ASSERT_EQ(ws.Cells(10, 3).text(), QStringLiteral("Всего"));
        int costed = 0;
        double total = 0;
        for (int row = 7; row <= 9; ++row) {
            const QString perEater = ws.Cells(row, 17).text();
            if (perEater.isEmpty()) {
                continue;
            }
            ++costed;
            const double printed = QString(perEater).replace(u',', u'.').toDouble();
            EXPECT_DOUBLE_EQ(ws.Cells(row, 17).value().number(), printed) << row;
            const double forAll =
                jet::RoundHalfEven(printed * ws.Cells(row, 9).value().number(), 2);
            EXPECT_DOUBLE_EQ(ws.Cells(row, 19).value().number(), forAll) << row;
            total += forAll;
        }
        EXPECT_GE(costed, 2);
        EXPECT_DOUBLE_EQ(ws.Cells(10, 19).value().number(), jet::RoundHalfEven(total, 2));
        EXPECT_EQ(ws.Cells(10, 17).text(), MoneyText(ws.Cells(10, 17).value().number()));
    }
}

// A day of few dishes prints one page across: the page is fitted to the table, the head
// within it, so that the head's code box past the table's columns does not shrink the print.
TEST_F(NewTemplateTest, AFewDishesKeepTheHeadWithinTheTable) {
    NewTemplatePositions at;
    const sheet::Workbook book = Print(Request(1), PrintFormOptions(), &at, true);
    const sheet::Worksheet ws = book.ActiveSheet();
    ASSERT_EQ(at.L, 26);
    EXPECT_TRUE(ws.pageSetup().fitToPages);
    EXPECT_EQ(ws.pageSetup().fitWidth, 1);
    // The code box ends at the table's last column, its codes whole; nothing is left past it.
    EXPECT_EQ(ws.Cells(3, at.L).text(), QStringLiteral("Коды"));
    EXPECT_EQ(ws.Cells(4, at.L).text(),
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(ws.Cells(5, at.L).text(), QStringLiteral("123"));
    EXPECT_GE(ws.Columns(at.L).columnWidth(), ws.Columns(35).columnWidth());
    for (int r = 1; r <= 11; ++r) {
        EXPECT_EQ(Texts(ws, r, at.L + 1, 35).join(QString()), QString()) << r;
    }
    // The title's date keeps its width beside the box.
    EXPECT_EQ(ws.Cells(3, 19).MergeArea().address(), QStringLiteral("S3:V3"));
    // The institution's lines right of the category table, one a row, each value to the
    // table's last column.
    EXPECT_EQ(Texts(ws, 6, 22, 24), (QStringList{"Учреждение", "", "Детский сад № 5"}));
    EXPECT_EQ(ws.Cells(6, 24).MergeArea().address(), QStringLiteral("X6:Z6"));
    EXPECT_EQ(Texts(ws, 7, 24, 24), QStringList{"Пищеблок"});
    EXPECT_EQ(Texts(ws, 8, 24, 24), QStringList{"Петров П.И."});
    EXPECT_EQ(Texts(ws, 9, 22, 24), (QStringList{"ИНН", "", "7701"}));
}

// At a large font the sheet prints in strips and its head fills most of the first page: the
// products' heading never prints on page 1 without the first product under it. Either the sheet
// prints small enough for page 1 to hold them all, or the heading starts the next page with the
// first product.
TEST_F(NewTemplateTest, TheProductsHeadingStartsAPageWithTheFirstProduct) {
    for (const char* size : {"12", "14"}) {
        SCOPED_TRACE(size);
        PrintFormOptions options;
        options.fontSize = QString::fromUtf8(size);
        const sheet::Workbook book = Print(Request(1), options, nullptr, true);
        const sheet::PageSetup page = book.ActiveSheet().pageSetup();
        ASSERT_FALSE(page.columnBreaks.empty());
        ASSERT_TRUE(page.repeatRows);
        const std::vector<int>& breaks = page.rowBreaks;
        const bool headingStartsAPage =
            std::find(breaks.begin(), breaks.end(), page.repeatRows->top) != breaks.end();
        const sheet::Worksheet ws = book.ActiveSheet();
        const double scale = paper::PrintScale(ws, page, ws.LastCell().column());
        const double firstPage = paper::RowsPoints(ws, 1, page.repeatRows->bottom + 2) * scale;
        EXPECT_TRUE(headingStartsAPage ||
                    firstPage <= paper::PageHeightPoints(page, scale, paper::StandardStyle(ws)))
            << firstPage;
    }
}

// A day of few dishes printed in two strips, its table not wider than the head: the first strip
// ends within the totals, after the category table's captions and as many of its blocks as it
// holds, the others in tiers under them, so that page 1 holds the whole head and nothing of it
// runs onto the second strip.
TEST_F(NewTemplateTest, AFewDishesKeepTheWholeHeadOnTheFirstStrip) {
    // At 6 points the totals are wider than a strip; at 12 a strip would hold them whole.
    for (const char* size : {"6", "12"}) {
        SCOPED_TRACE(size);
        PrintFormOptions options;
        options.fontSize = QString::fromUtf8(size);
        NewTemplatePositions at;
        const sheet::Workbook book = Print(Request(1), options, &at, true);
        const sheet::Worksheet ws = book.ActiveSheet();
        const sheet::PageSetup page = ws.pageSetup();
        ASSERT_EQ(page.columnBreaks.size(), 1u);
        ASSERT_TRUE(page.repeatRows);
        const int second = page.columnBreaks.front();
        EXPECT_TRUE(second == at.actualIssueColumn() || second == at.staffColumn()) << second;
        QStringList head;
        for (int r = 1; r < page.repeatRows->top; ++r) {
            for (int c = 1; c < second; ++c) {
                EXPECT_LT(ws.Cells(r, c).MergeArea().rect().right, second) << r << ' ' << c;
            }
            EXPECT_EQ(Texts(ws, r, second, at.L).join(QString()), QString()) << r;
            head << Texts(ws, r, 1, second - 1);
        }
        for (const char* text : {"МЕНЮ-ТРЕБОВАНИЕ №", "Иванова А.", "Детский сад № 5", "7701",
                                 "123", "Количество довольствующихся", "Плановая стоимость, руб.",
                                 "Фактическая стоимость, руб."}) {
            EXPECT_TRUE(head.contains(QString::fromUtf8(text))) << text;
        }
        // Both costs' columns for all eaters.
        EXPECT_EQ(head.count(QStringLiteral("на всех")), 2);
        // One row, no more, parts the institution's last line from the category table.
        int innRow = 0;
        int tableRow = 0;
        for (int r = 1; r < page.repeatRows->top; ++r) {
            const QStringList texts = Texts(ws, r, 1, second - 1);
            innRow = texts.contains(QStringLiteral("ИНН")) ? r : innRow;
            if (tableRow == 0 && texts.contains(QStringLiteral("Категория довольствующихся"))) {
                tableRow = r;
            }
        }
        ASSERT_GT(tableRow, innRow);
        ASSERT_GT(innRow, 0);
        int shown = 0;
        for (int r = innRow + 1; r < tableRow; ++r) {
            shown += ws.Rows(r).hidden() ? 0 : 1;
        }
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(NewTemplateTest, PrintsByMealWithMergedTotals) {
    PrintFormOptions options;
    options.portionLayout = 0;
    options.quantityFontSize = QStringLiteral("11");
    const sheet::Workbook book = Print(Request(2, 1), options);
    const sheet::Worksheet ws = book.ActiveSheet();
    // A meal's run of columns under one heading; the dish at lunch gets a column of its own.
    EXPECT_EQ(Texts(ws, 12, 9, 12), (QStringList{"Завтрак", "", "Обед", ""}));
    EXPECT_EQ(Texts(ws, 13, 9, 12), (QStringList{"Пюре", "", "Омлет", "Пюре"}));
    EXPECT_EQ(Texts(ws, 17, 9, 12), (QStringList{"Ясли", "Сад", "Ясли", "Ясли"}));
    EXPECT_EQ(Texts(ws, 22, 9, 12), (QStringList{"3000", "2000", "2500", "600"}));
    // Net quantities for all portions, each column its own meal's lines only.
    EXPECT_EQ(Texts(ws, 23, 9, 12), (QStringList{"0,6", "0,4", "", "0,12"}));
    EXPECT_EQ(ws.Cells(23, 9).MergeArea().address(), QStringLiteral("I23:I24"));
    EXPECT_EQ(ws.Cells(23, 9).style().fontSize, 11);
    EXPECT_EQ(ws.Cells(23, 13).formulaLocal(), QStringLiteral("=R23C9+R23C11+R23C12"));
    EXPECT_EQ(ws.Cells(23, 13).MergeArea().address(), QStringLiteral("M23:M24"));
    EXPECT_EQ(ws.Cells(23, 27).MergeArea().address(), QStringLiteral("AA23:AA24"));
    // Plan prices; salt without one keeps the template's empty cell.
    EXPECT_EQ(Texts(ws, 23, 20, 20) + Texts(ws, 25, 20, 20) + Texts(ws, 27, 20, 20),
              (QStringList{"90,00", "800,00", ""}));
    EXPECT_EQ(ws.Cells(23, 21).formulaLocal(), QStringLiteral("=ОКРУГЛ(R23C20*R23C15;2)"));
    EXPECT_EQ(ws.Cells(29, 20).text(), QStringLiteral("Итого"));
    EXPECT_EQ(ws.Cells(29, 21).formulaLocal().toUpper(),
              QStringLiteral("=СУММ(R23C21;R25C21;R27C21)"));
    EXPECT_DOUBLE_EQ(ws.Cells(29, 21).value().number(),
                     ws.Cells(23, 21).value().number() + ws.Cells(25, 21).value().number());
}

// A dish on more lines of the day menu: each column's eaters are those of the first of its lines
// (by line) and the most of them, over its meal's lines when grouped by meals, else over all;
// a column whose type has no number on them has none.
TEST_F(NewTemplateTest, ADishOnSeveralLinesTakesTheFirstAndTheMostEaters) {
    AddDish(4, 10, 1, {{1, 12}, {2, 30}});
    AddDish(5, 10, 1, {{1, 33}});
    struct Case {
        int menuTypeStatus, card, type, meal;
        QString first;
        double largest;
    };
    const Case cases[] = {
        {2, 10, 1, 1, QStringLiteral("20"), 33}, {2, 10, 2, 1, QStringLiteral("10"), 30},
        {2, 10, 1, 2, QStringLiteral("4"), 4},   {1, 10, 1, 0, QStringLiteral("20"), 33},
        {1, 13, 1, 0, QStringLiteral("25"), 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuTypeStatus * 1000 + c.card * 100 + c.type * 10 + c.meal);
        const std::vector<FormDishColumn> columns =
            ReadDishColumns(db(), 1, 5, c.menuTypeStatus, false);
        const auto column =
            std::find_if(columns.begin(), columns.end(), [&](const FormDishColumn& column) {
                return column.cardId == c.card && column.typeId == c.type &&
                       (c.meal == 0 || column.mealId == c.meal);
            });
        ASSERT_NE(column, columns.end());
        EXPECT_EQ(column->firstEaters.toString(), c.first);
        EXPECT_EQ(column->largestEaters, c.largest);
    }
    // A stored line of a type without numbers on the dish's lines.
    AddLine(13, 2, 2, 2, 100, 5, 5, 0.125, 0.125);
    const std::vector<FormDishColumn> columns = ReadDishColumns(db(), 1, 5, 2, false);
    const auto none = std::find_if(
        columns.begin(), columns.end(),
        [](const FormDishColumn& column) { return column.cardId == 13 && column.typeId == 2; });
    ASSERT_NE(none, columns.end());
    EXPECT_EQ(none->firstEaters.toString(), QString());
    EXPECT_EQ(none->largestEaters, 0);
}

TEST_F(NewTemplateTest, PricesByLotsOfTheStoreOrByPlan) {
    Run({"update products set plpris=0.125 where id=1",
         "update products set plpris=0.375 where id=2"});
    const struct {
        int priceMode, store;
        const char* potatoes;
        const char* butter;
    } cases[] = {
        {0, 0, "60,00", "700,00"},  // unapproved and tomorrow's lots never count
        {0, 1, "50,00", "700,00"},
        {0, 2, "60,00", "0,00"},  // no butter lot in that store
        {1, 1, "0,12", "0,38"},   // half to even
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.priceMode << " " << c.store);
        PrintFormOptions options;
        options.roundingDigits = 2;
        NewTemplatePositions at;
        const sheet::Workbook book = Print(Request(1, c.priceMode, c.store), options, &at);
        const int price = at.priceColumn();
        EXPECT_EQ(book.ActiveSheet().Cells(23, price).text(), QString::fromUtf8(c.potatoes));
        EXPECT_EQ(book.ActiveSheet().Cells(25, price).text(), QString::fromUtf8(c.butter));
    }
    // The lot queries stay on the connection, not in the file.
    EXPECT_EQ(Count("select * from dateCostmtN"), 2);
}

TEST_F(NewTemplateTest, MoreCategoriesMoveTheTableDown) {
    for (int type = 4; type <= 6; ++type) {
        Run({QStringLiteral("insert into type_eating (id, ename, shname, pes, kod, status, "
                            "id_type_menu) values (%1, 'Тип', 'Т%1', 0, 'Т', -1, 1)")
                 .arg(type),
             QStringLiteral("insert into quantity_eating (id_day_menu_point, id_type_eating, "
                            "quantity) values (1, %1, 0)")
                 .arg(type)});
    }
    NewTemplatePositions at;
    const sheet::Workbook book = Print(Request(1), PrintFormOptions(), &at);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(at.d, 3);
    EXPECT_EQ(ws.Cells(12, 3).text(), QStringLiteral("Т6"));
    EXPECT_EQ(ws.Cells(13, 3).text(), QStringLiteral("Всего"));
    // The plan cost per eater of all six categories: the day's plan over all their eaters, in
    // kopecks as it prints.
    EXPECT_DOUBLE_EQ(ws.Cells(13, 13).value().number(),
                     jet::RoundHalfEven(
                         ws.Cells(13, 15).value().number() / ws.Cells(13, 9).value().number(), 2));
    EXPECT_EQ(ws.Cells(14, 26).text(), QStringLiteral("7701"));
    // Categories without eaters have rows but no columns: still two children's columns.
    EXPECT_EQ(at.childCategories, 2);
    EXPECT_EQ(ws.Cells(15, 9).text(), QStringLiteral("Гарниры"));
    EXPECT_EQ(ws.Cells(26, 4).text(), QStringLiteral("Картофель"));
}

}  // namespace

#include <gtest/gtest.h>

#include "common/figure_text.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/settings/settings.h"
#include "platform/sheet/text_width.h"
#include "requirement/requirement_cost.h"
#include "requirement_printouts/products_layout.h"
#include "tests/requirement/print/print_fixture.h"
#include "tests/support/printout_fit.h"

namespace {

using sheet::CellRect;

// Columns after the printout: the type-id column is gone, so what the layout writes into
// column c stands in c - 1.
class ProductsLayoutTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        InstallTemplate(QStringLiteral("Меню-требованиеПродукты"));
        SetMainWindowPort(&window_);
    }

    // The sheet as the layout writes it, or, `onPaper`, as it is then set for printing.
    sheet::Worksheet Print(bool printBrut = false, bool onPaper = false) {
        RequirementPrintout printout = ProductsPrintout(printBrut);
        if (!onPaper) {
            printout.finish = {};
        }
        const QString path = PrintRequirement(db(), Target(), printout);
        EXPECT_FALSE(path.isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
        book_ = Reopen(path);
        return book_.ActiveSheet();
    }

    // 27 products of long names at general font 14, on paper: long words widen the products'
    // columns, so the first page holds few of them.
    sheet::Worksheet PrintLongNamesAtALargeFont() {
        settings::WriteSetting(QLatin1String(settings::kUserSection), QStringLiteral("Schrif"),
                               QStringLiteral("14"));
        AddProducts(27);
        db().Execute(QStringLiteral("update products set pname = 'Дрожжи хлебопекарные ' & id"));
        return Print(false, true);
    }

    static QStringList Texts(const sheet::Worksheet& ws, int row, int first, int last) {
        QStringList texts;
        for (int c = first; c <= last; ++c) {
            texts.append(ws.Cells(row, c).text());
        }
        return texts;
    }

    // The (row, column) of the first cell that reads `text`, row by row; (0, 0) when none.
    static std::pair<int, int> Find(const sheet::Worksheet& ws, const QString& text) {
        const sheet::Range last = ws.LastCell();
        for (int r = 1; r <= last.row(); ++r) {
            for (int c = 1; c <= last.column(); ++c) {
                if (ws.Cells(r, c).text() == text) {
                    return {r, c};
                }
            }
        }
        return {0, 0};
    }

    // `count` more products on the day's first line, each a pair of columns more.
    void AddProducts(int count) {
        for (int id = 100; id < 100 + count; ++id) {
            db().Execute(
                QStringLiteral("insert into products (id, pname, id_ed_izmer) values (?, ?, 1)"),
                {id, QStringLiteral("Продукт %1").arg(id)});
            AddLine(10, id, 1, 0.01, 0.01, 0.1, 0.1);
        }
    }

    RecordingMainWindow window_;
    sheet::Workbook book_;
};

TEST_F(ProductsLayoutTest, ByMealsEachTypeOfEatersHasItsBlockAndItsRows) {
    Run({"update day_menu set filtr=1", "update products set plpris=id*10000"});
    // Per eater in kopecks, and for all of a type's eaters that times their number.
    double actualTotal = 0;
    std::vector<double> perEater;
    std::vector<double> actual;
    for (int type : {1, 2}) {
        const RequirementCost cost = CalcEaterCost(db(), 1, type, QDate(2015, 9, 1), 5, 0);
        ASSERT_TRUE(cost.value.has_value()) << cost.failure.toStdString();
        perEater.push_back(jet::RoundHalfEven(*cost.value, 2));
        actual.push_back(jet::RoundHalfEven(10 * type * perEater.back(), 2));
        actualTotal += actual.back();
    }
    ASSERT_GT(actualTotal, 0);
    const sheet::Worksheet ws = Print();
    EXPECT_EQ(ws.name(), QStringLiteral("Лист1"));
    // Header.
    EXPECT_EQ(ws.Cells(1, 2).text(), QStringLiteral("Детский сад № 5"));
    EXPECT_EQ(ws.Cells(1, 24).text(), QStringLiteral("Иванова М."));
    EXPECT_EQ(ws.Cells(4, 20).text(), QStringLiteral("12"));
    EXPECT_EQ(ws.Cells(7, 33).text(), QStringLiteral("123"));
    EXPECT_EQ(ws.Cells(13, 18).text(), QStringLiteral("456"));
    EXPECT_EQ(ws.Cells(8, 15).value().toDate(), QDate(2015, 9, 1));
    EXPECT_EQ(ws.Cells(4, 2).MergeArea().rect(), (CellRect{4, 2, 5, 11}));
    EXPECT_EQ(Texts(ws, 6, 6, 10), QStringList({"Ясли", "", "Сад 3-7", "", "Всего"}));
    EXPECT_EQ(ws.Cells(8, 6).value().number(), 10);
    EXPECT_EQ(ws.Cells(8, 8).value().number(), 20);
    EXPECT_EQ(ws.Cells(8, 10).formulaLocal(), QStringLiteral("=СУММ(R8C6;R8C8)"));
    EXPECT_EQ(ws.Cells(8, 10).value().number(), 30);
    // Planned costs from the newest price on or before the day; Null counts 0.
    EXPECT_EQ(ws.Cells(10, 6).value().number(), 100);
    EXPECT_EQ(ws.Cells(13, 6).value().number(), 1000);
    EXPECT_EQ(ws.Cells(13, 8).value().number(), 0);
    EXPECT_EQ(ws.Cells(12, 18).formulaLocal(), QStringLiteral("=R13C10"));
    EXPECT_EQ(ws.Cells(12, 18).value().number(), 1000);
    // Per eater over all of them: the day's 1000 over 30 eaters, not 100 + 0; in kopecks.
    EXPECT_DOUBLE_EQ(ws.Cells(10, 10).value().number(), 33.33);
    EXPECT_EQ(ws.Cells(10, 10).text(), QStringLiteral("33,33"));
    EXPECT_EQ(ws.Cells(10, 6).text(), QStringLiteral("100,00"));
    // Actual costs by the day menu's method: each cell holds what it shows, so the printed cost
    // per eater times the eaters is the printed cost for all of them, to the kopeck.
    EXPECT_DOUBLE_EQ(ws.Cells(11, 6).value().number(), perEater[0]);
    EXPECT_DOUBLE_EQ(ws.Cells(14, 6).value().number(), actual[0]);
    EXPECT_DOUBLE_EQ(ws.Cells(11, 8).value().number(), perEater[1]);
    EXPECT_DOUBLE_EQ(ws.Cells(14, 8).value().number(), actual[1]);
    EXPECT_DOUBLE_EQ(ws.Cells(14, 10).value().number(), actualTotal);
    EXPECT_DOUBLE_EQ(ws.Cells(11, 10).value().number(), jet::RoundHalfEven(actualTotal / 30, 2));
    for (int c : {6, 8, 10}) {
        EXPECT_EQ(ws.Cells(11, c).text(), MoneyText(ws.Cells(11, c).value().number())) << c;
    }
    EXPECT_EQ(window_.statusTexts.first(),
              QStringLiteral("Идет создание печатной формы меню-требования..."));
    EXPECT_TRUE(window_.statusTexts.contains(
        QStringLiteral("Идет создание печатной формы меню-требования...95%")));
    EXPECT_EQ(ws.Cells(10, 6).style().border(sheet::CellEdge::Top), sheet::BorderLine::Thin);

    // Dish rows: by meal, then type of eaters.
    EXPECT_EQ(Texts(ws, 15, 3, 3), QStringList({"Наименование продуктов"}));
    EXPECT_EQ(Texts(ws, 17, 3, 7),
              QStringList({"Прием пищи", "Тип довольствующегося", "Наименование блюда",
                           "Количество порций", "Выход - вес"}));
    EXPECT_EQ(ws.Cells(18, 3).MergeArea().rect(), (CellRect{18, 3, 19, 3}));
    EXPECT_EQ(ws.Cells(18, 3).text(), QStringLiteral("Завтрак"));
    EXPECT_EQ(ws.Cells(18, 3).style().rotation, 90);
    EXPECT_EQ(ws.Cells(20, 2).value().number(), 2);
    EXPECT_EQ(ws.Cells(20, 3).text(), QStringLiteral("Обед"));
    for (int r = 18; r <= 21; ++r) {
        EXPECT_EQ(ws.Cells(r, 1).text(), QString()) << r;
    }
    EXPECT_EQ(Texts(ws, 18, 4, 7), QStringList({"Ясли", "Каша", "10", "150"}));
    EXPECT_EQ(Texts(ws, 21, 4, 7), QStringList({"Сад 3-7", "Чай", "20", "200"}));
    EXPECT_TRUE(ws.Cells(18, 5).style().bold);
    EXPECT_EQ(ws.Cells(22, 3).text(), QStringLiteral("Шифр продукта"));
    EXPECT_EQ(ws.Cells(23, 3).MergeArea().rect(), (CellRect{23, 3, 25, 3}));
    EXPECT_EQ(Texts(ws, 23, 4, 4), QStringList({"Ясли"}));
    EXPECT_EQ(Texts(ws, 25, 4, 4), QStringList({"Всего"}));

    // Product pairs by name: Заварка, Крупа, Сахар (its unit missing).
    EXPECT_EQ(Texts(ws, 15, 8, 13), QStringList({"Заварка", "", "Крупа", "", "Сахар", ""}));
    EXPECT_EQ(ws.Cells(16, 10).MergeArea().rect(), (CellRect{16, 10, 17, 11}));
    EXPECT_EQ(Texts(ws, 16, 8, 13), QStringList({"кг", "", "кг", "", "", ""}));
    EXPECT_EQ(Texts(ws, 22, 8, 13), QStringList({"5", "", "007", "", "12", ""}));
    // Net quantities: per portion, then all portions in bold.
    EXPECT_EQ(ws.Cells(18, 10).value().number(), 0.04);
    EXPECT_EQ(ws.Cells(18, 11).value().number(), 0.4);
    EXPECT_TRUE(ws.Cells(18, 11).style().bold);
    EXPECT_EQ(ws.Cells(21, 13).value().number(), 0.3);
    EXPECT_EQ(ws.Cells(19, 12).text(), QString());
    // Totals per type of eaters (dish rows 18 and 20 are Ясли) and in all.
    EXPECT_EQ(ws.Cells(23, 9).formulaLocal(), QStringLiteral("=R18C9+R20C9"));
    EXPECT_EQ(ws.Cells(23, 9).value().number(), 0.01);
    EXPECT_EQ(ws.Cells(25, 11).formulaLocal(), QStringLiteral("=СУММ(R23C11+R24C11)"));
    EXPECT_DOUBLE_EQ(ws.Cells(25, 11).value().number(), 1.4);
    // No product-id row: the signatures follow "Всего".
    EXPECT_EQ(ws.Cells(26, 2).text(), QStringLiteral("Бухгалтер"));
    EXPECT_EQ(ws.Cells(26, 9).text(), QStringLiteral("Петрова .И."));
    // The headings still print on every page.
    ASSERT_TRUE(ws.pageSetup().repeatRows.has_value());
    EXPECT_EQ(ws.pageSetup().repeatRows->top, 15);
    EXPECT_EQ(ws.pageSetup().repeatRows->bottom, 17);
}

TEST_F(ProductsLayoutTest, OneQuantityPerProductMergesEachPairAndTotalsByPairs) {
    SetUserSetting("ChOdin", QStringLiteral("0"));
    SetUserSetting("Schrif1", QStringLiteral("12"));
    const sheet::Worksheet ws = Print(true);
    EXPECT_EQ(ws.Cells(18, 10).MergeArea().rect(), (CellRect{18, 10, 18, 11}));
    // Gross quantity for all portions.
    EXPECT_EQ(ws.Cells(18, 10).value().number(), 0.5);
    EXPECT_DOUBLE_EQ(ws.Cells(18, 10).style().fontSize, 12);
    EXPECT_EQ(ws.Cells(23, 10).MergeArea().rect(), (CellRect{23, 10, 23, 11}));
    EXPECT_EQ(ws.Cells(23, 10).formulaLocal(), QStringLiteral("=R18C10+R20C10"));
    EXPECT_EQ(ws.Cells(25, 10).formulaLocal(), QStringLiteral("=СУММ(R23C10+R24C10)"));
    EXPECT_DOUBLE_EQ(ws.Cells(25, 10).value().number(), 1.7);
    EXPECT_FALSE(ws.Cells(25, 11).hasFormula());
}

TEST_F(ProductsLayoutTest, ByDishCategoriesOneBlockHoldsTheDaysSum) {
    Run({"update day_menu set id_type_menu=2"});
    SetUserSetting("GroupMT", QStringLiteral("1"));
    const sheet::Worksheet ws = Print();
    EXPECT_EQ(ws.Cells(6, 5).text(), QStringLiteral("Всего"));
    EXPECT_EQ(ws.Cells(8, 6).MergeArea().rect(), (CellRect{8, 6, 9, 8}));
    EXPECT_EQ(ws.Cells(8, 6).value().number(), 30);
    EXPECT_EQ(ws.Cells(14, 6).value().number(), 250.5);
    EXPECT_EQ(ws.Cells(11, 6).value().number(), 8.35);
    EXPECT_EQ(ws.Cells(12, 18).formulaLocal(), QStringLiteral("=R14C6"));
    EXPECT_EQ(ws.Cells(10, 6).text(), QString());
    // Groups are dish categories, subgroups dishes, column 5 the types of eaters.
    EXPECT_EQ(ws.Cells(18, 3).text(), QStringLiteral("Первые блюда"));
    EXPECT_EQ(ws.Cells(18, 4).MergeArea().rect(), (CellRect{18, 4, 19, 4}));
    EXPECT_EQ(ws.Cells(18, 4).text(), QStringLiteral("Каша"));
    EXPECT_TRUE(ws.Cells(18, 4).style().bold);
    EXPECT_EQ(Texts(ws, 18, 5, 7), QStringList({"Ясли", "10", "150"}));
    EXPECT_EQ(Texts(ws, 17, 4, 5), QStringList({"Наименование блюда", "Тип довольствующегося"}));
    EXPECT_EQ(ws.Cells(20, 3).text(), QStringLiteral("Напитки"));
    // Without meals every line of the dish and type counts.
    EXPECT_EQ(ws.Cells(21, 12).value().number(), 0.015);
}

// A dish on more lines of the day menu: its row's portions are the most eaters of its type on
// the lines of its meal, by dish categories on all its lines, and a row whose type has no number
// on those lines shows none.
TEST_F(ProductsLayoutTest, ADishOnSeveralLinesShowsTheMostEatersOfItsType) {
    Run(
        {"insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) values "
         "(3, 1, 10, 1)",
         "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) values "
         "(4, 1, 10, 2)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
         "(3, 1, 14)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
         "(3, 2, 5)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
         "(4, 1, 30)",
         "delete from quantity_eating where id_day_menu_point=2 and id_type_eating=1"});
    // By meals: Каша at breakfast, Чай at lunch, each type's rows.
    const sheet::Worksheet byMeals = Print();
    EXPECT_EQ(Texts(byMeals, 18, 4, 6), QStringList({"Ясли", "Каша", "14"}));
    EXPECT_EQ(Texts(byMeals, 19, 4, 6), QStringList({"Сад 3-7", "Каша", "20"}));
    EXPECT_EQ(Texts(byMeals, 20, 4, 6), QStringList({"Ясли", "Чай", ""}));
    EXPECT_EQ(Texts(byMeals, 21, 4, 6), QStringList({"Сад 3-7", "Чай", "20"}));
    Run({"update day_menu set id_type_menu=2"});
    SetUserSetting("GroupMT", QStringLiteral("1"));
    const sheet::Worksheet byCategories = Print();
    EXPECT_EQ(Texts(byCategories, 18, 4, 6), QStringList({"Каша", "Ясли", "30"}));
    EXPECT_EQ(Texts(byCategories, 19, 4, 6), QStringList({"", "Сад 3-7", "20"}));
}

TEST_F(ProductsLayoutTest, AThirdTypeOfEatersMakesRoomInTheHeader) {
    Run(
        {"insert into type_eating (id, ename, shname, status, id_type_menu) values "
         "(3, 'Школа', '7-10', 0, 1)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
         "(1, 3, 5)"});
    const sheet::Worksheet ws = Print();
    EXPECT_EQ(Texts(ws, 6, 6, 12), QStringList({"Ясли", "", "Сад 3-7", "", "7-10", "", "Всего"}));
    EXPECT_EQ(ws.Cells(12, 20).formulaLocal(), QStringLiteral("=R13C12"));
    EXPECT_EQ(ws.Cells(13, 20).text(), QStringLiteral("456"));
    EXPECT_EQ(ws.Cells(4, 22).text(), QStringLiteral("12"));
    // The block for all, in the room made for it, looks as the template's blocks.
    for (int r : {6, 8, 10, 11, 13, 14}) {
        EXPECT_EQ(ws.Cells(r, 12).style().horizontal, ws.Cells(r, 8).style().horizontal) << r;
        EXPECT_NE(ws.Cells(r, 12).style().horizontal, sheet::HAlign::General) << r;
    }
    // Without a cost method no actual cost is printed, not even a total of 0.
    for (int c : {6, 8, 10, 12}) {
        EXPECT_EQ(ws.Cells(14, c).text(), QString()) << c;
        EXPECT_EQ(ws.Cells(11, c).text(), QString()) << c;
    }
    // A type of eaters without stored lines gets a total row without a formula.
    EXPECT_EQ(Texts(ws, 25, 4, 4), QStringList({"7-10"}));
    EXPECT_FALSE(ws.Cells(25, 8).hasFormula());
}

// Wider than a page with its header, the sheet prints in strips that each begin with the dish
// rows' names and headings: the header and the signatures stand right of those columns, so that
// no strip repeats a piece of them, the cook and the storekeeper under the others so that the
// block fits one strip. A first page too narrow for the header to be gathered on it keeps every
// part of it.
// A day of few products, whose table is narrower than the header written over it: the header's
// right side and the signature groups come within the table's page, which prints one page
// across rather than in strips that would carry the header's parts past the first page.
TEST_F(ProductsLayoutTest, ANarrowTablePrintsOnePageAcrossWithTheWholeHeader) {
    const sheet::Worksheet ws = Print(false, true);
    const sheet::PageSetup page = ws.pageSetup();
    EXPECT_TRUE(page.fitToPages && page.fitWidth == 1);
    EXPECT_TRUE(page.columnBreaks.empty());
    int lastColumn = 0;
    const sheet::Range last = ws.LastCell();
    for (int r = 1; r <= last.row(); ++r) {
        for (int c = 1; c <= last.column(); ++c) {
            if (!ws.Cells(r, c).text().isEmpty()) {
                lastColumn = std::max(lastColumn, c);
            }
        }
    }
    EXPECT_TRUE(paper::PrintsOnePageAcrossReadably(ws, lastColumn));
    for (const char* text : {"МЕНЮ-ТРЕБОВАНИЕ НА ВЫДАЧУ ПРОДУКТОВ ПИТАНИЯ", "№", "12", "на", "Коды",
                             "Дата", "ОКПО", "123", "Плановая стоимость, всего", "ИНН", "456",
                             "Руководитель учреждения", "Иванова М.", "Детский сад № 5"}) {
        const auto [row, column] = Find(ws, QString::fromUtf8(text));
        EXPECT_TRUE(row >= 1 && row < Find(ws, QStringLiteral("Наименование продуктов")).first)
            << text;
    }
    // The signature groups one under the other, the cook's under the accountant's.
    const auto [accountantRow, accountantColumn] = Find(ws, QStringLiteral("Бухгалтер"));
    EXPECT_EQ(Find(ws, QStringLiteral("Повар")), std::pair(accountantRow + 11, accountantColumn));
}

TEST_F(ProductsLayoutTest, PrintedInStripsTheHeaderAndSignaturesPrintOnce) {
    AddProducts(6);
    const sheet::Worksheet ws = Print(false, true);
    const sheet::PageSetup page = ws.pageSetup();
    ASSERT_FALSE(page.columnBreaks.empty());
    EXPECT_EQ(page.repeatColumns, (CellRect{1, 1, sheet::kMaxRows, 7}));
    const auto [signatureTop, accountantColumn] = Find(ws, QStringLiteral("Бухгалтер"));
    ASSERT_GT(signatureTop, 17);
    for (int r : {1, 2, 4, 6, 8, 10, 11, 13, 14, signatureTop, signatureTop + 3, signatureTop + 6,
                  signatureTop + 11, signatureTop + 14}) {
        EXPECT_EQ(Texts(ws, r, 1, 7).join(QString()), QString()) << r;
    }
    EXPECT_EQ(ws.Cells(4, 8).text(), QStringLiteral("МЕНЮ-ТРЕБОВАНИЕ НА ВЫДАЧУ ПРОДУКТОВ ПИТАНИЯ"));
    EXPECT_EQ(ws.Cells(6, 8).text(), QStringLiteral("Тип довольствующихся"));
    for (const char* text : {"Коды", "Дата", "ОКПО", "123", "№", "на", "ИНН", "456",
                             "Руководитель учреждения", "Иванова М.", "Детский сад № 5"}) {
        const auto [row, column] = Find(ws, QString::fromUtf8(text));
        EXPECT_TRUE(row >= 1 && row <= 14 && column > 7) << text;
    }
    EXPECT_EQ(Find(ws, QStringLiteral("Повар")), std::pair(signatureTop + 11, accountantColumn));
    EXPECT_EQ(Find(ws, QStringLiteral("Кладовщик")),
              std::pair(signatureTop + 14, accountantColumn));
    // The block, twelve columns wide, ends the document: from the last strip's first column,
    // within that strip's page beside the repeated names.
    EXPECT_EQ(accountantColumn, page.columnBreaks.back());
    double pixels = 0.0;
    for (int c = 1; c <= 7; ++c) {
        pixels += sheet::ColumnPixels(ws.Columns(c).columnWidth());
    }
    for (int c = accountantColumn; c <= accountantColumn + 11; ++c) {
        pixels += sheet::ColumnPixels(ws.Columns(c).columnWidth());
    }
    EXPECT_LE(pixels, paper::FirstPagePixelsAcross(ws, ws.LastCell().column()));
}

// At the smallest general font the header's right side stands above the title, from the narrow
// table's first columns: the planned cost's caption, right-aligned, wraps within them rather than
// run past the page's left edge.
TEST_F(ProductsLayoutTest, AtTheSmallestFontTheStackedHeaderCaptionsReadWhole) {
    settings::WriteSetting(QLatin1String(settings::kUserSection), QStringLiteral("Schrif"),
                           QStringLiteral("3"));
    const sheet::Worksheet ws = Print(false, true);
    const auto [row, column] = Find(ws, QStringLiteral("Плановая стоимость, всего"));
    ASSERT_GT(row, 0);
    const QStringList faults = PrintoutFitFaults(book_);
    EXPECT_TRUE(faults.filter(QStringLiteral("Плановая")).isEmpty())
        << faults.join(u'\n').toStdString();
}

// A table of thirty products prints in strips at three quarters of its size or more, though each
// strip begins with the dish rows' names: the header's right side, too wide for the first page
// beside the cost blocks, stands above the title there, every text of the header on that page
// and none in the repeated columns; the signatures fit a strip.
TEST_F(ProductsLayoutTest, InStripsTheTextPrintsReadablyWithTheWholeHeaderOnTheFirstPage) {
    AddProducts(27);
    const sheet::Worksheet ws = Print(false, true);
    const sheet::PageSetup page = ws.pageSetup();
    ASSERT_TRUE(page.landscape && page.paperSize == 9);
    ASSERT_FALSE(page.columnBreaks.empty());
    const int lastColumn = ws.LastCell().column();
    const double pageAcross = paper::PagePixelsAcross(page);
    EXPECT_GE(pageAcross / paper::FirstPagePixelsAcross(ws, lastColumn), 0.75);
    const auto [heading, headingColumn] = Find(ws, QStringLiteral("Наименование продуктов"));
    ASSERT_GT(heading, 14);
    EXPECT_EQ(page.repeatRows->top, heading);
    // Every strip ends between two products: each written break begins a product's heading,
    // merged over its two columns, and the strips fit their pages.
    EXPECT_GE(page.scale, 75);
    int stripStart = 8;
    std::vector<int> ends = page.columnBreaks;
    // The table's last column: the signatures under it may reach further on the last strip.
    int tableEnd = lastColumn;
    while (tableEnd > 8 && ws.Cells(heading, tableEnd).MergeArea().text().isEmpty()) {
        --tableEnd;
    }
    ends.push_back(tableEnd + 1);
    for (int end : ends) {
        const CellRect product = ws.Cells(heading, end - 1).MergeArea().rect();
        EXPECT_EQ(product.right, end - 1) << end;
        EXPECT_EQ(product.right - product.left, 1) << end;
        double strip = 0.0;
        for (int c = 1; c < end; ++c) {
            strip +=
                c <= 7 || c >= stripStart ? sheet::ColumnPixels(ws.Columns(c).columnWidth()) : 0.0;
        }
        EXPECT_LE(strip, pageAcross * 100.0 / page.scale) << end;
        stripStart = end;
    }
    const int firstPage = paper::LastColumnOnFirstPage(ws, lastColumn);
    QStringList head;
    for (int r = 1; r < heading; ++r) {
        for (int c = 1; c <= lastColumn; ++c) {
            const QString text = ws.Cells(r, c).text();
            if (!text.isEmpty()) {
                head << text;
                EXPECT_TRUE(c > 7 && ws.Cells(r, c).MergeArea().rect().right <= firstPage)
                    << text.toStdString() << " in " << r << ", " << c;
            }
        }
    }
    for (const char* text : {"МЕНЮ-ТРЕБОВАНИЕ НА ВЫДАЧУ ПРОДУКТОВ ПИТАНИЯ", "№", "12", "на", "Коды",
                             "Дата", "ОКПО", "123", "Плановая стоимость, всего", "ИНН", "456",
                             "Руководитель учреждения", "Иванова М.", "Всего"}) {
        EXPECT_TRUE(head.contains(QString::fromUtf8(text))) << text;
    }
    const auto [signatureTop, accountantColumn] = Find(ws, QStringLiteral("Бухгалтер"));
    ASSERT_GT(signatureTop, heading);
    // The signatures end the document, on the last strip.
    ASSERT_FALSE(ws.pageSetup().columnBreaks.empty());
    EXPECT_EQ(accountantColumn, ws.pageSetup().columnBreaks.back());
    // The institution's name wraps within the first strip rather than run on onto the next.
    const auto [institution, institutionColumn] = Find(ws, QStringLiteral("Детский сад № 5"));
    const sheet::Range name = ws.Cells(institution, institutionColumn).MergeArea();
    EXPECT_TRUE(name.style().wrapText);
    EXPECT_EQ(name.rect().right, firstPage);
}

// A smaller general font prints the table of thirty products on no more pages than the default:
// its columns, drawn for the default size, narrow with it, so the larger scale its text needs to
// read still holds as many of them on a page; every text shows whole.
TEST_F(ProductsLayoutTest, ASmallerFontPrintsOnNoMorePagesThanTheDefault) {
    AddProducts(27);
    const int atDefault = paper::PrintedPages(Print(false, true));
    for (const char* size : {"7", "6"}) {
        SCOPED_TRACE(size);
        settings::WriteSetting(QLatin1String(settings::kUserSection), QStringLiteral("Schrif"),
                               QString::fromUtf8(size));
        const sheet::Worksheet ws = Print(false, true);
        EXPECT_LE(paper::PrintedPages(ws), atDefault);
        EXPECT_EQ(PrintoutFitFaults(book_).join(u'\n'), QString());
    }
}

// At the largest general font the captions' long words would make the dish rows' names most of
// a page: the captions of the meal, the type, the portions and the output stand upright over the
// heading's three rows, "Наименование продуктов" and "Ед. изм." over the dishes' names; at the
// default size they stand across under the products' heading. Either way every text shows whole,
// and the signatures share the page of the totals' last row.
TEST_F(ProductsLayoutTest, AtTheLargestFontTheRowNamesCaptionsStandUpright) {
    for (const bool largest : {false, true}) {
        SCOPED_TRACE(largest);
        settings::WriteSetting(QLatin1String(settings::kUserSection), QStringLiteral("Schrif"),
                               largest ? QStringLiteral("25") : QStringLiteral("8"));
        const sheet::Worksheet ws = Print(false, true);
        const auto [heading, headingColumn] = Find(ws, QStringLiteral("Наименование продуктов"));
        ASSERT_GT(heading, 0);
        EXPECT_EQ(headingColumn, largest ? 5 : 3);
        for (const char* text :
             {"Прием пищи", "Тип довольствующегося", "Количество порций", "Выход - вес"}) {
            const auto [row, column] = Find(ws, QString::fromUtf8(text));
            const sheet::Range caption = ws.Cells(row, column);
            EXPECT_EQ(row, largest ? heading : heading + 2) << text;
            EXPECT_EQ(caption.style().rotation, largest ? 90 : 0) << text;
            EXPECT_EQ(caption.MergeArea().rect().bottom, heading + 2) << text;
        }
        if (largest) {
            double names = 0.0;
            for (int c = 1; c <= 7; ++c) {
                names += sheet::ColumnPixels(ws.Columns(c).columnWidth());
            }
            EXPECT_LE(names, 0.6 * paper::PagePixelsAcross(ws.pageSetup(), true) /
                                 paper::kReadableScale);
        }
        EXPECT_EQ(PrintoutFitFaults(book_).join(u'\n'), QString());
        const int accountant = Find(ws, QStringLiteral("Бухгалтер")).first;
        const int storekeeper = Find(ws, QStringLiteral("Кладовщик")).first;
        ASSERT_GT(accountant, heading);
        EXPECT_TRUE(paper::RowsFitOnOnePage(ws, accountant - 1, storekeeper + 2));
    }
}

// At a large general font a strip holds a few products only: the header's right side stands
// above the title within the first page, the costs and the INN under the code box, the
// director over the title; the dishes' names wrap rather than being cut at their column's edge.
TEST_F(ProductsLayoutTest, AtALargeFontTheHeaderStacksWithinTheFirstPage) {
    const sheet::Worksheet ws = PrintLongNamesAtALargeFont();
    ASSERT_FALSE(ws.pageSetup().columnBreaks.empty());
    const int lastColumn = ws.LastCell().column();
    const int firstPage = paper::LastColumnOnFirstPage(ws, lastColumn);
    const int heading = Find(ws, QStringLiteral("Наименование продуктов")).first;
    for (const char* text : {"МЕНЮ-ТРЕБОВАНИЕ НА ВЫДАЧУ ПРОДУКТОВ ПИТАНИЯ", "№", "12", "на", "Коды",
                             "Дата", "ОКПО", "123", "Плановая стоимость, всего", "ИНН", "456",
                             "Руководитель учреждения", "Иванова М."}) {
        const auto [row, column] = Find(ws, QString::fromUtf8(text));
        EXPECT_TRUE(row >= 1 && row < heading && column > 7 &&
                    ws.Cells(row, column).MergeArea().rect().right <= firstPage)
            << text << " in " << row << ", " << column << "; the first page ends at " << firstPage;
    }
    const auto [dish, dishColumn] = Find(ws, QStringLiteral("Каша"));
    ASSERT_GT(dish, heading);
    EXPECT_TRUE(ws.Cells(dish, dishColumn).style().wrapText);
}

// At a large general font the first page holds one cost block beside the captions: the blocks
// stand within it in tiers, and the sums of the block for all and the planned cost over them
// still add the blocks they moved from.
TEST_F(ProductsLayoutTest, AtALargeFontTheCostBlocksWrapWithinTheFirstPageAndKeepTheirSums) {
    const sheet::Worksheet ws = PrintLongNamesAtALargeFont();
    ASSERT_FALSE(ws.pageSetup().columnBreaks.empty());
    const int firstPage = paper::LastColumnOnFirstPage(ws, ws.LastCell().column());
    const int heading = Find(ws, QStringLiteral("Наименование продуктов")).first;
    for (const char* name : {"Ясли", "Сад 3-7", "Всего"}) {
        const auto [row, column] = Find(ws, QString::fromUtf8(name));
        EXPECT_TRUE(row >= 1 && row < heading && column > 7 &&
                    ws.Cells(row, column).MergeArea().rect().right <= firstPage)
            << name << " in " << row << ", " << column << "; the first page ends at " << firstPage;
    }
    // The block for all: its count two rows under its name, its planned cost seven.
    const auto [all, allColumn] = Find(ws, QStringLiteral("Всего"));
    EXPECT_EQ(ws.Cells(all + 2, allColumn).value().number(), 30);
    EXPECT_EQ(ws.Cells(all + 7, allColumn).value().number(), 1000);
    const auto [cost, costColumn] = Find(ws, QStringLiteral("Плановая стоимость, всего"));
    ASSERT_GT(cost, 0);
    EXPECT_EQ(ws.Cells(cost, costColumn + 3).value().number(), 1000);
}

}  // namespace

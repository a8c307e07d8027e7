#include <gtest/gtest.h>

#include "printforms/costing_card.h"
#include "tests/printforms/report_fixture.h"
#include "tests/support/office_pdf.h"
#include "tests/support/printout_fit.h"
#include "tests/support/printout_pages.h"

namespace {

using sheet::CellValue;

// Over the small store: "Каша гречневая молочная" (card 30, № 7, recipe 182, markup 20 %)
// holds brutto 20 g buckwheat, 50 g milk and 20 g net of "Соус молочный" (card 31: 60 g milk,
// 10 g butter), so per 100 g it takes 20 g buckwheat, 62 g milk and 2 g butter. Plan prices
// per kg: milk 85, buckwheat 55, butter none. Outputs of card 30: "Сад" (id 1) 200 g, an
// inactive type (2) 250 g, "Ясли" (3) 150 g, an active type (4) 0 g; card 31 has none.
class CostingCardTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        Run({"update INF set FamDir='Директорова', ImDir='Нина'",
             "update products set plpris=85 where id=1", "update products set plpris=55 where id=3",
             "insert into products (id, pname, id_ed_izmer, schif) values (4, 'Масло', 1, '104')",
             "insert into card_recipes (id, cname, [number], numRec, nacenka) values (30, "
             "'Каша гречневая молочная', '7', '182', 20)",
             "insert into card_recipes (id, cname) values (31, 'Соус молочный')",
             "insert into type_eating (id, ename, shname, status) values (1, 'Детский сад', "
             "'Сад', -1)",
             "insert into type_eating (id, ename, shname, status) values (2, 'Лагерь', 'Лаг', 0)",
             "insert into type_eating (id, ename, shname, status) values (3, 'Ясли', 'Ясли', -1)",
             "insert into type_eating (id, ename, shname, status) values (4, 'Группа', 'Гр', -1)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (30, 3, 150)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (30, 2, 250)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (30, 1, 200)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (30, 4, 0)"});
        // Brutto, then netto: the norm counts brutto, a nested card's share its netto.
        AddLine(30, 3, 0, 20, 18);
        AddLine(30, 1, 0, 50, 48);
        AddLine(30, 31, -1, 21, 20);
        AddLine(30, 0, 0, 0, 0, -1, 0);  // a comment line
        AddLine(31, 1, 0, 60, 57);
        AddLine(31, 4, 0, 10, 9);
        InstallTemplate(kCostingCard);
        ReportDialogs().askCostingCard = [this]() {
            ++asked_;
            return answer_;
        };
    }

    // Prints the card and reads back the one file it saved.
    sheet::Worksheet Print(std::int32_t cardId, bool byOutputs) {
        EXPECT_TRUE(PrintCostingCard(db(), cardId, byOutputs))
            << messages().join(u'|').toStdString();
        const QStringList files = Files();
        EXPECT_EQ(files.size(), 1);
        if (files.size() == 1) {
            lastFile_ = files.front();
            EXPECT_TRUE(book_.open(programFolder() + QStringLiteral("/Документы/") + lastFile_));
        }
        return book_.ActiveSheet();
    }

    // The card filled into its template with the prices of `answer`.
    sheet::Worksheet Filled(const CostingCardAnswer& answer, bool byOutputs = false) {
        book_ = sheet::Workbook();
        EXPECT_TRUE(book_.open(TemplatePath(FormTemplateName(kCostingCard))));
        const FormFill fill = FillCostingCard(db(), book_, 30, byOutputs, answer);
        EXPECT_EQ(fill.refusal, QString());
        return book_.ActiveSheet();
    }

    static sheet::BorderLine Edge(const sheet::Worksheet& ws, int row, int column,
                                  sheet::CellEdge edge) {
        return ws.Cells(row, column).style().border(edge);
    }
    static QStringList Row(const sheet::Worksheet& ws, int row, int first, int last) {
        QStringList texts;
        for (int c = first; c <= last; ++c) {
            texts.append(ws.Cells(row, c).text());
        }
        return texts;
    }

    std::optional<CostingCardAnswer> answer_ = CostingCardAnswer{QDate(2024, 3, 12), 1, false};
    int asked_ = 0;
    sheet::Workbook book_;
};

TEST_F(CostingCardTest, PerHundredGramsTakesNestedCardsApartUnderTheHeadOfTheForm) {
    const sheet::Worksheet ws = Print(30, false);
    EXPECT_EQ(lastFile_, QStringLiteral("Калькуляционная карточка Каша гречневая молочная.xlsx"));
    EXPECT_EQ(PrintoutFitFaults(book_).join(u'\n'), QString());
    EXPECT_EQ(Text(ws, 1, 1), QStringLiteral("Калькуляционная карточка"));
    EXPECT_EQ(Text(ws, 2, 1), QStringLiteral("Детский сад №5"));
    EXPECT_EQ(Text(ws, 3, 1), QStringLiteral("Цены: по плановой цене продуктов"));
    EXPECT_EQ(Text(ws, 5, 3), QStringLiteral("Детский сад №5"));
    EXPECT_EQ(Text(ws, 6, 3), QStringLiteral("Пищеблок"));
    // The codes box of the form: the codes the program does not keep stay empty.
    EXPECT_EQ(Text(ws, 4, 6), QStringLiteral("Коды"));
    const QStringList codes[] = {{"Форма по ОКУД", "0330501"},
                                 {"по ОКПО", "12345678"},
                                 {"Вид деятельности по ОКДП", ""},
                                 {"Вид операции", ""}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Row(ws, 5 + i, 5, 6), codes[i]);
    }
    EXPECT_EQ(Edge(ws, 5, 6, sheet::CellEdge::Top), sheet::BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 8, 6, sheet::CellEdge::Bottom), sheet::BorderLine::Medium);
    EXPECT_EQ(Text(ws, 10, 4), QStringLiteral("УТВЕРЖДАЮ"));
    // The head's name is bound by non-breaking blanks: the approval never wraps within it.
    EXPECT_EQ(Text(ws, 11, 4), QStringLiteral("Руководитель ________ Директорова\u00A0Н."));
    // The form's name beside the box of the document's number and date.
    EXPECT_EQ(Row(ws, 14, 4, 5), QStringList({"Номер документа", "Дата составления"}));
    EXPECT_EQ(Row(ws, 15, 1, 5),
              QStringList({"КАЛЬКУЛЯЦИОННАЯ КАРТОЧКА", "", "", "7", "12.03.2024"}));
    EXPECT_EQ(ws.Cells(15, 5).value().toDate(), QDate(2024, 3, 12));
    EXPECT_EQ(Edge(ws, 15, 5, sheet::CellEdge::Right), sheet::BorderLine::Medium);
    EXPECT_EQ(Text(ws, 16, 3), QStringLiteral("Каша гречневая молочная"));
    EXPECT_EQ(Text(ws, 17, 3), QStringLiteral("182"));
    EXPECT_EQ(Text(ws, 19, 4), QStringLiteral("100 блюд по 100 г"));
    EXPECT_EQ(Row(ws, 20, 2, 6),
              QStringList({"наименование", "код", "норма, кг", "цена, руб.", "сумма, руб."}));
    // Milk of the dish and of its sauce on one line; butter without a price adds nothing, and
    // the card says so on its line and under the totals.
    EXPECT_EQ(Row(ws, 21, 1, 6), QStringList({"1", "Гречка", "103", "2,000", "55,00", "110,00"}));
    EXPECT_EQ(Row(ws, 22, 1, 6),
              QStringList({"2", "Масло", "104", "0,200", "нет цены", "нет цены"}));
    EXPECT_EQ(Row(ws, 23, 1, 6), QStringList({"3", "Молоко", "101", "6,200", "85,00", "527,00"}));
    EXPECT_EQ(ws.Cells(23, 6).value(), CellValue::Number(527));
    const struct {
        int row;
        const char* label;
        double value;
    } totals[] = {{24, "Общая стоимость сырьевого набора на 100 блюд", 637},
                  {25, "Наценка, %", 20},
                  {26, "Наценка, руб.", 127.4},
                  {27, "Цена продажи блюда, руб.", 7.64},  // 764.40 ÷ 100
                  {28, "Выход одного блюда в готовом виде, г", 100}};
    for (const auto& total : totals) {
        EXPECT_EQ(Text(ws, total.row, 1), QString::fromUtf8(total.label));
        EXPECT_EQ(ws.Cells(total.row, 4).value(), CellValue::Number(total.value)) << total.label;
    }
    EXPECT_EQ(Edge(ws, 19, 1, sheet::CellEdge::Top), sheet::BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 28, 6, sheet::CellEdge::Right), sheet::BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 28, 6, sheet::CellEdge::Bottom), sheet::BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 22, 3, sheet::CellEdge::Bottom), sheet::BorderLine::Thin);
    const QString note = QStringLiteral(
        "Общая стоимость сырьевого набора и цена продажи блюда "
        "не включают продукты без цены: Масло.");
    EXPECT_EQ(Text(ws, 29, 1), note);
    EXPECT_EQ(ws.Cells(29, 1).MergeArea().rect(), (sheet::CellRect{29, 1, 29, 6}));
    EXPECT_TRUE(messages().contains(note));
    EXPECT_EQ(presenter().messages().front().icon, ui::Icon::Warning);
    EXPECT_EQ(Text(ws, 31, 1), QStringLiteral("Заведующий производством ________ Петров И."));
    EXPECT_EQ(Text(ws, 33, 1), QStringLiteral("Калькуляцию составил ________ Белова А."));
    const sheet::PageSetup page = ws.pageSetup();
    EXPECT_EQ(page.paperSize, 9);
    EXPECT_GE(page.marginLeft * 25.4, 20);
    EXPECT_EQ(page.footer, QStringLiteral("&CЛист &P из &N"));
    EXPECT_EQ(page.repeatRows, (sheet::CellRect{19, 1, 20, sheet::kMaxColumns}));
    EXPECT_EQ(asked_, 1);

    // A second card of the same dish does not overwrite the first.
    EXPECT_TRUE(PrintCostingCard(db(), 30, false));
    EXPECT_EQ(Files().size(), 2);
    EXPECT_TRUE(Files().contains(
        QStringLiteral("Калькуляционная карточка Каша гречневая молочная (1).xlsx")));
}

TEST_F(CostingCardTest, ByOutputsACalculationPerActiveTypeWithAnOutputByItsId) {
    const sheet::Worksheet ws = Print(30, true);
    EXPECT_EQ(Row(ws, 19, 4, 9),
              QStringList({"Сад, выход 200 г", "", "", "Ясли, выход 150 г", "", ""}));
    EXPECT_EQ(Row(ws, 20, 7, 9), QStringList({"норма, кг", "цена, руб.", "сумма, руб."}));
    EXPECT_EQ(Text(ws, 19, 10), QString());
    EXPECT_EQ(Row(ws, 21, 4, 9),
              QStringList({"4,000", "55,00", "220,00", "3,000", "55,00", "165,00"}));
    EXPECT_EQ(Row(ws, 22, 4, 9),
              QStringList({"0,400", "нет цены", "нет цены", "0,300", "нет цены", "нет цены"}));
    EXPECT_EQ(Row(ws, 23, 4, 9),
              QStringList({"12,400", "85,00", "1054,00", "9,300", "85,00", "790,50"}));
    const struct {
        int row;
        double garden, nursery;
    } totals[] = {{24, 1274, 955.5},
                  {25, 20, 20},
                  {26, 254.8, 191.1},
                  {27, 15.29, 11.47},  // 1528.80 and 1146.60 for 100 dishes
                  {28, 200, 150}};
    for (const auto& total : totals) {
        EXPECT_EQ(ws.Cells(total.row, 4).value(), CellValue::Number(total.garden)) << total.row;
        EXPECT_EQ(ws.Cells(total.row, 7).value(), CellValue::Number(total.nursery)) << total.row;
    }
    // Each calculation keeps the template's look; the head spans them all, its codes box and
    // the approval stay over the last.
    EXPECT_EQ(ws.Cells(19, 4).MergeArea().rect(), (sheet::CellRect{19, 4, 19, 6}));
    EXPECT_EQ(ws.Cells(19, 7).MergeArea().rect(), (sheet::CellRect{19, 7, 19, 9}));
    EXPECT_EQ(ws.Cells(27, 4).MergeArea().rect(), (sheet::CellRect{27, 4, 27, 6}));
    EXPECT_EQ(ws.Cells(21, 4).numberFormat(), ws.Cells(21, 7).numberFormat());
    EXPECT_DOUBLE_EQ(ws.Columns(5).columnWidth(), ws.Columns(8).columnWidth());
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (sheet::CellRect{1, 1, 1, 9}));
    EXPECT_EQ(ws.Cells(15, 1).MergeArea().rect(), (sheet::CellRect{15, 1, 15, 6}));
    EXPECT_EQ(Row(ws, 15, 7, 8), QStringList({"7", "12.03.2024"}));
    EXPECT_EQ(Row(ws, 14, 7, 8), QStringList({"Номер документа", "Дата составления"}));
    EXPECT_EQ(Row(ws, 5, 8, 9), QStringList({"Форма по ОКУД", "0330501"}));
    EXPECT_EQ(Text(ws, 6, 9), QStringLiteral("12345678"));
    EXPECT_EQ(Row(ws, 8, 8, 9), QStringList({"Вид операции", ""}));
    EXPECT_EQ(Text(ws, 11, 7), QStringLiteral("Руководитель ________ Директорова\u00A0Н."));
    EXPECT_EQ(Edge(ws, 28, 9, sheet::CellEdge::Right), sheet::BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 24, 6, sheet::CellEdge::Right), sheet::BorderLine::Thin);
}

// A card a little taller than a page prints on one page; a longer one signs on the page of its
// last product and totals, never on a page of its own. One by the outputs of "Сад" and "Ясли"
// prints across at about 82 %: on one page down its 8-point text would print at about 5 points,
// so it takes two pages instead. Four or more calculations, too wide for a page even turned as
// the office program prints their columns, print on turned pages in strips of whole
// calculations, each beginning with the products' names, the head on the first and the
// signatures ending the last.
TEST_F(CostingCardTest, ACardPrintsOnOnePageOrSignsBesideItsLastProduct) {
    struct Case {
        int products;
        int calculations;  // 1: per 100 g; else by the outputs of as many eater types
        bool onePage;
        bool unpriced = false;  // butter without a price: a note under the totals
    };
    const Case cases[] = {{28, 1, true},  {46, 2, false}, {62, 1, false},      {62, 4, false},
                          {62, 5, false}, {62, 6, false}, {62, 8, false, true}};
    QStringList files;
    int added = 0;
    int types = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.products);
        SCOPED_TRACE(c.calculations);
        Run({c.unpriced ? "update products set plpris=Null where id=4"
                        : "update products set plpris=500 where id=4"});
        for (; added < c.products; ++added) {
            const int id = 100 + added;
            Run({QStringLiteral("insert into products (id, pname, id_ed_izmer, plpris) values "
                                "(%1, 'Продукт %1', 1, 10)")
                     .arg(id)});
            AddLine(30, id, 0, 1, 1);
        }
        for (; types < c.calculations; ++types) {
            const int id = 3 + types;
            Run({QStringLiteral("insert into type_eating (id, ename, shname, status) values (%1, "
                                "'Группа %1', 'Гр%1', -1)")
                     .arg(id),
                 QStringLiteral("insert into output (id_card_recipe, id_type_eating, output1) "
                                "values (30, %1, 180)")
                     .arg(id)});
        }
        const sheet::Worksheet ws = Filled({QDate(2024, 3, 12), 0, false}, c.calculations > 1);
        EXPECT_EQ(ws.pageSetup().fitHeight, c.onePage ? 1 : 0);
        EXPECT_EQ(ws.pageSetup().landscape, c.calculations > 2);
        // A strip never parts a calculation: each begins with one's norm.
        const std::vector<int> breaks = ws.pageSetup().columnBreaks;
        EXPECT_EQ(breaks.empty(), c.calculations < 4);
        for (const int column : breaks) {
            EXPECT_EQ(Text(ws, 20, column), QStringLiteral("норма, кг")) << column;
        }
        files << scratchPath(QStringLiteral("card%1-%2.xlsx").arg(c.products).arg(c.calculations));
        ASSERT_TRUE(book_.SaveAs(files.back()));
    }
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const QString paper = scratchPath(QStringLiteral("paper"));
    ASSERT_EQ(ConvertToPdf(office, files, paper, scratchPath(QStringLiteral("office"))), QString());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(files[i].toStdString());
        QString error;
        const std::optional<PrintedPdf> pdf = ReadPrintedPdf(PdfOf(files[i], paper), &error);
        if (!pdf) {
            GTEST_SKIP() << error.toStdString();
        }
        sheet::Workbook book;
        ASSERT_TRUE(book.open(files[i]));
        EXPECT_EQ(PrintoutPageFaults(book, *pdf), QStringList());
        QStringList pages;
        for (const PrintedPage& page : pdf->pages) {
            pages << page.text;
        }
        EXPECT_EQ(pages.size() == 1, c.onePage);
        const int signing = PageHolding(pages, QStringLiteral("Калькуляцию составил"));
        ASSERT_GE(signing, 0);
        EXPECT_EQ(signing, PageHolding(pages, QStringLiteral("Заведующий производством")));
        EXPECT_EQ(printout_pages::Squeezed(pages[signing]).contains(QStringLiteral("безцены")),
                  c.unpriced);
        // In strips every strip's last page holds the last product: the signatures end the last.
        EXPECT_EQ(signing, pages.size() - 1);
        EXPECT_TRUE(pages[signing].contains(QStringLiteral("Продукт %1").arg(99 + c.products)))
            << pages[signing].toStdString();
    }
}

// One to four types of eaters, the organisation card filled as a kitchen fills it: on paper
// every page names its products, the title and the institution stand whole on the first page,
// the signatures end the card.
TEST_F(CostingCardTest, OneToFourEaterTypesReadWholeOnPaper) {
    Run(
        {"update INF set naim='Муниципальное бюджетное дошкольное образовательное учреждение "
         "«Детский сад комбинированного вида № 5 „Солнышко“»', inn='5401234567', "
         "okpo='12345678', struktur='Пищеблок'",
         "update products set plpris=500 where id=4",
         "insert into type_eating (id, ename, shname, status) values (5, 'Кратковременного "
         "пребывания', 'Кратковременные', -1)",
         "insert into type_eating (id, ename, shname, status) values (6, 'Круглосуточные', "
         "'Круглосуточные', -1)",
         "delete from output where id_card_recipe=30"});
    // A dish of a dozen products, as a kitchen's are.
    for (int id = 100; id < 109; ++id) {
        Run({QStringLiteral("insert into products (id, pname, id_ed_izmer, plpris) values (%1, "
                            "'Продукт %1', 1, 10)")
                 .arg(id)});
        AddLine(30, id, 0, 1, 1);
    }
    const int types[] = {3, 1, 5, 6};
    QStringList files;
    for (int count = 1; count <= 4; ++count) {
        SCOPED_TRACE(count);
        Run({QStringLiteral("insert into output (id_card_recipe, id_type_eating, output1) values "
                            "(30, %1, %2)")
                 .arg(types[count - 1])
                 .arg(100 + 50 * count)});
        Filled({QDate(2024, 3, 12), 0, false}, true);
        files << scratchPath(QStringLiteral("types%1.xlsx").arg(count));
        ASSERT_TRUE(book_.SaveAs(files.back()));
    }
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const QString paper = scratchPath(QStringLiteral("paper"));
    ASSERT_EQ(ConvertToPdf(office, files, paper, scratchPath(QStringLiteral("office"))), QString());
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        QString error;
        const std::optional<PrintedPdf> pdf = ReadPrintedPdf(PdfOf(files[i], paper), &error);
        if (!pdf) {
            GTEST_SKIP() << error.toStdString();
        }
        sheet::Workbook book;
        ASSERT_TRUE(book.open(files[i]));
        // The reader's faults hold the head's texts (the title, the institution) whole on the
        // first page and the products' names on every page of their figures.
        EXPECT_EQ(PrintoutPageFaults(book, *pdf), QStringList());
    }
}

TEST_F(CostingCardTest, CancelOrADishWithoutOutputsMakesNothing) {
    answer_.reset();
    EXPECT_FALSE(PrintCostingCard(db(), 30, false));
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(messages(), QStringList());

    answer_ = CostingCardAnswer{QDate(2024, 3, 12), 0, false};
    EXPECT_FALSE(PrintCostingCard(db(), 31, true));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("У блюда нет выходов по типам довольствующихся.")});
    Run({"update type_eating set status=0"});
    EXPECT_FALSE(PrintCostingCard(db(), 30, true));
    EXPECT_EQ(messages().last(), QStringLiteral("У блюда нет выходов по типам довольствующихся."));
    EXPECT_FALSE(PrintCostingCard(db(), 999, false));
    EXPECT_EQ(messages().last(), kNoDataToPrint);
    EXPECT_EQ(Files(), QStringList());
}

TEST_F(CostingCardTest, LotPricesAreTheLatestApprovedLotOnOrBeforeTheDate) {
    // Buckwheat: an undated opening lot at 50 in store 1, a lot at 60 in store 2 on 10.03.
    // Milk in store 1: 80 on 01.03, 90 on 10.03 at 09:30, 70 on a draft of 12.03.
    const struct {
        std::int32_t store;
        QDate date;
        const char* buckwheat;
        const char* milk;
        const char* parameters;
    } cases[] = {
        {1, QDate(2024, 3, 12), "50,00", "90,00",
         "Цены: по последней поставке на 12.03.2024, склад «Основной»"},
        {1, QDate(2024, 3, 10), "50,00", "90,00", nullptr},
        {1, QDate(2024, 3, 9), "50,00", "80,00", nullptr},
        {0, QDate(2024, 3, 12), "60,00", "90,00",
         "Цены: по последней поставке на 12.03.2024, все склады"},
        {2, QDate(2024, 3, 9), "нет цены", "нет цены", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString() + " store " + std::to_string(c.store));
        const sheet::Worksheet ws = Filled({c.date, c.store, true});
        EXPECT_EQ(Text(ws, 21, 5), QString::fromUtf8(c.buckwheat));
        EXPECT_EQ(Text(ws, 22, 5), QStringLiteral("нет цены"));
        EXPECT_EQ(Text(ws, 23, 5), QString::fromUtf8(c.milk));
        if (c.parameters != nullptr) {
            EXPECT_EQ(Text(ws, 3, 1), QString::fromUtf8(c.parameters));
        }
    }
    const sheet::Worksheet ws = Filled({QDate(2024, 3, 12), 1, true});
    EXPECT_EQ(ws.Cells(23, 6).value(), CellValue::Number(558));  // 6.2 kg × 90
    EXPECT_EQ(ws.Cells(24, 4).value(), CellValue::Number(658));
}

// The raw set's cost and the sale price count only priced products, and the card names the
// others under them; a card of priced products alone reads as complete.
TEST_F(CostingCardTest, TheTotalsNameTheProductsTheyLeaveOut) {
    const struct {
        const char* prices;
        double cost;
        const char* note;  // under the totals; none when every product has a price
    } cases[] = {
        {"update products set plpris=Null where id=1", 110,
         "Общая стоимость сырьевого набора и цена продажи блюда не включают продукты без цены: "
         "Масло, Молоко."},
        {"update products set plpris=IIf(id=4, 500, 85) where id in (1, 4)", 737,
         nullptr},  // 637 + 0.2 kg × 500
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prices);
        Run({c.prices});
        const qsizetype told = messages().size();
        const sheet::Worksheet ws = Filled({QDate(2024, 3, 12), 0, false});
        EXPECT_EQ(ws.Cells(24, 4).value(), CellValue::Number(c.cost));
        const QString note = c.note ? QString::fromUtf8(c.note) : QString();
        EXPECT_EQ(Text(ws, 29, 1), note);
        EXPECT_EQ(messages().mid(told), c.note ? QStringList{note} : QStringList());
        EXPECT_EQ(Text(ws, c.note ? 31 : 30, 1),
                  QStringLiteral("Заведующий производством ________ Петров И."));
        const QStringList unpriced =
            c.note ? QStringList{"нет цены", "нет цены"} : QStringList{"500,00", "100,00"};
        EXPECT_EQ(Row(ws, 22, 5, 6), unpriced);
    }
}

TEST_F(CostingCardTest, AnEmptyMarkupCountsAsNone) {
    Run({"update card_recipes set nacenka=Null where id=30"});
    const sheet::Worksheet ws = Filled({QDate(2024, 3, 12), 0, false});
    EXPECT_EQ(ws.Cells(25, 4).value(), CellValue::Number(0));
    EXPECT_EQ(ws.Cells(26, 4).value(), CellValue::Number(0));
    EXPECT_EQ(ws.Cells(27, 4).value(), CellValue::Number(6.37));
}

}  // namespace

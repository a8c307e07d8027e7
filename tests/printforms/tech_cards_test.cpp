#include <gtest/gtest.h>

#include <QRegularExpression>

#include "printforms/tech_cards.h"
#include "tests/printforms/printforms_fixture.h"
#include "tests/support/office_pdf.h"
#include "tests/support/printout_fit.h"
#include "tests/support/printout_pages.h"

namespace {

using sheet::CellRect;
using sheet::CellValue;

// The recipes of CalcTest: Пюре (card 10, number 12, recipe 181) holds 40/30 g potato, 50 g of the
// sauce card, a comment and carrot as the potato's alternative. Active types 1 "Ясли" (150 g)
// and 2 "Сад" (200 g) have outputs, active type 3 none, inactive type 4 one of 300 g. Vitamins
// C and Ca are shown on cards, A is not.
class TechCardsTest : public PrintFormsTest {
protected:
    void SetUp() override {
        PrintFormsTest::SetUp();
        AddRecipes();
        const int potatoLine = Value(QStringLiteral("select id from recipes where "
                                                    "id_card_recipes=10 and id_product=1"),
                                     QStringLiteral("id"))
                                   .toInt();
        Run({"update type_eating set shname='Ясли' where id=1",
             "insert into type_eating (id, ename, shname, status) values (2, 'Сад', 'Сад', -1)",
             "insert into type_eating (id, ename, shname, status) values (3, 'Кратковременные', "
             "'Кр', -1)",
             "insert into type_eating (id, ename, shname, status) values (4, 'Старый', 'Ст', 0)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (10, 2, 200)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (10, 4, 300)",
             "insert into RECEPTUR (ID, namev, namesh) values (50, 'Сборник рецептур блюд', 'Сб')",
             "update card_recipes set [number]='12', numRec='181', id_receptur=50, "
             "orgOc='Цвет светло-кремовый', protein=2, fat=4, carbohyd=10, calories=80, b1=0.1, "
             "b2=0.06, c=5, ca=20, fe=0.5 where id=10",
             "update recipes set comment='Подавать горячим' where iscomment=-1",
             "delete from vitamin",
             "insert into vitamin (id, vname, shname, ispCard) values (1, 'Витамин C', 'C', -1)",
             "insert into vitamin (id, vname, shname, ispCard) values (2, 'Витамин A', 'A', 0)",
             "insert into vitamin (id, vname, shname, ispCard) values (3, 'Кальций', 'Ca', -1)",
             "insert into card_vitamin (id_vitamin, id_card_recipes, kol) values (3, 10, 12.5)",
             "insert into card_vitamin (id_vitamin, id_card_recipes, kol) values (1, 10, 3)",
             "insert into card_vitamin (id_vitamin, id_card_recipes, kol) values (2, 10, 7)",
             "update INF set FamDir='Иванова', ImDir='Анна', OtchDir='Петровна', famP='Сидоров', "
             "[ImP]='Петр', OtchP='Ильич'"});
        Run({QStringLiteral("update recipes set id_MainCard=%1 where isvariant=-1")
                 .arg(potatoLine)});
        db().Execute(QStringLiteral("update card_recipes set description=? where id=10"),
                     {QStringLiteral("Картофель отварить.\r\n\r\n  Протереть. ")});
        InstallTemplate(kTechCards);
    }

    // Prints the cards and reads the saved file back.
    sheet::Workbook Print(const std::vector<std::int32_t>& cards, TechCardForm form,
                          std::int32_t dayId = 0) {
        const QStringList before = SavedFiles();
        EXPECT_TRUE(PrintForm(kTechCards, [&](sheet::Workbook& book) {
            return FillTechCards(db(), book, cards, form, dayId);
        }));
        QStringList added = SavedFiles();
        for (const QString& file : before) {
            added.removeOne(file);
        }
        sheet::Workbook saved;
        EXPECT_EQ(added.size(), 1);
        if (added.size() == 1) {
            savedName_ = added.front();
            EXPECT_TRUE(
                saved.open(settings::ProgramPath(QStringLiteral("Документы/") + savedName_)));
        }
        return saved;
    }

    QString savedName_;
};

TEST_F(TechCardsTest, ACardPrintsItsRecipePerPortionAndPer100PortionsOfEachOutput) {
    sheet::Workbook book = Print({10}, TechCardForm::Editions12);
    EXPECT_EQ(savedName_, QStringLiteral("Технологическая карта Пюре.xlsx"));
    EXPECT_EQ(PrintoutFitFaults(book).join(u'\n'), QString());
    ASSERT_EQ(book.sheetCount(), 1);
    const sheet::Worksheet ws = book.Worksheets(1);
    EXPECT_EQ(ws.name(), QStringLiteral("ТК 12"));
    EXPECT_EQ(ws.Cells(1, 1).text(), QStringLiteral("ТЕХНОЛОГИЧЕСКАЯ КАРТА № 12"));
    EXPECT_EQ(ws.Cells(3, 1).text(),
              QStringLiteral("УТВЕРЖДАЮ\nРуководитель ________ Иванова А. П."));
    EXPECT_EQ(ws.Cells(4, 1).text(), QStringLiteral("Наименование изделия: Пюре"));
    EXPECT_EQ(ws.Cells(5, 1).text(), QStringLiteral("Номер рецептуры: 181"));
    EXPECT_EQ(ws.Cells(6, 1).text(),
              QStringLiteral("Наименование сборника рецептур: Сборник рецептур блюд"));
    // The headings widen over the widest table, the chemistry's ten columns.
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 10}));
    // Ten columns do not fit a portrait page at a readable size: the card turns to landscape.
    EXPECT_TRUE(ws.pageSetup().landscape);
    EXPECT_EQ(ws.pageSetup().fitWidth, 1);

    // A portion per active type with an output, by id, each given for one portion in g and
    // for 100 portions in kg; the recipe lines by id, the alternative after its main line, the
    // nested card one line.
    EXPECT_EQ(Texts(ws, 7, 10), QStringList({"Наименование сырья", "Ясли, выход 150 г", "", "", "",
                                             "Сад, выход 200 г", "", "", "", ""}));
    EXPECT_EQ(ws.Cells(7, 5).MergeArea().rect(), (CellRect{7, 2, 7, 5}));
    EXPECT_EQ(ws.Cells(7, 9).MergeArea().rect(), (CellRect{7, 6, 7, 9}));
    EXPECT_EQ(Texts(ws, 8, 9).mid(5), QStringList({"На 1 порцию, г", "", "На 100 порций, кг", ""}));
    EXPECT_EQ(Texts(ws, 9, 9).mid(1), QStringList({"Брутто", "Нетто", "Брутто", "Нетто", "Брутто",
                                                   "Нетто", "Брутто", "Нетто"}));
    EXPECT_EQ(Texts(ws, 10, 9), QStringList({"Картофель", "60,0", "45,0", "6,000", "4,500", "80,0",
                                             "60,0", "8,000", "6,000"}));
    EXPECT_EQ(Texts(ws, 11, 9), QStringList({"или Морковь", "148,5", "148,5", "14,850", "14,850",
                                             "198,0", "198,0", "19,800", "19,800"}));
    EXPECT_EQ(Texts(ws, 12, 9), QStringList({"Соус (п/ф)", "75,0", "75,0", "7,500", "7,500",
                                             "100,0", "100,0", "10,000", "10,000"}));
    EXPECT_EQ(ws.Cells(13, 1).text(), QStringLiteral("Подавать горячим"));
    EXPECT_EQ(ws.Cells(13, 1).MergeArea().rect(), (CellRect{13, 1, 13, 9}));
    EXPECT_EQ(Texts(ws, 14, 9),
              QStringList({"Выход", "150,0", "", "15,000", "", "200,0", "", "20,000", ""}));
    EXPECT_EQ(ws.Cells(12, 4).value(), CellValue::Number(7.5));
    EXPECT_EQ(Edge(ws, 14, 9, sheet::CellEdge::Right), sheet::BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 14, 9, sheet::CellEdge::Bottom), sheet::BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 11, 5, sheet::CellEdge::Right), sheet::BorderLine::Thin);

    // Nutrients as stored per 100 g, times the output over 100 per type.
    EXPECT_EQ(ws.Cells(16, 1).text(), QStringLiteral("Химический состав"));
    EXPECT_EQ(Texts(ws, 17, 11).mid(1),
              QStringList({"Белки, г", "Жиры, г", "Углеводы, г", "Энергетическая ценность, ккал",
                           "B1, мг", "B2, мг", "C, мг", "Ca, мг", "Fe, мг", ""}));
    EXPECT_EQ(Texts(ws, 18, 10), QStringList({"На 100 г", "2,00", "4,00", "10,00", "80,00", "0,10",
                                              "0,06", "5,00", "20,00", "0,50"}));
    EXPECT_EQ(Texts(ws, 19, 10), QStringList({"Ясли, выход 150 г", "3,00", "6,00", "15,00",
                                              "120,00", "0,15", "0,09", "7,50", "30,00", "0,75"}));
    EXPECT_EQ(Texts(ws, 20, 10).mid(4, 1), QStringList({"160,00"}));
    EXPECT_EQ(ws.Cells(20, 1).text(), QStringLiteral("Сад, выход 200 г"));
    EXPECT_EQ(ws.Cells(19, 5).value(), CellValue::Number(120));
    EXPECT_EQ(Edge(ws, 20, 10, sheet::CellEdge::Right), sheet::BorderLine::Medium);

    // The technology a paragraph a row, the organoleptic section, the signature.
    EXPECT_EQ(ws.Cells(22, 1).text(), QStringLiteral("Технология приготовления"));
    EXPECT_EQ(ws.Cells(23, 1).text(), QStringLiteral("Картофель отварить."));
    EXPECT_EQ(ws.Cells(24, 1).text(), QStringLiteral("Протереть."));
    EXPECT_EQ(ws.Cells(24, 1).MergeArea().rect(), (CellRect{24, 1, 24, 10}));
    EXPECT_EQ(ws.Cells(26, 1).text(), QStringLiteral("Органолептические показатели"));
    EXPECT_EQ(ws.Cells(27, 1).text(), QStringLiteral("Цвет светло-кремовый"));
    EXPECT_EQ(ws.Cells(29, 1).text(),
              QStringLiteral("Ответственный за оформление ________ Сидоров П. И."));
    EXPECT_EQ(ws.LastCell().row(), 29);

    const sheet::PageSetup page = ws.pageSetup();
    EXPECT_EQ(page.paperSize, 9);
    EXPECT_GE(page.marginLeft, 20 / 25.4);
    EXPECT_GE(page.marginTop, 20 / 25.4);
    EXPECT_GE(page.marginBottom, 20 / 25.4);
    EXPECT_EQ(page.repeatRows, (CellRect{7, 1, 9, sheet::kMaxColumns}));
}

TEST_F(TechCardsTest, TheEditionDecidesTheNutrientsAndTheOrganolepticSection) {
    struct Case {
        TechCardForm form;
        QStringList nutrients;      // the chemistry's headings from column 2 to one past
        QStringList lastChemistry;  // the chemistry's last row
        int technologyHeadingRow;
        QString afterTechnology;  // two rows under the technology's last row
    };
    const Case cases[] = {
        {TechCardForm::Editions34,
         {"Белки, г", "Жиры, г", "Углеводы, г", "Энергетическая ценность, ккал", "C, мг", "Ca, мг",
          ""},
         {"Сад, выход 200 г", "4,00", "8,00", "20,00", "160,00", "6,00", "25,00"},
         22,
         "Органолептические показатели"},
        {TechCardForm::Other,
         {"Белки, г", "Жиры, г", "Углеводы, г", "Энергетическая ценность, ккал", ""},
         {"На 100 г", "2,00", "4,00", "10,00", "80,00"},
         20,
         "Ответственный за оформление ________ Сидоров П. И."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form));
        sheet::Workbook book = Print({10}, c.form);
        const sheet::Worksheet ws = book.Worksheets(1);
        // Every edition gives the recipe per portion of each output.
        EXPECT_EQ(Texts(ws, 7, 10).mid(1), QStringList({"Ясли, выход 150 г", "", "", "",
                                                        "Сад, выход 200 г", "", "", "", ""}));
        EXPECT_EQ(Texts(ws, 17, static_cast<int>(c.nutrients.size()) + 1).mid(1), c.nutrients);
        const int lastChemistry = c.technologyHeadingRow - 2;
        EXPECT_EQ(Texts(ws, lastChemistry, static_cast<int>(c.lastChemistry.size())),
                  c.lastChemistry);
        EXPECT_EQ(ws.Cells(lastChemistry + 1, 1).text(), QString());
        EXPECT_EQ(ws.Cells(c.technologyHeadingRow, 1).text(),
                  QStringLiteral("Технология приготовления"));
        EXPECT_EQ(ws.Cells(c.technologyHeadingRow + 4, 1).text(), c.afterTechnology);
        // The comment line spans the recipe's columns.
        EXPECT_EQ(ws.Cells(13, 1).MergeArea().rect(), (CellRect{13, 1, 13, 9}));
    }
}

// More nutrients than a page shows side by side continue in a table of their own under the
// first, each naming its rows, so the card stays one page across at a readable size.
TEST_F(TechCardsTest, ManyNutrientsContinueInATableUnderTheFirst) {
    for (int id = 11; id <= 18; ++id) {
        Run({QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values (%1, "
                            "'Вещество %1', 'V%1', -1)")
                 .arg(id)});
    }
    Run({"insert into card_vitamin (id_vitamin, id_card_recipes, kol) values (18, 10, 4)"});
    sheet::Workbook book = Print({10}, TechCardForm::Editions34);
    EXPECT_EQ(PrintoutFitFaults(book).join(u'\n'), QString());
    const sheet::Worksheet ws = book.Worksheets(1);
    // Fourteen nutrients: two tables of seven, no wider than the recipe's nine columns.
    EXPECT_EQ(Texts(ws, 17, 9),
              QStringList({"Выход", "Белки, г", "Жиры, г", "Углеводы, г",
                           "Энергетическая ценность, ккал", "C, мг", "Ca, мг", "V11, мг", ""}));
    EXPECT_EQ(Texts(ws, 20, 8), QStringList({"Сад, выход 200 г", "4,00", "8,00", "20,00", "160,00",
                                             "6,00", "25,00", ""}));
    EXPECT_EQ(Texts(ws, 21, 2), QStringList({"", ""}));
    EXPECT_EQ(Texts(ws, 22, 9), QStringList({"Выход", "V12, мг", "V13, мг", "V14, мг", "V15, мг",
                                             "V16, мг", "V17, мг", "V18, мг", ""}));
    EXPECT_EQ(Texts(ws, 25, 9),
              QStringList({"Сад, выход 200 г", "", "", "", "", "", "", "8,00", ""}));
    EXPECT_EQ(ws.Rows(22).rowHeight(), ws.Rows(17).rowHeight());
    EXPECT_EQ(Edge(ws, 25, 8, sheet::CellEdge::Right), sheet::BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 22, 1, sheet::CellEdge::Top), sheet::BorderLine::Medium);
    EXPECT_EQ(ws.Cells(27, 1).text(), QStringLiteral("Технология приготовления"));
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 9}));
    EXPECT_EQ(ws.pageSetup().fitWidth, 1);
}

// A card a little taller than a page prints on one page, down to where its 10-point text prints
// at about 6 points; a longer one prints its signature on the page of its technology's last
// lines (here, without the organoleptic section, the card's last text), never on a page of its
// own.
TEST_F(TechCardsTest, ACardPrintsOnOnePageOrSignsBesideItsLastLines) {
    struct Case {
        int paragraphs;
        bool onePage;
    };
    const Case cases[] = {{12, true}, {29, true}, {41, false}};
    QStringList files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paragraphs);
        QStringList technology;
        for (int i = 1; i <= c.paragraphs; ++i) {
            technology << QStringLiteral("Шаг %1 из %2.").arg(i).arg(c.paragraphs);
        }
        db().Execute(QStringLiteral("update card_recipes set description=? where id=10"),
                     {technology.join(u'\n')});
        const sheet::Workbook book = Print({10}, TechCardForm::Other);
        EXPECT_EQ(book.Worksheets(1).pageSetup().fitHeight, c.onePage ? 1 : 0);
        // Each under a name of its own: the next card saves under the same name.
        const QString saved = settings::ProgramPath(QStringLiteral("Документы/") + savedName_);
        files << saved.chopped(5) + QString::number(c.paragraphs) + QStringLiteral(".xlsx");
        ASSERT_TRUE(QFile::rename(saved, files.back()));
    }
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const QString paper = scratchPath(QStringLiteral("paper"));
    ASSERT_EQ(ConvertToPdf(office, files, paper, scratchPath(QStringLiteral("office"))), QString());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.paragraphs);
        QString error;
        const std::optional<PrintedPdf> pdf = ReadPrintedPdf(PdfOf(files[i], paper), &error);
        if (!pdf) {
            GTEST_SKIP() << error.toStdString();
        }
        sheet::Workbook book;
        ASSERT_TRUE(book.open(files[i]));
        // Each page's own faults: the technology's text under the tables runs over pages, which
        // a signature block may not.
        EXPECT_EQ(PrintoutPageFaults(book, *pdf)
                      .filter(QRegularExpression(
                          QStringLiteral("^page \\d+: (.* printed at |cut |«###»)"))),
                  QStringList());
        QStringList pages;
        for (const PrintedPage& page : pdf->pages) {
            pages << page.text;
        }
        EXPECT_EQ(pages.size() == 1, c.onePage);
        const int signing = PageHolding(pages, QStringLiteral("Ответственный за оформление"));
        ASSERT_GE(signing, 0);
        EXPECT_EQ(signing, PageHolding(pages, QStringLiteral("Шаг %1 из %1.").arg(c.paragraphs)))
            << pages[signing].toStdString();
    }
}

// One to four types of eaters, the organisation card filled as a kitchen fills it: on paper
// every page names the recipe's and the chemistry's rows, the title and the institution stand
// whole on the first page, the signature ends the card.
TEST_F(TechCardsTest, OneToFourEaterTypesReadWholeOnPaper) {
    Run(
        {"update INF set naim='Муниципальное бюджетное дошкольное образовательное учреждение "
         "«Детский сад комбинированного вида № 5 „Солнышко“»', inn='5401234567', okpo='12345678'",
         "insert into type_eating (id, ename, shname, status) values (5, 'Круглосуточные', "
         "'Круглосуточные', -1)",
         "delete from output where id_card_recipe=10"});
    const int types[] = {1, 2, 3, 5};
    QStringList files;
    for (int count = 1; count <= 4; ++count) {
        SCOPED_TRACE(count);
        Run({QStringLiteral("insert into output (id_card_recipe, id_type_eating, output1) values "
                            "(10, %1, %2)")
                 .arg(types[count - 1])
                 .arg(100 + 50 * count)});
        // One page across: a strip past the first would hold figures without the products.
        const sheet::PageSetup page =
            Print({10}, TechCardForm::Editions12).Worksheets(1).pageSetup();
        EXPECT_TRUE(page.fitToPages);
        EXPECT_EQ(page.fitWidth, 1);
        const QString saved = settings::ProgramPath(QStringLiteral("Документы/") + savedName_);
        files << scratchPath(QStringLiteral("types%1.xlsx").arg(count));
        ASSERT_TRUE(QFile::rename(saved, files.back()));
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
        // first page; a page of the recipe's figures names the recipe's own lines too.
        EXPECT_EQ(PrintoutPageFaults(book, *pdf), QStringList());
        for (const PrintedPage& page : pdf->pages) {
            if (page.text.contains(QStringLiteral("Брутто"))) {
                EXPECT_TRUE(page.text.contains(QStringLiteral("Картофель")))
                    << page.text.toStdString();
            }
        }
    }
}

TEST_F(TechCardsTest, EachCardOnceOnItsOwnValidlyNamedSheet) {
    Run({"update card_recipes set [number]=Null where id=11",
         "update card_recipes set [number]='12' where id=12",
         "insert into days (id, dname, id_type_menu) values (3, 'Понедельник', 1)"});
    db().Execute(QStringLiteral("update card_recipes set [number]=? where id=20"),
                 {QStringLiteral("5/1'")});
    sheet::Workbook book = Print({10, 11, 10, 999, 12, 20}, TechCardForm::Other, 3);
    EXPECT_EQ(savedName_, QStringLiteral("Технологические карты Понедельник.xlsx"));
    ASSERT_EQ(book.sheetCount(), 4);
    const QStringList names = {"ТК 12", "ТК", "ТК 12 (2)", "ТК 51"};
    const QStringList dishes = {"Пюре", "Соус", "Основа", "Круг А"};
    for (int i = 0; i < 4; ++i) {
        const sheet::Worksheet ws = book.Worksheets(i + 1);
        EXPECT_EQ(ws.name(), names[i]);
        EXPECT_EQ(ws.Cells(4, 1).text(), QStringLiteral("Наименование изделия: ") + dishes[i]);
    }
    // Each sheet its own lines: the base's carrot only, for a portion of 100 g as the base
    // has no output.
    EXPECT_EQ(Texts(book.Worksheets(3), 7, 2), QStringList({"Наименование сырья", "Выход 100 г"}));
    EXPECT_EQ(Texts(book.Worksheets(3), 10, 5),
              QStringList({"Морковь", "50,0", "50,0", "5,000", "5,000"}));
    EXPECT_EQ(Texts(book.Worksheets(3), 11, 4), QStringList({"Выход", "100,0", "", "10,000"}));
    EXPECT_EQ(book.ActiveSheet().name(), QStringLiteral("ТК 12"));
}

TEST_F(TechCardsTest, NoCardMakesNothing) {
    for (const std::vector<std::int32_t>& cards :
         {std::vector<std::int32_t>{}, std::vector<std::int32_t>{999}}) {
        EXPECT_FALSE(PrintForm(kTechCards, [&](sheet::Workbook& book) {
            return FillTechCards(db(), book, cards, TechCardForm::Editions12, 0);
        }));
    }
    EXPECT_EQ(messages(), QStringList({kNoDataToPrint, kNoDataToPrint}));
    EXPECT_EQ(SavedFiles(), QStringList());
}

}  // namespace

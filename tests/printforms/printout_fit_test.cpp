#include <QGuiApplication>

#include "tests/printforms/report_fixture.h"
#include "tests/support/office_pdf.h"
#include "tests/support/printout_fit.h"

namespace {

// The small store with the names a real store has: products, suppliers and stores whose
// names fill their columns, printed by every report of the main menu over March 2024.
class PrintoutFitTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
            GTEST_SKIP() << "no font measuring without a GUI application";
        }
        const QDir forms(SourcePath(QStringLiteral("tools/sheet_templates/forms")));
        for (const QString& file : forms.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            InstallTemplateNamed(file.chopped(5));
        }
        Run({"update products set pname='Молоко питьевое ультрапастеризованное 3,2% жирности "
             "в асептической упаковке' where id=1",
             "update products set pname='Яйцо куриное столовое диетическое первой категории "
             "(С1), в коробках' where id=2",
             "update products set pname='Крупа гречневая ядрица быстроразваривающаяся, "
             "высший сорт' where id=3",
             "update storages set name='Основной склад продуктов питания пищеблока' where IDSS=1",
             "update supplier set sname='Общество с ограниченной ответственностью «Молочный "
             "двор Подмосковья»' where id=1",
             "update INF set naim='Муниципальное бюджетное дошкольное образовательное "
             "учреждение «Детский сад комбинированного вида № 5 „Солнышко“»'"});
        const QDate start(2024, 3, 1);
        const QDate end(2024, 3, 31);
        ReportDialogs().askPeriod = [=] { return PeriodAnswer{start, end}; };
        ReportDialogs().askStatement = [=] { return StatementAnswer{start, end, 0, true, true}; };
        ReportDialogs().askStoreProduct = [=] { return StoreProductAnswer{start, end, 1, 0}; };
        ReportDialogs().askStoreDate = [=] { return StoreDateAnswer{1, end}; };
        ReportDialogs().askChoice = [](const QString&, const std::vector<ChoiceListItem>& items) {
            return std::optional<std::int32_t>(items.front().id);
        };
    }
};

// The main menu's reports with the pages each takes on the fixture.
struct Printout {
    const char* caption;
    int argument;
    int pages;
};
const Printout kPrintouts[] = {
    {"Книга учета материальных ценностей", 0, 4},
    {"Накопительная ведомость", 0, 1},
    {"Накопительная ведомость", menu_argument::kExpense, 1},
    {"Накопительная ведомость нарастающим итогом", menu_argument::kExpense, 1},
    {"Накопительная ведомость расхода (ОКУД 0504038)", 0, 2},
    {"Накопительная ведомость прихода (ОКУД 0504037)", 0, 2},
    {"Оборотно-сальдовая ведомость", 0, 1},
    {"Оборотно-сальдовая ведомость (ОКУД 0504035)", 0, 1},
    {"Оборотно-сальдовая ведомость по поставщикам", 0, 1},
    {"Ведомость учета остатков продуктов и товаров на складе", 0, 2},
    {"Инвентаризационная ведомость", 0, 1},
    {"Сличительная ведомость", 0, 1},
    {"Накладная на внутреннее перемещение, передачу товаров", 0, 1},
    {"Карточка поставщика", 0, 1},
};

TEST_F(PrintoutFitTest, NoReportCutsARowOrShowsHashes) {
    for (const Printout& printout : kPrintouts) {
        const QString caption = QString::fromUtf8(printout.caption);
        SCOPED_TRACE(caption.toStdString());
        const sheet::Workbook book = PrintAndRead(caption, printout.argument);
        EXPECT_EQ(PrintoutFitFaults(book).join(u'\n'), QString()) << lastFile_.toStdString();
    }
}

// The stock statement's table ends near the foot of its first page: its total goes over to the
// next page with the signatures rather than leave the last signature alone there.
TEST_F(PrintoutFitTest, TheStockStatementKeepsItsSignaturesWithItsTotal) {
    const sheet::Workbook book =
        PrintAndRead(QStringLiteral("Ведомость учета остатков продуктов и товаров на складе"));
    const sheet::Worksheet ws = book.ActiveSheet();
    int total = 0;
    for (int r = 1; r <= ws.LastCell().row(); ++r) {
        if (ws.Cells(r, 2).text() == QStringLiteral("Итого")) {
            total = r;
        }
    }
    ASSERT_GT(total, 0);
    EXPECT_TRUE(ws.Cells(total + 4, 1).text().startsWith(QStringLiteral("Бухгалтер")));
    EXPECT_EQ(ws.pageSetup().rowBreaks, std::vector<int>{total});
}

// Another spreadsheet program prints each report on the pages it needs: no page holds only a
// row or a signature that fell off the one before.
TEST_F(PrintoutFitTest, EachReportTakesItsPagesInTheOfficeSuite) {
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    QStringList files;
    for (const Printout& printout : kPrintouts) {
        SCOPED_TRACE(printout.caption);
        PrintAndRead(QString::fromUtf8(printout.caption), printout.argument);
        files << programFolder() + QStringLiteral("/Документы/") + lastFile_;
    }
    const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
    ASSERT_EQ(ConvertToPdf(office, files, pdfFolder, scratchPath(QStringLiteral("office"))),
              QString());
    for (qsizetype i = 0; i < files.size(); ++i) {
        EXPECT_EQ(PdfPageCount(PdfOf(files[i], pdfFolder)), kPrintouts[i].pages)
            << files[i].toStdString();
    }
}

}  // namespace

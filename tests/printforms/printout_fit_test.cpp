#include <QGuiApplication>

#include "tests/printforms/report_fixture.h"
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

TEST_F(PrintoutFitTest, NoReportCutsARowOrShowsHashes) {
    struct Printout {
        const char* caption;
        int argument;
    };
    const Printout printouts[] = {
        {"Книга учета материальных ценностей", 0},
        {"Накопительная ведомость", 0},
        {"Накопительная ведомость", menu_argument::kExpense},
        {"Накопительная ведомость нарастающим итогом", menu_argument::kExpense},
        {"Накопительная ведомость расхода (ОКУД 0504038)", 0},
        {"Накопительная ведомость прихода (ОКУД 0504037)", 0},
        {"Оборотно-сальдовая ведомость", 0},
        {"Оборотно-сальдовая ведомость (ОКУД 0504035)", 0},
        {"Оборотно-сальдовая ведомость по поставщикам", 0},
        {"Ведомость учета остатков продуктов и товаров на складе", 0},
        {"Инвентаризационная ведомость", 0},
        {"Сличительная ведомость", 0},
        {"Накладная на внутреннее перемещение, передачу товаров", 0},
        {"Карточка поставщика", 0},
    };
    for (const Printout& printout : printouts) {
        const QString caption = QString::fromUtf8(printout.caption);
        SCOPED_TRACE(caption.toStdString());
        const sheet::Workbook book = PrintAndRead(caption, printout.argument);
        EXPECT_EQ(PrintoutFitFaults(book).join(u'\n'), QString()) << lastFile_.toStdString();
    }
}

}  // namespace

/*
 * Runs whole printouts of the stored requirement through PrintRequirement and checks what a user
 * would get: the returned path, the messages, the status texts and cells of the saved workbook.
 * The fixture prepares the folders and a recorder for status texts, and a test then installs the
 * template it needs, so that leaving this step out gives the missing-template case. Results are
 * read by opening the saved file again, so saving is covered along with the layout.
 */
#include <gtest/gtest.h>

#include "common/main_window_port.h"
#include "requirement_printouts/print_frame.h"
#include "requirement_printouts/print_form_printouts.h"
#include "tests/requirement/print_forms/print_forms_fixture.h"

namespace {

// Keeps the status texts in the order they arrive and drops the progress values, which no test
// here checks.
class StatusRecorder : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { texts.append(text); }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    QStringList texts;
};

class PrintFormPrintoutsTest : public PrintFormsTest {
protected:
    // The inherited SetUp goes first, since it stores the day menu and requirement that the tests
    // print.
    void SetUp() override {
        PrintFormsTest::SetUp();
        QDir(programFolder()).mkpath(QStringLiteral("Документы"));
        QDir(programFolder()).mkpath(QStringLiteral("Шаблоны"));
        SetMainWindowPort(&status_);
    }

    // Builds the template from its description and saves it under the name a printout looks for.
    // The assertion needs a void function, and its failure ends only this helper, not the calling
    // test.
    void Install(const QString& name) {
        sheet::Workbook book = Template(name);
        ASSERT_TRUE(book.SaveAs(programFolder() + QStringLiteral("/Шаблоны/") + name +
                                QStringLiteral(".xltx")));
    }

    // Ids 1 and 5 are the day menu and the requirement that PrintFormsTest::SetUp inserts.
    static RequirementPrintTarget Target() {
        RequirementPrintTarget target;
        target.dayMenuId = 1;
        target.requirementId = 5;
        return target;
    }

    static QString Today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

    StatusRecorder status_;
};

TEST_F(PrintFormPrintoutsTest, NewTemplatePricesCardPlanDaysByProductPlanPrices) {
    Install(QStringLiteral("Меню-требование№299"));
    // The base fixture stores filtr as 0; the value 2 brings up the price warning expected below.
    Run({"update day_menu set filtr=2 where id=1"});
    const QString path = PrintRequirement(db(), Target(), NewTemplatePrintout(false, false));
    const QString name = QStringLiteral("Меню-требование на ") + Today() + QStringLiteral(".xlsx");
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Документы/") + name)) << path.toStdString();
    // The whole list is compared, so the warning must come before the completion message and
    // nothing else may be shown.
    EXPECT_EQ(messages(),
              (QStringList{QStringLiteral("В Меню на день установлен расчет цен по плановым ценам "
                                          "технологических карт, однако данный тип расчета цен "
                                          "неприменим для меню-требования. Расчет цен будет "
                                          "выполнен по плановым ценам продуктов."),
                           QStringLiteral("Печатная форма меню-требования выполнена и сохранена в "
                                          "файле \"") +
                               name + QStringLiteral("\".")}));
    for (const char* stage : {"1%", "10%", "15%", "80%", "95%", "100%"}) {
        EXPECT_TRUE(status_.texts.contains(RequirementPrintStage(QString::fromLatin1(stage))))
            << stage;
    }
    sheet::Workbook book;
    ASSERT_TRUE(book.open(path));
    const sheet::Worksheet ws = book.ActiveSheet();
    // Neither price is a lot cost from the fixture, whose potato lots come to 50, 60, 70 and 80
    // per kg and butter to 700, so a printout priced from the lots would fail here.
    EXPECT_EQ(Texts(ws, 23, 19, 19) + Texts(ws, 25, 19, 19), (QStringList{"90,00", "800,00"}));
    // The signatures one row below the last product.
    EXPECT_EQ(ws.Cells(28, 4).text(), QStringLiteral("Соль"));
    EXPECT_EQ(ws.Cells(29, 2).text(), QString());
    EXPECT_EQ(ws.Cells(30, 2).text(), QStringLiteral("Бухгалтер"));
}

TEST_F(PrintFormPrintoutsTest, OfficialFormSavesUnderItsOwnName) {
    Install(QStringLiteral("Меню-требование (ОКУД 0504202)"));
    const QString path = PrintRequirement(db(), Target(), OfficialFormPrintout(true, true));
    EXPECT_TRUE(path.endsWith(QStringLiteral("Меню-требование (ОКУД 0504202) на ") + Today() +
                              QStringLiteral(".xlsx")));
    // Unlike the №299 printout, a successful official form shows no completion message.
    EXPECT_EQ(messages(), QStringList());
    sheet::Workbook book;
    ASSERT_TRUE(book.open(path));
    const sheet::Worksheet ws = book.ActiveSheet();
    // Its table narrower than the head, whose side stands over the category table: three rows
    // more above the products.
    EXPECT_EQ(ws.Cells(27, 2).text(), QStringLiteral("Соль"));
    EXPECT_EQ(ws.Cells(29, 2).text(), QStringLiteral("Бухгалтер"));
}

// Actual costs at the last receipt prices that leave out a product without a price say which.
TEST_F(PrintFormPrintoutsTest, OfficialFormNamesTheProductsItsActualCostsLeaveOut) {
    Install(QStringLiteral("Меню-требование (ОКУД 0504202)"));
    // Every storage row of product 2 stays but loses its cost, which makes butter the one product
    // named below, while the potato lots keep their prices.
    Run({"update inf set VestSkl=-1", "update storage set cost=null where id_product=2"});
    PrintRequirement(db(), Target(), OfficialFormPrintout(true, true));
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Фактическая стоимость рассчитана не "
                                                      "полностью. Без цены, в сумму не вошли: "
                                                      "Масло.")}));
}

// SetUp creates the templates folder but nothing is installed in it, so both printouts must return
// an empty path.
TEST_F(PrintFormPrintoutsTest, MissingTemplatesAreNamed) {
    const struct {
        RequirementPrintout printout;
        const char* text;
    } cases[] = {
        {NewTemplatePrintout(false, false),
         "Шаблон Меню-требования не найден! Он должен находиться в файле "
         "\"Меню-требование№299.xltx\" в папке \"Шаблоны\". Печать невозможна."},
        {OfficialFormPrintout(false, false),
         "Шаблон Меню-требования не найден! Он должен находиться в файле "
         "\"Меню-требование (ОКУД 0504202).xltx\" в папке \"Шаблоны\". Печать невозможна"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintRequirement(db(), Target(), c.printout), QString());
        // Messages pile up over the loop, so only the last belongs to the current case. The texts
        // differ in the file name and the final full stop, so a leftover from the first case can't
        // pass for the second.
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.text));
    }
}

}  // namespace

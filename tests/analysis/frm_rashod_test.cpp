#include "analysis/frm_rashod.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "analysis/analysis_commands.h"
#include "common/menu_commands.h"
#include "common/window_opener.h"
#include "platform/jet/tabledefs.h"
#include "platform/settings/program_folder.h"
#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

// Menu type 1 "Осень*" (autumn-winter season) with type of eaters "Ясли", two days and dish
// "Суп" (5/12) of 40 g cereal and 2 g salt on day 1; a norm of 50 g for the cereal.
class FrmRashodTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        Run({"insert into type_menu (id, tname, status, sezon, allDays) values (1, 'Осень*', 2, "
             "1, -1)",
             "delete from rasps_call", "delete from eating",
             "insert into eating (id, ename) values (1, 'Завтрак')",
             "insert into rasps_call (id_eating, status, proz1, proz2) values (1, 0, 25, 0)"});
        AddEaterType(1, 1, QStringLiteral("Ясли"));
        AddDays(1, 2, 100);
        AddProduct(1, QStringLiteral("Крупа"));
        AddProduct(2, QStringLiteral("Соль"));
        AddCard(10, QStringLiteral("Суп"), 5, QStringLiteral("12"));
        AddLine(10, 1, 0, 40, 40);
        AddLine(10, 2, 0, 2, 2);
        AddOutput(10, 1, 100);
        AddPlan(100, 10);
        AddNorm(1, 1, 50, QStringLiteral("Крупы"));
        AddNorm(1, 2, 1, QStringLiteral("Соль"));
        CurrentMenuTypeId = 1;
    }

    static std::unique_ptr<frmRashod> Open(int mode) {
        RefKind = mode;
        auto window = std::make_unique<frmRashod>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        return window;
    }

    static QStringList Texts(const QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            texts << list->topLevelItem(i)->text(column);
        }
        return texts;
    }
};

TEST_F(FrmRashodTest, CaptionsNameThePlanMenuWithItsSeason) {
    const QString name = QStringLiteral("\"Осень (осенне-зимний)\"");
    const std::pair<int, QString> cases[] = {
        {kNormsAnalysisMode,
         QStringLiteral("Анализ плана-меню ") + name + QStringLiteral(" на соответствие нормам питания")},
        {kEnergyAnalysisMode,
         QStringLiteral("Анализ распределения пищевых веществ и энергии плана-меню ") + name},
        {kRepeatsAnalysisMode,
         QStringLiteral("Анализ плана-меню ") + name +
             QStringLiteral(" на повтор блюд в разрезе 3х дней")},
        {kProductsAnalysisMode, QStringLiteral("Анализ продуктов в разрезе блюд плана-меню ") + name},
    };
    for (const auto& [mode, caption] : cases) {
        const auto window = Open(mode);
        EXPECT_EQ(window->windowTitle(), caption);
        const bool period = mode == kNormsAnalysisMode || mode == kEnergyAnalysisMode;
        EXPECT_EQ(window->parametersButton()->isVisibleTo(window.get()), period) << mode;
        EXPECT_EQ(window->periodLabel()->text().isEmpty(), !period) << mode;
    }
}

TEST_F(FrmRashodTest, NormsWindowListsTheAnalysisAndTheChosenDay) {
    const auto window = Open(kNormsAnalysisMode);
    window->resize(900, 600);
    window->show();
    EXPECT_EQ(Texts(window->mainList(), 1),
              (QStringList{"Итог", "Ясли", "Крупы", "Крупа", "Соль", "Соль", ""}));
    EXPECT_EQ(Texts(window->mainList(), 2), (QStringList{"", "", "20", "20", "1", "1", ""}));
    EXPECT_EQ(window->mainList()->topLevelItem(2)->foreground(1).color(), QColor(255, 0, 0));
    EXPECT_TRUE(window->mainList()->topLevelItem(2)->font(1).bold());
    EXPECT_EQ(window->periodLabel()->text(),
              QStringLiteral("План-меню проанализирован по всем дням"));
    QComboBox* days = window->choiceBox();
    ASSERT_EQ(days->count(), 3);
    EXPECT_EQ(days->itemText(2), QStringLiteral("Все дни ПМ"));
    EXPECT_EQ(Texts(window->detailList(), 2), (QStringList{"", "40", "40", "2", "2", ""}));
    days->setCurrentIndex(1);  // a day without dishes
    EXPECT_EQ(Texts(window->detailList(), 1), QStringList{""});

    window->close();
    EXPECT_FALSE(db().tableDefs().exists(QStringLiteral("jjj")));
}

// The activation that comes within the second of the last one computes nothing.
TEST_F(FrmRashodTest, ActivationWithinTheSameSecondComputesNothing) {
    const auto window = Open(kRepeatsAnalysisMode);
    const auto second = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000; };
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int started = second();
        window->Form_Activate();
        const int activated = second();
        const int shown = window->mainList()->topLevelItemCount();
        AddCard(11 + attempt, QStringLiteral("Каша %1").arg(attempt));
        AddPlan(101, 11 + attempt);
        window->Form_Activate();
        if (started == activated && second() == activated) {
            EXPECT_EQ(window->mainList()->topLevelItemCount(), shown);
            return;
        }
    }
    ADD_FAILURE() << "no two activations within one second";
}

TEST_F(FrmRashodTest, ProductsWindowShowsTheDishesOfTheClickedProduct) {
    Run({"create table jjj (x long)"});
    const auto window = Open(kProductsAnalysisMode);
    QTreeWidget* products = window->mainList();
    ASSERT_EQ(Texts(products, 1), (QStringList{"Крупа", "Соль"}));
    EXPECT_EQ(products->topLevelItem(0)->foreground(1).color(), QColor(255, 0, 0));
    EXPECT_EQ(Texts(window->detailList(), 2), QStringList{"5/12 Суп"});
    window->MainListItemClick(products->topLevelItem(1));
    EXPECT_TRUE(products->topLevelItem(1)->font(1).bold());
    EXPECT_FALSE(products->topLevelItem(0)->font(1).bold());
    EXPECT_EQ(Texts(window->detailList(), 1), QStringList{"День 1"});
    window->close();
    EXPECT_TRUE(db().tableDefs().exists(QStringLiteral("jjj")));
}

// The template as the build makes it from its description, in the program folder.
void InstallTemplate(const QString& name) {
    QFile description(SourcePath(QStringLiteral("tools/sheet_templates/forms/") + name +
                                 QStringLiteral(".json")));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly)) << name.toStdString();
    sheet::Workbook book;
    QString error;
    ASSERT_TRUE(sheet::BuildFromDescription(description.readAll(), &book, &error))
        << error.toStdString();
    QDir().mkpath(settings::ProgramPath(QStringLiteral("Шаблоны")));
    ASSERT_TRUE(book.SaveAs(
        settings::ProgramPath(QStringLiteral("Шаблоны/") + name + QStringLiteral(".xltx"))));
}

QStringList SavedWorkbooks() {
    QStringList found;
    QDirIterator files(settings::ProgramFolder(), {QStringLiteral("*.xlsx")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        found << files.next();
    }
    return found;
}

TEST_F(FrmRashodTest, NormsPrintoutKeepsTheListsLook) {
    InstallTemplate(QStringLiteral("Анализ плана-меню на соответствие нормам питания"));
    const auto window = Open(kNormsAnalysisMode);
    presenter().QueueAnswer(ui::Answer::No);
    window->bPrint_Click();
    EXPECT_EQ(presenter().messages().back().text, QStringLiteral("Печатать Анализ \"План-меню\"?"));
    EXPECT_TRUE(SavedWorkbooks().isEmpty());

    presenter().QueueAnswer(ui::Answer::Yes);
    window->bPrint_Click();
    const QStringList saved = SavedWorkbooks();
    ASSERT_EQ(saved.size(), 1);
    sheet::Workbook book;
    ASSERT_TRUE(book.open(saved[0]));
    const sheet::Worksheet sheet = book.Worksheets(1);
    EXPECT_EQ(sheet.Cells(1, 1).text(), window->windowTitle());
    EXPECT_EQ(sheet.Cells(1, 1).MergeArea().address(), QStringLiteral("A1:E1"));
    EXPECT_EQ(sheet.Cells(2, 1).text(), QStringLiteral("План-меню проанализирован по всем дням"));
    EXPECT_EQ(sheet.Cells(4, 2).text(), QStringLiteral("План, г"));
    // Итог, Ясли, then the red group Крупы at 20 of 50 g.
    EXPECT_EQ(sheet.Cells(7, 1).text(), QStringLiteral("Крупы"));
    EXPECT_EQ(sheet.Cells(7, 2).value().number(), 20);
    EXPECT_TRUE(sheet.Cells(7, 1).style().bold);
    EXPECT_EQ(sheet.Cells(7, 1).style().fontColor, 0xFF0000);
    EXPECT_EQ(sheet.Cells(8, 1).style().fontColor, sheet::kAutomaticFontColor);
    EXPECT_EQ(sheet.Cells(8, 5).style().border(sheet::CellEdge::Right), sheet::BorderLine::Thin);
    EXPECT_EQ(sheet.Cells(1, 1).style().fontName, QStringLiteral("Arial"));
    EXPECT_EQ(sheet.pageSetup().footer, QStringLiteral("&CЛист &P из &N"));
    // Each table's headings print on each of its pages: the day list on a sheet of its own,
    // named and headed by the day it shows.
    EXPECT_EQ(sheet.pageSetup().repeatRows, (sheet::CellRect{4, 1, 4, sheet::kMaxColumns}));
    ASSERT_EQ(book.sheetCount(), 2);
    const sheet::Worksheet day = book.Worksheets(2);
    EXPECT_EQ(day.name(), QStringLiteral("День 1"));
    EXPECT_EQ(day.Cells(1, 1).text(), QStringLiteral("День 1"));
    EXPECT_EQ(day.Cells(2, 1).text(), QStringLiteral("Продукт"));
    EXPECT_EQ(day.Cells(4, 2).value().number(), 40);
    EXPECT_EQ(day.pageSetup().repeatRows, (sheet::CellRect{2, 1, 2, sheet::kMaxColumns}));
    EXPECT_EQ(day.pageSetup().footer, QStringLiteral("&CЛист &P из &N"));
}

TEST_F(FrmRashodTest, CommandsOpenAWindowAndClearTheKnownFlag) {
    RegisterAnalysisWindows();
    AnalysisMenuTypeKnown = true;  // as the plan-menu toolbar leaves it
    const int before = static_cast<int>(LoadedWindows().size());
    ASSERT_TRUE(RunMenuCommand(QStringLiteral("mnuAnKall")));
    EXPECT_FALSE(AnalysisMenuTypeKnown);
    ASSERT_EQ(static_cast<int>(LoadedWindows().size()), before + 1);
    QWidget* opened = LoadedWindows().back();
    EXPECT_EQ(TableWindowMode(opened), kEnergyAnalysisMode);
    const auto* window = static_cast<frmRashod*>(opened);
    EXPECT_EQ(window->mainList()->topLevelItem(1)->text(2), QStringLiteral("100"));
    opened->close();
}

// The repeats command hands its argument, the plan-menu row being edited, to the window it
// opens, which leaves that row out: the soup, planned once in a two-day cycle, repeats only
// with its row counted.
TEST_F(FrmRashodTest, TheRepeatsWindowLeavesOutTheRowItsCommandNames) {
    RegisterAnalysisWindows();
    const int row = Value("select id from plan_menu", "id").toInt();
    for (const int leftOut : {0, row}) {
        SCOPED_TRACE(leftOut);
        AnalysisMenuTypeKnown = true;
        const QList<QWidget*> before = LoadedWindows();
        ASSERT_TRUE(RunMenuCommand(QStringLiteral("mnuPMPovtor"), leftOut));
        QWidget* opened = nullptr;
        for (QWidget* window : LoadedWindows()) {
            if (!before.contains(window)) {
                opened = window;
            }
        }
        ASSERT_NE(opened, nullptr);
        ASSERT_EQ(TableWindowMode(opened), kRepeatsAnalysisMode);
        static_cast<frmRashod*>(opened)->Form_Activate();
        const QTreeWidget* list = static_cast<frmRashod*>(opened)->mainList();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Суп"));
        EXPECT_EQ(list->topLevelItem(0)->foreground(2).color() == QColor(255, 0, 0), leftOut == 0);
        opened->close();
    }
}

}  // namespace

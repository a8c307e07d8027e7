#include "analysis/analysis_printout.h"

#include <QDir>
#include <QGuiApplication>

#include "common/printout_files.h"
#include "platform/sheet/template_description.h"
#include "platform/shell/open_document.h"
#include "tests/support/printout_fit.h"
#include "tests/support/test_environment.h"

namespace {

// The analyses' printouts from their shipped templates, desktop opening recorded.
class AnalysisPrintoutTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
            GTEST_SKIP() << "no font measuring without a GUI application";
        }
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Шаблоны")));
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Документы")));
        shell::SetOpenWatcher([](const QString&) { return true; });
    }
    void TearDown() override {
        shell::SetOpenWatcher({});
        ProgramFolderTest::TearDown();
    }

    static AnalysisRow Row(const QStringList& texts) {
        AnalysisRow row(static_cast<int>(texts.size()));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            row.cells[static_cast<std::size_t>(i) + 1].text = texts[i];
        }
        return row;
    }
};

TEST_F(AnalysisPrintoutTest, LongNamesWrapAndRangesStandWithTheNumbers) {
    for (const QString& name : {QStringLiteral("Анализ распределения пищевых веществ и энергии"),
                               QStringLiteral("Анализ плана-меню на соответствие нормам питания")}) {
        SCOPED_TRACE(name.toStdString());
        QFile description(SourcePath(QStringLiteral("tools/sheet_templates/forms/") + name +
                                     QStringLiteral(".json")));
        ASSERT_TRUE(description.open(QIODevice::ReadOnly));
        sheet::Workbook templateBook;
        QString error;
        ASSERT_TRUE(sheet::BuildFromDescription(description.readAll(), &templateBook, &error));
        ASSERT_TRUE(templateBook.SaveAs(TemplatePath(name)));

        AnalysisPrintout printout;
        printout.templateName = name;
        printout.title = name;
        printout.period = QStringLiteral("с 01.03.2024 по 31.03.2024");
        printout.mainCaptions = {QStringLiteral("Наименование"), QStringLiteral("Норма, %"),
                                 QStringLiteral("Факт, %")};
        printout.main = {Row({QStringLiteral("Молоко, молочная и кисломолочная продукция, "
                                             "творог и сыры сычужные твёрдые"),
                              QStringLiteral("20-25"), QStringLiteral("21,5")}),
                         Row({QStringLiteral("Завтрак"), QStringLiteral("5"),
                              QStringLiteral("4")})};
        printout.detailHeading = QStringLiteral("День 1");
        printout.detailCaptions = printout.mainCaptions;
        printout.detail = printout.main;
        const QString path = WriteAnalysisPrintout(printout, &error);
        ASSERT_FALSE(path.isEmpty()) << error.toStdString();

        sheet::Workbook book;
        ASSERT_TRUE(book.open(path));
        const sheet::Worksheet ws = book.ActiveSheet();
        EXPECT_EQ(ws.Cells(5, 2).text(), QStringLiteral("20-25"));
        EXPECT_EQ(ws.Cells(5, 2).style().horizontal, sheet::HAlign::Right);
        EXPECT_TRUE(ws.Cells(6, 2).value().isNumber());
        EXPECT_EQ(PrintoutFitFaults(book).join(u'\n'), QString());
    }
}

}  // namespace

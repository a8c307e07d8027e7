#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/ref_mode.h"
#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"
#include "reference/list_layout.h"
#include "refprint/print_modes.h"
#include "tests/reference/reference_fixture.h"

namespace {

using sheet::CellRect;

class PrintTemplatesTest : public ReferenceTest {
protected:
    // The template as the build makes it, saved and opened again as the printout opens it.
    sheet::Workbook Load(const QString& name) {
        QFile description(SourcePath(QStringLiteral("tools/sheet_templates/forms/") + name +
                                     QStringLiteral(".json")));
        EXPECT_TRUE(description.open(QIODevice::ReadOnly)) << name.toStdString();
        sheet::Workbook built;
        QString error;
        EXPECT_TRUE(sheet::BuildFromDescription(description.readAll(), &built, &error))
            << name.toStdString() << ": " << error.toStdString();
        const QString path = scratchPath(QStringLiteral("template.xltx"));
        EXPECT_TRUE(built.SaveAs(path));
        sheet::Workbook opened;
        EXPECT_TRUE(opened.open(path)) << name.toStdString();
        return opened;
    }
    static QStringList Row(const sheet::Worksheet& ws, int row, int first, int last) {
        QStringList texts;
        for (int c = first; c <= last; ++c) {
            texts.append(ws.Cells(row, c).text());
        }
        return texts;
    }
    // A list caption as a heading: without the currency its caption ends in.
    static QString Heading(QString caption) {
        caption = caption.trimmed();
        if (caption.endsWith(u',')) {
            caption.chop(1);
        }
        return caption;
    }
    // Printed as a user expects: A4, the margins leave room to file the sheet, every page
    // numbered and headed.
    static void ExpectPrintable(const sheet::Worksheet& ws, bool landscape, int headingRow) {
        const sheet::PageSetup page = ws.pageSetup();
        EXPECT_EQ(page.landscape, landscape);
        EXPECT_EQ(page.paperSize, 9);
        for (double margin : {page.marginLeft, page.marginTop, page.marginBottom}) {
            EXPECT_GE(margin * 25.4, 20);
        }
        EXPECT_EQ(page.footer, QStringLiteral("&CЛист &P из &N"));
        ASSERT_TRUE(page.repeatRows.has_value());
        EXPECT_EQ(page.repeatRows->top, 3);
        EXPECT_EQ(page.repeatRows->bottom, headingRow);
    }
};

TEST_F(PrintTemplatesTest, EveryListTemplateHeadsItsColumnsAsTheWindowDoes) {
    const int modes[] = {0,  1,  3,  7,  10, 11, 13, 14, 15, 22, 24, 25, 28,
                         29, 30, 31, 35, 36, 37, 42, 43, 52, 62, 63, 64, 66};
    for (int mode : modes) {
        const PrintModeEntry entry = PrintModeOf(mode);
        SCOPED_TRACE(entry.title.toStdString());
        const sheet::Workbook book = Load(TemplateBaseName(mode));
        const sheet::Worksheet ws = book.ActiveSheet();
        const ModeLayouts layouts = BuildModeLayouts(db(), mode);
        const ListColumnLayout& layout =
            mode == ref_mode::VitaminContents || mode == ref_mode::Replacements ? layouts.detail
                                                                                : layouts.master;
        QStringList expected;
        if (entry.numbered) {
            expected.append(QStringLiteral("№"));
        }
        for (int k = 1; k <= entry.columnCount; ++k) {
            // The deep-frying references have no window of their own yet.
            expected.append(k < static_cast<int>(layout.size()) ? Heading(layout[k].caption)
                                                                : QStringLiteral("Наименование"));
        }
        const int last = entry.columnCount + entry.numbered;
        EXPECT_EQ(Row(ws, 3, 1, last + 1), expected + QStringList{QString()});
        EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, last}));
        EXPECT_EQ(ws.Cells(3, last).style().border(sheet::CellEdge::Right),
                  sheet::BorderLine::Medium);
        ExpectPrintable(ws, IsDocumentJournal(mode), 3);
    }
}

TEST_F(PrintTemplatesTest, TheTemplatesOfSpecialLayoutsHoldTheirOwnHeadings) {
    sheet::Workbook book = Load(TemplateBaseName(ref_mode::PhysiologicalNorms));
    sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Row(ws, 3, 1, 3), QStringList({"№", "Тип довольствующихся", "Белки, г"}));
    EXPECT_FALSE(ws.Cells(2, 7).text().isEmpty());
    EXPECT_FALSE(ws.Cells(3, 7).text().isEmpty());
    ExpectPrintable(ws, true, 3);

    book = Load(TemplateBaseName(ref_mode::EnergyDistribution));
    ws = book.ActiveSheet();
    EXPECT_EQ(ws.Cells(3, 2).MergeArea().rect(), (CellRect{3, 2, 3, 3}));
    EXPECT_EQ(ws.Cells(3, 4).MergeArea().rect(), (CellRect{3, 4, 3, 5}));
    EXPECT_EQ(Row(ws, 3, 1, 4), QStringList({"№", "Прием пищи", "", "Процент распределения"}));

    book = Load(TemplateBaseName(ref_mode::DishVolumes));
    ws = book.ActiveSheet();
    EXPECT_EQ(Row(ws, 1, 1, 1), QStringList({"Суммарный объем блюд"}));
    EXPECT_EQ(Row(ws, 2, 1, 1), QStringList({"Тип довольствующегося"}));
    EXPECT_EQ(Row(ws, 3, 1, 2), QStringList({"Прием пищи", "Суммарный объем блюд, г"}));

    book = Load(TemplateBaseName(ref_mode::FryingFatUse));
    ws = book.ActiveSheet();
    EXPECT_EQ(ws.Cells(3, 9).text(), QStringLiteral("Утилизированный фритюрный жир, кг"));
    EXPECT_EQ(ws.Cells(5, 1).text(), QString());
    ExpectPrintable(ws, true, 5);

    for (const QString& suffix : {QStringLiteral(" все"), QString()}) {
        book = Load(QStringLiteral("Справочник Сезонные проценты потерь (шаблон)") + suffix);
        ws = book.ActiveSheet();
        EXPECT_EQ(Row(ws, 3, 1, 4), QStringList({"№", "Период", "", "Процент потерь, %"}));
        EXPECT_EQ(Row(ws, 4, 2, 3), QStringList({"Начало", "Окончание"}));
        ExpectPrintable(ws, false, 4);
    }

    book = Load(QStringLiteral("Справочник Продукты (шаблон) все"));
    ws = book.ActiveSheet();
    // Group names stand on rows of their own: no column of their own.
    EXPECT_EQ(Row(ws, 3, 1, 2), QStringList({"№", "Наименование"}));
    EXPECT_EQ(ws.Cells(3, 12).text(), QStringLiteral("Плановая цена"));
    ExpectPrintable(ws, true, 3);
    book = Load(QStringLiteral("Справочник Продукты (шаблон) по выбранной группе"));
    ws = book.ActiveSheet();
    EXPECT_EQ(Row(ws, 3, 1, 2), QStringList({"№", "Наименование"}));
    EXPECT_EQ(ws.Cells(3, 12).text(), QStringLiteral("Плановая цена"));
}

}  // namespace

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "platform/sheet/workbook.h"
#include "platform/sheet/zip_archive.h"
#include "tests/support/test_environment.h"

namespace {

class RowHeightsFileTest : public ProgramFolderTest {
protected:
    QByteArray sheetPart(const QString& path) {
        std::map<QString, QByteArray> parts;
        QString error;
        EXPECT_TRUE(sheet::ReadZipEntries(path, &parts, &error)) << error.toStdString();
        return parts[QStringLiteral("xl/worksheets/sheet1.xml")];
    }

    // The attributes of row `row`'s element in a sheet's part, or an empty text without one.
    static QString RowElement(const QByteArray& part, int row) {
        const QRegularExpression element(QStringLiteral("<row r=\"%1\"[^>]*>").arg(row));
        return element.match(QString::fromUtf8(part)).captured(0);
    }
};

// An office program sizes a row the file gives no height by its face's line height, which
// differs between faces with Arial's widths: every row to the last the sheet holds carries its
// own, a row at the sheet's default or at 15 points (which the writer leaves out) included.
TEST_F(RowHeightsFileTest, EveryRowCarriesItsHeight) {
    struct Case {
        const char* name;
        double sheetDefault;  // 0: the new workbook's own
    };
    for (const Case& c : {Case{"the default 15 points", 0.0}, Case{"a default of 12,75", 12.75}}) {
        SCOPED_TRACE(c.name);
        QString path = scratchPath(QStringLiteral("строки.xlsx"));
        {
            sheet::Workbook book;
            sheet::Worksheet ws = book.ActiveSheet();
            ws.Cells(3, 1).setValue(QStringLiteral("заголовок"));
            ws.Cells(2, 2).setValue(1.5);
            ASSERT_TRUE(book.SaveAs(path)) << book.lastError().toStdString();
        }
        if (c.sheetDefault > 0.0) {
            // A template's default row height, as the program's own templates have it, its rows
            // without heights of their own.
            std::map<QString, QByteArray> parts;
            QString error;
            ASSERT_TRUE(sheet::ReadZipEntries(path, &parts, &error)) << error.toStdString();
            QByteArray& part = parts[QStringLiteral("xl/worksheets/sheet1.xml")];
            part.replace(QByteArrayLiteral("<sheetFormatPr defaultRowHeight=\"15\"/>"),
                         QByteArrayLiteral("<sheetFormatPr defaultRowHeight=\"12.75\" "
                                           "customHeight=\"1\"/>"));
            part.replace(QByteArrayLiteral(" ht=\"15\" customHeight=\"1\""), QByteArray());
            ASSERT_TRUE(sheet::WriteZipEntries(path, parts, &error)) << error.toStdString();
        }
        sheet::Workbook book;
        ASSERT_TRUE(book.open(path)) << book.lastError().toStdString();
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Rows(2).setRowHeight(15.0);
        ws.Rows(3).setRowHeight(20.25);
        ws.Rows(4).setHidden(true);
        const QString saved = scratchPath(QStringLiteral("сохранена.xlsx"));
        ASSERT_TRUE(book.SaveAs(saved)) << book.lastError().toStdString();

        const double standard = c.sheetDefault > 0.0 ? c.sheetDefault : 15.0;
        const QByteArray part = sheetPart(saved);
        // Row 1 holds nothing, row 4 is hidden: the rows at the default.
        const double expected[] = {standard, 15.0, 20.25, standard};
        for (int r = 1; r <= 4; ++r) {
            const QString row = RowElement(part, r);
            EXPECT_TRUE(row.contains(QStringLiteral(" ht=\"%1\"").arg(expected[r - 1])))
                << r << ' ' << row.toStdString();
            EXPECT_TRUE(row.contains(QStringLiteral(" customHeight=\"1\""))) << row.toStdString();
        }
        EXPECT_TRUE(RowElement(part, 4).contains(QStringLiteral(" hidden=\"1\"")));

        sheet::Workbook back;
        ASSERT_TRUE(back.open(saved)) << back.lastError().toStdString();
        for (int r = 1; r <= 4; ++r) {
            EXPECT_DOUBLE_EQ(back.ActiveSheet().Rows(r).rowHeight(), expected[r - 1]) << r;
        }
        EXPECT_DOUBLE_EQ(back.ActiveSheet().Cells(2, 2).value().number(), 1.5);
    }
}

}  // namespace

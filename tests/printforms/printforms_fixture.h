#pragma once

#include <QDir>
#include <QFile>
#include <functional>

#include "platform/settings/program_folder.h"
#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "printforms/form_frame.h"
#include "tests/calc/calc_fixture.h"

// A made database, a program folder with "Документы", desktop opening off; the forms'
// templates installed from their descriptions as the build makes them.
class PrintFormsTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        shell::SetDesktopOpeningEnabled(false);
        QDir(programFolder()).mkpath(QStringLiteral("Документы"));
    }

    void InstallTemplate(const QString& formName) {
        const QString name = formName + QStringLiteral(" (шаблон)");
        QFile description(SourcePath(QStringLiteral("tools/sheet_templates/forms/") + name +
                                     QStringLiteral(".json")));
        ASSERT_TRUE(description.open(QIODevice::ReadOnly)) << name.toStdString();
        sheet::Workbook book;
        QString error;
        ASSERT_TRUE(sheet::BuildFromDescription(description.readAll(), &book, &error))
            << error.toStdString();
        QDir(programFolder()).mkpath(QStringLiteral("Шаблоны"));
        ASSERT_TRUE(book.SaveAs(
            settings::ProgramPath(QStringLiteral("Шаблоны/") + name + QStringLiteral(".xltx"))));
    }

    // The template as the program opens it.
    sheet::Workbook Template(const QString& formName) {
        InstallTemplate(formName);
        sheet::Workbook book;
        EXPECT_TRUE(book.open(settings::ProgramPath(QStringLiteral("Шаблоны/") + formName +
                                                    QStringLiteral(" (шаблон).xltx"))));
        return book;
    }

    // Prints the form `name` from its installed template and reads back the one file it saved.
    sheet::Workbook PrintAndReadBack(const QString& name,
                                     const std::function<FormFill(sheet::Workbook&)>& fill) {
        InstallTemplate(name);
        const QStringList before = SavedFiles();
        EXPECT_TRUE(PrintForm(name, fill)) << messages().join(u'|').toStdString();
        QStringList added = SavedFiles();
        for (const QString& file : before) {
            added.removeOne(file);
        }
        sheet::Workbook book;
        EXPECT_EQ(added.size(), 1);
        if (added.size() == 1) {
            EXPECT_TRUE(book.open(settings::ProgramPath(QStringLiteral("Документы/") + added.front())));
        }
        return book;
    }

    // The files saved in "Документы".
    QStringList SavedFiles() const {
        return QDir(settings::ProgramPath(QStringLiteral("Документы")))
            .entryList(QDir::Files, QDir::Name);
    }

    static QStringList Texts(const sheet::Worksheet& ws, int row, int lastColumn) {
        QStringList texts;
        for (int c = 1; c <= lastColumn; ++c) {
            texts.append(ws.Cells(row, c).text());
        }
        return texts;
    }
    static sheet::BorderLine Edge(const sheet::Worksheet& ws, int row, int column,
                                  sheet::CellEdge edge) {
        return ws.Cells(row, column).style().border(edge);
    }
};

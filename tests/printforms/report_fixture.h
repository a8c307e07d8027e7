#pragma once

#include <QDir>
#include <QFile>

#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/printout_files.h"
#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "printforms/report_commands.h"
#include "printforms/report_questions.h"
#include "tests/printforms/store_fixture.h"

// The status line of the main window, as a printout leaves it.
class ReportStatusLine : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { text_ = text; }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    QString text_;
};

// The main menu's reports over the small store, with their templates built from the
// descriptions into the program folder, desktop opening recorded and the dialogs' answers
// given by each test.
class ReportTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        SetMainWindowPort(&status_);
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Шаблоны")));
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Документы")));
        shell::SetOpenWatcher([this](const QString& target) {
            shown_ << target;
            return true;
        });
        Run({"update INF set naim='Детский сад №5', famK='Кузнецова', ImK='Ольга', "
             "OtchK='Петровна', famB='Белова', ImB='Анна', famMat='Маркова', ImMat='Инна', "
             "OtchMat='Юрьевна', famP='Петров', [ImP]='Иван', okpo='12345678', "
             "struktur='Пищеблок'"});
        ReportDialogs() = {};
        RegisterReportCommands();
    }
    void TearDown() override {
        shell::SetOpenWatcher({});
        ReportDialogs() = {};
        StoreFixture::TearDown();
    }

    void InstallTemplate(const QString& caption) {
        InstallTemplateNamed(caption + QStringLiteral(" (шаблон)"));
    }
    void InstallTemplateNamed(const QString& name) {
        QFile description(SourcePath(QStringLiteral("tools/sheet_templates/forms/") + name +
                                     QStringLiteral(".json")));
        ASSERT_TRUE(description.open(QIODevice::ReadOnly)) << name.toStdString();
        sheet::Workbook book;
        QString error;
        ASSERT_TRUE(sheet::BuildFromDescription(description.readAll(), &book, &error))
            << error.toStdString();
        ASSERT_TRUE(book.SaveAs(TemplatePath(name)));
    }

    QStringList Files() const {
        return QDir(programFolder() + QStringLiteral("/Документы")).entryList(QDir::Files);
    }

    // Runs the report and reads back the one file it saved.
    sheet::Workbook PrintAndRead(const QString& caption, int argument = 0) {
        const QStringList before = Files();
        EXPECT_TRUE(RunMenuCommand(caption, argument));
        QStringList added = Files();
        for (const QString& file : before) {
            added.removeOne(file);
        }
        sheet::Workbook book;
        EXPECT_EQ(added.size(), 1) << messages().join(u'|').toStdString();
        if (added.size() == 1) {
            lastFile_ = added.front();
            EXPECT_TRUE(book.open(programFolder() + QStringLiteral("/Документы/") + added.front()));
        }
        return book;
    }

    static QString Text(const sheet::Worksheet& ws, int row, int column) {
        return ws.Cells(row, column).text();
    }
    static double Num(const sheet::Worksheet& ws, int row, int column) {
        return ws.Cells(row, column).value().number();
    }

    ReportStatusLine status_;
    QStringList shown_;
    QString lastFile_;
};

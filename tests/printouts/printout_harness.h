#pragma once

#include <QGuiApplication>
#include <functional>
#include <iostream>
#include <vector>

#include "app/printforms_install.h"
#include "app/reference_printouts_install.h"
#include "app/report_period.h"
#include "app/requirement_print_forms_slots.h"
#include "app/requirement_print_slots.h"
#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/printout_files.h"
#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "printforms/report_commands.h"
#include "printforms/report_questions.h"
#include "reference/detail_lists.h"
#include "refprint/shell_hand_overs.h"
#include "requirement/requirement_printouts.h"
#include "requirement_printouts/requirement_sheets.h"
#include "tests/printouts/week_fixture.h"
#include "tests/support/office_pdf.h"
#include "tests/support/printout_fit.h"
#include "tests/support/printout_pages.h"

class PrintoutHarness;

// A printout of the program: its caption (a file name's start, to tell it in a failure), the
// pages it takes on the week and how the menus or a window make it.
struct Printout {
    const char* caption;
    int pages;
    std::function<void(PrintoutHarness&)> make;
};

// The week with every template installed as the build makes them, the printouts' commands and
// slots installed as the program installs them at start, desktop opening recorded, and each
// question a printout asks answered with the week, the store and the first item offered.
class PrintoutHarness : public WeekFixture {
public:
    // What the printout being made is told and answers: Yes unless queued otherwise.
    ui::RecordingPresenter& Presenter() { return *answers_; }

    std::int32_t store_ = 0;
    std::int32_t menuType_ = 0;
    std::int32_t eaterType_ = 0;
    std::int32_t dayMenu_ = 0;
    std::int32_t requirement_ = 0;

protected:
    class StatusLine : public MainWindowPort {
    public:
        void SetStatusText(const QString&) override {}
        void SetProgress(int, int, int) override {}
        void SetProgressValue(int) override {}
    };

    void SetUp() override {
        WeekFixture::SetUp();
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
            GTEST_SKIP() << "no font measuring without a GUI application";
        }
        SetMainWindowPort(&status_);
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Шаблоны")));
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Документы")));
        const QDir forms(SourcePath(QStringLiteral("tools/sheet_templates/forms")));
        for (const QString& file : forms.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            InstallTemplate(file.chopped(5));
        }
        shell::SetOpenWatcher([](const QString&) { return true; });
        ReportDialogs() = {};
        RequirementPrintSlots() = {};
        RegisterReportCommands();
        InstallRequirementSheets(RequirementPrintSlots());
        InstallPrintForms();
        InstallRequirementPrintSlots();
        InstallRequirementPrintFormSlots();
        InstallReferencePrintouts();
        RegisterDetailLists();
        // Every column the list shows.
        SetPrintColumnChooser([](const QStringList&, const QString&) { return true; });

        ReadKitchen();
    }

    // The printouts are made on a copy of `kitchen` from now on, their questions answered with
    // its documents.
    bool UsePrintoutKitchen(Kitchen kitchen) {
        if (!UseKitchen(kitchen)) {
            return false;
        }
        ReadKitchen();
        return true;
    }

    // The ids the printouts hand over and the answers to their questions, from the database.
    void ReadKitchen() {
        store_ = Id(QStringLiteral("select idss from storages order by idss"));
        menuType_ = Id(QStringLiteral("select id_type_menu from day_menu order by ddate"));
        eaterType_ = Id(QStringLiteral("select id from type_eating where id_type_menu=? and "
                                       "status=-1 order by id"),
                        {jet::Value(menuType_)});
        dayMenu_ = Id(QStringLiteral("select id from day_menu order by ddate"));
        requirement_ = Id(QStringLiteral("select idm from menutm where id_day_menu=?"),
                          {jet::Value(dayMenu_)});
        const QDate start = Monday();
        const QDate end = Friday();
        const std::int32_t store = store_;
        ReportDialogs().askPeriod = [=] { return PeriodAnswer{start, end}; };
        ReportDialogs().askStatement = [=] {
            return StatementAnswer{start, end, store, true, true};
        };
        ReportDialogs().askStoreProduct = [=] { return StoreProductAnswer{start, end, store, 0}; };
        ReportDialogs().askStoreDate = [=] { return StoreDateAnswer{store, end}; };
        ReportDialogs().askCostingCard = [=] { return CostingCardAnswer{end, store, true}; };
        ReportDialogs().askChoice = [](const QString&, const std::vector<ChoiceListItem>& items) {
            return items.empty() ? std::nullopt : std::optional<std::int32_t>(items.front().id);
        };
    }
    void TearDown() override {
        shell::SetOpenWatcher({});
        SetPrintColumnChooser({});
        ReportDialogs() = {};
        RequirementPrintSlots() = {};
        WeekFixture::TearDown();
    }

    void InstallTemplate(const QString& name) {
        QFile description(SourcePath(QStringLiteral("tools/sheet_templates/forms/") + name +
                                     QStringLiteral(".json")));
        ASSERT_TRUE(description.open(QIODevice::ReadOnly)) << name.toStdString();
        sheet::Workbook book;
        QString error;
        ASSERT_TRUE(sheet::BuildFromDescription(description.readAll(), &book, &error))
            << error.toStdString();
        ASSERT_TRUE(book.SaveAs(TemplatePath(name)));
    }

    QStringList Documents() const {
        return QDir(programFolder() + QStringLiteral("/Документы")).entryList(QDir::Files);
    }

    // Makes the printout and answers the one file it saved, or an empty text (with a failure).
    QString Make(const Printout& printout) {
        const QStringList before = Documents();
        answers_.emplace(ui::Answer::Yes);
        const ui::ScopedPresenter scoped(*answers_);
        printout.make(*this);
        QStringList added = Documents();
        for (const QString& file : before) {
            added.removeOne(file);
        }
        if (added.size() != 1) {
            ADD_FAILURE() << "made " << added.join(u'|').toStdString() << "; told "
                          << answers_->texts().join(u'|').toStdString();
            return QString();
        }
        EXPECT_TRUE(added.front().startsWith(QString::fromUtf8(printout.caption)))
            << added.front().toStdString();
        return programFolder() + QStringLiteral("/Документы/") + added.front();
    }

    // Each printout of `printouts` reads whole: no text cut, no "###".
    void ExpectEachFits(const std::vector<Printout>& printouts) {
        for (const Printout& printout : printouts) {
            SCOPED_TRACE(printout.caption);
            const QString file = Make(printout);
            if (file.isEmpty()) {
                continue;
            }
            sheet::Workbook book;
            ASSERT_TRUE(book.open(file));
            const QStringList faults = PrintoutFitFaults(book);
            std::cout << "[ FIT      ] " << faults.size() << " | "
                      << QFileInfo(file).fileName().toStdString() << std::endl;
            EXPECT_EQ(faults.join(u'\n'), QString()) << file.toStdString();
        }
    }

    // Each printout of `printouts` takes its pages in the office suite, converted in one run,
    // and its pages read whole there (where poppler reads them).
    void ExpectEachTakesItsPages(const std::vector<Printout>& printouts) {
        const QString office = OfficeProgram();
        if (office.isEmpty()) {
            GTEST_SKIP() << "LibreOffice is not installed";
        }
        QStringList files;
        for (const Printout& printout : printouts) {
            SCOPED_TRACE(printout.caption);
            files << Make(printout);
        }
        const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
        ASSERT_EQ(ConvertToPdf(office, files, pdfFolder, scratchPath(QStringLiteral("office"))),
                  QString());
        for (std::size_t i = 0; i < printouts.size(); ++i) {
            const QString& file = files[qsizetype(i)];
            SCOPED_TRACE(file.toStdString());
            const QString pdf = PdfOf(file, pdfFolder);
            const int pages = PdfPageCount(pdf);
            EXPECT_EQ(pages, printouts[i].pages);
            std::cout << "[ PAGES    ] " << pages << " | "
                      << QFileInfo(file).fileName().toStdString() << std::endl;
            QString error;
            const std::optional<PrintedPdf> printed = ReadPrintedPdf(pdf, &error);
            if (!printed) {
                // Pages that cannot be read are not known to read whole.
                ADD_FAILURE() << "the pages' text cannot be read: " << error.toStdString();
                continue;
            }
            sheet::Workbook book;
            ASSERT_TRUE(book.open(file));
            const QStringList faults = PrintoutPageFaults(book, *printed);
            EXPECT_EQ(faults.join(u'\n'), QString());
        }
    }

    StatusLine status_;
    std::optional<ui::RecordingPresenter> answers_;
};

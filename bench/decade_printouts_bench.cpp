#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <string>

#include "common/message_box.h"
#include "common/printout_files.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "requirement_printouts/new_template_data.h"
#include "requirement_printouts/new_template_sheet.h"
#include "requirement_printouts/products_layout.h"

#include "decade_file.h"
#include "decade_forms.h"
#include "decade_sides.h"
#include "print_forms_direct.h"
#include "requirement_direct.h"
#include "xlsx_difference.h"

// The day's menu-requirement printouts over the ten-year file: the products layout as the
// window's command prints it and the new template (№299) filled and saved, each against its
// hand-written side, which reads the day with plain SQLite statements and writes the cells with
// the xlsx writer.

namespace {

const QString kProductsTemplate = QStringLiteral("Меню-требованиеПродукты");
const QString kNewTemplate = QStringLiteral("Меню-требование№299");

HandFormRequest HandRequest() {
    return {File().dayMenuId, File().requirementId, File().requirementStore};
}

void Prepare() {
    Db();
    InstallTemplate(kProductsTemplate);
    InstallTemplate(kNewTemplate);
    QDir(qEnvironmentVariable("NUTRICON_HOME")).mkpath(QStringLiteral("Документы"));
    shell::SetDesktopOpeningEnabled(false);
}

// The products layout through the printing frame; the path it saved, or empty.
QString ProductsByProgram() {
    ui::RecordingPresenter ok(ui::Answer::Ok);
    ui::ScopedPresenter scope(ok);
    RequirementPrintTarget target;
    target.dayMenuId = File().dayMenuId;
    target.requirementId = File().requirementId;
    target.storeId = File().requirementStore;
    return PrintRequirement(Db(), target, ProductsPrintout(false));
}

bool ProductsByHand(const QString& path) {
    return direct::ProductsDirectly(Db().handle(), HandRequest(), path);
}

// The new template: read, filled from its template and saved.
bool NewTemplateByProgram(const QString& path) {
    const PrintFormOptions options = BenchFormOptions();
    sheet::Workbook book;
    if (!book.open(TemplatePath(kNewTemplate))) {
        return false;
    }
    book.Worksheets(QStringLiteral("Лист1")).Select();
    FillNewTemplate(book, ReadNewTemplateData(Db(), DayFormRequest(), options), options);
    return book.SaveAs(path);
}

bool NewTemplateByHand(const QString& path) {
    return WriteNewTemplateByHand(Db().handle(), QStringLiteral(FORMS_FOLDER), path, HandRequest());
}

// Both sides' files compared once before the timing; false (said) where they differ, as timing
// two different sheets compares nothing. The products layout is laid out for paper and its
// template adds captions, so the numbers and texts it shows are compared; the new template's
// files cell by cell (their values and looks).
bool SameProducts(benchmark::State& state) {
    Prepare();
    static const std::string difference = [] {
        const QString printed = ProductsByProgram();
        const QString hand = File().folder.filePath(QStringLiteral("products-hand.xlsx"));
        if (printed.isEmpty() || !ProductsByHand(hand)) {
            return std::string("a side saved no file");
        }
        const QString found = ShownValuesDifference(printed, hand, true);
        QFile::remove(printed);
        return found.toStdString();
    }();
    return SidesAgree(state, difference);
}

bool SameNewTemplate(benchmark::State& state) {
    Prepare();
    static const std::string difference =
        SavedFormsDifference(NewTemplateByProgram, NewTemplateByHand, QStringLiteral("new"));
    return SidesAgree(state, difference);
}

void BM_DayProducts_Program(benchmark::State& state) {
    if (!SameProducts(state)) {
        return;
    }
    for (auto _ : state) {
        const QString path = ProductsByProgram();
        if (path.isEmpty()) {
            state.SkipWithError("not printed");
            break;
        }
        QFile::remove(path);
    }
}

void BM_DayProducts_HandWritten(benchmark::State& state) {
    if (!SameProducts(state)) {
        return;
    }
    TimeSaving(state, QStringLiteral("products-hand.xlsx"), ProductsByHand);
}

void BM_DayNewTemplate299_Program(benchmark::State& state) {
    if (!SameNewTemplate(state)) {
        return;
    }
    TimeSaving(state, QStringLiteral("new.xlsx"), NewTemplateByProgram);
}

void BM_DayNewTemplate299_HandWritten(benchmark::State& state) {
    if (!SameNewTemplate(state)) {
        return;
    }
    TimeSaving(state, QStringLiteral("new-hand.xlsx"), NewTemplateByHand);
}

}  // namespace

BENCHMARK(BM_DayProducts_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayProducts_HandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayNewTemplate299_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayNewTemplate299_HandWritten)->Unit(benchmark::kMillisecond);

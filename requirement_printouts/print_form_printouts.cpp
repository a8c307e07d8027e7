/*
 * Builds the descriptions of two printouts for PrintRequirement to run: texts, flags and
 * callbacks. Building one touches neither database nor workbook; that work waits in the lambdas,
 * which the frame calls in the order firstStep, fill, finish. A fill reads the settings and the
 * stored figures once, tells of unpriced costs, then writes, signs and lays out the sheet, a
 * second time if the layout asks for a smaller scale.
 */
#include "requirement_printouts/print_form_printouts.h"

#include <functional>
#include <memory>
#include <optional>

#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/unpriced_note.h"
#include "platform/sheet/workbook.h"
#include "requirement_printouts/new_template_data.h"
#include "requirement_printouts/new_template_paper.h"
#include "requirement_printouts/new_template_sheet.h"
#include "requirement_printouts/official_form_data.h"
#include "requirement_printouts/official_form_paper.h"
#include "requirement_printouts/official_form_sheet.h"
#include "requirement_printouts/print_settings.h"
#include "requirement_printouts/signatures.h"

namespace {

// Fills the form and lays it out by `fillAndLay` (laid out for no more than the scale it is given,
// answering the smaller one its signatures shrank the sheet to at the user's large sizes). Where
// they did, the form is filled afresh and laid out for that scale; should the template no longer
// open, the first layout, whole if less compact, stands.
void FillAndLayForItsScale(RequirementPrintRun& run,
                           const std::function<std::optional<int>(int shrinksTo)>& fillAndLay) {
    // The first pass may use the full scale. If it answers 85, say, the template is reopened and
    // the second pass is laid out for at most 85; that pass's own answer is dropped, so there is
    // no third.
    constexpr int kWholeScale = 100;
    // The order of the test matters: without a shrunk scale the filled book must not be reopened,
    // as that would throw the first pass away. Reopening is needed because that pass has already
    // written into the sheet.
    if (const std::optional<int> shrunk = fillAndLay(kWholeScale);
        shrunk && OpenRequirementTemplate(run.workbook, run.workbook.path())) {
        fillAndLay(*shrunk);
    }
}

// The price mode comes from the caller because the forms differ: the new template passes what its
// first step found, the official form passes 0.
PrintFormRequest RequestOf(const RequirementPrintRun& run, int priceMode) {
    PrintFormRequest request;
    request.dayMenuId = run.target.dayMenuId;
    request.requirementId = run.target.requirementId;
    request.storeId = run.target.storeId;
    request.menuTypeStatus = run.menuTypeStatus;
    request.priceMode = priceMode;
    return request;
}

// The day menu's price mode; the cards' plan prices (2) cannot price a requirement and give way
// to the products' plan prices (1), which the user is told.
int RequirementPriceMode(jet::Database& database, std::int32_t dayMenuId) {
    const int mode = LookupValue(database, QStringLiteral("select filtr from day_menu where id=?"),
                                 {dayMenuId}, QStringLiteral("filtr"))
                         .toInt();
    if (mode != 2) {
        return mode;
    }
    ui::MsgBox(QStringLiteral("В Меню на день установлен расчет цен по плановым ценам "
                              "технологических карт, однако данный тип расчета цен неприменим "
                              "для меню-требования. Расчет цен будет выполнен по плановым ценам "
                              "продуктов."),
               ui::Icon::Information);
    return 1;
}

}  // namespace

PrintFormOptions ReadPrintFormOptions(bool gross) {
    const LayoutSettings settings = ReadLayoutSettings(QStringLiteral("8"));
    PrintFormOptions options;
    options.fontSize = settings.general;
    // An empty text, whether stored so or missing, leaves the size PrintFormOptions starts with.
    if (!settings.allPortions.isEmpty()) {
        options.quantityFontSize = settings.allPortions;
    }
    options.totalFontSize = settings.totals;
    options.portionLayout = settings.portionQuantity ? 1 : 0;
    options.repeatHeader = HeadingRepeatedOnEachPage();
    options.roundingDigits = StoredRoundingDigits();
    options.gross = gross;
    return options;
}

RequirementPrintout NewTemplatePrintout(bool notMsg, bool printBrut) {
    RequirementPrintout printout;
    printout.templateName = QStringLiteral("Меню-требование№299");
    printout.filePrefix = QStringLiteral("Меню-требование на ");
    printout.missingTemplateEnding = QStringLiteral(". Печать невозможна.");
    printout.notMsg = notMsg;
    printout.notMsgHidesBothBoxes = true;
    // Carries the mode from firstStep to fill. The two are separate closures that outlive this
    // function, so a captured copy would stay 0 in fill and a reference to a local would dangle;
    // the shared pointer also holds when the printout is copied.
    auto priceMode = std::make_shared<int>(0);
    printout.firstStep = [priceMode](jet::Database& database,
                                     const RequirementPrintTarget& target) {
        *priceMode = RequirementPriceMode(database, target.dayMenuId);
        return true;
    };
    printout.fill = [priceMode, printBrut](RequirementPrintRun& run) {
        const PrintFormOptions options = ReadPrintFormOptions(printBrut);
        const NewTemplateData data =
            ReadNewTemplateData(run.database, RequestOf(run, *priceMode), options);
        // Told outside fillAndLay, so a second pass does not repeat the message.
        TellUnpricedCosts(data.costs.unpriced);
        const auto fillAndLay = [&](int shrinksTo) {
            const NewTemplatePositions at = FillNewTemplate(run.workbook, data, options);
            // Filling comes first because it yields the rows the signatures and the layout are
            // placed by; the layout comes last because the signatures can shrink the sheet.
            PutSignatures(run.database, run.workbook, at.lastProductRow() - 1);
            return LayNewTemplateOnPaper(run.workbook.ActiveSheet(), at,
                                         NewTemplateChosenPoints(options), shrinksTo);
        };
        FillAndLayForItsScale(run, fillAndLay);
    };
    printout.finish = [](RequirementPrintRun& run) {
        run.workbook.ActiveSheet().Cells(3, 17).Select();
    };
    return printout;
}

// notMsgHidesBothBoxes stays false here, so even with notMsg a failed save still raises its box.
RequirementPrintout OfficialFormPrintout(bool notMsg, bool printBrut) {
    RequirementPrintout printout;
    printout.templateName = QStringLiteral("Меню-требование (ОКУД 0504202)");
    printout.filePrefix = QStringLiteral("Меню-требование (ОКУД 0504202) на ");
    printout.missingTemplateEnding = QStringLiteral(". Печать невозможна");
    printout.notMsg = notMsg;
    // The settings are read when the form is filled, not when the printout is built, so what a
    // first step has just stored takes effect.
    printout.fill = [printBrut](RequirementPrintRun& run) {
        const PrintFormOptions options = ReadPrintFormOptions(printBrut);
        const OfficialFormData data =
            ReadOfficialFormData(run.database, RequestOf(run, 0), options);
        TellUnpricedCosts(data.costs.unpriced);
        const auto fillAndLay = [&](int shrinksTo) {
            const OfficialFormPositions at = FillOfficialForm(run.workbook, data, options);
            PutSignatures(run.database, run.workbook, at.E - 1);
            return LayOfficialFormOnPaper(run.workbook, at, shrinksTo);
        };
        FillAndLayForItsScale(run, fillAndLay);
    };
    printout.finish = [](RequirementPrintRun& run) {
        // Cells takes the row first, so this is M4.
        run.workbook.ActiveSheet().Cells(4, 13).Select();
    };
    return printout;
}

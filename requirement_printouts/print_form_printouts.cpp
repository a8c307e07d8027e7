#include "requirement_printouts/print_form_printouts.h"

#include <memory>

#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/unpriced_note.h"
#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/sheet/workbook.h"
#include "requirement_printouts/new_template_data.h"
#include "requirement_printouts/new_template_sheet.h"
#include "requirement_printouts/official_form_data.h"
#include "requirement_printouts/official_form_sheet.h"
#include "requirement_printouts/print_settings.h"
#include "requirement_printouts/signatures.h"

namespace {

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
        TellUnpricedCosts(data.costs.unpriced);
        const NewTemplatePositions at = FillNewTemplate(run.workbook, data, options);
        PutSignatures(run.database, run.workbook, at.lastProductRow() - 1);
        sheet::Worksheet ws = run.workbook.ActiveSheet();
        // The products' numbers, names and units.
        constexpr int kRowNamesRight = 8;
        paper::RepeatRowNamesAcross(ws, kRowNamesRight, at.lastProductRow() - 1);
        // A strip begins only with a dish or the totals, so that no dish's heading prints cut;
        // a group's heading over dishes of two strips is written on each.
        paper::BreakStripsBetweenBlocks(ws, at.L - 1, NewTemplateStripStarts(ws, at));
        // As small as reads, the strips hold more of the products on a page.
        paper::PrintWrittenStripsAtReadableScale(ws, at.L - 1);
        paper::SplitCaptionsAtColumnBreaks(ws, at.d + 12, at.d + 12);
        KeepRoomForNewTemplateCodes(ws, at.L - 1);
        // The head's rows added right of them push the products down; it is placed on the first
        // page as the breaks end it.
        const int added = KeepNewTemplateHeadRightOfRowNames(ws, at);
        // A product's name stands over its two rows: they share a page. The working rows above
        // them are gone.
        constexpr int kRemovedRows = 3;
        for (int k = 0; k < at.productCount; ++k) {
            const int row = at.productRow(k) - kRemovedRows + added;
            paper::KeepRowsOnOnePage(ws, row, row + 1);
        }
        // The signatures on the page of the last product, whose two rows end two rows above.
        const int last = at.lastProductRow() + added;
        paper::KeepRowsOnOnePage(ws, last - 4, last + 8);
        KeepNewTemplateCodesOnFirstPage(ws, at.L);
        // Last, as the code box may have widened a column of the first strip.
        KeepSignatureGroupsInTheirStrips(ws, last - 1, kRowNamesRight - 1, at.L - 1);
    };
    printout.finish = [](RequirementPrintRun& run) {
        run.workbook.ActiveSheet().Cells(3, 17).Select();
    };
    return printout;
}

RequirementPrintout OfficialFormPrintout(bool notMsg, bool printBrut) {
    RequirementPrintout printout;
    printout.templateName = QStringLiteral("Меню-требование (ОКУД 0504202)");
    printout.filePrefix = QStringLiteral("Меню-требование (ОКУД 0504202) на ");
    printout.missingTemplateEnding = QStringLiteral(". Печать невозможна");
    printout.notMsg = notMsg;
    printout.fill = [printBrut](RequirementPrintRun& run) {
        const PrintFormOptions options = ReadPrintFormOptions(printBrut);
        const OfficialFormData data =
            ReadOfficialFormData(run.database, RequestOf(run, 0), options);
        TellUnpricedCosts(data.costs.unpriced);
        const OfficialFormPositions at = FillOfficialForm(run.workbook, data, options);
        PutSignatures(run.database, run.workbook, at.E - 1);
        sheet::Worksheet ws = run.workbook.ActiveSheet();
        // The products' names, codes and units, the key column gone.
        constexpr int kRowNamesRight = 7;
        paper::RepeatRowNamesAcross(ws, kRowNamesRight, at.E - 1);
        paper::PrintStripsAtReadableScale(ws, at.L - 1);
        const int added = KeepOfficialHeadRightOfRowNames(ws, at.T);
        // The form's pages are set by its header copies; the signatures end the last one.
        paper::FitBrokenPagesToHeight(ws, at.L - 1);
        // The captions under the signature lines read at that scale too; their rows grow, so the
        // pages are fitted again.
        paper::RaiseTextBelowReadable(ws, at.L - 1);
        paper::FitBrokenPagesToHeight(ws, at.L - 1);
        KeepOfficialHeadOnFirstPage(ws, at.L - 1);
        // Last, as the head may have widened a column of the first strip.
        KeepSignatureGroupsInTheirStrips(ws, at.E - 1 + added, kRowNamesRight - 1, at.L - 1);
    };
    printout.finish = [](RequirementPrintRun& run) {
        run.workbook.ActiveSheet().Cells(4, 13).Select();
    };
    return printout;
}

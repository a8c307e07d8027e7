#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/jet/recordset.h"
#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/paper/sheet_plan.h"
#include "requirement_printouts/cook_layout.h"
#include "requirement_printouts/cook_writer.h"
#include "requirement_printouts/print_settings.h"
#include "requirement_printouts/signatures.h"

namespace {

// "<institution>, <unit>": the organisation card's name on one line and its structural unit,
// the template's `caption` where the card names no unit; the caption alone without a card.
QString KitchenCaption(jet::Database& database, const QString& caption) {
    jet::Recordset inf = database.OpenRecordset(QStringLiteral("select naim, struktur from INF"));
    if (inf.EOF_()) {
        return caption;
    }
    const QString name =
        inf.value(0).toString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")).trimmed();
    const QString unit = inf.value(1).toString().trimmed();
    QStringList parts;
    if (!name.isEmpty()) {
        parts << name;
    }
    parts << (unit.isEmpty() ? caption : unit);
    return parts.join(QStringLiteral(", "));
}

}  // namespace

void CookWriter::FinishDocument(RequirementPrintRun& run) {
    sheet::Workbook& book = run.workbook;
    const int c = codeColumn_;
    const int n = static_cast<int>(categories_.size());
    // The units wrap within their two columns.
    ws_.Range(kCaptionRow, 8, lastProductRow_, 9).setWrapText(true);
    // The columns fit the captions above the table and the numbers, portions, outputs and
    // pairs of the dish area, the totals over all categories with them; the names and the
    // heading, which wrap, do not widen them.
    ws_.Range(1, 1, kCaptionRow - 1, c + n).AutoFit();
    ws_.Range(kNumberRow, kFirstDishColumn, lastProductRow_, lastColumn_).AutoFit();
    if (c > kFirstDishColumn) {
        ws_.Columns(kFirstDishColumn, c - 1).setColumnWidth(5.5);
        // A quantity wider than that widens its column rather than showing "###".
        paper::WidenToContent(ws_.Range(kNumberRow, kFirstDishColumn, lastProductRow_, c - 1));
    }
    for (const sheet::CellRect& heading : headings_) {
        paper::WrapHeadingWhole(
            ws_.Range(heading.top, heading.left, heading.bottom, heading.right));
    }
    // The kitchen's document names its institution, not only the kitchen.
    sheet::Range kitchen = ws_.Cells(1, 2);
    kitchen.setValue(KitchenCaption(run.database, kitchen.text()));
    jet::Recordset dayMenu = run.database.OpenRecordset(
        QStringLiteral("select nom from day_menu where id=?"), {jet::Value(run.target.dayMenuId)});
    const QString number = dayMenu.EOF_() ? QString() : dayMenu.value(0).toString();
    sheet::Range title = ws_.Cells(2, 3);
    title.setValue(QStringLiteral("МЕНЮ-ТРЕБОВАНИЕ №") + number + QStringLiteral(" на ") +
                   run.date.toString(QStringLiteral("dd.MM.yyyy")));
    title.setHorizontalAlignment(sheet::HAlign::Center);
    title.font().setBold(true);
    ws_.Select();
    const int signatureTop = lastProductRow_ + 4;
    PutSignatures(run.database, book, signatureTop);
    int lastColumn = ws_.LastCell().column();
    // The text the user sized prints at a readable size: the general size, the one of the
    // quantities for all portions and the one of the totals.
    const double chosen = ChosenTablePoints(FontSizePoints(settings_.general), allPortionsPoints_,
                                            FontSizePoints(settings_.totals));
    // On a day of few dishes the signatures side by side under the table reach past its columns:
    // those narrow as far as their texts let them where the page turned would otherwise hold the
    // sheet only smaller than its text reads, so that the table is not laid in strips for them.
    if (lastColumn > lastColumn_) {
        constexpr int kSignaturesLeft = 2;
        sheet::PageSetup turned = ws_.pageSetup();
        turned.landscape = true;
        const double scale =
            paper::SmallestReadablePercent(paper::SmallestTextPoints(ws_, lastColumn), chosen);
        const double room = paper::StripRoom(turned, scale / 100.0) -
                            paper::PrintedColumns::AsTheOfficeProgramPrints(ws_, lastColumn)
                                .sum(1, kSignaturesLeft - 1);
        paper::NarrowBlockPastTable(
            ws_, lastColumn_,
            {signatureTop, kSignaturesLeft, signatureTop + kSignatureRows - 1, lastColumn}, room);
    }
    paper::FitPagesAcrossReadably(ws_, lastColumn, chosen);
    // On one page across, at the scale the columns fit at as the office program draws them: the
    // raise of the template's smaller captions below reckons by the size they print at there.
    paper::PrintOnePageAcrossAtOwnScale(ws_, lastColumn);
    paper::RepeatRowNamesAcross(ws_, kFirstDishColumn - 1, signatureTop);
    const bool strips = ws_.pageSetup().repeatColumns.has_value();
    if (strips) {
        // Every strip repeats the products' names, the kitchen's caption with them: it wraps
        // within them rather than running past their edge.
        sheet::Range caption = ws_.Range(1, 2, 1, kFirstDishColumn - 1);
        caption.Merge();
        caption.setWrapText(true);
        // The signatures stand whole on the first strip, right of the products' names, and a
        // strip begins only with a dish past them, the products' codes or their totals.
        StackSignatureGroups(ws_, signatureTop, kFirstDishColumn - 2);
        // Stacked, they no longer reach the columns their right group stood in: on a small day
        // the strips are laid over the table and the block alone, and may be one.
        lastColumn = std::max(lastColumn_, kFirstDishColumn + kStackedSignatureColumns - 1);
        // At a large general size the captions and names are wider than the columns they stand
        // in: the strips are laid with the room they take.
        const sheet::CellRect block{signatureTop, kFirstDishColumn,
                                    signatureTop + kStackedSignatureRows - 1,
                                    kFirstDishColumn + kStackedSignatureColumns - 1};
        paper::WidenBlockToTexts(ws_, block);
        paper::StripParts parts;
        parts.starts = dishStarts_;
        parts.starts.push_back(c);
        parts.starts.push_back(c + 1);
        parts.firstWhole = kStackedSignatureColumns;
        paper::BreakStripsBetweenBlocks(ws_, lastColumn,
                                        paper::StripStarts(ws_, lastColumn, parts, chosen), chosen);
        // "Наименование блюд" and the groups' names, written once over all their dishes, are
        // written again on each strip they reach.
        paper::SplitCaptionsAtColumnBreaks(ws_, kCaptionRow, kGroupRow);
        // The signatures end the document: on the last strip, under the table's last rows there,
        // or where that strip is too full, beside its last groups on a strip of their own.
        paper::EndWithBlockOnLastStrip(
            ws_, lastColumn, kGroupRow,
            {signatureTop, kFirstDishColumn, signatureTop + kStackedSignatureRows - 1,
             kFirstDishColumn + kStackedSignatureColumns - 1});
    }
    // The title centred over the dish area, or where the sheet prints in strips, over the
    // products' names that begin every strip, so that it reads whole on the first page.
    sheet::Range titleArea = ws_.Range(2, 3, 3, strips ? kFirstDishColumn - 1 : c);
    titleArea.Merge();
    titleArea.setWrapText(strips);
    // The last product and the signatures under it print on one page (the sheet a little
    // smaller where they are taller than a page).
    const int signatureRows = strips ? kStackedSignatureRows : kSignatureRows;
    paper::ScaleToKeepRowsOnOnePage(ws_, signatureTop - 5, signatureTop + signatureRows - 1,
                                    lastColumn, chosen);
    // What would still print too small to read is raised (the template's captions, smaller
    // than the user's sizes, and the signatures moved past the table's columns).
    const int printedTo = strips ? ws_.LastCell().column() : lastColumn;
    paper::RaiseTextBelowReadable(ws_, printedTo);
    // A figure raised widens its column: the strips still fit their page.
    if (strips) {
        paper::FitWrittenStripsToPage(ws_, lastColumn);
    }
    // So is the page's footer, before the rows are kept on pages by the room it leaves.
    paper::RaiseHeaderFooterBelowReadable(ws_, printedTo);
    // Each product's two rows on one page, its name beside its figures; the signatures on the
    // page of the last product, whose two rows end four rows above.
    paper::RowParts down;
    for (int r = kFirstProductRow; r < signatureTop - 5; r += 2) {
        down.blockStarts.push_back(r);
    }
    down.blocksLast = signatureTop - 6;
    down.endFrom = {signatureTop - 5};
    down.end = signatureTop + signatureRows - 1;
    paper::LayDown(ws_, lastColumn, down);
    book.Worksheets(QStringLiteral("Лист1")).Delete();
    ws_.Cells(4, 13).Select();
}

RequirementPrintout CookPrintout(bool notMsg, bool printBrut) {
    RequirementPrintout printout;
    printout.templateName = QStringLiteral("Меню-требование");
    printout.filePrefix = QStringLiteral("Меню-требование для повара на ");
    printout.missingTemplateEnding = QStringLiteral(". Печать невозможна");
    printout.notMsg = notMsg;
    // The table fills before the frame's "100%", the document after it.
    auto writer = std::make_shared<std::unique_ptr<CookWriter>>();
    printout.fill = [writer, printBrut](RequirementPrintRun& run) {
        *writer = std::make_unique<CookWriter>(run, printBrut);
        (*writer)->FillTable();
    };
    printout.finish = [writer](RequirementPrintRun& run) { (*writer)->FinishDocument(run); };
    return printout;
}

#pragma once

#include <cstdint>
#include <functional>

#include <QString>

class frmSprav;
class QTreeWidget;
class QTreeWidgetItem;

// The record, deletion, import and printout routines of the reference window that other
// subsystems provide. Each registers its routine here; a slot nobody has filled does nothing.
struct ReferenceSeams {
    using WindowCommand = std::function<void(frmSprav&)>;
    using ListCommand = std::function<void(frmSprav&, QTreeWidget*)>;

    // Records: add (refreshes itself), edit, copy, open the editor of the mode.
    WindowCommand AddRecord;
    ListCommand EditRecord;
    ListCommand CopyRecord;
    ListCommand OpenRecordEditor;
    // Fills the detail list for a master row, keeping its query in DetailSource.
    std::function<void(frmSprav&, QTreeWidgetItem*)> FillDetailList;
    // Bulk copies of the selected rows.
    WindowCommand CopyReplacementsToProduct;
    WindowCommand CopyOutputsToEaterType;
    WindowCommand CopySeasonLossesToProduct;
    WindowCommand CopyPlanDayOrRecipe;
    std::function<void(frmSprav&, std::int32_t eaterTypeId)> CopyNormsToEaterType;
    // 0 up, 1 down.
    std::function<void(frmSprav&, int direction)> MoveRowUpDown;
    // A menu-requirement from a day menu, a receipt from an order.
    WindowCommand DeriveDocument;

    // Deletion and import.
    ListCommand DeleteRows;
    WindowCommand DeleteAllNormsOfEaterType;
    WindowCommand DeleteWholePlanMenu;
    // The import window, shown modally for RefKind.
    WindowCommand ShowImportWindow;

    // Printouts and recalculations.
    WindowCommand bPrint_Click;
    WindowCommand sper;
    WindowCommand IncludeAllVitamins;  // ВключитьВитаминыВсе
    WindowCommand FillVitaminJournal;
    // Runs the printout registered under `caption` with what the window hands it over.
    std::function<void(frmSprav&, const QString& caption, int argument)> RunPrintout;
};

ReferenceSeams& ReferenceWindowSeams();

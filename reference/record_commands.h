#pragma once

#include <QString>
#include <cstdint>
#include <vector>


class frmSprav;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The record commands of the reference window: adding, editing, copying, deriving documents,
// the bulk copies and the row moves. RegisterRecordCommands puts them into the window's seams.
void RegisterRecordCommands();

void OpenRecordEditor(frmSprav& window, QTreeWidget* list);
void AddRecord(frmSprav& window);
void EditRecord(frmSprav& window, QTreeWidget* list);
void CopyRecord(frmSprav& window, QTreeWidget* list);
void DeriveDocument(frmSprav& window);
void CopyReplacementsToProduct(frmSprav& window);
void CopyOutputsToEaterType(frmSprav& window);
void CopyNormsToEaterType(frmSprav& window, std::int32_t source);
void CopySeasonLossesToProduct(frmSprav& window);
void CopyPlanDayOrRecipe(frmSprav& window);
void MoveRowUpDown(frmSprav& window, int direction);

// Offers to write off expired lots and, when a write-off was made, shows it in the document
// editor with the window in mode 25 meanwhile; `mode` is the window's own mode.
void OfferExpiredWriteOff(frmSprav& window, int mode, bool keepRecordId);
// Opens the menu-requirement of day menu `dayMenuId`: the stored one `requirementId` (0: none),
// a new one, or one the user picks in a dialog over `parent`. Both ids are published for the
// menu-requirement window (RequirementDayMenuId, CurrentRecordId). False when nothing was
// opened.
bool OpenDayMenuRequirement(QWidget* parent, std::int32_t dayMenuId, std::int32_t requirementId);

// Helpers the commands share.
namespace record_rows {
// The record id in the row's last column, read as "0" + text; 0 when it is no number.
std::int32_t HiddenId(const QTreeWidgetItem* row);
// The list's selected current row, or none.
QTreeWidgetItem* SelectedRow(const QTreeWidget* list);
// Makes the first top-level row whose id is `id` the only selected row; none when not found.
QTreeWidgetItem* SelectRowWithId(QTreeWidget* list, std::int32_t id);
// Chooses the filter entry with item data `data` (the last one when `last`, else the first).
bool ChooseFilterEntry(frmSprav& window, std::int32_t data, bool last = false);
// Opens the prerequisite reference `mode`, handing it this window's filter position.
void OpenPrerequisite(frmSprav& window, int mode);
}  // namespace record_rows

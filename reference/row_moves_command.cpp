// Moving the selected meal or planned day one place up or down.
#include <QTreeWidget>

#include "common/app_database.h"
#include "common/message_box.h"
#include "reference/frm_sprav.h"
#include "reference/record_commands.h"
#include "reference/reference_modes.h"
#include "reference/row_moves.h"

using namespace record_rows;

void MoveRowUpDown(frmSprav& window, int direction) {
    const int mode = window.WindowMode();
    if (mode != ref_mode::Meals && mode != ref_mode::PlanDays) {
        return;
    }
    QTreeWidget* master = window.MasterList();
    if (window.focusWidget() != master) {
        return;
    }
    QTreeWidgetItem* row = SelectedRow(master);
    if (row == nullptr) {
        ui::MsgBox(QStringLiteral("Не выделена строка. Сначала выделите строку, которую нужно "
                                  "переместить."),
                   ui::Icon::Warning);
        return;
    }
    const int position = master->indexOfTopLevelItem(row);
    const int neighbour = direction == 0 ? position - 1 : position + 1;
    if (position < 0 || neighbour < 0 || neighbour >= master->topLevelItemCount()) {
        return;
    }
    const std::int32_t a = HiddenId(row);
    const std::int32_t b = HiddenId(master->topLevelItem(neighbour));
    try {
        if (mode == ref_mode::Meals) {
            SwapMeals(AppDatabase(), a, b);
        } else {
            SwapPlanDayNames(AppDatabase(), a, b);
        }
    } catch (const jet::Error& error) {
        ui::MsgBox(QStringLiteral("Строка не перемещена: ") + error.description(),
                   ui::Icon::Warning);
        return;
    }
    window.ref();
    master->setFocus();
    if (neighbour < master->topLevelItemCount()) {
        frmSprav::SelectOnly(master, master->topLevelItem(neighbour));
    }
}

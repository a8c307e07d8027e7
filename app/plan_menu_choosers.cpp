#include "app/plan_menu_choosers.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "app/frm_input.h"
#include "common/program_variables.h"
#include "common/shared_state.h"
#include "planmenu/frm_pm_choosers.h"

namespace {

// The choice dialog of `kind` offering `offered`, `proposedId` (else the first) preselected.
MenuTypeChoice ChooseInDialog(int kind, const QString& caption,
                              const std::vector<ChoiceListItem>& offered, std::int32_t proposedId) {
    RefKind = kind;
    frmInput dialog(QApplication::activeWindow());
    for (const ChoiceListItem& item : offered) {
        dialog.Cm1->addItem(item.text, item.id);
    }
    if (!offered.empty()) {
        const int index = dialog.Cm1->findData(proposedId);
        dialog.Cm1->setCurrentIndex(index >= 0 ? index : 0);
    }
    InputChoiceId = -1;
    dialog.setWindowTitle(caption);
    dialog.Frame2->setVisible(true);
    dialog.Frame1->setVisible(false);
    dialog.bPrint->setText(QStringLiteral("OK"));
    DialogConfirmed = 0;
    dialog.exec();
    return {DialogConfirmed == -1, InputChoiceId};
}

}  // namespace

void InstallPlanMenuDayCopyChoosers() {
    DayCopyChoosers().chooseMenu = [](const std::vector<ChoiceListItem>& offered,
                                      std::int32_t proposedId) {
        return ChooseInDialog(6, QStringLiteral("Выберите план-меню куда копировать"), offered,
                              proposedId);
    };
    DayCopyChoosers().chooseDay = [](const std::vector<ChoiceListItem>& offered,
                                     std::int32_t proposedId) {
        return ChooseInDialog(1, QStringLiteral("Выберите, в какой день копировать"), offered,
                              proposedId);
    };
}

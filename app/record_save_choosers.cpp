#include "app/record_save_choosers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "app/frm_input.h"
#include "common/program_variables.h"
#include "common/shared_state.h"
#include "recordcard/record_save.h"

namespace {

// One choice from `offered` in the choice dialog laid out as dialog kind `layoutKind`; the first
// item proposed.
MenuTypeChoice ChooseOne(const std::vector<ChoiceListItem>& offered, int layoutKind,
                         const QString& caption, const QString& frameCaption) {
    InputChoiceId = -1;
    RefKind = layoutKind;
    frmInput dialog;
    for (const ChoiceListItem& item : offered) {
        dialog.Cm1->addItem(item.text, item.id);
    }
    if (dialog.Cm1->count() > 0) {
        dialog.Cm1->setCurrentIndex(0);
    }
    dialog.setWindowTitle(caption);
    dialog.Frame2->setTitle(frameCaption);
    dialog.Frame2->show();
    dialog.Frame1->hide();
    dialog.bPrint->setText(QStringLiteral("OK"));
    RefKind = 1;
    DialogConfirmed = 0;
    dialog.exec();
    return MenuTypeChoice{DialogConfirmed == -1, InputChoiceId};
}

}  // namespace

void InstallRecordSaveChoosers() {
    SetEaterTypeSourceChooser([](const std::vector<ChoiceListItem>& offered) {
        return ChooseOne(offered, 7,
                         QStringLiteral("Добавление (копирование) типа довольствующихся"),
                         QStringLiteral("Выберите тип довольствующегося:"));
    });
    SetPlanMenuSourceChooser([](const std::vector<ChoiceListItem>& offered) {
        return ChooseOne(offered, 1, QStringLiteral("Выбор плана-меню"), QString());
    });
}

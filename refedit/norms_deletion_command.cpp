#include "refedit/norms_deletion_command.h"

#include <QComboBox>
#include <QTreeWidget>

#include "common/app_database.h"
#include "common/engine_error_text.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "platform/jet/error.h"
#include "refedit/norms_bulk_deletion.h"
#include "reference/frm_sprav.h"

void DeleteAllNormsOfEaterType(frmSprav& window) {
    QComboBox* filter = window.FilterCombo();
    const std::optional<std::int32_t> eaterType = window.FilterValue();
    if (filter->currentIndex() < 0 || !eaterType) {
        ui::MsgBox(QStringLiteral("Не выбран тип довольствующихся."), ui::Icon::Warning);
        return;
    }
    const QString name = filter->itemText(filter->currentIndex());
    if (ui::MsgBox(QStringLiteral("Удалить нормы для типа довольствующего  \"") + name +
                       QStringLiteral("\" полностью? Внимание: отменить удаление будет "
                                      "невозможно, все данные придется вводить заново. "
                                      "Продолжить?"),
                   ui::Icon::Question, ui::Buttons::OkCancel) != ui::Answer::Ok) {
        return;
    }
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Идет удаление норм питания..."));
    try {
        DeleteNormsOfEaterType(AppDatabase(), *eaterType);
    } catch (const jet::Error& error) {
        ui::MsgBox(UnexpectedErrorMessage(error), ui::Icon::Critical);
        return;
    }
    window.ref();
    const QTreeWidgetItem* current = window.MasterList()->currentItem();
    if (current != nullptr && current->isSelected()) {
        window.FillDetailList();
    }
}

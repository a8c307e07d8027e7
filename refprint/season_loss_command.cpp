#include "refprint/season_loss_command.h"

#include <QComboBox>
#include <QTreeWidget>

#include "common/app_database.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "platform/sheet/workbook.h"
#include "reference/frm_sprav.h"
#include "refprint/print_save.h"
#include "refprint/print_templates.h"
#include "refprint/season_loss_printout.h"

void PrintSeasonLosses(frmSprav& window) {
    if (CountRecords(AppDatabase(), QStringLiteral("select * from sezon")) == 0) {
        ui::MsgBox(QStringLiteral("Справочник пуст. Печать невозможна."), ui::Icon::Warning);
        return;
    }
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral("Печатать справочник \"Сезонные проценты потерь\" по продуктам? \"Да\" - "
                       "по всем, \"Нет\" - по выбранному, \"Отмена\" - не печатать."),
        ui::Icon::Question, ui::Buttons::YesNoCancel, {}, ui::DefaultButton::Second);
    if (answer == ui::Answer::Cancel) {
        return;
    }
    const bool allProducts = answer == ui::Answer::Yes;
    if (!allProducts && window.MasterList()->topLevelItemCount() == 0) {
        ui::MsgBox(QStringLiteral("У выбранного продукта нет данных. Печать невозможна."),
                   ui::Icon::Warning);
        return;
    }
    const QString templateName = QStringLiteral("Справочник Сезонные проценты потерь (шаблон)") +
                                 (allProducts ? QStringLiteral(" все") : QString());
    bool missing = false;
    if (!ConfirmPrintTemplate(ref_mode::SeasonLosses, templateName, &missing)) {
        return;
    }
    CurrentMainWindowPort().SetStatusText(
        QStringLiteral("Идет создание печатной формы справочника."));
    sheet::Workbook book;
    OpenPrintTemplate(book, templateName);
    const QComboBox* filter = window.FilterCombo();
    const QString chosen =
        filter->currentIndex() >= 0 ? filter->itemText(filter->currentIndex()) : QString();
    sheet::Worksheet ws = book.ActiveSheet();
    WriteSeasonLossHeader(
        ws, allProducts || chosen.isEmpty() ? QString() : QStringLiteral("Продукт: ") + chosen);
    FillSeasonLossTable(
        AppDatabase(), book,
        allProducts ? std::nullopt : std::optional<std::int32_t>(window.FilterValue().value_or(0)));
    SavePrintout(book,
                 allProducts
                     ? QStringLiteral("Справочник \"Сезонные проценты потерь\" все")
                     : QStringLiteral("Справочник \"Сезонные проценты потерь\" по продукту ") +
                           filter->currentText().remove(QLatin1Char(':')),
                 QStringLiteral("справочника "));
}

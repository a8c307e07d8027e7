/*
 * Runs two commands that write to the application database: one recalculates the chemistry of
 * cards, the other sets which vitamins enter the calculations. Both put a three-way question first
 * and change nothing on Cancel. They then do the work through AppDatabase() and call ref() so that
 * the window shows the new data. An exit before that point, such as a missing selection or a
 * caught database error, leaves the window unrefreshed.
 */
#include "refprint/card_chemistry_command.h"

#include <QTreeWidget>
#include <cstdint>

#include "calc/card_nutrition.h"
#include "common/app_database.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/ref_mode.h"
#include "common/save_error_message.h"
#include "common/skipped_error.h"
#include "db/vitamin_list.h"
#include "reference/frm_sprav.h"
#include "refprint/card_chemistry.h"

void sper(frmSprav& window) {
    const int mode = window.WindowMode();
    if (mode != ref_mode::Recipes && mode != ref_mode::TechCards) {
        return;
    }
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral("Рассчитывать химический состав всех блюд? \"Да\" - все блюда, \"Нет\" - "
                       "выделенное блюдо, \"Отмена\" - не рассчитывать."),
        ui::Icon::Question, ui::Buttons::YesNoCancel);
    if (answer == ui::Answer::Cancel) {
        return;
    }
    CardRecalcTally tally;
    if (answer == ui::Answer::Yes) {
        tally = RecalcAllCardChemistry(AppDatabase(), [](int count) {
            CurrentMainWindowPort().SetStatusText(QStringLiteral("Пересчитано ") +
                                                  QString::number(count) +
                                                  QStringLiteral(" технологических карт"));
        });
    } else {
        // Qt keeps the current row apart from the selection, so a row can be current without being
        // highlighted. Such a row counts as no choice: card becomes 0, as it does when there is no
        // row, and the test below ends the command before any recalculation.
        const QTreeWidgetItem* row = window.MasterList()->currentItem();
        const std::int32_t card = row != nullptr && row->isSelected() ? frmSprav::RowId(row) : 0;
        if (card <= 0) {
            ui::MsgBox(QStringLiteral("Не выделена технологическая карта."), ui::Icon::Warning);
            return;
        }
        if (RecalcCardNutritionValue(AppDatabase(), card)) {
            tally.recalculated = 1;
        } else {
            tally.failed = 1;
        }
    }
    QString done = QStringLiteral("Расчет химического состава завершен.");
    if (mode == ref_mode::Recipes) {
        done += QStringLiteral(" Данные можно посмотреть в справочнике \"Технологические карты\".");
    }
    // The closing message appears even when cards failed, with their number added. A failure of
    // the single selected card ends it with "Не пересчитано карт: 1."
    if (tally.failed > 0) {
        done += QStringLiteral(" Не пересчитано карт: ") + QString::number(tally.failed) +
                QStringLiteral(".");
    }
    ui::MsgBox(done, ui::Icon::Information);
    window.ref();
}

void IncludeAllVitamins(frmSprav& window) {
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral("Включить в расчет все витамины? \"Да\" - все сразу витамины, \"Нет\" - "
                       "витамины только по выбранному СанПиН, \"Отмена\" - отменить."),
        ui::Icon::Question, ui::Buttons::YesNoCancel);
    if (answer == ui::Answer::Cancel) {
        return;
    }
    // A jet::Error that reaches the handler below ends the command there, so ref() runs only when
    // no such error came out of the chosen branch.
    try {
        if (answer == ui::Answer::Yes) {
            SkipAndLogErrors([] { IncludeEveryVitamin(AppDatabase()); });
        } else {
            SeedVitamins(AppDatabase(), StoredNormsEdition(AppDatabase()));
        }
    } catch (const jet::Error& error) {
        // One statement or one transaction: the list stays as it was.
        ui::MsgBox(QStringLiteral("Список витаминов для расчета не изменен. ") +
                       SaveErrorMessage(error, QStringLiteral("справочнике витаминов")),
                   ui::Icon::Critical);
        return;
    }
    window.ref();
}

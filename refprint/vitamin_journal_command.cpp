#include "refprint/vitamin_journal_command.h"

#include "common/app_database.h"
#include "common/engine_error_text.h"
#include "common/message_box.h"
#include "platform/jet/error.h"
#include "platform/jet/functions_format.h"
#include "reference/frm_sprav.h"
#include "refprint/shell_hand_overs.h"
#include "refprint/vitamin_journal_fill.h"

void FillVitaminJournal(frmSprav& window) {
    const QDate start = window.PeriodStart();
    const QDate end = window.PeriodEnd();
    KeepReportPeriod(start, end);
    JournalFillOutcome outcome = JournalFillOutcome::Filled;
    try {
        outcome = FillVitaminJournal(AppDatabase(), start, end);
    } catch (const jet::Error& error) {
        ui::MsgBox(QStringLiteral("Журнал витаминизации не заполнен: ") + EngineErrorText(error),
                   ui::Icon::Critical);
        return;
    }
    const auto longDate = [](const QDate& date) {
        return jet::FormatValue(jet::Value::Date(date), QStringLiteral("dd MMMM yyyy"));
    };
    switch (outcome) {
        case JournalFillOutcome::Filled:
            break;
        case JournalFillOutcome::NoVitaminGroup:
            ui::MsgBox(QStringLiteral("Нет группы продуктов \"Витамины\". Для корректного "
                                      "расчета внесите данную информацию."),
                       ui::Icon::Information);
            break;
        case JournalFillOutcome::NoApprovedRequirements:
            ui::MsgBox(QStringLiteral("Нет ни одного утвержденного меню-требования на выбранный "
                                      "период ") +
                           longDate(start) + QStringLiteral(" - ") + longDate(end) +
                           QStringLiteral("."),
                       ui::Icon::Information);
            break;
        case JournalFillOutcome::NoVitaminProducts:
            ui::MsgBox(QStringLiteral("Нет ни одного продукта в группе продуктов \"Витамины\". "
                                      "Для корректного расчета внесите данную информацию."),
                       ui::Icon::Information);
            break;
    }
}

#include "planmenu/plan_menu_edit_transaction.h"

#include "common/engine_error_text.h"
#include "common/message_box.h"
#include "platform/jet/error.h"

bool RunPlanMenuChange(jet::Database& database, const std::function<void()>& change,
                       const QString& failureTail) {
    return RunCheckedPlanMenuChange(
               database,
               [&] {
                   change();
                   return true;
               },
               failureTail) == PlanMenuChange::Committed;
}

PlanMenuChange RunCheckedPlanMenuChange(jet::Database& database,
                                        const std::function<bool()>& change,
                                        const QString& failureTail) {
    try {
        jet::Transaction transaction(database);
        if (!change()) {
            return PlanMenuChange::Withdrawn;
        }
        transaction.Commit();
        return PlanMenuChange::Committed;
    } catch (const jet::Error& error) {
        QString text = UnexpectedErrorMessage(error);
        if (!failureTail.isEmpty()) {
            text += QLatin1Char(' ') + failureTail;
        }
        ui::MsgBox(text);
        return PlanMenuChange::Failed;
    }
}

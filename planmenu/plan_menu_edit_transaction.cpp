#include "planmenu/plan_menu_edit_transaction.h"

#include "common/message_box.h"
#include "platform/jet/error.h"

bool RunPlanMenuChange(jet::Database& database, const std::function<void()>& change,
                       const QString& failureTail) {
    try {
        jet::Transaction transaction(database);
        change();
        transaction.Commit();
        return true;
    } catch (const jet::Error& error) {
        QString text = QStringLiteral("Произошла непредвиденная ошибка: ") +
                       QString::number(error.number()) + QLatin1Char(' ') + error.description();
        if (!failureTail.isEmpty()) {
            text += QLatin1Char(' ') + failureTail;
        }
        ui::MsgBox(text);
        return false;
    }
}

#include "orders/frm_order_commands.h"

#include <QApplication>

#include "common/action_log.h"
#include "common/app_database.h"
#include "common/menu_commands.h"
#include "common/program_switches.h"
#include "common/shared_state.h"
#include "orders/frm_avt_prich.h"
#include "orders/frm_day.h"
#include "orders/order_reminder.h"
#include "orders/order_run.h"
#include "store/store_document_editor.h"

namespace {

constexpr int kWriteOffKind = 25;
constexpr int kOrderKind = 28;

void ShowDocument(jet::Database& database, int kind, std::int32_t documentId, bool derived,
                  QWidget* parent) {
    StoreDocumentRequest request;
    request.kind = kind;
    request.documentId = documentId;
    request.derived = derived;
    RefKind = kind;
    CurrentRecordId = documentId;
    CurrentDocumentId = documentId;
    DerivedDocumentFlag = derived;
    ShowStoreDocumentEditor(database, request, parent);
    DerivedDocumentFlag = false;
}

}  // namespace

void RemindAndRunAutoOrder(jet::Database& database, QWidget* parent, const QDate& today) {
    OrderRunPorts run{
        [parent](const OrderDayChoice& choice) { return FrmDay::Choose(choice, parent); },
        [&database, parent](std::int32_t orderId) {
            ShowDocument(database, kOrderKind, orderId, true, parent);
        }};
    OrderReminderPorts reminder{[&database, parent](std::int32_t writeOffId) {
                                    ShowDocument(database, kWriteOffKind, writeOffId, false,
                                                 parent);
                                },
                                [&database, &run, &today] { RunAutoOrder(database, run, today); }};
    CheckAutoOrderDue(database, reminder, today);
}

void ShowOrderSettings(jet::Database& database, QWidget* parent) {
    LogAction(QStringLiteral("Открытие параметров заказа"));
    frmAvtPrich window(database, parent);
    if (!window.loaded()) {
        return;
    }
    window.exec();
    if (window.saved() && InfSwitch(database, QStringLiteral("VestSkl"))) {
        RemindAndRunAutoOrder(database, parent, QDate::currentDate());
    }
}

void RegisterOrderCommands() {
    RegisterMenuCommand(QStringLiteral("mnuAvtPrich"), [](int) {
        ShowOrderSettings(AppDatabase(), QApplication::activeWindow());
    });
}

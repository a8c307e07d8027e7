#include <QApplication>

#include "common/action_log.h"
#include "common/menu_commands.h"
#include "common/program_values.h"
#include "common/program_variables.h"
#include "common/update_service.h"
#include "platform/shell/open_document.h"
#include "services/frm_hassp.h"
#include "services/frm_obnova.h"
#include "services/frm_tpmail.h"
#include "services/remote_access.h"
#include "services/service_commands.h"
#include "services/update_changes.h"
#include "services/update_page.h"

namespace services {
namespace {

// Updates come with the system's packages: "Обновить" only opens the service's page.
void ShowProgramChanges() {
    const std::optional<QString> changes = FetchProgramChanges();
    if (!changes) {
        return;
    }
    DialogConfirmed = 0;
    FrmObnova window(BuildUpdatePage(*changes, ProgramVersionText()), QApplication::activeWindow());
    window.exec();
    if (DialogConfirmed == -1) {
        shell::OpenWebPage(UpdateServiceAddress());
    }
}

}  // namespace

void RegisterServiceCommands() {
    RegisterMenuCommand(QStringLiteral("mnuObnova"), [](int) { ShowProgramChanges(); });
    RegisterMenuCommand(QStringLiteral("mnuAnyDesk"), [](int) { RunRemoteTool(); });
    RegisterMenuCommand(QStringLiteral("mnuAA"), [](int) { OpenRemoteAccessPage(); });
    RegisterMenuCommand(QStringLiteral("mnuSpravUD"), [](int) { OpenRemoteHelpPage(); });
    RegisterMenuCommand(QStringLiteral("mnuTPemail"), [](int) {
        LogAction(QStringLiteral("Письмо в ТП"));
        frmTPmail letter(QApplication::activeWindow());
        letter.exec();
    });
    RegisterMenuCommand(QStringLiteral("keyHass"), [](int) {
        frmHASSP documents(QApplication::activeWindow());
        documents.exec();
    });
}

}  // namespace services

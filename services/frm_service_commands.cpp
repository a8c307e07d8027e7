/*
 * Binds the service menu's command names to what they run. RegisterServiceCommands has to be
 * called once the menu is to respond; each handler ignores its int argument and either calls a
 * function or opens a modal dialog over the active window. Two commands take an answer through
 * DialogConfirmed: they set it to 0, run the dialog and go on only when it comes back as -1, so a
 * dialog that leaves it alone counts as a refusal.
 */
#include <QApplication>
#include <QFileInfo>

#include "common/action_log.h"
#include "common/app_database.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/program_variables.h"
#include "common/update_service.h"
#include "platform/settings/program_folder.h"
#include "platform/shell/open_document.h"
#include "services/export_1c.h"
#include "services/frm_1c.h"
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
    // Only the presence of a value is tested: none ends the command before a window opens, while
    // an empty string would still be shown.
    const std::optional<QString> changes = FetchProgramChanges();
    if (!changes) {
        return;
    }
    // A -1 left by an earlier dialog would otherwise open the web page even when this window is
    // left by its close box.
    DialogConfirmed = 0;
    FrmObnova window(BuildUpdatePage(*changes, ProgramVersionText()), QApplication::activeWindow());
    window.exec();
    if (DialogConfirmed == -1) {
        shell::OpenWebPage(UpdateServiceAddress());
    }
}

// The parameters first; after OK the file, and its name told.
void ExportTo1C() {
    DialogConfirmed = 0;
    Frm1c parameters(StoreAccountingOn(), QApplication::activeWindow());
    parameters.exec();
    if (DialogConfirmed != -1) {
        return;
    }
    QString error;
    // The parameters come from StoredExportParameters, not from the dialog object. An empty path
    // is the sign of failure, and the text in error then completes the warning.
    const QString path =
        WriteExportTo1C(AppDatabase(), StoredExportParameters(QDate::currentDate()),
                        settings::ProgramPath(QStringLiteral("Экспорт")), &error);
    if (path.isEmpty()) {
        ui::MsgBox(QStringLiteral("Не удалось выгрузить данные: ") + error, ui::Icon::Warning);
        return;
    }
    ui::MsgBox(QStringLiteral("Данные выгружены в файл \"") + QFileInfo(path).fileName() +
                   QStringLiteral("\"."),
               ui::Icon::Information);
}

}  // namespace

void RegisterServiceCommands() {
    RegisterMenuCommand(QStringLiteral("mnuObnova"), [](int) { ShowProgramChanges(); });
    RegisterMenuCommand(QStringLiteral("mnuAnyDesk"), [](int) { RunRemoteTool(); });
    RegisterMenuCommand(QStringLiteral("mnuAA"), [](int) { OpenRemoteAccessPage(); });
    RegisterMenuCommand(QStringLiteral("mnuSpravUD"), [](int) { OpenRemoteHelpPage(); });
    RegisterMenuCommand(QStringLiteral("mnuTPemail"), [](int) {
        // Logged before the window opens, so a letter that is never sent leaves this line too.
        LogAction(QStringLiteral("Письмо в ТП"));
        frmTPmail letter(QApplication::activeWindow());
        letter.exec();
    });
    RegisterMenuCommand(QStringLiteral("mnu1C"), [](int) { ExportTo1C(); });
    RegisterMenuCommand(QStringLiteral("keyHass"), [](int) {
        frmHASSP documents(QApplication::activeWindow());
        documents.exec();
    });
}

}  // namespace services

#include "app/startup.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>

#include "app/analysis_chooser.h"
#include "app/file_dialogs.h"
#include "app/file_gone_offer.h"
#include "app/frm_input.h"
#include "app/frm_login.h"
#include "app/frm_main.h"
#include "app/frm_splash.h"
#include "app/package_command_host.h"
#include "app/plan_menu_choosers.h"
#include "app/printforms_install.h"
#include "app/program_password.h"
#include "app/record_save_choosers.h"
#include "app/reference_printouts_install.h"
#include "app/report_dialogs.h"
#include "app/requirement_print_forms_slots.h"
#include "app/requirement_print_slots.h"
#include "app/requirement_slots.h"
#include "app/shipped_packages_fill.h"
#include "cards/frm_sprav2.h"
#include "cards/product_card.h"
#include "common/action_log.h"
#include "common/app_database.h"
#include "common/engine_error_text.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/tempp_extract.h"
#include "db/clean_close.h"
#include "db/new_database.h"
#include "db/open_database.h"
#include "db/schema_messages.h"
#include "db/startup_repair.h"
#include "db/unfinished_copies.h"
#include "orders/frm_order_commands.h"
#include "packages/reference_archive.h"
#include "planmenu/frm_day_menu.h"
#include "planmenu/register_plan_menu_window.h"
#include "platform/jet/sqlite_errors.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "platform/shell/durable_file.h"
#include "platform/shell/open_document.h"
#include "recordcard/record_card.h"
#include "refedit/frm_import.h"
#include "refedit/register_reference_editing.h"
#include "reference/detail_lists.h"
#include "reference/record_commands.h"
#include "reference/record_seams.h"
#include "reference/register_reference_window.h"
#include "requirement/frm_hpos.h"
#include "services/frm_tpmail.h"
#include "services/service_commands.h"
#include "store/store_document_editor.h"

namespace {

QString UnexpectedErrorText(const std::exception& error) {
    return QStringLiteral("Произошла непредвиденная ошибка. ") + EngineErrorText(error);
}

// First phase: no window is open yet, so an unexpected error is written to the action log and
// start-up goes on with the next step.
template <typename Action>
void FirstPhaseStep(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        LogAction(UnexpectedErrorText(error));
    }
}

// Second phase: an unexpected error is shown and start-up goes on with the next action.
template <typename Action>
void SecondPhaseStep(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ui::MsgBox(UnexpectedErrorText(error), ui::Icon::Critical);
    }
}

// The password window when a password is stored; false when the program is to end.
bool PasswordAccepted() {
    bool passwordSet = false;
    SecondPhaseStep([&] { passwordSet = IsProgramPasswordSet(); });
    if (!passwordSet) {
        return true;
    }
    bool ok = false;
    SecondPhaseStep([&] {
        frmLogin login(frmLogin::Purpose::CheckPassword);
        login.exec();
        ok = login.Ok;
    });
    return ok;
}

// Brings the working database up and opens it as AppDatabase; false when there is none.
bool PrepareWorkingDatabase(NewDatabaseFrontEnd& newDatabaseWindows) {
    if (!QFileInfo::exists(DatabasePath)) {
        const ui::Answer answer =
            ui::MsgBox(QStringLiteral("Файл базы данных %1 не найден. Создать новую базу данных?")
                           .arg(DatabasePath),
                       ui::Icon::Question, ui::Buttons::YesNo);
        if (answer == ui::Answer::Yes) {
            return CreateNewDatabase(DatabasePath, newDatabaseWindows, ShippedPackagesFill());
        }
    }
    if (!OpenAndUpgradeDatabase(DatabasePath, OpenMode::Open)) {
        return false;
    }
    bool opened = false;
    SecondPhaseStep([&] {
        SetAppDatabase(jet::Database::Open(DatabasePath));
        opened = true;
    });
    return opened;
}

// What a run ended by a crash or power loss left half-written beside the working database, among
// the archives and in the folders it was copying a database to. Only once the working database is
// held: a second instance, refused it, must not touch the files of the first.
void RemoveLeftoversOfEarlierRuns(const QDateTime& started) {
    shell::RemoveLeftovers(QFileInfo(DatabasePath).absolutePath(), started);
    shell::RemoveLeftovers(settings::ProgramPath(QStringLiteral("Архив")), started);
    RemoveLeftoversOfUnfinishedCopies(started);
    RemoveSuperJournalsOfUnfinishedCopies(DatabasePath, started);
}

}  // namespace

StartupOutcome Main(NewDatabaseFrontEnd& newDatabaseWindows) {
    const QDateTime started = QDateTime::currentDateTime();
    // The start-up and a new database look at the examples several times: a fault once.
    const ExtractionFaultsToldOnce archiveFaultsToldOnce;
    // Says when the examples folder or a suitable package is missing; the answer is not kept.
    FirstPhaseStep([] { ListRecipeCollections(true, false); });
    FirstPhaseStep(
        [] { AssistantPagePath = settings::ProgramPath(QStringLiteral("Помощник/index.htm")); });
    FirstPhaseStep([] {
        DatabasePath = settings::ReadSettingText(settings::kUserSection, QStringLiteral("DB"),
                                                 settings::ProgramPath(QStringLiteral("nutk.mdb")));
    });
    FirstPhaseStep([] { InstallMainWindowPort(); });
    FirstPhaseStep([] { InstallFileGoneOffer(); });
    // The user is told such a failure by its number; the engine's words go to the log.
    FirstPhaseStep([] { jet::SetEngineTextLog(LogAction); });
    FirstPhaseStep([] { RecordCleanCloses(); });
    FirstPhaseStep([] {
        shell::SetOpenFailureHandler(
            [](const QString& message) { ui::MsgBox(message, ui::Icon::Warning); });
    });
    FirstPhaseStep([] { RegisterRecordCard(); });
    FirstPhaseStep([] { InstallRecordSaveChoosers(); });
    FirstPhaseStep([] { packages::RegisterPackageCommands(ShellPackageCommandHost()); });
    FirstPhaseStep([] { services::RegisterServiceCommands(); });
    FirstPhaseStep([] { RegisterOrderCommands(); });
    FirstPhaseStep([] {
        LetterSeams().ChooseFile = [](QWidget* owner,
                                      const QString& folder) -> std::optional<QString> {
            const QString path =
                ChooseFileToOpen(owner, QStringLiteral("Письмо в техническую поддержку"), folder,
                                 QStringLiteral("Все файлы (*)"));
            return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
        };
    });
    FirstPhaseStep([] { RegisterReferenceWindow(); });
    FirstPhaseStep([] { RegisterRecordCommands(); });
    FirstPhaseStep([] { RegisterReferenceEditing(); });
    FirstPhaseStep([] { InstallReferencePrintouts(); });
    FirstPhaseStep([] { InstallPrintForms(); });
    FirstPhaseStep([] {
        ImportSeams().ChooseFile = [](QWidget* owner, const QString& folder, const QString& filter,
                                      int&) -> std::optional<QString> {
            const QString path = ChooseFileToOpen(owner, QStringLiteral("Импорт"), folder, filter);
            return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
        };
    });
    FirstPhaseStep([] {
        ReferenceRecordSeams().MakeInputDialog = [](QWidget* parent) -> QDialog* {
            return new frmInput(parent);
        };
    });
    FirstPhaseStep([] { RegisterDetailLists(); });
    FirstPhaseStep([] { RegisterPlanMenuWindow(); });
    FirstPhaseStep([] { InstallPlanMenuDayCopyChoosers(); });
    FirstPhaseStep([] { InstallPlanMenuAnalyses(); });
    FirstPhaseStep([] {
        ReferenceRecordSeams().ShowDayMenuDialog = [](QWidget* parent) {
            return ShowDayMenuDialog(AppDatabase(), parent);
        };
        ReferenceRecordSeams().ShowDocumentEditor = [](QWidget* parent) {
            ShowStoreDocumentEditorForHandOvers(parent);
        };
    });
    FirstPhaseStep([] { InstallRequirementSlots(); });
    FirstPhaseStep([] { RegisterRequirementWindow(); });
    FirstPhaseStep([] { InstallRequirementPrintSlots(); });
    FirstPhaseStep([] { InstallRequirementPrintFormSlots(); });
    FirstPhaseStep([] { InstallReportDialogs(); });
    FirstPhaseStep([] { RegisterProductCard(); });
    FirstPhaseStep([] { RegisterTechCardEditor(); });
    FirstPhaseStep([] { (new frmSplash)->exec(); });

    if (!PasswordAccepted()) {
        return StartupOutcome::Quit;
    }
    SecondPhaseStep([] {
        auto* splash = new frmSplash;
        splash->show();
        splash->repaint();
    });
    if (!PrepareWorkingDatabase(newDatabaseWindows)) {
        return StartupOutcome::QuitAfterSplash;
    }
    DatabaseOpened = true;
    RemoveLeftoversOfEarlierRuns(started);
    CheckAndRepairDatabase(AppDatabase(), MainWindowLoaded != 0);
    SecondPhaseStep([] { MainWindow().show(); });
    return StartupOutcome::Run;
}

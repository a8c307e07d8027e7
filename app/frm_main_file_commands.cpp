// The main window's commands on the database file as a whole.
#include <QDir>
#include <QFileInfo>

#include "app/database_file.h"
#include "app/database_file_name.h"
#include "app/file_dialogs.h"
#include "app/file_gone_offer.h"
#include "app/frm_drive.h"
#include "app/frm_main.h"
#include "app/new_database_windows.h"
#include "app/shipped_packages_fill.h"
#include "calc/season_loss.h"
#include "common/action_log.h"
#include "common/app_database.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "db/new_database.h"
#include "db/open_database.h"
#include "db/pending_database_file.h"
#include "db/schema_passes.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "platform/shell/open_document.h"

namespace {

// All the file dialogs on this page share this filter, so a name picked in one command is listed
// by the others.
const QString kDatabaseFilter = QStringLiteral("База данных (*.mdb)");

void Tell(const QString& text, ui::Icon icon = ui::Icon::Information) {
    ui::MsgBox(text, icon);
}

// Runs a file operation on the open database; tells when there is none or it failed.
template <typename Operation>
bool OnOpenDatabase(Operation operation) {
    // Both tests are needed: the flag says a database counts as open, the second that the object
    // exists, and AppDatabase() is used right below. An operation therefore runs only with both in
    // place.
    if (!DatabaseOpened || !HasAppDatabase()) {
        Tell(QStringLiteral("Нет открытой базы данных."), ui::Icon::Warning);
        return false;
    }
    QString error;
    // An operation has to return false on failure and put the reason in `error`, which is appended
    // to the message. Success is told by the caller, because the wording differs from command to
    // command.
    if (!operation(AppDatabase(), error)) {
        Tell(QStringLiteral("Операция не выполнена: ") + error, ui::Icon::Critical);
        return false;
    }
    return true;
}

// The removable drive the user chooses; empty when cancelled. `lastDrive` is preselected and
// becomes the choice.
QString ChooseDrive(QWidget* owner, QString& lastDrive) {
    frmDrive drive(lastDrive, owner);
    drive.exec();
    // The drive is remembered before the answer is looked at, so whatever the dialog reports is
    // preselected next time even after a cancel.
    lastDrive = drive.drive();
    // The answer comes through the program-wide DialogConfirmed, not through exec(); -1 means
    // confirmed. It has to be read before another dialog can change it.
    return DialogConfirmed == -1 ? lastDrive : QString();
}

}  // namespace

// Fills commands_ with one handler per menu item name. The handlers run later, so they read
// DatabasePath, DatabaseOpened and lastDrive_ as these stand at the moment of the click, not as
// they were here.
void frmMain::BuildFileCommands() {
    commands_[QStringLiteral("mnuFileCr")] = [this] {
        // The extension is added before the existence test below, so that test looks at the name
        // that will really be created.
        const QString path = WithDatabaseExtension(
            ChooseFileToSave(this, QStringLiteral("Создать базу данных"), settings::ProgramFolder(),
                             kDatabaseFilter, false));
        if (path.isEmpty()) {
            return;
        }
        if (QFileInfo::exists(path)) {
            Tell(QStringLiteral("Файл %1 уже существует. Выберите другое имя.").arg(path),
                 ui::Icon::Warning);
            return;
        }
        CloseChildWindowsExceptAssistant();
        NewDatabaseWindows windows;
        if (CreateNewDatabase(path, windows, ShippedPackagesFill())) {
            // The path and the setting change only once creation has succeeded, so a failed
            // attempt leaves both on the previous file. DatabasePath has to be set before
            // DatabaseChanged, which writes it to the log.
            DatabasePath = path;
            settings::WriteSetting(settings::kUserSection, QStringLiteral("DB"), path);
            DatabaseOpened = true;
            DatabaseChanged();
        }
    };
    commands_[QStringLiteral("mnuFileOpen")] = [this] {
        const QString path =
            ChooseFileToOpen(this, QStringLiteral("Открыть базу данных"),
                             QFileInfo(DatabasePath).absolutePath(), kDatabaseFilter);
        if (!path.isEmpty()) {
            SwitchDatabase(path);
        }
    };
    commands_[QStringLiteral("mnuFileOpenR")] = [] {
        // The path is read again from the stored setting, with nutk.mdb in the program folder as
        // the fallback. absolutePath() then drops the file name, so what gets opened is the folder
        // and not the database.
        DatabasePath = settings::ReadSettingText(settings::kUserSection, QStringLiteral("DB"),
                                                 settings::ProgramPath(QStringLiteral("nutk.mdb")));
        shell::OpenDocument(QFileInfo(DatabasePath).absolutePath());
    };
    commands_[QStringLiteral("mnuFileSaveAs")] = [this] {
        // The name is asked for before the test for a lost file, because both branches use it. A
        // cancelled dialog is filtered out only for the ordinary copy; SaveRescueCopy receives the
        // empty path as it is.
        const QString path = ChooseDatabaseCopyPath(QFileInfo(DatabasePath).absolutePath());
        // The copy of a file deleted or moved while open is the one to work on.
        if (HasAppDatabase() && DatabaseFileGone(AppDatabase())) {
            SaveRescueCopy(path);
            return;
        }
        // The path is tested first, so after a cancel OnOpenDatabase is not reached and shows no
        // message.
        if (!path.isEmpty() && OnOpenDatabase([&](jet::Database& db, QString& e) {
                return CopyDatabaseTo(db, path, e);
            })) {
            Tell(QStringLiteral("База данных сохранена в файл ") + path);
        }
    };
    commands_[QStringLiteral("mnuFileSaveTo")] = [this] {
        const QString drive = ChooseDrive(this, lastDrive_);
        if (drive.isEmpty()) {
            return;
        }
        // The copy keeps the name of the current file: with C:/data/nutk.mdb open and drive E:/
        // chosen, the target is E:/nutk.mdb.
        const QString target = QDir(drive).filePath(QFileInfo(DatabasePath).fileName());
        if (OnOpenDatabase(
                [&](jet::Database& db, QString& e) { return CopyDatabaseTo(db, target, e); })) {
            Tell(QStringLiteral("База данных скопирована в файл ") + target);
        }
    };
    commands_[QStringLiteral("mnuFileOpenFrom")] = [this] {
        const QString drive = ChooseDrive(this, lastDrive_);
        if (drive.isEmpty()) {
            return;
        }
        // The file is looked for under the current database's own name, matching what
        // mnuFileSaveTo writes. A copy made while the database had another name is not found.
        const QString source = QDir(drive).filePath(QFileInfo(DatabasePath).fileName());
        if (!QFileInfo::exists(source)) {
            Tell(QStringLiteral("Файл %1 не найден.").arg(source), ui::Icon::Warning);
            return;
        }
        if (ui::MsgBox(QStringLiteral("Восстановить базу данных из файла %1? Текущая база данных "
                                      "будет сохранена в папке Архив.")
                           .arg(source),
                       ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) {
            return;
        }
        // The current database is archived before anything is closed or replaced, and an empty
        // result stops the restore while it is still untouched. Passing true drops only the
        // success message; OnOpenDatabase still tells the reason of a failure.
        if (АрхивироватьБазу(true).isEmpty()) {
            Tell(QStringLiteral("Не удалось сохранить текущую базу данных в архив; база данных "
                                "не восстановлена."),
                 ui::Icon::Critical);
            return;
        }
        CloseChildWindowsExceptAssistant();
        // Ownership leaves the application for the time of the restore, so until SetAppDatabase
        // nothing may call AppDatabase(). The pointer can come back empty, which is why
        // HasAppDatabase() is asked again afterwards.
        std::unique_ptr<jet::Database> working = TakeAppDatabase();
        QString error;
        const bool restored = RestoreDatabaseFrom(working, source, error);
        SetAppDatabase(std::move(working));
        // The message waits until the database object has been handed back, so the program is not
        // left without it while the box is on the screen.
        if (!restored) {
            Tell(QStringLiteral("Операция не выполнена: ") + error, ui::Icon::Critical);
        }
        // A failed restore can end in two ways. With no database left, the flag and the menus are
        // switched off here; with one still in place, they stay as they were and only the error
        // has been told.
        if (!HasAppDatabase()) {
            DatabaseOpened = false;
            SetMainMenusEnabled(false);
            return;
        }
        if (restored) {
            DatabaseChanged();
            Tell(QStringLiteral("База данных восстановлена."));
        }
    };
    commands_[QStringLiteral("mnuToolsAcc")] = [] {
        // CompactDatabase is passed directly because it already takes the database and the error
        // text, as OnOpenDatabase expects.
        if (OnOpenDatabase(CompactDatabase)) {
            Tell(QStringLiteral("Сжатие базы данных завершено."));
        }
    };
    commands_[QStringLiteral("mnuToolsArh")] = [this] { АрхивироватьБазу(false); };
    commands_[QStringLiteral("mnuToolsMail")] = [this] {
        LogAction(QStringLiteral("Нажата кнопка Вложить бд в письмо"));
        СоздатьПисьмо();
    };
    commands_[QStringLiteral("mnuNevDB")] = [this] {
        // The test is made here because MoveToNewDatabase uses AppDatabase() without checking, and
        // so that the user isn't asked to confirm something that cannot start.
        if (!DatabaseOpened || !HasAppDatabase()) {
            Tell(QStringLiteral("Нет открытой базы данных."), ui::Icon::Warning);
            return;
        }
        if (ui::MsgBox(QStringLiteral(
                           "Будет создана новая база данных, в которую будут перенесены "
                           "справочники текущей базы: продукты, блюда, нормы, план-меню, склады, "
                           "поставщики и сведения об учреждении. Документы и журналы не "
                           "переносятся, текущая база данных останется без изменений. "
                           "Продолжить?"),
                       ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) {
            return;
        }
        const QString path = WithDatabaseExtension(ChooseFileToSave(
            this, QStringLiteral("Переход на новую базу данных"),
            FreeDatabaseName(QFileInfo(DatabasePath).absolutePath()), kDatabaseFilter, false));
        if (!path.isEmpty()) {
            MoveToNewDatabase(path);
        }
    };
    commands_[QStringLiteral("mnuProverka")] = [] {
        if (!DatabaseOpened || !HasAppDatabase()) {
            Tell(QStringLiteral("Нет открытой базы данных."), ui::Icon::Warning);
            return;
        }
        // File integrity comes before the table check: when problems are found they are shown and
        // the tables are not examined.
        const QStringList problems = IntegrityProblems(AppDatabase());
        if (!problems.isEmpty()) {
            ShowDamagedFile(AppDatabase().path(), problems);
            return;
        }
        // The table check tells its own findings.
        if (VerifyBaseTables(AppDatabase())) {
            Tell(QStringLiteral("Проверка базы данных завершена. Ошибок не найдено."));
        }
    };
}

// Returns the path of the archive, or an empty string when no database is open or archiving
// failed. `not_mes` silences only the success message, for callers such as the restore that go on
// with work of their own.
QString frmMain::АрхивироватьБазу(bool not_mes) {
    QString zip;
    OnOpenDatabase([&](jet::Database& db, QString& error) {
        zip = ArchiveDatabase(db, settings::ProgramPath(QStringLiteral("Архив")),
                              QDateTime::currentDateTime(), error);
        // An empty path is turned into a failure here, so that OnOpenDatabase shows the error. The
        // path itself gets out through the captured `zip`, since OnOpenDatabase returns only a
        // bool.
        return !zip.isEmpty();
    });
    if (!zip.isEmpty() && !not_mes) {
        Tell(QStringLiteral("Архив базы данных сохранен в файл ") + zip);
    }
    return zip;
}

void frmMain::СоздатьПисьмо() {
    RunMenuCommand(QStringLiteral("СоздатьПисьмо"));
}

QString frmMain::ChooseDatabaseCopyPath(const QString& start) {
    return WithDatabaseExtension(ChooseFileToSave(this, QStringLiteral("Сохранить базу данных как"),
                                                  start, kDatabaseFilter));
}

// Makes `path` the working database and returns whether it is. Each return of false comes before
// this method changes the working database, DatabasePath or the stored setting, so the program
// carries on with the previous file.
bool frmMain::SwitchDatabase(const QString& path, OpenWindows windows) {
    // A copy saved under the name of a file deleted or moved while open is another file.
    if (HasAppDatabase() &&
        QFileInfo(path).absoluteFilePath() == QFileInfo(AppDatabase().path()).absoluteFilePath() &&
        !DatabaseFileGone(AppDatabase())) {
        // The names are compared as absolute paths, so a relative and a full spelling of one file
        // match. Nothing is reopened and DatabaseChanged is not run.
        return true;
    }
    // The upgrade runs before the file is opened for work, so the object created below sees the
    // upgraded tables.
    if (!OpenAndUpgradeDatabase(path, OpenMode::Open)) {
        return false;
    }
    std::unique_ptr<jet::Database> database;
    try {
        database = jet::Database::Open(path);
    } catch (const std::exception& error) {
        Tell(QString::fromUtf8(error.what()), ui::Icon::Critical);
        return false;
    }
    // Windows are closed only after the new file has opened, so a file that can't be read does not
    // cost the user their windows. If closing fails, the switch is given up and `database`
    // releases the new file.
    if (windows == OpenWindows::Close && !CloseChildWindowsExceptAssistant()) {
        return false;
    }
    // The one working database object goes on with the new file: a window, or a routine
    // waiting under a modal one, still holding it works with that file, never a closed one.
    SwitchAppDatabaseFile(std::move(database));
    DatabasePath = path;
    settings::WriteSetting(settings::kUserSection, QStringLiteral("DB"), path);
    DatabaseOpened = true;
    if (windows == OpenWindows::CarryOn) {
        // The copy holds the same data and switches; going over them again would close the
        // windows that work on with it.
        LogAction(QStringLiteral("Открыта база данных ") + DatabasePath);
        // This path skips DatabaseChanged, which normally writes the log entry, so the entry is
        // written here.
        return true;
    }
    DatabaseChanged();
    return true;
}

// Creates a new file, copies the reference books of the current database into it and switches to
// it. The current database remains the working one until SwitchDatabase, so a failure at an
// earlier step changes nothing for the user.
bool frmMain::MoveToNewDatabase(const QString& path) {
    if (QFileInfo::exists(path)) {
        Tell(QStringLiteral("Файл %1 уже существует. Выберите другое имя.").arg(path),
             ui::Icon::Warning);
        return false;
    }
    // Built under a temporary name and moved into place only when complete; the program's own
    // passes report their failures, the copy and the move need a message here.
    PendingDatabaseFile file(path);
    std::unique_ptr<jet::Database> built = file.Build();
    if (!built) {
        return false;
    }
    // The built database is closed first, because the copy gets the file by its path and Place
    // then moves it.
    built->Close();
    QString error;
    // The order of the two calls matters: Place runs only if the copy succeeded, so a half-filled
    // file does not get the final name. Both report through the same `error`.
    if (!CopyReferenceBooksTo(AppDatabase(), file.temporaryPath(), error) || !file.Place(error)) {
        Tell(QStringLiteral("Операция не выполнена: ") + error, ui::Icon::Critical);
        return false;
    }
    LogAction(QStringLiteral("Переход на новую базу данных ") + path);
    // By now the complete file stands at `path`. If the switch fails, it stays there while work
    // goes on with the old database.
    if (!SwitchDatabase(path)) {
        return false;
    }
    Tell(QStringLiteral("Справочники перенесены в новую базу данных ") + path +
         QStringLiteral(". Работа продолжается с ней."));
    return true;
}

// The common last step after a database was created, opened or restored. It expects AppDatabase()
// and DatabasePath to refer to the new file already. The switches for norms and stock are applied
// after the menus are enabled as a whole, so that step can't undo them.
void frmMain::DatabaseChanged() {
    SetMainMenusEnabled(true);
    ApplyNormsSwitch();
    ВключениеВыключениеСклада(StoreAccountingOn());
    // The check is repeated at the next start.
    SkipAndLogErrors([] { CheckSeasonLossTable(AppDatabase()); });
    LogAction(QStringLiteral("Открыта база данных ") + DatabasePath);
}

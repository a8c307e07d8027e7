#include "app/package_command_host.h"

#include <QDateTime>
#include <QDialog>
#include <optional>

#include "app/database_file.h"
#include "app/file_dialogs.h"
#include "platform/settings/program_folder.h"

namespace {

// The file the user picks to import; none when the dialog is cancelled.
std::optional<QString> ChosenFile(const QString& caption, const QString& folder,
                                  const QString& filter) {
    const QString path = ChooseFileToOpen(nullptr, caption, folder, filter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

packages::PackageCommandHost ShellPackageCommandHost() {
    packages::PackageCommandHost host;
    host.backupDatabase = [](jet::Database& database, QString& error) {
        return ArchiveDatabase(database, settings::ProgramPath(QStringLiteral("Архив")),
                               QDateTime::currentDateTime(), error);
    };
    host.showModal = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    host.chooseArchive = [](const QString& folder) {
        return ChosenFile(QStringLiteral("Импорт идеального меню"), folder,
                          QStringLiteral("ZIP-архивы идеального меню (*.zip)"));
    };
    host.chooseCardFile = [](const QString& folder) {
        return ChosenFile(QStringLiteral("Импорт технологической карты из XML"), folder,
                          QStringLiteral("Файлы XML (*.xml)"));
    };
    return host;
}

#include "app/package_command_host.h"

#include <QDateTime>
#include <QDialog>

#include "app/database_file.h"
#include "app/file_dialogs.h"
#include "platform/settings/program_folder.h"

packages::PackageCommandHost ShellPackageCommandHost() {
    packages::PackageCommandHost host;
    host.backupDatabase = [](jet::Database& database, QString& error) {
        return ArchiveDatabase(database, settings::ProgramPath(QStringLiteral("Архив")),
                               QDateTime::currentDateTime(), error);
    };
    host.showModal = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    host.chooseArchive = [](const QString& folder) -> std::optional<QString> {
        const QString path =
            ChooseFileToOpen(nullptr, QStringLiteral("Импорт идеального меню"), folder,
                             QStringLiteral("ZIP-архивы идеального меню (*.zip)"));
        if (path.isEmpty()) {
            return std::nullopt;
        }
        return path;
    };
    host.chooseCardFile = [](const QString& folder) -> std::optional<QString> {
        const QString path =
            ChooseFileToOpen(nullptr, QStringLiteral("Импорт технологической карты из XML"), folder,
                             QStringLiteral("Файлы XML (*.xml)"));
        if (path.isEmpty()) {
            return std::nullopt;
        }
        return path;
    };
    return host;
}

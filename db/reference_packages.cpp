/*
 * Checks whether recipe collections or a given package are present on disk, and tells the user
 * what is absent through a message box or the main window's status text.
 */
#include "db/reference_packages.h"

#include <QDir>
#include <QFileInfo>

#include "common/message_box.h"
#include "common/main_window_port.h"
#include "platform/settings/program_folder.h"

namespace {

// Names the file looked for on a line of its own.
void WarnFileNotFound(const QString& path) {
    ui::MsgBox(QStringLiteral("Файл не был найден.\n") + QDir::toNativeSeparators(path),
               ui::Icon::Warning);
}

// Where the collections of recipes are looked for when none was found.
QString CollectionPattern() {
    // Serves only as text in a warning: the wildcard shows the user the folder and the kind of
    // file expected.
    return settings::ProgramPath(QStringLiteral("Примеры/*.zip"));
}

}  // namespace

QString ListRecipeCollections(bool /*findMain*/, bool /*checkIdealMenu*/) {
    const QDir examples(settings::ProgramPath(QStringLiteral("Примеры")));
    if (!examples.exists()) {
        // Returning right after this box keeps a missing folder from also being reported as a
        // folder without files.
        ui::MsgBox(QStringLiteral("Не найдена папка Примеры."), ui::Icon::Critical);
        return {};
    }
    if (examples.entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty()) {
        ui::MsgBox(QStringLiteral("В папке \"%1\" нет ни одного подходящего файла!")
                       .arg(examples.dirName()),
                   ui::Icon::Critical);
    }
    return {};
}

bool HasCollectionPlans(const QString& packagePath) {
    if (packagePath.isEmpty() || !QFileInfo::exists(packagePath)) {
        // An empty path has no file to name, so the search pattern is shown in its place.
        WarnFileNotFound(packagePath.isEmpty() ? CollectionPattern() : packagePath);
    }
    return false;
}

void ImportXmlReferencePackages(const QString& packagePath, const QString& /*editionCaption*/,
                                bool /*keepPackageValues*/) {
    if (packagePath.isEmpty() || !QFileInfo::exists(packagePath)) {
        CurrentMainWindowPort().SetStatusText(
            QStringLiteral("Не заполнены справочники технологических карт."));
        // For an empty path the status text is the only sign; the box is kept for a path that was
        // given but does not exist.
        if (!packagePath.isEmpty()) {
            WarnFileNotFound(packagePath);
        }
    }
}

bool SeedSampleDocuments() {
    return true;
}

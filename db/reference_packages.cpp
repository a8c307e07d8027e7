#include "db/reference_packages.h"

#include <QDir>
#include <QFileInfo>

#include "common/message_box.h"
#include "common/main_window_port.h"
#include "platform/settings/program_folder.h"

namespace {

void WarnFileNotFound() {
    ui::MsgBox(QStringLiteral("Файл не был найден."), ui::Icon::Warning);
}

}  // namespace

QString ListRecipeCollections(bool /*findMain*/, bool /*checkIdealMenu*/) {
    const QDir examples(settings::ProgramPath(QStringLiteral("Примеры")));
    if (!examples.exists()) {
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
        WarnFileNotFound();
    }
    return false;
}

void ImportXmlReferencePackages(const QString& packagePath, const QString& /*editionCaption*/,
                                bool /*keepPackageValues*/) {
    if (packagePath.isEmpty() || !QFileInfo::exists(packagePath)) {
        CurrentMainWindowPort().SetStatusText(
            QStringLiteral("Не заполнены справочники технологических карт."));
        if (!packagePath.isEmpty()) {
            WarnFileNotFound();
        }
    }
}

bool SeedSampleDocuments() {
    return true;
}

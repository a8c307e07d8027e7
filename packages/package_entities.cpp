#include "packages/package_entities.h"

#include <QFileInfo>

#include "common/message_box.h"
#include "common/tempp_extract.h"
#include "packages/package_values.h"
#include "packages/xml_package.h"

namespace packages {

pugi::xml_node OpenPackageEntities(const QString& path, pugi::xml_document& document,
                                   const QString& wrongRootMessage) {
    XmlError error;
    if (!LoadXmlFile(path, document, error)) {
        // A new database reads the main collection twice: its refusal is told once.
        if (const QString message = FormatErrorMessage(error); FirstTelling(message)) {
            ui::MsgBox(message, ui::Icon::Warning);
        }
        return {};
    }
    const pugi::xml_node root = PackageRoot(document);
    if (LocalName(root) != QStringLiteral("entities")) {
        ui::MsgBox(wrongRootMessage +
                       QStringLiteral(" Файл «%1» не является пакетом справочников: его корневой "
                                      "элемент «%2», а должен быть «entities».")
                           .arg(QFileInfo(path).fileName(), LocalName(root)),
                   ui::Icon::Warning);
        return {};
    }
    return root;
}

bool FillInOneTransaction(jet::Database& database, const QString& path,
                          const std::function<void()>& fill) {
    XmlError refusal;
    try {
        jet::Transaction transaction(database);
        fill();
        transaction.Commit();
        return true;
    } catch (const PackageRefusal& refused) {
        refusal = refused.error();
    }
    refusal.file = QFileInfo(path).fileName();
    ui::MsgBox(FormatErrorMessage(refusal), ui::Icon::Warning);
    return false;
}

}  // namespace packages

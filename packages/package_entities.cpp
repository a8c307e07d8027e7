#include "packages/package_entities.h"

#include "common/message_box.h"
#include "packages/xml_package.h"

namespace packages {

pugi::xml_node OpenPackageEntities(const QString& path, pugi::xml_document& document,
                                   const QString& wrongRootMessage) {
    XmlError error;
    if (!LoadXmlFile(path, document, error)) {
        ui::MsgBox(FormatErrorMessage(error), ui::Icon::Warning);
        return {};
    }
    const pugi::xml_node root = PackageRoot(document);
    if (LocalName(root) != QStringLiteral("entities")) {
        ui::MsgBox(wrongRootMessage, ui::Icon::Warning);
        return {};
    }
    return root;
}

}  // namespace packages

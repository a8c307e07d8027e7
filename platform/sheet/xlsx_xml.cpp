/*
 * Looks up elements and reads attributes in a parsed pugixml tree, ignoring the namespace prefix
 * of element names but not of attribute names. A lookup that finds nothing gives a null pugixml
 * handle, which reads as empty, so calls can be chained without a check after each.
 */
#include "platform/sheet/xlsx_xml.h"

namespace sheet::xlsx_xml {

const char* LocalNodeName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon != nullptr ? colon + 1 : name;
}

pugi::xml_node Child(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_node child : node.children()) {
        if (std::strcmp(LocalNodeName(child), name) == 0) {
            return child;
        }
    }
    return {};
}

QString Text(const pugi::xml_attribute& attribute) {
    return QString::fromUtf8(attribute.value());
}

bool Flag(const pugi::xml_node& node, const char* name, bool absent) {
    const pugi::xml_attribute attribute = node.attribute(name);
    // Missing and empty differ: no attribute gives `absent`, while an empty value counts as true.
    if (!attribute) {
        return absent;
    }
    const char* value = attribute.value();
    return std::strcmp(value, "0") != 0 && std::strcmp(value, "false") != 0;
}

bool ElementFlag(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node node = Child(parent, name);
    // Without the node check, a missing element would also read as true through the default.
    return node && Flag(node, "val", true);
}

bool Parse(const Entries& entries, const QString& name, pugi::xml_document* document) {
    const auto found = entries.find(name);
    return found != entries.end() &&
           document->load_buffer(found->second.constData(), found->second.size());
}

}  // namespace sheet::xlsx_xml

#pragma once

#include <pugixml.hpp>

#include <QByteArray>
#include <QString>
#include <cstring>
#include <map>

// Reading the XML parts of an .xlsx package: elements found by their name without a namespace
// prefix, and the attribute forms the parts use.
namespace sheet::xlsx_xml {

// The package's parts by their path inside the archive.
using Entries = std::map<QString, QByteArray>;

// Element names without a namespace prefix ("x:row" and "row" alike).
const char* LocalNodeName(const pugi::xml_node& node);

pugi::xml_node Child(const pugi::xml_node& node, const char* name);

template <typename Visit>
void ForChildren(const pugi::xml_node& node, const char* name, const Visit& visit) {
    for (pugi::xml_node child : node.children()) {
        if (std::strcmp(LocalNodeName(child), name) == 0) {
            visit(child);
        }
    }
}

QString Text(const pugi::xml_attribute& attribute);

// A yes/no attribute: present and not "0"/"false".
bool Flag(const pugi::xml_node& node, const char* name, bool absent = false);

// An element flag such as <b/> or <b val="0"/>.
bool ElementFlag(const pugi::xml_node& parent, const char* name);

// Parses part `name`; false when the package lacks it or it is not well-formed XML.
bool Parse(const Entries& entries, const QString& name, pugi::xml_document* document);

}  // namespace sheet::xlsx_xml

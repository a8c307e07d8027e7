#pragma once

#include <QString>
#include <pugixml.hpp>
#include <vector>

// The one reading layer over the reference packages' XML. Whitespace-only text between
// elements and comments are not kept, so positions of child nodes count elements (and text)
// only. Elements are recognised by their local name (a namespace prefix is dropped).
namespace packages {

struct XmlError {
    int code = 0;    // 0: loaded
    QString reason;  // the parser's reason, with the place in the file
    QString file;    // the package's file name, when it came from a file
};

// The codes of the refusals beside the parser's own (which lie between -1 and -16).
enum PackageRefusalCode : int {
    kNestingTooDeep = -101,
    kWrongEncoding = -102,
    kInvalidBytes = -103,
    kEntityDeclarations = -104,
    kRefusedValue = -105,
    kRepeatedKey = -106,
    kCardContainsItself = -107,
};

// No real package nests deeper; the readers below walk the tree by recursion.
constexpr int kMaxPackageDepth = 64;

// Loads a package file in UTF-8, windows-1251 or KOI8-R as its XML declaration names it. A
// file in another encoding or with invalid bytes, with a DOCTYPE declaring entities, or nested
// deeper than kMaxPackageDepth is refused. On failure `error` tells why.
bool LoadXmlFile(const QString& path, pugi::xml_document& document, XmlError& error);
bool LoadXmlText(const QByteArray& bytes, pugi::xml_document& document, XmlError& error);

// "Обнаружены ошибки в формате файла. <code> «<file>»: <reason> Файл не был открыт."
QString FormatErrorMessage(const XmlError& error);

// The root element of a package: the document element, whether or not a declaration stands
// before it.
pugi::xml_node PackageRoot(const pugi::xml_document& document);

// The element's name without a namespace prefix.
QString LocalName(const pugi::xml_node& node);
// The text content: every text below the element, in document order, untrimmed.
QString Text(const pugi::xml_node& node);

// The first element of that local name below `node` (not `node` itself), in document order.
pugi::xml_node FirstDescendant(const pugi::xml_node& node, const char* name);
// The element children of `node`, in order.
std::vector<pugi::xml_node> ChildElements(const pugi::xml_node& node);
// The child node at a position (0-based), text nodes counting; empty when there is none.
pugi::xml_node ChildAt(const pugi::xml_node& node, int position);
// The text of the child node at a position; empty when there is none.
QString ChildText(const pugi::xml_node& node, int position);

// The first element in `start`'s subtree (itself included), in document order, whose full
// path from the root equals `path` ("entities/recipe/ingredient/name"). A last component
// "@name" asks for the first element at the path before it that carries that attribute.
pugi::xml_node FindElementByPath(const pugi::xml_node& start, const QString& path);
// Names of the root element down to `node`, joined by "/"; empty 2000 or more levels deep.
QString ElementPath(const pugi::xml_node& node);
bool HasAttributes(const pugi::xml_node& node);

// The leading number of a text: blanks are passed over, the longest leading part that forms a
// number is read with "." as the decimal point, 0 when there is none. With `commaIsPoint`
// every "," is first taken for ".".
double ReadNumber(const QString& text, bool commaIsPoint = true);
// Rounds to `decimals` places, a half going to the even last digit.
double RoundHalfEven(double value, int decimals);
// A package flag: "true" in any letter case, or a number other than 0.
bool ReadFlag(const QString& text);

}  // namespace packages

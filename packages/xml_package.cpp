/*
 * Turns the raw bytes of a package into a pugixml tree and answers questions about that tree.
 * LoadXmlFile reads the file and hands its bytes to LoadXmlText, which converts them to UTF-8,
 * parses them and then applies the DOCTYPE and depth checks. A failure is described in an
 * XmlError, which FormatErrorMessage turns into the sentence for the user. The lookups work on
 * node handles that point into the document, so they hold only while it lives and is not loaded
 * again. Several of them recurse, which is why the depth check belongs to loading.
 */
#include "packages/xml_package.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "packages/package_encoding.h"
#include "platform/jet/value.h"

namespace packages {

namespace {

// A position is added only when the parser got past the start. Results built by hand for a missing
// or unreadable file keep offset 0 and so show none. The offset counts bytes of the converted
// UTF-8 text, where a Cyrillic letter takes two, so it can differ from the place in a windows-1251
// file.
QString Reason(const pugi::xml_parse_result& result) {
    QString text;
    switch (result.status) {
        case pugi::status_file_not_found:
            text = QStringLiteral("Файл не найден.");
            break;
        case pugi::status_io_error:
            text = QStringLiteral("Файл не удалось прочитать.");
            break;
        case pugi::status_no_document_element:
            text = QStringLiteral("В файле нет корневого элемента.");
            break;
        case pugi::status_end_element_mismatch:
            text = QStringLiteral("Закрывающий тег не соответствует открывающему.");
            break;
        default:
            text = QString::fromUtf8(result.description()) + u'.';
            break;
    }
    if (result.offset > 0) {
        text += QStringLiteral(" Позиция %1.").arg(result.offset);
    }
    return text;
}

// Pieces are joined with nothing between them: <a>x<b>y</b>z</a> gives "xyz". The recursion goes
// one call deeper per element level, which kMaxPackageDepth bounds for loaded packages.
void AppendText(const pugi::xml_node& node, QString& text) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += QString::fromUtf8(child.value());
        } else if (child.type() == pugi::node_element) {
            AppendText(child, text);
        }
    }
}

bool IsElement(const pugi::xml_node& node) {
    return node.type() == pugi::node_element;
}

// Entities would be left unexpanded, their references stored as text: a DOCTYPE that declares
// any refuses the package. One without them is removed, so it never counts as a node.
bool DropHarmlessDoctype(pugi::xml_document& document) {
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_doctype) {
            continue;
        }
        if (QByteArrayView(child.value()).contains("<!ENTITY")) {
            return false;
        }
        // The removed node's handle is no longer valid, so the loop must end here and not step on
        // to its sibling.
        document.remove_child(child);
        return true;
    }
    return true;
}

// Whether elements nest more than `limit` levels, the root being the first. Walks the tree
// without recursion, so any depth is measured safely.
bool NestsDeeperThan(const pugi::xml_document& document, int limit) {
    int depth = 1;
    pugi::xml_node node = document.first_child();
    while (node) {
        // Text directly inside an element of the deepest allowed level has depth limit + 1, so
        // only elements are held against the limit.
        if (depth > limit && IsElement(node)) {
            return true;
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbs until some ancestor has a next sibling. From the last top-level node it passes
        // through the document node, which has neither sibling nor parent, so the node becomes
        // null and the outer loop ends.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node) {
            node = node.next_sibling();
        }
    }
    return false;
}

// Whether `node`'s full path equals `path`, comparing from the end without building it.
bool PathEquals(const pugi::xml_node& node, const QStringList& parts) {
    pugi::xml_node current = node;
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (!current || !IsElement(current) || LocalName(current) != parts[i]) {
            return false;
        }
        current = current.parent();
    }
    // All parts are used up, so the next node must be the document itself. Otherwise "b/c" would
    // also match the tail of "a/b/c".
    return current && current.type() == pugi::node_document;
}

// Depth-first: a node is tested before its children, which yields document order. With an
// attribute given, `target` is not consulted, and the attribute's name is compared whole, prefix
// included. Without one, the cheap comparison with `target` spares most nodes the climb in
// PathEquals.
pugi::xml_node FindBelow(const pugi::xml_node& node, const QString& target,
                         const QStringList& elementPath, const QString& attribute) {
    if (!attribute.isEmpty()) {
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            if (QString::fromUtf8(a.name()) == attribute && PathEquals(node, elementPath)) {
                return node;
            }
        }
    } else if (LocalName(node) == target && PathEquals(node, elementPath)) {
        return node;
    }
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (IsElement(child)) {
            if (pugi::xml_node found = FindBelow(child, target, elementPath, attribute)) {
                return found;
            }
        }
    }
    return {};
}

}  // namespace

bool LoadXmlText(const QByteArray& bytes, pugi::xml_document& document, XmlError& error) {
    // Nodes kept from an earlier load of the same document become invalid here, even if this load
    // then fails.
    document.reset();
    error = {};
    QByteArray utf8;
    if (!DecodePackageBytes(bytes, utf8, error)) {
        return false;
    }
    // The default options drop declarations and DOCTYPEs; both are kept here so that
    // DropHarmlessDoctype has something to inspect. The encoding is fixed to UTF-8 because the
    // bytes are already converted, whatever the declaration still says. load_buffer copies its
    // input, so the tree outlives `utf8`.
    const pugi::xml_parse_result result = document.load_buffer(
        utf8.constData(), static_cast<std::size_t>(utf8.size()),
        pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype, pugi::encoding_utf8);
    if (!result) {
        // The negated parser status becomes the code: a missing file (status 1) is -1, a missing
        // root element (status 16) is -16. The package's own refusals start at -101 and cannot
        // collide with these.
        error.code = -static_cast<int>(result.status);
        error.reason = Reason(result);
        document.reset();
        return false;
    }
    if (!document.document_element()) {
        pugi::xml_parse_result empty;
        empty.status = pugi::status_no_document_element;
        error.code = -static_cast<int>(empty.status);
        error.reason = Reason(empty);
        return false;
    }
    if (!DropHarmlessDoctype(document)) {
        error.code = kEntityDeclarations;
        error.reason = QStringLiteral("Объявления сущностей в DOCTYPE не допускаются.");
        document.reset();
        return false;
    }
    if (NestsDeeperThan(document, kMaxPackageDepth)) {
        error.code = kNestingTooDeep;
        error.reason =
            QStringLiteral("Вложенность элементов глубже %1 уровней.").arg(kMaxPackageDepth);
        document.reset();
        return false;
    }
    error = {};
    return true;
}

bool LoadXmlFile(const QString& path, pugi::xml_document& document, XmlError& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        pugi::xml_parse_result result;
        // An open that fails on an existing file is a read error (-2); otherwise the file counts
        // as not found (-1).
        result.status = file.exists() ? pugi::status_io_error : pugi::status_file_not_found;
        error.code = -static_cast<int>(result.status);
        error.reason = Reason(result);
        error.file = QFileInfo(path).fileName();
        return false;
    }
    if (!LoadXmlText(file.readAll(), document, error)) {
        // Set after the call, because LoadXmlText clears the whole error at its start and knows no
        // file name.
        error.file = QFileInfo(path).fileName();
        return false;
    }
    return true;
}

// A missing file menu.xml gives "Обнаружены ошибки в формате файла. -1 «menu.xml»: Файл не найден.
// Файл не был открыт." For bytes loaded without a file, the reason follows the code directly.
QString FormatErrorMessage(const XmlError& error) {
    const QString file =
        error.file.isEmpty() ? QString() : QStringLiteral("«%1»: ").arg(error.file);
    return QStringLiteral("Обнаружены ошибки в формате файла. ") + QString::number(error.code) +
           u' ' + file + error.reason + QStringLiteral(" Файл не был открыт.");
}

pugi::xml_node PackageRoot(const pugi::xml_document& document) {
    return document.document_element();
}

// Cuts at the first colon: "ns:dish" gives "dish", and a name without a colon stays whole.
// FirstDescendant repeats this rule on raw bytes, so the two must change together.
QString LocalName(const pugi::xml_node& node) {
    const QString name = QString::fromUtf8(node.name());
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

QString Text(const pugi::xml_node& node) {
    if (!node) {
        return {};
    }
    // A text node has no children for AppendText to collect, so it answers with its own value.
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        return QString::fromUtf8(node.value());
    }
    QString text;
    AppendText(node, text);
    return text;
}

// Each child is tested before its own subtree, and that subtree before the next sibling. In
// <a><b><name/></b><name/></a> the search from a for "name" returns the one inside b, not the
// direct child.
pugi::xml_node FirstDescendant(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child)) {
            continue;
        }
        // Compared as bytes: called for every field of every row, it allocates nothing.
        const char* own = child.name();
        const char* colon = std::strchr(own, ':');
        if (std::strcmp(colon == nullptr ? own : colon + 1, name) == 0) {
            return child;
        }
        if (pugi::xml_node found = FirstDescendant(child, name)) {
            return found;
        }
    }
    return {};
}

std::vector<pugi::xml_node> ChildElements(const pugi::xml_node& node) {
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (IsElement(child)) {
            children.push_back(child);
        }
    }
    return children;
}

// Positions here differ from indexes into ChildElements as soon as text is present: in
// <a>x<b/></a>, b is at position 1 here but is element 0 there. A negative position matches
// nothing and gives a null node.
pugi::xml_node ChildAt(const pugi::xml_node& node, int position) {
    int index = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_declaration || child.type() == pugi::node_pi) {
            continue;
        }
        if (index++ == position) {
            return child;
        }
    }
    return {};
}

QString ChildText(const pugi::xml_node& node, int position) {
    return Text(ChildAt(node, position));
}

// "a/b/@id" splits into the parts a, b and the attribute id. A lone "@id" has no element part and
// finds nothing. The path is counted from the document's root even when `start` lies lower, so a
// path relative to `start` does not match.
pugi::xml_node FindElementByPath(const pugi::xml_node& start, const QString& path) {
    if (!start || path.isEmpty()) {
        return {};
    }
    QStringList parts = path.split(u'/');
    QString attribute;
    if (parts.last().startsWith(u'@')) {
        attribute = parts.takeLast().remove(u'@');
        if (parts.isEmpty() || attribute.isEmpty()) {
            return {};
        }
    }
    return FindBelow(start, parts.last(), parts, attribute);
}

// Climbs from the node and puts each ancestor's name in front. A null node gives an empty string,
// as its name is empty and it has no parent.
QString ElementPath(const pugi::xml_node& node) {
    QStringList names{LocalName(node)};
    pugi::xml_node current = node.parent();
    int steps = 0;
    while (current && current.type() != pugi::node_document) {
        if (++steps >= 2000) {
            return {};
        }
        names.prepend(LocalName(current));
        current = current.parent();
    }
    return names.join(u'/');
}

bool HasAttributes(const pugi::xml_node& node) {
    return static_cast<bool>(node.first_attribute());
}

double ReadNumber(const QString& text, bool commaIsPoint) {
    if (!commaIsPoint) {
        return jet::Val(text);
    }
    // replace() changes the string in place, so a copy is taken. "1,5" is then read as 1.5.
    QString copy = text;
    return jet::Val(copy.replace(u',', u'.'));
}

double RoundHalfEven(double value, int decimals) {
    return jet::RoundHalfEven(value, decimals);
}

bool ReadFlag(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // The comma is not a decimal point here, so "0,5" is read as 0 and gives false, while "-1"
    // gives true. Text that starts with no number, such as "false" or an empty one, also reads as
    // 0.
    return ReadNumber(trimmed, false) != 0;
}

}  // namespace packages

#include "packages/xml_package.h"

#include <QFile>
#include <array>

#include "platform/jet/value.h"

namespace packages {

namespace {

// windows-1251 bytes 0x80..0xBF; 0xC0..0xFF are А..я in order.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

QByteArray Cp1251ToUtf8(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            text += QChar(c);
        } else if (c < 0xC0) {
            text += QChar(kCp1251High[c - 0x80]);
        } else {
            text += QChar(static_cast<char16_t>(0x0410 + (c - 0xC0)));
        }
    }
    return text.toUtf8();
}

bool DeclaresCp1251(const QByteArray& bytes) {
    if (!bytes.startsWith("<?xml")) {
        return false;
    }
    const qsizetype end = bytes.indexOf("?>");
    const QByteArray declaration = bytes.left(end < 0 ? 200 : end).toLower();
    return declaration.contains("windows-1251") || declaration.contains("cp1251");
}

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

// Whether `node`'s full path equals `path`, comparing from the end without building it.
bool PathEquals(const pugi::xml_node& node, const QStringList& parts) {
    pugi::xml_node current = node;
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (!current || !IsElement(current) || LocalName(current) != parts[i]) {
            return false;
        }
        current = current.parent();
    }
    return current && current.type() == pugi::node_document;
}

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
    const QByteArray utf8 = DeclaresCp1251(bytes) ? Cp1251ToUtf8(bytes) : bytes;
    const pugi::xml_parse_result result =
        document.load_buffer(utf8.constData(), static_cast<std::size_t>(utf8.size()),
                             pugi::parse_default | pugi::parse_declaration,
                             DeclaresCp1251(bytes) ? pugi::encoding_utf8 : pugi::encoding_auto);
    if (!result) {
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
    error = {};
    return true;
}

bool LoadXmlFile(const QString& path, pugi::xml_document& document, XmlError& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        pugi::xml_parse_result result;
        result.status = file.exists() ? pugi::status_io_error : pugi::status_file_not_found;
        error.code = -static_cast<int>(result.status);
        error.reason = Reason(result);
        return false;
    }
    return LoadXmlText(file.readAll(), document, error);
}

QString FormatErrorMessage(const XmlError& error) {
    return QStringLiteral("Обнаружены ошибки в формате файла. ") + QString::number(error.code) +
           u' ' + error.reason + QStringLiteral(" Файл не был открыт.");
}

pugi::xml_node PackageRoot(const pugi::xml_document& document) {
    return document.document_element();
}

QString LocalName(const pugi::xml_node& node) {
    const QString name = QString::fromUtf8(node.name());
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

QString Text(const pugi::xml_node& node) {
    if (!node) {
        return {};
    }
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        return QString::fromUtf8(node.value());
    }
    QString text;
    AppendText(node, text);
    return text;
}

pugi::xml_node FirstDescendant(const pugi::xml_node& node, const char* name) {
    const QString wanted = QString::fromUtf8(name);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child)) {
            continue;
        }
        if (LocalName(child) == wanted) {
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
    return ReadNumber(trimmed, false) != 0;
}

}  // namespace packages

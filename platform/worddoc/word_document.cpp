#include "platform/worddoc/word_document.h"

#include <QRegularExpression>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "platform/archive/xml_text.h"
#include "platform/archive/zip_entries.h"

namespace worddoc {
namespace {

// A template is a few hundred kilobytes; the limit guards against archives that expand without
// end.
constexpr qint64 kMaxUnpackedBytes = qint64(64) << 20;
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
const char* const kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kTemplateType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
const char* const kDocumentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
const QString kContentTypes = QStringLiteral("[Content_Types].xml");
// Stands for a line break of a value until its paragraph is split there.
constexpr char16_t kBreakMark = 0xE000;

// Element names under the prefix the part gives the word-processing namespace.
struct Names {
    std::string p, t, r, pPr, rPr, txbxContent;

    explicit Names(const std::string& prefix) {
        const std::string head = prefix.empty() ? std::string() : prefix + ":";
        p = head + "p";
        t = head + "t";
        r = head + "r";
        pPr = head + "pPr";
        rPr = head + "rPr";
        txbxContent = head + "txbxContent";
    }
};

std::string WordPrefix(const pugi::xml_node root) {
    for (const pugi::xml_attribute attribute : root.attributes()) {
        const std::string name = attribute.name();
        if (std::string(attribute.value()) == kWordNamespace) {
            return name == "xmlns" ? std::string() : name.substr(6);  // after "xmlns:"
        }
    }
    return "w";
}

bool Parse(const QByteArray& data, pugi::xml_document& document) {
    return document.load_buffer(data.constData(), size_t(data.size()), kParseOptions,
                                pugi::encoding_utf8);
}

QByteArray Serialize(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

// The paragraph's own text elements: those of its runs, not of paragraphs in its text boxes.
void CollectTexts(const pugi::xml_node node, const Names& names,
                  std::vector<pugi::xml_node>& texts) {
    for (const pugi::xml_node child : node.children()) {
        const char* name = child.name();
        if (names.p == name || names.txbxContent == name) {
            continue;
        }
        if (names.t == name) {
            texts.push_back(child);
        } else if (child.type() == pugi::node_element) {
            CollectTexts(child, names, texts);
        }
    }
}

void CollectParagraphs(const pugi::xml_node node, const Names& names,
                       std::vector<pugi::xml_node>& paragraphs) {
    for (const pugi::xml_node child : node.children()) {
        if (names.p == child.name()) {
            paragraphs.push_back(child);
        }
        if (child.type() == pugi::node_element) {
            CollectParagraphs(child, names, paragraphs);
        }
    }
}

QString TextOf(const pugi::xml_node text) {
    return QString::fromUtf8(text.text().get());
}

void SetText(pugi::xml_node text, const QString& value) {
    text.text().set(value.toUtf8().constData());
    if (!text.attribute("xml:space")) {
        text.append_attribute("xml:space") = "preserve";
    }
}

// Moves what follows each break mark in the paragraph's own runs into a new paragraph after it,
// of the same paragraph and run look.
void SplitAtBreaks(pugi::xml_node paragraph, const Names& names) {
    for (;;) {
        std::vector<pugi::xml_node> texts;
        CollectTexts(paragraph, names, texts);
        const auto marked = std::find_if(texts.begin(), texts.end(), [](pugi::xml_node text) {
            return TextOf(text).contains(QChar(kBreakMark));
        });
        if (marked == texts.end()) {
            return;
        }
        pugi::xml_node text = *marked;
        pugi::xml_node run = text.parent();
        const QString content = TextOf(text);
        const qsizetype at = content.indexOf(QChar(kBreakMark));
        if (run.parent() != paragraph || names.r != run.name()) {
            // Inside a link or a field a paragraph cannot end: the break becomes a blank.
            SetText(text, QString(content).replace(QChar(kBreakMark), u' '));
            continue;
        }
        pugi::xml_node next = paragraph.parent().insert_child_after(paragraph.name(), paragraph);
        if (const pugi::xml_node look = paragraph.child(names.pPr.c_str())) {
            next.append_copy(look);
        }
        pugi::xml_node rest = next.append_child(run.name());
        if (const pugi::xml_node look = run.child(names.rPr.c_str())) {
            rest.append_copy(look);
        }
        SetText(rest.append_child(text.name()), content.mid(at + 1));
        SetText(text, content.left(at));
        for (pugi::xml_node child = text.next_sibling(); child;) {
            const pugi::xml_node following = child.next_sibling();
            rest.append_move(child);
            child = following;
        }
        for (pugi::xml_node sibling = run.next_sibling(); sibling;) {
            const pugi::xml_node following = sibling.next_sibling();
            next.append_move(sibling);
            sibling = following;
        }
        paragraph = next;
    }
}

int ReplaceInParagraph(pugi::xml_node paragraph, const Names& names, const QString& marker,
                       const QString& value) {
    std::vector<pugi::xml_node> texts;
    CollectTexts(paragraph, names, texts);
    QStringList pieces;
    std::vector<qsizetype> begins;
    QString whole;
    for (const pugi::xml_node text : texts) {
        begins.push_back(whole.size());
        pieces.append(TextOf(text));
        whole += pieces.last();
    }
    std::vector<qsizetype> starts;
    for (qsizetype at = whole.indexOf(marker); at >= 0;
         at = whole.indexOf(marker, at + marker.size())) {
        starts.push_back(at);
    }
    if (starts.empty()) {
        return 0;
    }
    const auto pieceAt = [&](qsizetype offset) {
        return qsizetype(std::upper_bound(begins.begin(), begins.end(), offset) - begins.begin()) -
               1;
    };
    std::vector<bool> changed(pieces.size(), false);
    // From the last occurrence back, so the offsets of earlier ones stay valid.
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        const qsizetype end = *start + marker.size();
        qsizetype first = pieceAt(*start);
        // An empty piece shares its offset with the next one; the marker begins in a non-empty one.
        while (pieces[first].size() + begins[size_t(first)] <= *start) {
            ++first;
        }
        const qsizetype last = pieceAt(end - 1);
        if (first == last) {
            pieces[first].replace(*start - begins[size_t(first)], marker.size(), value);
        } else {
            pieces[first] = pieces[first].left(*start - begins[size_t(first)]) + value;
            for (qsizetype k = first + 1; k < last; ++k) {
                pieces[k].clear();
                changed[size_t(k)] = true;
            }
            pieces[last] = pieces[last].mid(end - begins[size_t(last)]);
            changed[size_t(last)] = true;
        }
        changed[size_t(first)] = true;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        if (changed[i]) {
            SetText(texts[i], pieces[qsizetype(i)]);
        }
    }
    if (value.contains(QChar(kBreakMark))) {
        SplitAtBreaks(paragraph, names);
    }
    return int(starts.size());
}

}  // namespace

struct Document::Parts {
    archives::ZipEntries entries;
    QString mainPart;
    pugi::xml_document main;
    std::string prefix;
};

Document::Document(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

std::optional<Document> Document::Open(const QString& path, QString* error) {
    auto parts = std::make_unique<Parts>();
    QString reason;
    if (archives::ReadZipEntries(path, kMaxUnpackedBytes, parts->entries, reason) !=
        archives::ZipReadStatus::Ok) {
        *error = reason.isEmpty() ? QStringLiteral("Файл не читается: ") + path : reason;
        return std::nullopt;
    }
    pugi::xml_document types;
    const auto typesEntry = parts->entries.find(kContentTypes);
    if (typesEntry == parts->entries.end() || !Parse(typesEntry->second, types)) {
        *error = QStringLiteral("Файл не является документом: ") + path;
        return std::nullopt;
    }
    for (const pugi::xml_node part : types.child("Types").children("Override")) {
        const std::string type = part.attribute("ContentType").value();
        if (type == kTemplateType || type == kDocumentType) {
            parts->mainPart = QString::fromUtf8(part.attribute("PartName").value()).mid(1);
        }
    }
    const auto mainEntry = parts->entries.find(parts->mainPart);
    if (mainEntry == parts->entries.end() || !Parse(mainEntry->second, parts->main)) {
        *error = QStringLiteral("В файле нет текста документа: ") + path;
        return std::nullopt;
    }
    parts->prefix = WordPrefix(parts->main.document_element());
    return Document(std::move(parts));
}

int Document::ReplaceMarker(const QString& marker, const QString& value) {
    if (marker.isEmpty()) {
        return 0;
    }
    // A character the document's XML cannot hold would leave a file no program opens.
    int dropped = 0;
    QString marked = archives::XmlText(value, &dropped);
    if (dropped > 0) {
        qWarning("В текст поля %s документа не вошли символы, недопустимые в XML: %d",
                 qUtf8Printable(marker), dropped);
    }
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    marked.replace(lineBreak, QString(QChar(kBreakMark)));
    const Names names(parts_->prefix);
    std::vector<pugi::xml_node> paragraphs;
    CollectParagraphs(parts_->main, names, paragraphs);
    int replaced = 0;
    for (const pugi::xml_node paragraph : paragraphs) {
        replaced += ReplaceInParagraph(paragraph, names, marker, marked);
    }
    return replaced;
}

QString Document::Text() const {
    const Names names(parts_->prefix);
    std::vector<pugi::xml_node> paragraphs;
    CollectParagraphs(parts_->main, names, paragraphs);
    QStringList lines;
    for (const pugi::xml_node paragraph : paragraphs) {
        std::vector<pugi::xml_node> texts;
        CollectTexts(paragraph, names, texts);
        QString line;
        for (const pugi::xml_node text : texts) {
            line += TextOf(text);
        }
        lines.append(line);
    }
    return lines.join(u'\n');
}

bool Document::SaveAs(const QString& path, QString* error) const {
    archives::ZipEntries entries = parts_->entries;
    pugi::xml_document types;
    Parse(entries[kContentTypes], types);
    for (pugi::xml_node part : types.child("Types").children("Override")) {
        if (std::string(part.attribute("ContentType").value()) == kTemplateType) {
            part.attribute("ContentType") = kDocumentType;
        }
    }
    entries[kContentTypes] = Serialize(types);
    entries[parts_->mainPart] = Serialize(parts_->main);
    return archives::WriteZipEntries(path, entries, *error);
}

}  // namespace worddoc

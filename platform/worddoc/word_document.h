#pragma once

#include <QString>
#include <memory>
#include <optional>

// A word-processor document (.docx) or template (.dotx): its main text, with the text boxes of
// both drawing forms in it, read and changed in memory and saved as a document.
namespace worddoc {

class Document {
public:
    // The document or template at `path`; nothing, with the reason, when it is no readable one.
    static std::optional<Document> Open(const QString& path, QString* error);

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    // Replaces every occurrence of `marker` in each paragraph of the main text and of its text
    // boxes, also where the marker runs over several runs of the paragraph. The value takes the
    // look of the run the marker begins in; a line break in it (CR LF, CR or LF) starts a new
    // paragraph of the same look. Returns the number of occurrences replaced.
    int ReplaceMarker(const QString& marker, const QString& value);

    // The text of every paragraph in document order, text boxes included, one per line.
    QString Text() const;

    // Saves as a document (.docx), under a temporary name renamed into place when complete;
    // false, with the reason, when it cannot be written.
    bool SaveAs(const QString& path, QString* error) const;

private:
    struct Parts;
    explicit Document(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace worddoc

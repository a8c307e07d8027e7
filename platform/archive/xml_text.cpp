#include "platform/archive/xml_text.h"

#include <algorithm>

namespace archives {
namespace {

bool XmlHolds(char16_t c) {
    return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == u'\t' || c == u'\n' || c == u'\r';
}

}  // namespace

QString XmlText(const QString& text, int* dropped) {
    *dropped = 0;
    // Most texts hold nothing to drop: they are given back as they are.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        return !c.isSurrogate() && XmlHolds(c.unicode());
    });
    if (plain) {
        return text;
    }
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            kept += c;
            kept += text[++i];
        } else if (c.isSurrogate() || !XmlHolds(c.unicode())) {
            ++*dropped;
        } else {
            kept += c;
        }
    }
    return kept;
}

}  // namespace archives

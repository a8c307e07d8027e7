/*
 * Turns UTF-16 text into KOI8-R, one byte for each character or surrogate pair. A character with
 * no byte of its own gets a plain substitute, so the conversion never reports failure.
 */
#include "platform/net/koi8r.h"

namespace net {
namespace {

// KOI8-R 0xC0..0xFF, lower case first.
const char16_t kLetters[] = u"юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ";

char Koi8r(char16_t c) {
    // ASCII codes are the same in KOI8-R, so line ends and other control characters pass through
    // unchanged.
    if (c < 0x80) {
        return char(c);
    }
    // The index is the offset from 0xC0: "а" at 1 gives 0xC1, "Ю" at 32 gives 0xE0.
    for (int i = 0; i < 64; ++i) {
        if (kLetters[i] == c) {
            return char(0xC0 + i);
        }
    }
    switch (c) {
        case u'ё':
            return char(0xA3);
        case u'Ё':
            return char(0xB3);
        case u'\u00A0':
            return char(0x9A);
        case u'°':
            return char(0x9C);
        case u'²':
            return char(0x9D);
        case u'·':
            return char(0x9E);
        case u'÷':
            return char(0x9F);
        case u'©':
            return char(0xBF);
        case u'№':
            return 'N';
        case u'«':
        case u'»':
        case u'„':
        case u'“':
        case u'”':
            return '"';
        case u'–':
        case u'—':
            return '-';
        default:
            return '?';
    }
}

}  // namespace

QByteArray ToKoi8r(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the basic plane is one unknown character, not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Skips the low half. An unpaired half goes to Koi8r instead and also ends as "?".
            ++i;
            bytes.append('?');
            continue;
        }
        bytes.append(Koi8r(c.unicode()));
    }
    return bytes;
}

}  // namespace net

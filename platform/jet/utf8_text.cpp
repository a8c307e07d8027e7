#include "platform/jet/utf8_text.h"

namespace jet {

// Every cell and function argument read from SQLite passes here; Qt's general decoder costs
// several times as much per letter on Cyrillic text.
QString TextFromUtf8(const char* bytes, qsizetype size) {
    QString text(size, Qt::Uninitialized);  // never more UTF-16 units than bytes
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = start;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + size;
    while (p < end) {
        const unsigned lead = *p;
        if (lead < 0x80) {
            *out++ = static_cast<char16_t>(lead);
            ++p;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *out++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        if (lead >= 0xE0 && lead <= 0xEF && end - p >= 3 && (p[1] & 0xC0) == 0x80 &&
            (p[2] & 0xC0) == 0x80) {
            const unsigned unit = ((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            // Not overlong, no surrogate, no byte order mark (Qt's handling of one decides).
            if (unit >= 0x800 && (unit < 0xD800 || unit > 0xDFFF) && unit != 0xFEFF) {
                *out++ = static_cast<char16_t>(unit);
                p += 3;
                continue;
            }
        }
        return QString::fromUtf8(bytes, size);
    }
    text.truncate(out - start);
    return text;
}

}  // namespace jet

#include "platform/jet/utf8_text.h"

#include <cstdint>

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
        // Two letters of two bytes each at once (most of a Russian text), when both are
        // well-formed and not overlong: leads 0xC2..0xDF, each followed by a continuation byte.
        if (end - p >= 4) {
            const std::uint32_t four = p[0] | p[1] << 8 | p[2] << 16 |
                                       static_cast<std::uint32_t>(p[3]) << 24;
            if ((four & 0xC0E0C0E0u) == 0x80C080C0u && (four & 0x1Eu) != 0 &&
                (four & 0x1E0000u) != 0) {
                out[0] = static_cast<char16_t>((four & 0x1F) << 6 | (four >> 8 & 0x3F));
                out[1] = static_cast<char16_t>((four >> 16 & 0x1F) << 6 | (four >> 24 & 0x3F));
                out += 2;
                p += 4;
                continue;
            }
        }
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

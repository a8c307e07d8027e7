#include "packages/package_encoding.h"

#include <QRegularExpression>
#include <QString>
#include <array>

namespace packages {

namespace {

// windows-1251 bytes 0x80..0xBF (0x98 is unassigned); 0xC0..0xFF are А..я in order.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// KOI8-R bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kKoi8rHigh = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C,
    0x2580, 0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219,
    0x221A, 0x2248, 0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550,
    0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556, 0x2557, 0x2558, 0x2559, 0x255A,
    0x255B, 0x255C, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564,
    0x2565, 0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9, 0x044E, 0x0430,
    0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, 0x0445, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A, 0x042E, 0x0410, 0x0411,
    0x0426, 0x0414, 0x0415, 0x0424, 0x0413, 0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412, 0x042C,
    0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A};

enum class Encoding { Utf8, Cp1251, Koi8r, Other };

bool Refuse(XmlError& error, int code, const QString& reason) {
    error.code = code;
    error.reason = reason;
    return false;
}

// The offset of the first byte that does not start a well-formed UTF-8 sequence (overlong
// forms, surrogates and code points past U+10FFFF included); -1 when every sequence is sound.
qsizetype FirstInvalidUtf8(const QByteArray& bytes, bool& anyMultiByte) {
    anyMultiByte = false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        if (size - i <= extra || data[i + 1] < low || data[i + 1] > high) {
            return i;
        }
        for (int k = 2; k <= extra; ++k) {
            if ((data[i + k] & 0xC0) != 0x80) {
                return i;
            }
        }
        anyMultiByte = true;
        i += extra + 1;
    }
    return -1;
}

Encoding DeclaredEncoding(const QByteArray& bytes, QString& name) {
    name.clear();
    if (!bytes.startsWith("<?xml")) {
        return Encoding::Utf8;
    }
    const qsizetype end = bytes.indexOf("?>");
    const QString declaration = QString::fromLatin1(bytes.left(end < 0 ? 200 : end));
    static const QRegularExpression attribute(
        QStringLiteral(R"(\sencoding\s*=\s*(["'])([^"']*)\1)"));
    const QRegularExpressionMatch match = attribute.match(declaration);
    if (!match.hasMatch()) {
        return Encoding::Utf8;
    }
    name = match.captured(2);
    const QString folded = name.toLower();
    if (folded == QStringLiteral("utf-8") || folded == QStringLiteral("utf8")) {
        return Encoding::Utf8;
    }
    if (folded == QStringLiteral("windows-1251") || folded == QStringLiteral("cp1251")) {
        return Encoding::Cp1251;
    }
    if (folded == QStringLiteral("koi8-r")) {
        return Encoding::Koi8r;
    }
    return Encoding::Other;
}

QString InvalidBytes(const QString& encoding, qsizetype offset) {
    return QStringLiteral("Недопустимая последовательность байтов для кодировки %1. Позиция %2.")
        .arg(encoding)
        .arg(offset);
}

}  // namespace

bool DecodePackageBytes(const QByteArray& bytes, QByteArray& utf8, XmlError& error) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        return Refuse(error, kWrongEncoding,
                      QStringLiteral("Кодировка UTF-16 не поддерживается."));
    }
    const bool utf8Mark = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = utf8Mark ? bytes.mid(3) : bytes;
    QString name;
    const Encoding encoding = DeclaredEncoding(body, name);
    if (encoding == Encoding::Other) {
        return Refuse(error, kWrongEncoding,
                      QStringLiteral("Кодировка «%1» не поддерживается.").arg(name));
    }
    bool anyMultiByte = false;
    const qsizetype invalid = FirstInvalidUtf8(body, anyMultiByte);
    if (encoding == Encoding::Utf8) {
        if (invalid >= 0) {
            return Refuse(error, kInvalidBytes,
                          InvalidBytes(QStringLiteral("UTF-8"), invalid + (utf8Mark ? 3 : 0)));
        }
        utf8 = body;
        return true;
    }
    if (utf8Mark || (invalid < 0 && anyMultiByte)) {
        return Refuse(error, kWrongEncoding,
                      QStringLiteral("Файл объявлен в кодировке %1, но записан в UTF-8.").arg(name));
    }
    QString text;
    text.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const auto c = static_cast<unsigned char>(body[i]);
        char16_t unit = c;
        if (c >= 0x80 && encoding == Encoding::Koi8r) {
            unit = kKoi8rHigh[c - 0x80];
        } else if (c >= 0xC0) {
            unit = static_cast<char16_t>(0x0410 + (c - 0xC0));
        } else if (c >= 0x80) {
            unit = kCp1251High[c - 0x80];
        }
        if (unit == 0 && c != 0) {
            return Refuse(error, kInvalidBytes, InvalidBytes(name, i));
        }
        text += QChar(unit);
    }
    utf8 = text.toUtf8();
    return true;
}

}  // namespace packages

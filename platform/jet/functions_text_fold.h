#pragma once

#include <QChar>
#include <cstdint>

// Letter-case folding shared by the text collation and LIKE, one code point at a time so that
// comparing needs no allocation.
namespace jet::detail {

// Decodes the code point at `p` (before `end`) and advances `p`; a malformed byte is taken
// as a code point of its own so that any text compares.
inline char32_t NextCodePoint(const unsigned char*& p, const unsigned char* end) {
    char32_t c = *p++;
    if (c < 0x80) {
        return c;
    }
    int extra = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        c &= 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        c &= 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        c &= 0x07;
    } else {
        return c;
    }
    for (; extra > 0 && p < end && (*p & 0xC0) == 0x80; --extra) {
        c = (c << 6) | (*p++ & 0x3F);
    }
    return c;
}

// The comparison key of a code point: the letter in lower case in the upper bits, with "ё"
// taken as "е" there, and bit 0 set for "ё". Comparing the upper bits gives Russian
// alphabetical order without regard to case; bit 0 only decides between otherwise equal texts.
inline std::uint32_t FoldKey(char32_t c) {
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z' ? c + 0x20 : c) << 1;
    }
    if (c >= 0x410 && c <= 0x44F) {  // А..я: Unicode keeps them in alphabetical order
        return (c < 0x430 ? c + 0x20 : c) << 1;
    }
    if (c == 0x401 || c == 0x451) {  // Ё ё
        return (char32_t{0x435} << 1) | 1;
    }
    if (c >= 0x400 && c < 0x410) {
        return (c + 0x50) << 1;
    }
    return QChar::toCaseFolded(c) << 1;
}

}  // namespace jet::detail

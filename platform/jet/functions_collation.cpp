#include "platform/jet/functions.h"

#include <algorithm>
#include <cstddef>

#include "platform/jet/functions_sqlite.h"
#include "platform/jet/functions_text_fold.h"

namespace jet::detail {

namespace {

// Case-insensitive comparison in Russian alphabetical order; texts that differ only by "е"
// against "ё" are ordered by the first such place, so equality still tells them apart.
int CompareText(void*, int sizeA, const void* a, int sizeB, const void* b) {
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    const unsigned char* endP = p + sizeA;
    const unsigned char* endQ = q + sizeB;
    // Equal bytes are equal letters: the common start of two texts (names of one kind often
    // share a long one) is passed by bytes, back to where its last letter begins.
    std::ptrdiff_t common = 0;
    const std::ptrdiff_t shorter = std::min(sizeA, sizeB);
    while (common < shorter && p[common] == q[common]) {
        ++common;
    }
    const auto inLetter = [&](std::ptrdiff_t at) {
        return (at < sizeA && (p[at] & 0xC0) == 0x80) || (at < sizeB && (q[at] & 0xC0) == 0x80);
    };
    while (common > 0 && inLetter(common)) {
        --common;
    }
    p += common;
    q += common;
    int tie = 0;
    while (p < endP && q < endQ) {
        if (*p < 0x80 && *q < 0x80) {
            unsigned char x = *p++;
            unsigned char y = *q++;
            if (x != y) {
                x = (x >= 'A' && x <= 'Z') ? x + 0x20 : x;
                y = (y >= 'A' && y <= 'Z') ? y + 0x20 : y;
                if (x != y) {
                    return x < y ? -1 : 1;
                }
            }
            continue;
        }
        std::uint32_t x = FoldKey(NextCodePoint(p, endP));
        std::uint32_t y = FoldKey(NextCodePoint(q, endQ));
        if ((x >> 1) != (y >> 1)) {
            return (x >> 1) < (y >> 1) ? -1 : 1;
        }
        if (tie == 0 && x != y) {
            tie = x < y ? -1 : 1;
        }
    }
    if (p < endP) {
        return 1;
    }
    if (q < endQ) {
        return -1;
    }
    return tie;
}

}  // namespace

int CompareTextUtf8(const QByteArray& a, const QByteArray& b) {
    return CompareText(nullptr, static_cast<int>(a.size()), a.constData(),
                       static_cast<int>(b.size()), b.constData());
}

void RegisterTextCollation(sqlite3* connection) {
    sqlite3_create_collation_v2(connection, kTextCollation, SQLITE_UTF8, nullptr, CompareText,
                                nullptr);
}

}  // namespace jet::detail

#include "common/like_pattern.h"

#include <QList>

namespace {

using Chars = QList<uint>;

// Whether the character class between `begin` and `end` (the characters inside the brackets)
// accepts `c`.
bool InSet(const Chars& pattern, qsizetype begin, qsizetype end, uint c) {
    const bool negate = begin < end && pattern[begin] == '!';
    if (negate) {
        ++begin;
    }
    bool found = false;
    for (qsizetype i = begin; i < end && !found; ++i) {
        if (i + 2 < end && pattern[i + 1] == '-') {
            found = c >= pattern[i] && c <= pattern[i + 2];
            i += 2;
        } else {
            found = c == pattern[i];
        }
    }
    return found != negate;
}

// Whether the pattern element at `p` accepts `c`; `next` receives the position after it.
bool MatchOne(const Chars& pattern, qsizetype p, uint c, qsizetype* next) {
    *next = p + 1;
    switch (pattern[p]) {
        case '?':
            return true;
        case '#':
            return c >= '0' && c <= '9';
        case '[': {
            qsizetype close = p + 1;
            if (close < pattern.size() && pattern[close] == '!') {
                ++close;
            }
            while (close < pattern.size() && pattern[close] != ']') {
                ++close;
            }
            if (close == pattern.size()) {
                return c == '[';
            }
            *next = close + 1;
            return InSet(pattern, p + 1, close, c);
        }
        default:
            return c == pattern[p];
    }
}

}  // namespace

bool MatchesLikePattern(const QString& text, const QString& pattern) {
    const Chars t = text.toUcs4();
    const Chars p = pattern.toUcs4();
    qsizetype ti = 0;
    qsizetype pi = 0;
    // Where to resume after the last "*": the pattern after it and the text it has taken.
    qsizetype starPattern = -1;
    qsizetype starText = 0;
    while (ti < t.size()) {
        qsizetype next = 0;
        if (pi < p.size() && p[pi] == '*') {
            starPattern = ++pi;
            starText = ti;
        } else if (pi < p.size() && MatchOne(p, pi, t[ti], &next)) {
            pi = next;
            ++ti;
        } else if (starPattern >= 0) {
            pi = starPattern;
            ti = ++starText;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') {
        ++pi;
    }
    return pi == p.size();
}

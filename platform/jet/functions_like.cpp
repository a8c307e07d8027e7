/*
 * Decides whether a text fits a pattern of *, ?, # and bracketed sets, for SQL's LIKE and for C++
 * callers. Both ways turn the text into one comparison key per code point and hand it with the raw
 * pattern to LikeMatcher, which keys pattern characters as it meets them. Text and matcher must
 * therefore use the same key function: FoldKey for SQL, FoldKey or ExactKey for
 * MatchesLikePattern.
 */
#include <vector>

#include "platform/jet/functions_sqlite.h"
#include "platform/jet/functions_text_fold.h"
#include "platform/jet/like_pattern.h"

namespace jet::detail {

namespace {

using KeyFunction = std::uint32_t (*)(char32_t);

// The key of a code point when letter case counts: the code point itself, shifted as FoldKey
// shifts, so that the digit test reads both kinds of key alike.
std::uint32_t ExactKey(char32_t c) {
    // Bit 0 stays clear for "ё" too, which keeps its own code 0x451 here and so falls outside
    // [а-я], whose end is 0x44F; under FoldKey it falls inside.
    return static_cast<std::uint32_t>(c) << 1;
}

// Matches a text, given as the keys of its code points, against a pattern (see like_pattern.h).
// Characters after `escape` (only with SQL's ESCAPE) are literal.
class LikeMatcher {
public:
    LikeMatcher(const std::vector<char32_t>& pattern, const std::vector<std::uint32_t>& text,
                char32_t escape, KeyFunction key)
        : pattern_(pattern), text_(text), escape_(escape), key_(key) {}

    // Works without recursion by remembering just the latest *: once a later star is reached, an
    // earlier one never needs to take more. With "*ab" and "aab", the first try takes "a" and
    // fails on the second "a"; the retry starts there and finds "ab".
    bool matches() const {
        std::size_t p = 0;
        std::size_t t = 0;
        std::size_t starPattern = kNone;
        std::size_t starText = 0;
        while (t < text_.size()) {
            std::size_t next = 0;
            if (p < pattern_.size() && pattern_[p] == U'*') {
                starPattern = ++p;
                starText = t;
            } else if (p < pattern_.size() && matchOne(p, text_[t], &next)) {
                p = next;
                ++t;
            } else if (starPattern != kNone) {
                p = starPattern;
                t = ++starText;
            } else {
                return false;
            }
        }
        // The text is used up: leftover stars match nothing, and anything else left in the pattern
        // means failure.
        while (p < pattern_.size() && pattern_[p] == U'*') {
            ++p;
        }
        return p == pattern_.size();
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Whether the pattern element at `p` accepts the text character with key `key`; `next`
    // receives the position after the element.
    bool matchOne(std::size_t p, std::uint32_t key, std::size_t* next) const {
        char32_t c = pattern_[p];
        *next = p + 1;
        // An escape that ends the pattern has nothing to make literal and goes on to the switch
        // like any other character.
        if (escape_ != 0 && c == escape_ && p + 1 < pattern_.size()) {
            *next = p + 2;
            return key_(pattern_[p + 1]) == key;
        }
        switch (c) {
            case U'?':
                return true;
            case U'#':
                return (key >> 1) >= U'0' && (key >> 1) <= U'9';
            case U'[': {
                // The first "]" closes the set, so it cannot be a member: "[]" accepts nothing and
                // "[!]" accepts any character.
                std::size_t close = p + 1;
                if (close < pattern_.size() && pattern_[close] == U'!') {
                    ++close;
                }
                while (close < pattern_.size() && pattern_[close] != U']') {
                    ++close;
                }
                if (close < pattern_.size()) {
                    *next = close + 1;
                    return matchSet(p + 1, close, key);
                }
                return key_(c) == key;  // a "[" without its "]" stands for itself
            }
            default:
                return key_(c) == key;
        }
    }

    // Ranges compare whole keys, bit 0 included: under FoldKey [а-е] leaves "ё" out (2155 against
    // 2154 for "е"), while [а-ж] takes it in.
    bool matchSet(std::size_t begin, std::size_t end, std::uint32_t key) const {
        bool negate = begin < end && pattern_[begin] == U'!';
        if (negate) {
            ++begin;
        }
        bool found = false;
        for (std::size_t i = begin; i < end && !found; ++i) {
            std::uint32_t low = key_(pattern_[i]);
            // A "-" makes a range only with a character on each side of it within the set; in
            // "[a-]" it is a plain member.
            if (i + 2 < end && pattern_[i + 1] == U'-') {
                std::uint32_t high = key_(pattern_[i + 2]);
                found = key >= low && key <= high;
                i += 2;
            } else {
                found = key == low;
            }
        }
        return found != negate;
    }

    // Both vectors are held by reference and must outlive the matcher.
    const std::vector<char32_t>& pattern_;
    const std::vector<std::uint32_t>& text_;
    char32_t escape_;
    KeyFunction key_;
};

void DecodeText(sqlite3_value* value, std::vector<char32_t>* out) {
    // The text is asked for before its size, because that call may convert the value to UTF-8 and
    // change the byte count.
    const auto* p = sqlite3_value_text(value);
    const unsigned char* end = p + sqlite3_value_bytes(value);
    out->clear();
    while (p < end) {
        out->push_back(NextCodePoint(p, end));
    }
}

void Like(sqlite3_context* context, int count, sqlite3_value** arguments) {
    for (int i = 0; i < count; ++i) {
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    // Reused between calls: a LIKE runs once per row.
    thread_local std::vector<char32_t> pattern;
    thread_local std::vector<char32_t> raw;
    thread_local std::vector<std::uint32_t> text;
    // SQLite passes the pattern first: "x LIKE y" arrives as like(y, x).
    DecodeText(arguments[0], &pattern);
    DecodeText(arguments[1], &raw);
    text.clear();
    for (char32_t c : raw) {
        text.push_back(FoldKey(c));
    }
    char32_t escape = 0;
    if (count == 3) {
        std::vector<char32_t> escapeText;
        DecodeText(arguments[2], &escapeText);
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = escapeText[0];
    }
    sqlite3_result_int(context, LikeMatcher(pattern, text, escape, FoldKey).matches() ? 1 : 0);
}

std::vector<char32_t> CodePoints(const QString& text) {
    std::vector<char32_t> result;
    for (char32_t c : text.toUcs4()) {
        result.push_back(c);
    }
    return result;
}

}  // namespace

// SQLite's LIKE operator calls these by name, the three-argument form when ESCAPE is given, so
// both replace the built-in matching with % and _.
void RegisterLike(sqlite3* connection) {
    RegisterScalar(connection, "like", 2, Like);
    RegisterScalar(connection, "like", 3, Like);
}

}  // namespace jet::detail

namespace jet {

bool MatchesLikePattern(const QString& text, const QString& pattern, LetterCase letterCase) {
    using namespace detail;
    const KeyFunction key = letterCase == LetterCase::Ignore ? FoldKey : ExactKey;
    const std::vector<char32_t> patternPoints = CodePoints(pattern);
    std::vector<std::uint32_t> keys;
    for (char32_t c : CodePoints(text)) {
        keys.push_back(key(c));
    }
    return LikeMatcher(patternPoints, keys, 0, key).matches();
}

}  // namespace jet

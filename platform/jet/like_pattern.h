#pragma once

#include <QString>

namespace jet {

// The engine's wildcard patterns: "*" any run of characters, "?" any one character, "#" one
// digit, "[abc]" or "[a-z]" one character of the set, "[!...]" one character not in it; a "["
// without its "]" stands for itself. The whole text must match the whole pattern. SQL's LIKE
// ignores letter case (as the text collation does); the program's own matching keeps it.
enum class LetterCase { Ignore, Match };
bool MatchesLikePattern(const QString& text, const QString& pattern,
                        LetterCase letterCase = LetterCase::Match);

}  // namespace jet

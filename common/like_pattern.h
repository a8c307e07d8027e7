#pragma once

#include <QString>

// The wildcard matching of the program's own code, letter case included: "*" any run of
// characters, "?" any one character, "#" any one digit, "[abc]" or "[a-z]" one character of
// the list, "[!...]" one character not in it; every other character matches itself. A "["
// without its "]" stands for itself. The whole text must match the whole pattern.
bool MatchesLikePattern(const QString& text, const QString& pattern);

#pragma once

#include <QString>
#include <vector>

namespace jet::detail {

enum class TokenKind {
    End,        // after the last token
    Name,       // a bare name as written: letters, digits, "_", also "5week" or "№docum"
    Bracketed,  // [name]: text is what stands between the brackets
    String,     // "..." or '...': text is the value, doubled quotes undone
    Date,       // #...#: text is what stands between the signs
    Number,     // 12, 1.5, .5, 1E-3, &H1F
    Parameter,  // ?
    Symbol,     // ( ) , ; . ! * + - / \ ^ & = < > <= >= <>
};

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    int position = 0;  // offset of the first character in the source text
};

// Splits a text of the engine's dialect into tokens; the last token is always End.
// Throws Error(kSyntaxErrorInStatement) for an unterminated quote, bracket or date and for a
// character that belongs to no token.
std::vector<Token> Tokenize(const QString& sql);

// True for a name token spelling the keyword, in any letter case.
bool IsKeyword(const Token& token, const char* keyword);

}  // namespace jet::detail

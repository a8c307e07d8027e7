/*
 * Cuts SQL text into tokens in one pass from left to right. Run skips white space, lets Next read
 * one token from the current position and notes where that token ended and its kind, because the
 * meaning of a dot depends on what stands right before it. Next chooses by the first character,
 * with a little lookahead, and hands quotes, enclosed texts and numbers to their own readers,
 * which leave the position just past the token. Errors carry the offset where the unfinished or
 * unknown token began.
 */
#include "platform/jet/lexer.h"

#include "platform/jet/error.h"
#include "platform/jet/sql_error.h"

namespace jet::detail {

namespace {

// Beyond ASCII any character except spaces and the two angle quotes belongs to a name, so signs
// such as "№" need no list of their own.
bool IsNameChar(QChar c) {
    if (c.unicode() < 0x80)
        return c.isLetterOrNumber() || c == u'_';
    return !c.isSpace() && c != u'«' && c != u'»';
}

// ASCII digits only: digits of other scripts are name characters and start no number.
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

class Lexer {
public:
    explicit Lexer(const QString& sql) : sql_(sql), size_(static_cast<int>(sql.size())) {}

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        tokens.reserve(size_ / 4 + 2);
        while (true) {
            while (pos_ < size_ && sql_[pos_].isSpace())
                ++pos_;
            if (pos_ >= size_)
                break;
            tokens.push_back(Next());
            // Taken before the next round skips spaces, so "t .5" gives the number ".5" while
            // "t.5" gives a name, a dot and "5".
            previousEnd_ = pos_;
            previousKind_ = tokens.back().kind;
        }
        tokens.push_back(Token{TokenKind::End, QString(), size_});
        return tokens;
    }

private:
    Token Next() {
        const int start = pos_;
        const QChar c = sql_[pos_];
        if (c == u'"' || c == u'\'')
            return Quoted(start, c, TokenKind::String);
        if (c == u'[')
            return Enclosed(start, u']', TokenKind::Bracketed, "«]»");
        if (c == u'#')
            return Enclosed(start, u'#', TokenKind::Date, "«#»");
        // Has to come before the name branch, since digits are name characters too and "12" would
        // otherwise become a name.
        if (IsDigit(c) ||
            (c == u'.' && !FollowsName() && pos_ + 1 < size_ && IsDigit(sql_[pos_ + 1]))) {
            return NumberOrName(start);
        }
        // Tested before the single symbols, where "&" stands alone: "&H1F" is one number with its
        // prefix kept in the text, "&Hz" is the symbol "&" and the name "Hz".
        if (c == u'&' && pos_ + 1 < size_ && (sql_[pos_ + 1] == u'H' || sql_[pos_ + 1] == u'h') &&
            pos_ + 2 < size_ && IsHexDigit(sql_[pos_ + 2])) {
            pos_ += 2;
            while (pos_ < size_ && IsHexDigit(sql_[pos_]))
                ++pos_;
            return Token{TokenKind::Number, sql_.mid(start, pos_ - start), start};
        }
        if (IsNameChar(c)) {
            while (pos_ < size_ && IsNameChar(sql_[pos_]))
                ++pos_;
            return Token{TokenKind::Name, sql_.mid(start, pos_ - start), start};
        }
        if (c == u'?') {
            ++pos_;
            return Token{TokenKind::Parameter, QStringLiteral("?"), start};
        }
        if (c == u'<' || c == u'>') {
            ++pos_;
            if (pos_ < size_ && (sql_[pos_] == u'=' || (c == u'<' && sql_[pos_] == u'>')))
                ++pos_;
            return Token{TokenKind::Symbol, sql_.mid(start, pos_ - start), start};
        }
        static const QString kSingle = QStringLiteral("(),;.!*+-/\\^&=");
        if (kSingle.contains(c)) {
            ++pos_;
            return Token{TokenKind::Symbol, QString(c), start};
        }
        ThrowSyntaxError(kSyntaxErrorInStatement, sql_, start,
                         QStringLiteral("недопустимый символ"));
    }

    // "t.5week": a dot right after a name qualifies it and starts no number.
    bool FollowsName() const {
        return previousEnd_ == pos_ &&
               (previousKind_ == TokenKind::Name || previousKind_ == TokenKind::Bracketed);
    }

    static bool IsHexDigit(QChar c) {
        return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    }

    // A quoted text; a doubled quote inside stands for one.
    Token Quoted(int start, QChar quote, TokenKind kind) {
        QString value;
        ++pos_;
        while (true) {
            const int close = static_cast<int>(sql_.indexOf(quote, pos_));
            if (close < 0) {
                ThrowSyntaxError(kSyntaxErrorInStatement, sql_, start,
                                 QStringLiteral("не закрыта кавычка"));
            }
            value += QStringView(sql_).mid(pos_, close - pos_);
            pos_ = close + 1;
            // For 'it''s' the first round adds "it" and one quote, the second adds "s" and ends.
            // An empty '' ends in the first round with an empty value.
            if (pos_ < size_ && sql_[pos_] == quote) {
                value += quote;
                ++pos_;
                continue;
            }
            return Token{kind, value, start};
        }
    }

    // The first closing sign ends the token, as nothing can escape it; "[]" gives an empty text.
    Token Enclosed(int start, QChar close, TokenKind kind, const char* closing) {
        const int end = static_cast<int>(sql_.indexOf(close, pos_ + 1));
        if (end < 0) {
            ThrowSyntaxError(
                kSyntaxErrorInStatement, sql_, start,
                QStringLiteral("не хватает закрывающего знака %1").arg(QString::fromUtf8(closing)));
        }
        Token token{kind, sql_.mid(pos_ + 1, end - pos_ - 1), start};
        pos_ = end + 1;
        return token;
    }

    // Digits that run on into letters make a name ("5week"); otherwise a number with an
    // optional fraction and exponent.
    Token NumberOrName(int start) {
        while (pos_ < size_ && IsDigit(sql_[pos_]))
            ++pos_;
        // False at the end of the text as well, so a trailing "12" passes by the steps below and
        // is returned as a number.
        const bool integral = pos_ < size_ && sql_[pos_] != u'.';
        // "1E5" is left for the exponent step, while "1E5x" becomes a name.
        if (pos_ < size_ && integral && IsNameChar(sql_[pos_]) && !StartsExponent(pos_)) {
            while (pos_ < size_ && IsNameChar(sql_[pos_]))
                ++pos_;
            return Token{TokenKind::Name, sql_.mid(start, pos_ - start), start};
        }
        if (pos_ < size_ && sql_[pos_] == u'.') {
            ++pos_;
            while (pos_ < size_ && IsDigit(sql_[pos_]))
                ++pos_;
        }
        if (pos_ < size_ && StartsExponent(pos_)) {
            ++pos_;
            // Needs no bounds check: StartsExponent has already seen a digit after the "E" and its
            // sign.
            if (sql_[pos_] == u'+' || sql_[pos_] == u'-')
                ++pos_;
            while (pos_ < size_ && IsDigit(sql_[pos_]))
                ++pos_;
        }
        // Reached with a name character only after a fraction or a bare dot, as in "1.5week";
        // whole digits running into letters were returned as a name above.
        if (pos_ < size_ && IsNameChar(sql_[pos_])) {
            ThrowSyntaxError(kSyntaxErrorInStatement, sql_, start,
                             QStringLiteral("неверная запись числа"));
        }
        return Token{TokenKind::Number, sql_.mid(start, pos_ - start), start};
    }

    // "E" followed by digits (with an optional sign) continues a number.
    bool StartsExponent(int at) const {
        if (sql_[at] != u'e' && sql_[at] != u'E')
            return false;
        int next = at + 1;
        if (next < size_ && (sql_[next] == u'+' || sql_[next] == u'-'))
            ++next;
        if (next >= size_ || !IsDigit(sql_[next]))
            return false;
        while (next < size_ && IsDigit(sql_[next]))
            ++next;
        // Letters after the exponent's digits undo it, so the answer depends on the whole run of
        // digits and not just on the first.
        return next >= size_ || !IsNameChar(sql_[next]);
    }

    // A reference, not a copy: the text must outlive the lexer, which Tokenize ensures by using it
    // within one expression.
    const QString& sql_;
    const int size_;
    int pos_ = 0;
    // No position equals -1, so a dot that opens the text follows no name.
    int previousEnd_ = -1;
    TokenKind previousKind_ = TokenKind::End;
};

}  // namespace

std::vector<Token> Tokenize(const QString& sql) {
    return Lexer(sql).Run();
}

// A bracketed or quoted word never matches because its kind differs, so "[select]" can serve as a
// field name.
bool IsKeyword(const Token& token, const char* keyword) {
    return token.kind == TokenKind::Name &&
           token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

}  // namespace jet::detail

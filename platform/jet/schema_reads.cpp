#include "platform/jet/schema_reads.h"

namespace jet::detail {
namespace {

bool StartsWord(unsigned char c) {
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

bool InWord(unsigned char c) {
    return StartsWord(c) || (c >= '0' && c <= '9') || c == '$';
}

// The end of a quoted run starting at `at` (the opening quote), where a doubled closing quote
// stands for itself; the text's end when it is not closed.
std::size_t QuotedEnd(std::string_view sql, std::size_t at, char close) {
    std::size_t i = at + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (i + 1 < sql.size() && sql[i + 1] == close && close != ']') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

QString Unquoted(std::string_view quoted, char close) {
    QString name = QString::fromUtf8(quoted.data(), static_cast<qsizetype>(quoted.size()));
    if (close != ']') {
        const QString one = QString(QLatin1Char(close));
        name.replace(one + one, one);
    }
    return name;
}

}  // namespace

void SchemaReads::AddSql(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (c == '\'') {
            i = QuotedEnd(sql, i, '\'');
        } else if (c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : static_cast<char>(c);
            const std::size_t end = QuotedEnd(sql, i, close);
            const std::size_t inner = end > i + 1 && sql[end - 1] == close ? end - 1 : end;
            AddName(Unquoted(sql.substr(i + 1, inner - i - 1), close));
            i = end;
        } else if (StartsWord(c)) {
            const std::size_t start = i;
            while (i < sql.size() && InWord(static_cast<unsigned char>(sql[i]))) {
                ++i;
            }
            AddName(QString::fromUtf8(sql.data() + start, static_cast<qsizetype>(i - start)));
        } else if (c >= '0' && c <= '9') {
            // A number, with its exponent or a hexadecimal digit run: no name.
            while (i < sql.size() && InWord(static_cast<unsigned char>(sql[i]))) {
                ++i;
            }
        } else {
            ++i;
        }
    }
}

bool SchemaReads::ReadsAnyOf(const QSet<QString>& changed) const {
    if (any) {
        return true;
    }
    const QSet<QString>& smaller = names.size() < changed.size() ? names : changed;
    const QSet<QString>& larger = names.size() < changed.size() ? changed : names;
    for (const QString& name : smaller) {
        if (larger.contains(name)) {
            return true;
        }
    }
    return false;
}

}  // namespace jet::detail

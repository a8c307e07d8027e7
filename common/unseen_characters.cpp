#include "common/unseen_characters.h"

#include "common/required_field_messages.h"

namespace {

bool IsUnseen(QChar c, LineBreaks lineBreaks) {
    const char16_t u = c.unicode();
    if (lineBreaks == LineBreaks::Allowed && (u == u'\n' || u == u'\r' || u == u'\t')) {
        return false;
    }
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

bool HoldsUnseenCharacters(const QString& text, LineBreaks lineBreaks) {
    for (const QChar c : text) {
        if (IsUnseen(c, lineBreaks)) {
            return true;
        }
    }
    return false;
}

QString UnseenCharactersShown(const QString& text, LineBreaks lineBreaks) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        shown.append(IsUnseen(c, lineBreaks) ? QChar(QChar::ReplacementCharacter) : c);
    }
    return shown;
}

QString UnseenCharactersMessage(const QString& text, const QString& caption,
                                LineBreaks lineBreaks) {
    return WrongValueMessage(UnseenCharactersShown(text, lineBreaks).trimmed(), caption);
}

#include "services/update_page.h"

#include <QRegularExpression>

namespace services {
namespace {

// The entries before the running version's; the whole list when it is not named, named within
// the first three characters, or without a line break before it.
QString EntriesNewerThan(const QString& text, const QString& version) {
    const QRegularExpression whole(
        QStringLiteral("(?<![0-9.])%1(?![0-9]|\\.[0-9])").arg(QRegularExpression::escape(version)));
    const QRegularExpressionMatch match = whole.match(text);
    // Three characters of tag stand between the line break and the number.
    if (!match.hasMatch() || match.capturedStart() < 3) {
        return text;
    }
    const QString head = text.left(match.capturedStart() - 2);
    const qsizetype lineBreak = head.lastIndexOf(QStringLiteral("<br"));
    return lineBreak < 0 ? text : text.left(lineBreak);
}

bool OpensAnchor(const QString& text, qsizetype at) {
    if (!text.mid(at, 2).startsWith(QStringLiteral("<a"))) {
        return false;
    }
    const qsizetype next = at + 2;
    return next < text.size() && (text[next] == u'>' || text[next].isSpace());
}

// Every anchor element replaced by its inner text, in one pass over the text. An anchor
// without its end stays as written.
QString UnwrapAnchors(const QString& text) {
    const QString close = QStringLiteral("</a>");
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(QStringLiteral("<a"), from); at >= 0;
         at = text.indexOf(QStringLiteral("<a"), at + 1)) {
        if (!OpensAnchor(text, at)) {
            continue;
        }
        const qsizetype tagEnd = text.indexOf(u'>', at);
        const qsizetype end = text.indexOf(close, at);
        if (tagEnd < 0 || end < 0 || tagEnd > end) {
            break;
        }
        result += QStringView(text).mid(from, at - from);
        result += QStringView(text).mid(tagEnd + 1, end - tagEnd - 1);
        from = end + close.size();
        at = from - 1;
    }
    result += QStringView(text).mid(from);
    return result;
}

}  // namespace

QString BuildUpdatePage(const QString& changes, const QString& version) {
    QString text = changes;
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text = EntriesNewerThan(text, version);
    text = QStringLiteral("<HTML><body>") + text + QStringLiteral("</body></HTML>");
    text = UnwrapAnchors(text);
    text.remove(QStringLiteral("Смотреть все изменения >>"));
    return text;
}

}  // namespace services

#include "common/window_title.h"

QString TitleWithModifiedMark(const QString& text) {
    return QString(text).remove(QLatin1Char('*')) + QStringLiteral("[*]");
}

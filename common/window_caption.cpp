#include "common/window_caption.h"

#include <QWidget>

QString CaptionWithoutMark(const QWidget& window) {
    QString caption = window.windowTitle();
    if (caption.endsWith(QStringLiteral("[*]"))) {
        caption.chop(3);
    }
    return caption.replace(QStringLiteral("[*][*]"), QStringLiteral("[*]"));
}

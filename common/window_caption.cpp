#include "common/window_caption.h"

#include <QWidget>

QString CaptionWithoutMark(const QWidget& window) {
    QString caption = window.windowTitle();
    if (caption.endsWith(QStringLiteral("[*]"))) {
        caption.chop(3);
    } else if (caption.endsWith(QStringLiteral(" *"))) {
        // The mark a document or record card writes into its title itself.
        caption.chop(2);
    }
    return caption.replace(QStringLiteral("[*][*]"), QStringLiteral("[*]"));
}

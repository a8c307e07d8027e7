#include "common/guarded_connect.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace {

// A control's caption without its mnemonic marks.
QString Caption(const QString& text) {
    return QString(text).remove(QLatin1Char('&'));
}

QString WindowTitle(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr ? widget->window()->windowTitle() : QString();
}

}  // namespace

void CutSignalsOfChildren(QObject* window) {
    for (QObject* child : window->findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, window, nullptr);
    }
}

QString GuardedCommandName(const QObject* sender, const QObject* context) {
    QString name;
    if (const auto* action = qobject_cast<const QAction*>(sender)) {
        name = Caption(action->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(sender)) {
        name = Caption(button->text());
    }
    if (const auto* widget = qobject_cast<const QWidget*>(sender); name.isEmpty() && widget) {
        name = widget->toolTip();
    }
    if (name.isEmpty()) {
        name = WindowTitle(sender);
    }
    return name.isEmpty() ? WindowTitle(context) : name;
}

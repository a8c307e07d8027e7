#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// A key pressed and released on `widget`, as a user types it.
inline void KeyClick(QWidget* widget, int key,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

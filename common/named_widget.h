#pragma once

#include <QString>

// A widget given the object name by which the window's own code and the tests find it (UTF-8:
// some windows keep their original Cyrillic control names).
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

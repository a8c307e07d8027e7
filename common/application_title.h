#pragma once

#include <QString>

// The application title: the caption of the main window and of every message box without one
// of its own. It is not given to Qt as the application's display name, which the desktop would
// append to every dialog's own caption.
inline const QString kApplicationTitle = QStringLiteral("Нутрикон");

#pragma once

#include <QString>

// A window title that shows the unsaved mark through Qt's placeholder: `text` without any "*"
// of its own, followed by "[*]", so that QWidget::setWindowModified shows or hides the one "*"
// the title has. A name holding "*" would otherwise look changed before any change.
QString TitleWithModifiedMark(const QString& text);

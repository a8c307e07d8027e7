#pragma once

#include <QString>

// A window title that shows the unsaved mark through Qt's placeholder: `text` followed by "[*]",
// so QWidget::setWindowModified shows or hides the "*"; a "[*]" of the text itself is doubled so
// that it shows as typed.
QString TitleWithModifiedMark(const QString& text);

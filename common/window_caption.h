#pragma once

#include <QString>

class QWidget;

// A window's title without its unsaved mark: the placeholder "[*]" at the end (a "[*]" of the
// text itself is doubled), or the " *" a document or record card appends itself; the title as
// the user reads it, with or without the mark.
QString CaptionWithoutMark(const QWidget& window);

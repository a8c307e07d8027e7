#pragma once

#include <QString>

class QWidget;

// A window's title without the placeholder of its unsaved mark ("[*]" at the end; a "[*]" of
// the text itself is doubled): the title as the user reads it, with or without the mark.
QString CaptionWithoutMark(const QWidget& window);

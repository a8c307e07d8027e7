#pragma once

#include <QString>
#include <ostream>

// Texts print readably in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

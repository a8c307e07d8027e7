#pragma once

#include <QString>

// Text for the XML parts of an office package (documents and workbooks).
namespace archives {

// `text` without the characters XML 1.0 cannot hold: control characters other than tab, line
// feed and carriage return (NUL among them), U+FFFE, U+FFFF and surrogates without their pair.
// `dropped` receives how many were left out.
QString XmlText(const QString& text, int* dropped);

}  // namespace archives

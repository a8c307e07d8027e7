#pragma once

#include <QString>

namespace jet {

// The text of UTF-8 bytes as SQLite hands them over, exactly as QString::fromUtf8 reads them.
// Texts of letters up to U+FFFF (all Russian and Latin text) are decoded directly; anything
// else, including ill-formed bytes, is left to Qt, so both give the same text.
QString TextFromUtf8(const char* bytes, qsizetype size);

}  // namespace jet

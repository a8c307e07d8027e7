#pragma once

namespace numeric_locale {

// Making the Qt application object sets the C library's locale from the environment, and
// under a locale with a decimal comma (ru_RU.UTF-8) strtod, printf and the libraries built on
// them (the spreadsheet writer, the XML reader) would read "12.5" as 12 and write "12,5" into
// files. Every program calls this right after making its application object: numbers in
// files and SQL keep the point, while what the user sees is formatted by the program's own
// routines with the comma.
void KeepCNumbers();

}  // namespace numeric_locale

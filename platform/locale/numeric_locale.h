#pragma once

namespace numeric_locale {

// Making the Qt application object sets the C library's locale from the environment, and
// under a locale with a decimal comma (ru_RU.UTF-8) strtod and printf would read "12.5" as 12
// and write "12,5". Every program calls this right after making its application object:
// numbers in SQL and other texts keep the point, while what the user sees is formatted by the
// program's own routines with the comma. Workbooks keep the point by themselves (sheet::CNumbers).
void KeepCNumbers();

}  // namespace numeric_locale

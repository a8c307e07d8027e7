/*
 * Switches the process-wide number category alone; other locale categories stay as set.
 */
#include "platform/locale/numeric_locale.h"

#include <clocale>

namespace numeric_locale {

void KeepCNumbers() {
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace numeric_locale

#include "platform/sheet/c_numbers.h"

namespace sheet {

namespace {

locale_t CLocale() {
    // Made once and kept for the life of the process; the C locale always exists.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

CNumbers::CNumbers() : previous_(uselocale(CLocale())) {}

CNumbers::~CNumbers() {
    uselocale(previous_);
}

}  // namespace sheet

#include "platform/archive/utf8_names.h"

namespace archives {
namespace {

// The C library's own UTF-8 locale, built into it since glibc 2.35; made once, kept for the run.
locale_t Utf8Locale() {
    static const locale_t locale = [] {
return newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr)); }();
    return locale;
}

}  // namespace

Utf8Names::Utf8Names() {
    if (const locale_t utf8 = Utf8Locale()) {
        previous_ = uselocale(utf8);
    }
}

Utf8Names::~Utf8Names() {
    if (previous_ != nullptr) {
        uselocale(previous_);
    }
}

}  // namespace archives

#pragma once

#include <locale.h>

namespace archives {

// While it lives, the calling thread reads and writes multibyte text as UTF-8, whatever locale
// the process was started with. The archive library turns entry names from an archive's own
// encoding (the UTF-8 mark, or the code page it is told) into the thread's multibyte encoding;
// under the C locale that is ASCII, and every Cyrillic name would fail to convert. With UTF-8
// here, names reach the program as the archive declares them. Other threads are not touched.
class Utf8Names {
public:
    Utf8Names();
    ~Utf8Names();
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t previous_ = nullptr;  // none when the UTF-8 locale is missing from the system
};

}  // namespace archives

#pragma once

#include <locale.h>

namespace sheet {

// While alive, the calling thread reads and writes numbers with the C library in the C locale:
// the spreadsheet writer prints numbers with printf and the XML reader parses them with strtod,
// and a file holds "1.5" whatever locale the process was started in. The thread's own locale
// comes back at the end of the scope.
class CNumbers {
public:
    CNumbers();
    ~CNumbers();
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t previous_;
};

}  // namespace sheet

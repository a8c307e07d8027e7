#include "packages/import_progress.h"

namespace packages {

void AdvanceFillProgress(const ProgressListener& listener) {
    if (listener) {
        listener();
    }
}

}  // namespace packages

#include "packages/import_progress.h"

#include "common/program_values.h"

namespace packages {

void AdvanceFillProgress(const ProgressListener& listener) {
    ++FillProgressStep;
    if (listener) {
        listener(FillProgressStep);
    }
}

}  // namespace packages

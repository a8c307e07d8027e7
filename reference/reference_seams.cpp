#include "reference/reference_seams.h"

ReferenceSeams& ReferenceWindowSeams() {
    static ReferenceSeams seams;
    return seams;
}

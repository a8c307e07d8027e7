#include "reference/record_seams.h"

RecordSeams& ReferenceRecordSeams() {
    static RecordSeams seams;
    return seams;
}

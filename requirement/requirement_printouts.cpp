#include "requirement/requirement_printouts.h"

RequirementPrintouts& RequirementPrintSlots() {
    static RequirementPrintouts printouts;
    return printouts;
}

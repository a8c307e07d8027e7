#include "requirement/requirement_printouts.h"

RequirementPrintouts& RequirementPrintSlots() {
    static RequirementPrintouts slots;
    return slots;
}

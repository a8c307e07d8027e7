#include "refprint/register_reference_printouts.h"

#include "reference/reference_seams.h"
#include "refprint/card_chemistry.h"
#include "refprint/vitamin_journal_fill.h"

void RegisterReferencePrintouts() {
    ReferenceSeams& seams = ReferenceWindowSeams();
    seams.sper = sper;
    seams.IncludeAllVitamins = IncludeAllVitamins;
    seams.FillVitaminJournal = [](frmSprav& window) { FillVitaminJournal(window); };
}

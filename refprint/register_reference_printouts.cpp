#include "refprint/register_reference_printouts.h"

#include "reference/reference_seams.h"
#include "refprint/card_chemistry_command.h"
#include "refprint/print_command.h"
#include "refprint/vitamin_journal_command.h"

void RegisterReferencePrintouts() {
    ReferenceSeams& seams = ReferenceWindowSeams();
    seams.bPrint_Click = PrintReferenceList;
    seams.sper = sper;
    seams.IncludeAllVitamins = IncludeAllVitamins;
    seams.FillVitaminJournal = [](frmSprav& window) { FillVitaminJournal(window); };
    seams.RunPrintout = RunWindowPrintout;
}

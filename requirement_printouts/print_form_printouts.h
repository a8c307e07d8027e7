#pragma once

#include "requirement_printouts/print_frame.h"
#include "requirement_printouts/print_form_options.h"

// The menu-requirement printouts of template codes 1 and 2, run by the printout frame.

// The user's print settings for one run; `gross` prints gross quantities.
PrintFormOptions ReadPrintFormOptions(bool gross);

// The new template "Меню-требование№299": its first step tells that a day menu priced by the
// cards' plan prices is priced by the products' plan prices instead.
RequirementPrintout NewTemplatePrintout(bool notMsg, bool printBrut);

// The official form "Меню-требование (ОКУД 0504202)"; its caller adds the print parameters
// dialog as the first step.
RequirementPrintout OfficialFormPrintout(bool notMsg, bool printBrut);

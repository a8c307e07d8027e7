#include "app/requirement_print_forms_slots.h"

#include "requirement_printouts/frm_param_mt.h"
#include "requirement_printouts/print_form_printouts.h"

void InstallRequirementPrintFormSlots() {
    RequirementPrintSlots().PrintMenuReqNewTemplate = [](jet::Database& database, QWidget*,
                                                         const RequirementPrintTarget& target,
                                                         bool notMsg, bool printBrut) {
        PrintRequirement(database, target, NewTemplatePrintout(notMsg, printBrut));
    };
    RequirementPrintSlots().PrintMenuReqOkud = [](jet::Database& database, QWidget* parent,
                                                  const RequirementPrintTarget& target, bool notMsg,
                                                  bool printBrut) {
        RequirementPrintout printout = OfficialFormPrintout(notMsg, printBrut);
        printout.firstStep = [parent](jet::Database&, const RequirementPrintTarget&) {
            return ConfirmPrintParams(parent, true);
        };
        PrintRequirement(database, target, printout);
    };
}

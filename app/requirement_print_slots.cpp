#include "app/requirement_print_slots.h"

#include "requirement_printouts/cook_layout.h"
#include "requirement_printouts/frm_param_mt.h"
#include "requirement_printouts/products_layout.h"

namespace {

// The full form of the dialog: these layouts read every option.
void AskParametersFirst(RequirementPrintout& printout, QWidget* parent) {
    printout.firstStep = [parent](jet::Database&, const RequirementPrintTarget&) {
        return ConfirmPrintParams(parent, false);
    };
}

}  // namespace

void InstallRequirementPrintSlots() {
    RequirementPrintSlots().PrintMenuReqProducts = [](jet::Database& database, QWidget* parent,
                                                      const RequirementPrintTarget& target,
                                                      bool printBrut) {
        RequirementPrintout printout = ProductsPrintout(printBrut);
        AskParametersFirst(printout, parent);
        PrintRequirement(database, target, printout);
    };
    RequirementPrintSlots().PrintMenuReqCook = [](jet::Database& database, QWidget* parent,
                                                  const RequirementPrintTarget& target, bool notMsg,
                                                  bool printBrut) {
        RequirementPrintout printout = CookPrintout(notMsg, printBrut);
        AskParametersFirst(printout, parent);
        PrintRequirement(database, target, printout);
    };
}

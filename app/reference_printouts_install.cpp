#include "app/reference_printouts_install.h"

#include "app/input_answers.h"
#include "refprint/register_reference_printouts.h"
#include "refprint/shell_hand_overs.h"

void InstallReferencePrintouts() {
    RegisterReferencePrintouts();
    SetReportPeriodSink([](const QDate& start, const std::optional<QDate>& end) {
        PeriodStart = start;
        if (end) {
            PeriodEnd = *end;
        }
    });
}

#include "app/reference_printouts_install.h"

#include <QVariantList>

#include "app/frm_ur_dial.h"
#include "app/report_period.h"
#include "common/program_variables.h"
#include "refprint/register_reference_printouts.h"
#include "refprint/shell_hand_overs.h"

void InstallReferencePrintouts() {
    RegisterReferencePrintouts();
    SetPrintColumnChooser([](const QStringList& captions, const QString& key) {
        frmUrDial dialog;
        dialog.univers(QVariantList(captions.begin(), captions.end()), QString(), key, 0, QString(),
                       0, false);
        dialog.exec();
        return DialogConfirmed != 0;
    });
    SetReportPeriodSink([](const QDate& start, const std::optional<QDate>& end) {
        PeriodStart = start;
        if (end) {
            PeriodEnd = *end;
        }
    });
}

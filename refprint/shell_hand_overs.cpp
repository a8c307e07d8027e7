#include "refprint/shell_hand_overs.h"

namespace {

PrintColumnChooser& Chooser() {
    static PrintColumnChooser chooser;
    return chooser;
}

ReportPeriodSink& PeriodSink() {
    static ReportPeriodSink sink;
    return sink;
}

}  // namespace

void SetPrintColumnChooser(PrintColumnChooser chooser) {
    Chooser() = std::move(chooser);
}

bool ChoosePrintColumns(const QStringList& captions, const QString& key) {
    return Chooser() && Chooser()(captions, key);
}

void SetReportPeriodSink(ReportPeriodSink sink) {
    PeriodSink() = std::move(sink);
}

void KeepReportPeriod(const QDate& start, const std::optional<QDate>& end) {
    if (PeriodSink()) {
        PeriodSink()(start, end);
    }
}

#include "refprint/shell_hand_overs.h"

namespace {

ReportPeriodSink& PeriodSink() {
    static ReportPeriodSink sink;
    return sink;
}

}  // namespace

void SetReportPeriodSink(ReportPeriodSink sink) {
    PeriodSink() = std::move(sink);
}

void KeepReportPeriod(const QDate& start, const std::optional<QDate>& end) {
    if (PeriodSink()) {
        PeriodSink()(start, end);
    }
}

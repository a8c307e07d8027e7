#pragma once

#include <QDate>
#include <functional>
#include <optional>

// What the journal fill needs of the program shell, installed by it at
// start-up. Until then the period goes nowhere.

// Keeps a period start (and end, when given) as the one last chosen, which the report
// dialogs propose.
using ReportPeriodSink = std::function<void(const QDate& start, const std::optional<QDate>& end)>;
void SetReportPeriodSink(ReportPeriodSink sink);
void KeepReportPeriod(const QDate& start, const std::optional<QDate>& end);

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the printouts and the journal fill need of the program shell, installed by it at
// start-up. Until then the chooser confirms nothing and the period goes nowhere.

// Asks which columns of a list a printout keeps: `captions` are the list's column captions
// (the empty first column and the key column included, neither offered); the choice is stored
// under `key` in the User settings. True when the user confirmed.
using PrintColumnChooser = std::function<bool(const QStringList& captions, const QString& key)>;
void SetPrintColumnChooser(PrintColumnChooser chooser);
bool ChoosePrintColumns(const QStringList& captions, const QString& key);

// Keeps a period start (and end, when given) as the one last chosen, which the report
// dialogs propose.
using ReportPeriodSink = std::function<void(const QDate& start, const std::optional<QDate>& end)>;
void SetReportPeriodSink(ReportPeriodSink sink);
void KeepReportPeriod(const QDate& start, const std::optional<QDate>& end);

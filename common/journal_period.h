#pragma once

#include <QDate>
#include <optional>

// The period a journal of dated documents shows: kept between openings, and widened to a
// document saved outside it, so that a document the user has just made (tomorrow's day menu,
// its menu-requirement and expense) is listed where the user looks for it.

struct JournalPeriod {
    QDate start;
    QDate end;
};

// The period a journal of `mode` showed last (section User, "Period" followed by the mode, as
// "dd.MM.yyyy,dd.MM.yyyy"); none when nothing usable is stored.
std::optional<JournalPeriod> KeptJournalPeriod(int mode);
void KeepJournalPeriod(int mode, const JournalPeriod& period);

// Notes that a document listed by the journal of `mode` was saved with `date`.
void NoteSavedDocument(int mode, const QDate& date);
// The days of the documents of `mode` noted since the last call, as the period from the
// earliest to the latest; none when none was noted.
std::optional<JournalPeriod> TakeSavedDocumentDays(int mode);

// `period` widened just enough to take in `days`.
JournalPeriod WidenedPeriod(const JournalPeriod& period, const JournalPeriod& days);

#include "common/journal_period.h"

#include <QStringList>
#include <algorithm>
#include <map>

#include "platform/settings/settings.h"

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QString PeriodKey(int mode) {
    return QStringLiteral("Period") + QString::number(mode);
}

// The days noted per journal mode; the program has one window thread.
std::map<int, JournalPeriod>& SavedDays() {
    static std::map<int, JournalPeriod> days;
    return days;
}

}  // namespace

std::optional<JournalPeriod> KeptJournalPeriod(int mode) {
    const QStringList parts =
        settings::ReadSettingText(settings::kUserSection, PeriodKey(mode)).split(QLatin1Char(','));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const QDate start = QDate::fromString(parts[0].trimmed(), kDateFormat);
    const QDate end = QDate::fromString(parts[1].trimmed(), kDateFormat);
    // A hand-edited or damaged value is not used.
    if (!start.isValid() || !end.isValid()) {
        return std::nullopt;
    }
    return JournalPeriod{start, end};
}

void KeepJournalPeriod(int mode, const JournalPeriod& period) {
    settings::WriteSetting(
        settings::kUserSection, PeriodKey(mode),
        period.start.toString(kDateFormat) + QLatin1Char(',') + period.end.toString(kDateFormat));
}

void NoteSavedDocument(int mode, const QDate& date) {
    if (!date.isValid()) {
        return;
    }
    const auto [noted, added] = SavedDays().try_emplace(mode, JournalPeriod{date, date});
    if (!added) {
        noted->second = WidenedPeriod(noted->second, {date, date});
    }
}

std::optional<JournalPeriod> TakeSavedDocumentDays(int mode) {
    const auto noted = SavedDays().find(mode);
    if (noted == SavedDays().end()) {
        return std::nullopt;
    }
    const JournalPeriod days = noted->second;
    SavedDays().erase(noted);
    return days;
}

JournalPeriod WidenedPeriod(const JournalPeriod& period, const JournalPeriod& days) {
    return {std::min(period.start, days.start), std::max(period.end, days.end)};
}

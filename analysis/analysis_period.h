#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"

// The analysed period of a menu type: every planned day, or a run of consecutive days (its
// days in ascending id from type_menu.sDay, at most countDays of them, never wrapping).

struct AnalysisParameters {
    bool allDays = true;
    std::int32_t firstDayId = 0;  // sDay, 0 when empty
    std::int32_t dayCount = 0;    // countDays, 0 when empty
};

// The stored setting; nothing when the menu type has no row.
std::optional<AnalysisParameters> ReadAnalysisParameters(jet::Database& database,
                                                         std::int32_t menuTypeId);

// The ids of the run, in id order; empty when every day is analysed (also for a run that
// selects no day).
std::vector<std::int32_t> AnalysisRunDays(jet::Database& database, std::int32_t menuTypeId);

// The run as an SQL condition on a day column: "(id_day =14 or id_day =15)" for
// `columnForm` 0, "(id=14 or id=15)" for 1, "(d.id=14 or d.id=15)" otherwise; empty for all
// days.
QString BuildAnalysisDayFilter(jet::Database& database, std::int32_t menuTypeId, int columnForm);

// The number of days an analysis averages over: the run's length, or every planned day of the
// menu type when the run is empty.
int AnalysedDayCount(jet::Database& database, std::int32_t menuTypeId);

struct DayItem {
    QString text;
    std::int32_t id = 0;
};

// The day combo of the norms window: the analysed days, then "Все дни по настройкам" (a run)
// or "Все дни ПМ" (all days) with id -1.
std::vector<DayItem> AnalysisDayItems(jet::Database& database, std::int32_t menuTypeId);

// The line that describes the period; nothing when the menu type has no row.
std::optional<QString> AnalysisPeriodText(jet::Database& database, std::int32_t menuTypeId);

// The parameters dialog: the days it offers as the first day, in id order.
std::vector<DayItem> AnalysisStartDays(jet::Database& database, std::int32_t menuTypeId);

// How many days may follow the day at `index` of `dayCount` days (at least 1).
int MaxDaysFrom(int dayCount, int index);

// The count box's text after its down and up arrows: down stops at "1" (an empty box reads
// "1"), up stops at `maxDays` (an empty box reads "3").
QString StepCountDown(const QString& text);
QString StepCountUp(const QString& text, int maxDays);

// The count the dialog stores: the whole part of the typed number; empty, non-numeric or
// negative text gives 0.
std::int32_t DayCountFromText(const QString& text);

// Stores the dialog's setting; with `allDays` the stored run stays as it was. Without a chosen
// day the first day is stored as 1.
void SaveAnalysisParameters(jet::Database& database, std::int32_t menuTypeId, bool allDays,
                            std::optional<std::int32_t> firstDayId, const QString& countText);

#include "analysis/analysis_period.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_rows.h"
#include "calc/plan_days.h"
#include "common/figure_text.h"
#include "common/query_helpers.h"
#include "platform/jet/value.h"

std::optional<AnalysisParameters> ReadAnalysisParameters(jet::Database& database,
                                                         std::int32_t menuTypeId) {
    jet::Recordset row =
        database.OpenRecordset(QStringLiteral("select allDays, sDay, countDays from type_menu "
                                              "where id=?"),
                               {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
    if (row.EOF_()) {
        return std::nullopt;
    }
    AnalysisParameters parameters;
    const jet::Value allDays = row.value(QStringLiteral("allDays"));
    parameters.allDays = allDays.isNull() || allDays.toBool();
    parameters.firstDayId = row.value(QStringLiteral("sDay")).toInt();
    parameters.dayCount = row.value(QStringLiteral("countDays")).toInt();
    return parameters;
}

std::vector<std::int32_t> AnalysisRunDays(jet::Database& database, std::int32_t menuTypeId) {
    std::vector<std::int32_t> days;
    const std::optional<AnalysisParameters> parameters =
        ReadAnalysisParameters(database, menuTypeId);
    if (!parameters || parameters->allDays || parameters->dayCount <= 0) {
        return days;
    }
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select top %1 id from days where id_type_menu=? and id>=? order by id")
            .arg(parameters->dayCount),
        {jet::Value(menuTypeId), jet::Value(parameters->firstDayId)},
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        days.push_back(rows.value(0).toInt());
    }
    return days;
}

QString BuildAnalysisDayFilter(jet::Database& database, std::int32_t menuTypeId, int columnForm) {
    const std::vector<std::int32_t> days = AnalysisRunDays(database, menuTypeId);
    if (days.empty()) {
        return {};
    }
    const QString column = columnForm == 0   ? QStringLiteral("id_day =")
                           : columnForm == 1 ? QStringLiteral("id=")
                                             : QStringLiteral("d.id=");
    QString filter = QStringLiteral("(");
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (i > 0) {
            filter += QStringLiteral(" or ");
        }
        filter += column + QString::number(days[i]);
    }
    return filter + QLatin1Char(')');
}

int AnalysedDayCount(jet::Database& database, std::int32_t menuTypeId) {
    const std::vector<std::int32_t> run = AnalysisRunDays(database, menuTypeId);
    if (!run.empty()) {
        return static_cast<int>(run.size());
    }
    return LookupValue(database, QStringLiteral("select count(id) as c from days where id_type_menu=?"),
                       {jet::Value(menuTypeId)}, QStringLiteral("c"))
        .toInt();
}

std::vector<DayItem> AnalysisStartDays(jet::Database& database, std::int32_t menuTypeId) {
    std::vector<DayItem> items;
    for (const PlanDay& day : MenuTypeDays(database, menuTypeId)) {
        items.push_back({AnalysisText(day.name), day.id});
    }
    return items;
}

std::vector<DayItem> AnalysisDayItems(jet::Database& database, std::int32_t menuTypeId) {
    const std::vector<std::int32_t> run = AnalysisRunDays(database, menuTypeId);
    std::vector<DayItem> items = AnalysisStartDays(database, menuTypeId);
    if (!run.empty()) {
        std::erase_if(items, [&](const DayItem& item) {
            return std::find(run.begin(), run.end(), item.id) == run.end();
        });
    }
    items.push_back({run.empty() ? QStringLiteral("Все дни ПМ")
                                 : QStringLiteral("Все дни по настройкам"),
                     -1});
    return items;
}

std::optional<QString> AnalysisPeriodText(jet::Database& database, std::int32_t menuTypeId) {
    const std::optional<AnalysisParameters> parameters =
        ReadAnalysisParameters(database, menuTypeId);
    if (!parameters) {
        return std::nullopt;
    }
    if (parameters->allDays) {
        return QStringLiteral("План-меню проанализирован по всем дням");
    }
    const QString firstDay =
        LookupValue(database, QStringLiteral("select dname from days where id=?"),
                    {jet::Value(parameters->firstDayId)}, QStringLiteral("dname"))
            .toString();
    if (firstDay.isEmpty()) {
        return QStringLiteral("Необходимо произвести изменения в настройках для анализа. Нажмите "
                              "кнопку \"Параметры\".");
    }
    return QStringLiteral("План-меню проанализирован с \"%1\" на количество дней равное %2.")
        .arg(firstDay)
        .arg(parameters->dayCount);
}

int MaxDaysFrom(int dayCount, int index) {
    return std::max(1, dayCount - index);
}

QString StepCountDown(const QString& text) {
    const QString current = text.isEmpty() ? QStringLiteral("1") : text;
    if (current == QStringLiteral("1")) {
        return current;
    }
    return FigureText(jet::ValLocal(current) - 1);
}

QString StepCountUp(const QString& text, int maxDays) {
    const QString current = text.isEmpty() ? QStringLiteral("3") : text;
    const double number = jet::ValLocal(current);
    if (number == maxDays) {
        return current;
    }
    return FigureText(number + 1);
}

std::int32_t DayCountFromText(const QString& text) {
    const double number = jet::ValLocal(QLatin1Char('0') + text);
    if (!(number > 0) || number > 2147483647.0) {
        return 0;
    }
    return static_cast<std::int32_t>(std::trunc(number));
}

void SaveAnalysisParameters(jet::Database& database, std::int32_t menuTypeId, bool allDays,
                            std::optional<std::int32_t> firstDayId, const QString& countText) {
    if (allDays) {
        database.Execute(QStringLiteral("update type_menu set allDays=-1 where id=?"),
                         {jet::Value(menuTypeId)});
        return;
    }
    database.Execute(
        QStringLiteral("update type_menu set allDays=0, sDay=?, countDays=? where id=?"),
        {jet::Value(firstDayId.value_or(1)), jet::Value(DayCountFromText(countText)),
         jet::Value(menuTypeId)});
}

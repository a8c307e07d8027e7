#include "printforms/eater_day_reports.h"

#include <map>

#include "calc/sql_values.h"
#include "printforms/report_rows.h"
#include "printforms/requirement_days.h"
#include "requirement/requirement_cost.h"

namespace {

// The newest planned cost of a child's day of the type on or before the date.
std::optional<double> PlannedCost(jet::Database& database, std::int32_t typeId, const QDate& day) {
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT stoim FROM PLSTOIM WHERE id_type_eating = ? AND pldate ") +
            SqlUpToEndOf(day) + QStringLiteral(" ORDER BY pldate DESC, IDPLS DESC"),
        {jet::Value(typeId)}, jet::RecordsetType::Snapshot);
    if (rs.EOF_() || rs[QStringLiteral("stoim")].isNull()) {
        return std::nullopt;
    }
    return rs[QStringLiteral("stoim")].toDouble();
}

}  // namespace

int FillEaterDays(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                  const QDate& start, const QDate& end) {
    constexpr int kHead = 5, kData = 6;
    const std::vector<EaterType> types = ChildrenTypes(database);
    std::map<QDate, std::map<std::int32_t, int>> byDate;
    for (const RequirementDay& day : ApprovedRequirements(database, start, end)) {
        for (const EaterType& type : types) {
            const int eaters = day.eatersOf(type.id);
            if (eaters > 0) {
                byDate[day.date][type.id] += eaters;
            }
        }
    }
    if (byDate.empty() || types.empty()) {
        return 0;
    }
    const int count = static_cast<int>(types.size());
    const int lastColumn = count + 2;
    if (count > 1) {
        ws.Columns(3, count + 1).Insert();
    }
    for (int i = 0; i < count; ++i) {
        ws.Cells(kHead, 2 + i).setCellValue(
            sheet::CellValue::Text(types[static_cast<std::size_t>(i)].shortName));
    }
    std::vector<ReportRow> rows;
    ReportRow totals{QStringLiteral("Итого детодней")};
    std::vector<double> sums(types.size() + 1);
    for (const auto& [date, counts] : byDate) {
        ReportRow row{date};
        int all = 0;
        for (std::size_t i = 0; i < types.size(); ++i) {
            const auto found = counts.find(types[i].id);
            const int n = found == counts.end() ? 0 : found->second;
            row.push_back(double(n));
            sums[i] += n;
            all += n;
        }
        row.push_back(double(all));
        sums.back() += all;
        rows.push_back(std::move(row));
    }
    for (const double sum : sums) {
        totals.push_back(sum);
    }
    rows.push_back(std::move(totals));
    const int after = WriteReportRows(book, ws, kHead, kData, 1, lastColumn, rows);
    ws.Range(after - 1, 1, after - 1, lastColumn).font().setBold(true);
    ws.Cells(after - 1, 1).setNumberFormat(QStringLiteral("General"));
    return after;
}

int FillEaterDayCostDeviation(jet::Database& database, sheet::Worksheet ws,
                              sheet::Workbook& book, const QDate& start, const QDate& end) {
    constexpr int kHead = 5, kData = 6, kLast = 7;
    const std::vector<RequirementDay> days = ApprovedRequirements(database, start, end);
    std::vector<ReportRow> rows;
    std::vector<int> totalRows;
    for (const EaterType& type : ChildrenTypes(database)) {
        // Figures of the days both costed and planned; and of all days, for a type whose
        // every day lacks one of them.
        double eaters = 0, planned = 0, actual = 0;
        double allEaters = 0, plannedEaters = 0, allPlanned = 0, costedEaters = 0, allActual = 0;
        QString failure;
        bool any = false;
        for (const RequirementDay& day : days) {
            const int n = day.eatersOf(type.id);
            if (n <= 0 || day.dayMenus.empty()) {
                continue;
            }
            any = true;
            ReportRow row{day.date, type.name, double(n)};
            const std::optional<double> plan = PlannedCost(database, type.id, day.date);
            const RequirementCost cost = CalcEaterCost(database, day.dayMenus.front(), type.id,
                                                       day.date, day.requirementId, 0);
            allEaters += n;
            if (plan) {
                plannedEaters += n;
                allPlanned += *plan * n;
            }
            row.push_back(MoneyOrEmpty(plan));
            if (cost.value) {
                costedEaters += n;
                allActual += *cost.value * n;
                row.push_back(PrintedMoney(*cost.value));
            } else {
                if (failure.isEmpty()) {
                    failure = cost.failure;
                }
                row.push_back(QStringLiteral("не рассчитана: ") + cost.failure);
            }
            if (plan && cost.value) {
                row.push_back(PrintedMoney(*cost.value - *plan));
                row.push_back(MoneyOrEmpty(*plan != 0 ? std::optional((*cost.value - *plan) / *plan * 100)
                                                      : std::nullopt));
                eaters += n;
                planned += *plan * n;
                actual += *cost.value * n;
            }
            rows.push_back(std::move(row));
        }
        if (!any) {
            continue;
        }
        ReportRow total{QStringLiteral("Итого за период"), type.name};
        if (eaters > 0) {
            const double plan = planned / eaters;
            const double fact = actual / eaters;
            total.push_back(eaters);
            total.push_back(PrintedMoney(plan));
            total.push_back(PrintedMoney(fact));
            total.push_back(PrintedMoney(fact - plan));
            total.push_back(
                MoneyOrEmpty(plan != 0 ? std::optional((fact - plan) / plan * 100) : std::nullopt));
        } else {
            // No day has both figures: the period still counts its eaters and shows the
            // figure it has, saying why the other is missing.
            total.push_back(allEaters);
            total.push_back(MoneyOrEmpty(
                plannedEaters == allEaters ? std::optional(allPlanned / allEaters) : std::nullopt));
            if (costedEaters == allEaters) {
                total.push_back(PrintedMoney(allActual / allEaters));
            } else {
                total.push_back(QStringLiteral("не рассчитана: ") + failure);
            }
        }
        totalRows.push_back(kData + static_cast<int>(rows.size()));
        rows.push_back(std::move(total));
    }
    if (rows.empty()) {
        return 0;
    }
    const int after = WriteReportRows(book, ws, kHead, kData, 1, kLast, rows);
    for (const int row : totalRows) {
        ws.Range(row, 1, row, kLast).font().setBold(true);
        ws.Cells(row, 1).setNumberFormat(QStringLiteral("General"));
    }
    return after;
}

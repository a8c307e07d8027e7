/*
 * Sums the nutrients of requirement lines by type of children and date, divides each day by its
 * eaters and sets the daily mean against the type's norm. All the rows are built in memory first,
 * so a period without eaters returns before the workbook is touched. Then the active sheet serves
 * as the pattern: it is copied for each type, the copies are filled, and the pattern is deleted
 * last. It must therefore be active and still unfilled on entry.
 */
#include "printforms/chemistry_report.h"

#include <array>
#include <map>

#include "common/sheet_helpers.h"
#include "printforms/report_rows.h"
#include "printforms/requirement_days.h"

namespace {

// Headings stand in row 5 and data starts in row 6; the last column is also 6: the date, the
// eaters and four nutrients.
constexpr int kChemistryHead = 5, kChemistryData = 6, kChemistryLast = 6;
using Nutrients = std::array<double, 4>;  // proteins, fats, carbohydrates, energy

// Requirements of one date add into the same entry. An entry is made only for a positive number of
// eaters, so dividing by it never meets zero.
struct ChemistryDay {
    int eaters = 0;
    Nutrients total{};  // for all the day's eaters
};

// The nutrients of the requirement's lines of the type, for all its eaters.
Nutrients RequirementNutrients(jet::Database& database, std::int32_t requirementId,
                               std::int32_t typeId, bool brutto) {
    // A column name cannot be a bound parameter, so one of two fixed literals is joined into the
    // query; the ids are bound.
    const QString quantity = brutto ? QStringLiteral("m.kolv") : QStringLiteral("m.kolNv");
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT ") + quantity +
            QStringLiteral(" * u.koef AS g, p.protein, p.fat, p.carbohyd, p.calories "
                           "FROM (menutr_point AS m INNER JOIN products AS p ON p.id = m.id_product) "
                           "LEFT JOIN ed_izmer AS u ON u.id = p.id_ed_izmer "
                           "WHERE m.IDM = ? AND m.id_type_eating = ?"),
        {jet::Value(requirementId), jet::Value(typeId)}, jet::RecordsetType::Snapshot);
    Nutrients sum{};
    for (; !rs.EOF_(); rs.MoveNext()) {
        const double grams = rs[QStringLiteral("g")].toDouble();
        const char* const fields[] = {"protein", "fat", "carbohyd", "calories"};
        for (int i = 0; i < 4; ++i) {
            // The product's figures count per 100 g: 250 g at 12 protein adds 250 * 12 / 100 = 30.
            // The order of `fields` must match that of Nutrients.
            sum[static_cast<std::size_t>(i)] +=
                grams * rs[QString::fromLatin1(fields[i])].toDouble() / 100;
        }
    }
    return sum;
}

// With several norm rows the lowest IDF wins; with none the caller leaves out both the norm and
// the deviation rows.
std::optional<Nutrients> Norm(jet::Database& database, std::int32_t typeId) {
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT nprotein, nfat, ncarbohyd, ncalories FROM FNORMS "
                       "WHERE id_type_eating = ? ORDER BY IDF"),
        {jet::Value(typeId)}, jet::RecordsetType::Snapshot);
    if (rs.EOF_()) {
        return std::nullopt;
    }
    return Nutrients{rs[QStringLiteral("nprotein")].toDouble(), rs[QStringLiteral("nfat")].toDouble(),
                     rs[QStringLiteral("ncarbohyd")].toDouble(),
                     rs[QStringLiteral("ncalories")].toDouble()};
}

// `second` fills the eaters column; rows for which a head count means nothing pass an empty cell.
ReportRow SummaryRow(const QString& label, const ReportCell& second, const Nutrients& values) {
    ReportRow row{label, second};
    for (const double value : values) {
        row.push_back(PrintedMoney(value));
    }
    return row;
}

}  // namespace

std::vector<SheetEnd> FillChemistryReport(jet::Database& database, sheet::Workbook& book,
                                          const QDate& start, const QDate& end, bool brutto) {
    const std::vector<RequirementDay> requirements = ApprovedRequirements(database, start, end);
    struct TypeSheet {
        EaterType type;
        std::vector<ReportRow> rows;
        // A row number on the sheet, not an index into `rows`: the first of the bold closing rows.
        int summary = 0;
    };
    std::vector<TypeSheet> filled;
    for (const EaterType& type : ChildrenTypes(database)) {
        // The map keeps the dates ascending, which gives the printed order of the days.
        std::map<QDate, ChemistryDay> days;
        for (const RequirementDay& requirement : requirements) {
            const int eaters = requirement.eatersOf(type.id);
            // Skipped before days[] is touched, since the lookup itself would create a day with
            // zero eaters.
            if (eaters <= 0) {
                continue;
            }
            ChemistryDay& day = days[requirement.date];
            day.eaters += eaters;
            const Nutrients eaten =
                RequirementNutrients(database, requirement.requirementId, type.id, brutto);
            for (std::size_t i = 0; i < 4; ++i) {
                day.total[i] += eaten[i];
            }
        }
        if (days.empty()) {
            continue;
        }
        std::vector<ReportRow> rows;
        Nutrients sum{};
        int childDays = 0;
        for (const auto& [date, day] : days) {
            ReportRow row{date, double(day.eaters)};
            for (std::size_t i = 0; i < 4; ++i) {
                const double perChild = day.total[i] / day.eaters;
                row.push_back(PrintedMoney(perChild));
                // The unrounded figure is summed, and each day weighs the same however many ate:
                // days of 15 and 21 per child give 36 for the period and a mean of 18.
                sum[i] += perChild;
            }
            childDays += day.eaters;
            rows.push_back(std::move(row));
        }
        // Taken before the closing rows are added: three days give 6 + 3 = 9.
        const int summary = kChemistryData + static_cast<int>(rows.size());
        Nutrients mean{};
        for (std::size_t i = 0; i < 4; ++i) {
            mean[i] = sum[i] / static_cast<double>(days.size());
        }
        rows.push_back(SummaryRow(QStringLiteral("Итого за период"), double(childDays), sum));
        rows.push_back(SummaryRow(QStringLiteral("Среднее за день"), ReportCell{}, mean));
        if (const std::optional<Nutrients> norm = Norm(database, type.id)) {
            rows.push_back(SummaryRow(QStringLiteral("Норма"), ReportCell{}, *norm));
            ReportRow deviation{QStringLiteral("Отклонение от нормы, %"), ReportCell{}};
            for (std::size_t i = 0; i < 4; ++i) {
                // A mean of 45 against a norm of 50 gives -10; a zero norm leaves the cell empty
                // instead of dividing by it.
                deviation.push_back(MoneyOrEmpty(
                    (*norm)[i] != 0 ? std::optional((mean[i] - (*norm)[i]) / (*norm)[i] * 100)
                                    : std::nullopt));
            }
            rows.push_back(std::move(deviation));
        }
        filled.push_back({type, std::move(rows), summary});
    }
    // Leaves the pattern sheet in the book, as there is no copy to take its place.
    if (filled.empty()) {
        return {};
    }
    // Copies of the untouched template's sheet, each made right after it: the last type first.
    sheet::Worksheet pattern = book.ActiveSheet();
    std::vector<sheet::Worksheet> copies;
    for (auto it = filled.rbegin(); it != filled.rend(); ++it) {
        QString name = it->type.shortName.isEmpty() ? it->type.name : it->type.shortName;
        sheet::Worksheet ws = book.CopySheet(pattern, MakeSheetName(name, QString()));
        if (!ws.isValid()) {  // two types of one short name
            ws = book.CopySheet(pattern, QString::number(it->type.id));
        }
        // Inserting at the front undoes the backward walk, so copies[i] belongs to filled[i].
        copies.insert(copies.begin(), ws);
    }
    std::vector<SheetEnd> sheets;
    for (std::size_t i = 0; i < filled.size(); ++i) {
        sheet::Worksheet ws = copies[i];
        ws.Cells(4, 1).setCellValue(
            sheet::CellValue::Text(QStringLiteral("Тип довольствующихся: ") + filled[i].type.name));
        const int row = WriteReportRows(book, ws, kChemistryHead, kChemistryData, 1, kChemistryLast,
                                        filled[i].rows);
        // `row` is the exclusive end here, so the bold runs from the period's total through the
        // last closing row.
        for (int r = filled[i].summary; r < row; ++r) {
            ws.Range(r, 1, r, kChemistryLast).font().setBold(true);
            // The closing rows hold a label in the column where the days hold dates.
            ws.Cells(r, 1).setNumberFormat(QStringLiteral("General"));
        }
        sheets.push_back({ws, row});
    }
    pattern.Delete();
    return sheets;
}

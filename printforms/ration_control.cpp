/*
 * Fills the ration statement from the approved requirements of a period, a sheet per children's
 * type that had eaters in it. Quantities are first summed in grams over a day's requirements, then
 * divided by that day's eaters to give a column per date. The columns for all types are collected
 * before the book is touched, because the sheet names depend on which types have data.
 */
#include "printforms/ration_control.h"

#include <QStringList>
#include <map>

#include "printforms/form_sheet.h"
#include "printforms/ration_statement.h"
#include "printforms/requirement_days.h"

namespace {

// The footer under the statement's table: four lines, each with a blank row above it.
constexpr int kFooterRows = 8;

// Both members grow together, requirement by requirement, and are divided only once the day is
// complete.
struct DayGrams {
    int eaters = 0;
    std::map<std::int32_t, double> grams;  // for all the day's eaters, by product
};

// Adds one requirement's products for one type to the day's sums, turning quantities into grams by
// the unit's weight. The brutto flag picks the column read; the ids are bound as parameters.
void AddRequirementGrams(jet::Database& database, std::int32_t requirementId, std::int32_t typeId,
                         bool brutto, DayGrams& day) {
    const QString quantity = brutto ? QStringLiteral("m.kolv") : QStringLiteral("m.kolNv");
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT m.id_product, ") + quantity +
            QStringLiteral(" * u.koef AS g FROM (menutr_point AS m INNER JOIN products AS p "
                           "ON p.id = m.id_product) LEFT JOIN ed_izmer AS u ON "
                           "u.id = p.id_ed_izmer WHERE m.IDM = ? AND m.id_type_eating = ?"),
        {jet::Value(requirementId), jet::Value(typeId)}, jet::RecordsetType::Snapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        day.grams[rs[QStringLiteral("id_product")].toInt()] += rs[QStringLiteral("g")].toDouble();
    }
}

}  // namespace

std::vector<SheetEnd> FillRationControl(jet::Database& database, sheet::Workbook& book,
                                        const QDate& start, const QDate& end, bool brutto,
                                        bool groupLines) {
    const std::vector<RequirementDay> requirements = ApprovedRequirements(database, start, end);
    struct TypeColumns {
        EaterType type;
        std::vector<RationColumn> columns;
    };
    std::vector<TypeColumns> types;
    for (const EaterType& type : ChildrenTypes(database)) {
        std::map<QDate, DayGrams> days;
        for (const RequirementDay& requirement : requirements) {
            const int eaters = requirement.eatersOf(type.id);
            // Skipping before the map access means that a day in the map has at least one eater,
            // so the division below cannot be by zero.
            if (eaters <= 0) {
                continue;
            }
            // Requirements of the same date share an entry, and the map's order puts the columns
            // in date order.
            DayGrams& day = days[requirement.date];
            day.eaters += eaters;
            AddRequirementGrams(database, requirement.requirementId, type.id, brutto, day);
        }
        if (days.empty()) {
            continue;
        }
        TypeColumns entry{type, {}};
        for (const auto& [date, day] : days) {
            RationColumn column{date.toString(QStringLiteral("dd.MM")), {}};
            for (const auto& [product, grams] : day.grams) {
                // A mean weighted by eaters: 4000 g for 40 and 1500 g for 10 make 5500 / 50 = 110
                // g, whereas averaging the two portions of 100 and 150 would give 125.
                column.grams[product] = grams / day.eaters;
            }
            entry.columns.push_back(std::move(column));
        }
        types.push_back(std::move(entry));
    }
    // Returns before any sheet is made, so an empty result leaves the book as it was.
    if (types.empty()) {
        return {};
    }
    QStringList names;
    for (const TypeColumns& entry : types) {
        names << (entry.type.shortName.isEmpty() ? entry.type.name : entry.type.shortName);
    }
    const std::vector<sheet::Worksheet> sheets = SheetsNamed(book, names);
    RationOptions options;
    options.groupLines = groupLines;
    std::vector<SheetEnd> filled;
    for (std::size_t i = 0; i < types.size() && i < sheets.size(); ++i) {
        const sheet::Worksheet& ws = sheets[i];
        ws.Cells(kParametersRow, 1)
            .setCellValue(sheet::CellValue::Text(
                PeriodText(start, end) + QStringLiteral(". Возрастная категория: ") +
                types[i].type.name));
        const int last = WriteRationStatement(database, book, ws, types[i].type.id,
                                              types[i].columns, options);
        // Leaves room for the footer below the statement: a last row of 30 gives 39, one past the
        // eight footer rows 31 to 38.
        filled.push_back({ws, last + kFooterRows + 1});
    }
    return filled;
}

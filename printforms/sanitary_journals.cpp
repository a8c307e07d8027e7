#include "printforms/sanitary_journals.h"

#include <map>
#include <set>
#include <tuple>

#include "calc/sql_values.h"
#include "common/figure_text.h"
#include "printforms/form_sheet.h"
#include "printforms/report_rows.h"
#include "printforms/requirement_days.h"

namespace {

constexpr int kHead = 5, kData = 6;

// A date with the time of day of `time` (a time value), or the date alone.
ReportCell DateAndTime(const QDate& date, const jet::Value& time) {
    if (time.isNull()) {
        return date;
    }
    return sheet::DateTimeToSerial(QDateTime(date, time.toDateTime().time()));
}

}  // namespace

int FillDishJournal(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                    const QDate& start, const QDate& end) {
    constexpr int kLast = 8;
    struct Dish {
        QString name;
        jet::Value time;
    };
    // By date, meal and dish name; a dish twice at one meal of a day once.
    std::map<std::tuple<QDate, std::int32_t, QString, std::int32_t>, Dish> dishes;
    for (const RequirementDay& day : ApprovedRequirements(database, start, end)) {
        for (const std::int32_t dayMenu : day.dayMenus) {
            jet::Recordset rs = database.OpenRecordset(
                QStringLiteral("SELECT p.id_eating, e.[TIME] AS t, p.id_card_recipe, c.cname "
                               "FROM (day_menu_point AS p LEFT JOIN eating AS e ON "
                               "e.id = p.id_eating) LEFT JOIN card_recipes AS c ON "
                               "c.id = p.id_card_recipe WHERE p.id_day_menu = ?"),
                {jet::Value(dayMenu)}, jet::RecordsetType::Snapshot);
            for (; !rs.EOF_(); rs.MoveNext()) {
                const QString name = rs[QStringLiteral("cname")].toString();
                dishes[{day.date, rs[QStringLiteral("id_eating")].toInt(), name.toLower(),
                        rs[QStringLiteral("id_card_recipe")].toInt()}] = {name,
                                                                         rs[QStringLiteral("t")]};
            }
        }
    }
    if (dishes.empty()) {
        return 0;
    }
    std::vector<ReportRow> rows;
    for (const auto& [key, dish] : dishes) {
        ReportRow row(kLast);
        row[0] = DateAndTime(std::get<0>(key), dish.time);
        row[2] = dish.name;
        rows.push_back(std::move(row));
    }
    return WriteReportRows(book, ws, kHead, kData, 1, kLast, rows);
}

int FillProductJournal(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                       const QDate& start, const QDate& end, bool recent) {
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral(
            "SELECT r.rdate, s.rdtime, p.pname, s.date_izg, s.izg, sp.sname, s.quantity, "
            "u.ename AS unit, s.nom_sert, s.OrgOc, s.date_realization, r.[№docum] AS num "
            "FROM (((storage AS s INNER JOIN receipt AS r ON r.id = s.id_receipt) "
            "LEFT JOIN products AS p ON p.id = s.id_product) "
            "LEFT JOIN ed_izmer AS u ON u.id = s.id_ed_izmer) "
            "LEFT JOIN supplier AS sp ON sp.id = r.id_supplier "
            "WHERE r.status = -1 AND (s.status IS NULL OR s.status <> -1) AND r.rdate >= ") +
            SqlDate(start) + QStringLiteral(" AND r.rdate ") + SqlUpToEndOf(end) +
            QStringLiteral(" ORDER BY r.rdate, r.id, p.pname, s.id"),
        jet::RecordsetType::Snapshot);
    std::vector<ReportRow> rows;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QDate date = rs[QStringLiteral("rdate")].toDate();
        const jet::Value ownTime = rs[QStringLiteral("rdtime")];
        ReportCell arrived = DateAndTime(date, ownTime);
        if (ownTime.isNull()) {
            arrived = sheet::DateTimeToSerial(rs[QStringLiteral("rdate")].toDateTime());
        }
        const QString quantity =
            FigureText(rs[QStringLiteral("quantity")].toDouble(), kKilogramDecimals) +
            QLatin1Char(' ') + rs[QStringLiteral("unit")].toString();
        const jet::Value sellBy = rs[QStringLiteral("date_realization")];
        const ReportCell sellByCell = DateOrEmpty(sellBy.isNull() ? QDate() : sellBy.toDate());
        if (recent) {
            const jet::Value made = rs[QStringLiteral("date_izg")];
            rows.push_back({arrived, rs[QStringLiteral("pname")].toString(), ReportCell{},
                            DateOrEmpty(made.isNull() ? QDate() : made.toDate()),
                            rs[QStringLiteral("izg")].toString(), rs[QStringLiteral("sname")].toString(),
                            quantity, rs[QStringLiteral("nom_sert")].toString(),
                            rs[QStringLiteral("OrgOc")].toString(), sellByCell, ReportCell{},
                            ReportCell{}, ReportCell{}});
        } else {
            rows.push_back({arrived, rs[QStringLiteral("pname")].toString(), quantity,
                            rs[QStringLiteral("num")].toString(), sellByCell, ReportCell{},
                            ReportCell{}, ReportCell{}});
        }
    }
    if (rows.empty()) {
        return 0;
    }
    return WriteReportRows(book, ws, kHead, kData, 1, recent ? 13 : 8, rows);
}

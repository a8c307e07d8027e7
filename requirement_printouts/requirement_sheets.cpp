/*
 * Fills and prints two sheets from the working copy of a menu requirement: the day's menu grouped
 * by type of eaters, meal and dish, and a requisition-invoice that sets what was asked per product
 * beside what was issued. Both fillers gather query results into report rows, hand them to
 * WriteReportRows and answer the row after the table, or 0 with nothing written when there are no
 * rows. InstallRequirementSheets is the way in: its lambdas give the fillers to PrintReport. The
 * working copy's id selects the menu and the asked amounts, the stored requirement's id only the
 * issues.
 */
#include "requirement_printouts/requirement_sheets.h"

#include <map>
#include <tuple>

#include "common/figure_text.h"
#include "printforms/okei_code.h"
#include "printforms/okud_header.h"
#include "printforms/report_print.h"
#include "printforms/report_rows.h"
#include "printforms/requirement_days.h"

namespace {

// Gives a null QDate when the copy has no row. Formatting a null date yields an empty string, so
// the titles are then printed without a date.
QDate CopyDate(jet::Database& database, std::int32_t copyId) {
    jet::Recordset rs =
        database.OpenRecordset(QStringLiteral("SELECT [date] FROM menutr1 WHERE IDM1 = ?"),
                               {jet::Value(copyId)}, jet::RecordsetType::Snapshot);
    return rs.EOF_() ? QDate() : rs[QStringLiteral("date")].toDate();
}

// Eaters of each type over the copy's day menus.
std::map<std::int32_t, int> CopyEaters(jet::Database& database, std::int32_t copyId) {
    // The ids are collected first so that DayMenusEaters counts over all the copy's day menus in
    // one call.
    std::vector<std::int32_t> dayMenus;
    jet::Recordset rs =
        database.OpenRecordset(QStringLiteral("SELECT ID_day_menu FROM menutm1 WHERE IDM1 = ?"),
                               {jet::Value(copyId)}, jet::RecordsetType::Snapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        dayMenus.push_back(rs[QStringLiteral("ID_day_menu")].toInt());
    }
    return DayMenusEaters(database, dayMenus);
}

// What a written row is, kept apart from its cells. FillMenuByForm needs it after writing, to
// choose which rows to merge and in what font.
enum class MenuRow { Type, Meal, Dish, Product };

}  // namespace

// Turns the flat query into headings and product lines in one pass: a heading is added whenever
// the type, meal or dish differs from the row above, which works only while the ORDER BY keeps
// equal ids together. One dish with two products gives a type, a meal, a dish and two product
// rows, on sheet rows 6 to 10.
int FillMenuByForm(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                   const RequirementPrintTarget& target, bool brutto) {
    constexpr int kHead = 5, kData = 6, kLast = 4;
    const std::map<std::int32_t, int> eaters = CopyEaters(database, target.workingCopyId);
    // The LEFT joins keep a menu line even when its product, dish or unit is not found. Sorting by
    // dish name and then by card id keeps two cards of the same name in separate groups.
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral(
            "SELECT m.id_type_eating, t.ename AS tname, m.id_eating, ea.ename AS meal, m.id_card, "
            "c.cname, m.output, p.pname, u.ename AS unit, m.kol, m.kolv, m.kolN, m.kolNv "
            "FROM ((((menutr_point1 AS m LEFT JOIN type_eating AS t ON t.id = m.id_type_eating) "
            "LEFT JOIN eating AS ea ON ea.id = m.id_eating) "
            "LEFT JOIN card_recipes AS c ON c.id = m.id_card) "
            "LEFT JOIN products AS p ON p.id = m.id_product) "
            "LEFT JOIN ed_izmer AS u ON u.id = p.id_ed_izmer "
            "WHERE m.IDM1 = ? "
            "ORDER BY m.id_type_eating, m.id_eating, c.cname, m.id_card, p.pname, m.IDMP1"),
        {jet::Value(target.workingCopyId)}, jet::RecordsetType::Snapshot);
    // Both vectors must grow together, one push each: kinds[i] describes rows[i], which lands on
    // sheet row kData + i.
    std::vector<ReportRow> rows;
    std::vector<MenuRow> kinds;
    // The type, meal and dish of the row above; none yet.
    constexpr std::int64_t kNone = -1LL << 40;
    // These are 64 bits wide so that kNone, which is -1099511627776, lies outside the range of the
    // 32-bit ids and cannot equal one, not even 0 or a negative id.
    std::int64_t type = kNone, meal = kNone, card = kNone;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const std::int32_t typeId = rs[QStringLiteral("id_type_eating")].toInt();
        const auto count = eaters.find(typeId);
        // The test comes before the tracking variables change, so a skipped type leaves neither a
        // heading nor a trace in the grouping.
        if (count == eaters.end() || count->second <= 0) {
            continue;  // a type without eaters that day
        }
        if (typeId != type) {
            type = typeId;
            // Without this, a new type starting with the same meal id that ended the previous type
            // would get no meal heading. The new meal then resets the dish in the same way.
            meal = kNone;
            rows.push_back({rs[QStringLiteral("tname")].toString() + QStringLiteral(": ") +
                            QString::number(count->second) + QStringLiteral(" чел.")});
            kinds.push_back(MenuRow::Type);
        }
        const std::int32_t mealId = rs[QStringLiteral("id_eating")].toInt();
        if (mealId != meal) {
            meal = mealId;
            // A dish served at two meals in a row gets its own heading under each of them.
            card = kNone;
            rows.push_back({rs[QStringLiteral("meal")].toString()});
            kinds.push_back(MenuRow::Meal);
        }
        const std::int32_t cardId = rs[QStringLiteral("id_card")].toInt();
        if (cardId != card) {
            card = cardId;
            rows.push_back({rs[QStringLiteral("cname")].toString() + QStringLiteral(", выход ") +
                            FigureText(rs[QStringLiteral("output")].toDouble()) +
                            QStringLiteral(" г")});
            kinds.push_back(MenuRow::Dish);
        }
        // The flag picks a pair of columns: kol and kolv for gross, kolN and kolNv for net. The
        // first of each pair is the amount per portion, the second the amount for all eaters.
        const double portion =
            rs[brutto ? QStringLiteral("kol") : QStringLiteral("kolN")].toDouble();
        const double all = rs[brutto ? QStringLiteral("kolv") : QStringLiteral("kolNv")].toDouble();
        rows.push_back({rs[QStringLiteral("pname")].toString(),
                        rs[QStringLiteral("unit")].toString(), jet::RoundHalfEven(portion, 1),
                        PrintedQuantity(all)});
        kinds.push_back(MenuRow::Product);
    }
    if (rows.empty()) {
        return 0;
    }
    const int end = WriteReportRows(book, ws, kHead, kData, 1, kLast, rows);
    // Runs after the rows are written, so the text is already in column 1 when its row is merged
    // across the table. Types come out bold and centred, meals bold italic, dishes plain.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] == MenuRow::Product) {
            continue;
        }
        const int r = kData + static_cast<int>(i);
        sheet::Range heading = ws.Range(r, 1, r, kLast);
        heading.Merge();
        heading.font().setBold(kinds[i] != MenuRow::Dish);
        heading.font().setItalic(kinds[i] == MenuRow::Meal);
        if (kinds[i] == MenuRow::Type) {
            heading.setHorizontalAlignment(sheet::HAlign::Center);
        }
    }
    return end;
}

// The copy's lines decide which products appear; the expense only adds figures to them. Until an
// expense with status -1 is linked to the requirement, the second query yields no rows and the
// issued, price and sum columns stay empty.
int FillIssueRequirement(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                         const RequirementPrintTarget& target) {
    // The corresponding accounts in the last two columns are the accountant's to write.
    constexpr int kHead = 12, kData = 14, kLast = 11;
    // hasIssue separates a product never issued, whose cells stay blank, from one whose issued
    // quantities add up to 0, whose figures are still printed.
    struct Line {
        QString name, code, unit;
        double asked = 0;
        double issued = 0, issuedSum = 0;
        bool hasIssue = false;
    };
    // The key sets the printed order: by name regardless of case, then by id, which also keeps
    // products of the same name apart. "Молоко" with id 9 and "молоко" with id 7 give two lines,
    // id 7 first.
    std::map<std::pair<QString, std::int32_t>, Line> lines;
    jet::Recordset asked = database.OpenRecordset(
        QStringLiteral("SELECT m.id_product, p.pname, p.schif, u.ename AS unit, sum(m.kolv) AS q "
                       "FROM (menutr_point1 AS m LEFT JOIN products AS p ON p.id = m.id_product) "
                       "LEFT JOIN ed_izmer AS u ON u.id = p.id_ed_izmer "
                       "WHERE m.IDM1 = ? GROUP BY m.id_product, p.pname, p.schif, u.ename"),
        {jet::Value(target.workingCopyId)}, jet::RecordsetType::Snapshot);
    for (; !asked.EOF_(); asked.MoveNext()) {
        const QString name = asked[QStringLiteral("pname")].toString();
        Line& line = lines[{name.toLower(), asked[QStringLiteral("id_product")].toInt()}];
        line.name = name;
        line.code = asked[QStringLiteral("schif")].toString();
        line.unit = asked[QStringLiteral("unit")].toString();
        line.asked = asked[QStringLiteral("q")].toDouble();
    }
    if (lines.empty()) {
        return 0;
    }
    // What the stored requirement's approved expense issued, in the product's own unit.
    jet::Recordset issued = database.OpenRecordset(
        QStringLiteral("SELECT s.id_product, p.pname, x.quantity * lu.koef / pu.koef AS q, "
                       "x.quantity * s.cost AS s "
                       "FROM (((((menutr AS r INNER JOIN expence_docum AS d ON d.id = r.id_ex) "
                       "INNER JOIN expense AS x ON x.id_expence_docum = d.id) "
                       "INNER JOIN storage AS s ON s.id = x.id_storage) "
                       "LEFT JOIN products AS p ON p.id = s.id_product) "
                       "LEFT JOIN ed_izmer AS lu ON lu.id = s.id_ed_izmer) "
                       "LEFT JOIN ed_izmer AS pu ON pu.id = p.id_ed_izmer "
                       "WHERE r.IDM = ? AND d.status = -1"),
        {jet::Value(target.requirementId)}, jet::RecordsetType::Snapshot);
    // A product may come from several storage lots, so its rows are added up. The query converts
    // each quantity from the lot's unit to the product's: with factors of 1000 and 1, a quantity
    // of 2 becomes 2000. The money is the unconverted quantity times the lot's cost.
    for (; !issued.EOF_(); issued.MoveNext()) {
        // The key has to be built exactly as for the asked lines, lower case included, or the
        // lookup would miss them.
        const auto found = lines.find({issued[QStringLiteral("pname")].toString().toLower(),
                                       issued[QStringLiteral("id_product")].toInt()});
        if (found == lines.end()) {
            continue;  // issued for a line the copy no longer asks for
        }
        found->second.hasIssue = true;
        found->second.issued += issued[QStringLiteral("q")].toDouble();
        found->second.issuedSum += issued[QStringLiteral("s")].toDouble();
    }
    std::vector<ReportRow> rows;
    double total = 0;
    bool anyIssue = false;
    for (const auto& [key, line] : lines) {
        ReportRow row{double(rows.size() + 1), line.name, line.code, line.unit,
                      OkeiCode(line.unit)};
        row.push_back(PrintedQuantity(line.asked));
        if (line.hasIssue) {
            row.push_back(PrintedQuantity(line.issued));
            // Lots may differ in cost, so the price is a weighted average: 2 units at 50 and 3 at
            // 60 give 280 / 5 = 56. A quantity of 0 prints a price of 0 instead of being divided
            // by.
            row.push_back(PrintedMoney(line.issued != 0 ? line.issuedSum / line.issued : 0));
            row.push_back(PrintedMoney(line.issuedSum));
            // The total is built from the lines' raw sums, not from the figures printed in them.
            total += line.issuedSum;
            anyIssue = true;
        }
        rows.push_back(std::move(row));
    }
    // Created with all 11 cells so that they can be set by index. Indexes count from 0: index 1 is
    // column 2, the name, and index 8 is column 9, the issued sum.
    ReportRow totalRow(kLast);
    totalRow[1] = QStringLiteral("Итого");
    if (anyIssue) {
        totalRow[8] = PrintedMoney(total);
    }
    rows.push_back(std::move(totalRow));

    const QDate date = CopyDate(database, target.workingCopyId);
    FillOkudHead(database, ws, 3, kLast, date);
    ws.Cells(8, 1).setValue(QStringLiteral("ТРЕБОВАНИЕ-НАКЛАДНАЯ от ") +
                            date.toString(QStringLiteral("dd.MM.yyyy")));
    ws.Cells(9, 1).setValue(QStringLiteral("Отправитель: ") + StoreText(database, target.storeId));
    const int end = WriteReportRows(book, ws, kHead, kData, 1, kLast, rows);
    // The totals row was added last and `end` is the row after the table, so the totals stand on
    // end - 1.
    ws.Range(end - 1, 1, end - 1, kLast).font().setBold(true);
    return end;
}

// Both lambdas take the date in their titles from the working copy and ignore the widget; the
// requisition-invoice also ignores its two flags. PrintReport hands over the book before the
// sheet, while the fillers take the sheet first.
void InstallRequirementSheets(RequirementPrintouts& printouts) {
    printouts.PrintMenuFormOpit = [](jet::Database& database, QWidget*,
                                     const RequirementPrintTarget& target, bool brutto) {
        const QString date =
            CopyDate(database, target.workingCopyId).toString(QStringLiteral("dd.MM.yyyy"));
        // The callback captures by reference, `brutto` included, so it has to run before this
        // lambda returns.
        PrintReport(database,
                    {QStringLiteral("Меню по форме 3-ОПит"),
                     QStringLiteral("Меню на ") + date +
                         (brutto ? QStringLiteral(" (брутто)") : QStringLiteral(" (нетто)")),
                     QString(),
                     QStringLiteral("Меню по форме 3-ОПит на ") + date,
                     {{QStringLiteral("Повар"), Signatory::Cook},
                      {QStringLiteral("Врач (диетсестра)"), Signatory::Doctor}}},
                    [&](sheet::Workbook& book, sheet::Worksheet ws) {
                        return FillMenuByForm(database, ws, book, target, brutto);
                    });
    };
    printouts.PrintIssueRequirement = [](jet::Database& database, QWidget*,
                                         const RequirementPrintTarget& target, bool, bool) {
        const QString date =
            CopyDate(database, target.workingCopyId).toString(QStringLiteral("dd.MM.yyyy"));
        PrintReport(database,
                    {QStringLiteral("Требование-накладная"),
                     QString(),
                     QString(),
                     QStringLiteral("Требование-накладная на ") + date,
                     {{QStringLiteral("Затребовал"), Signatory::Cook},
                      {QStringLiteral("Разрешил"), Signatory::Head},
                      {QStringLiteral("Отпустил"), Signatory::Storekeeper},
                      {QStringLiteral("Получил"), Signatory::Cook}}},
                    [&](sheet::Workbook& book, sheet::Worksheet ws) {
                        return FillIssueRequirement(database, ws, book, target);
                    });
    };
}

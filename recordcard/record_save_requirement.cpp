/*
 * Carries a correction made in one cell of the menu-requirement over to the rows behind it in
 * menutr_point1. Both entry points first collect the affected rows as CellRow values, then compute
 * new quantities and store them through WriteQuantities by IDMP1. WriteRequirementOutput scales by
 * the ratio of new to old output, while WriteRequirementCell either stores the typed numbers for
 * one type of eaters or divides the totals by the shares held in the card state. Rounding follows
 * the product's rule, with a program-wide setting as fallback.
 */
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/rule_rounding.h"
#include "common/shared_state.h"
#include "recordcard/record_save_run.h"
#include "recordcard/record_sql.h"

// A corrected cell of the menu-requirement written into its working copy: a new dish output
// rescales the dish's product lines, corrected quantities are stored or split over the types of
// eaters.

namespace {

using jet::Value;

const QString kWorkTable = QStringLiteral("menutr_point1");

// A quantity typed into row `i` for `column` of the working copy; empty counts as 0.
double TypedQuantity(SaveRun& run, int i, const QString& column) {
    // A text the column cannot hold does not become 0 here: TypedColumnValue throws FieldRefused
    // for row `i` first, and the save stops there. The 0 covers an empty box and a text that does
    // not parse as a number.
    const Value value = TypedColumnValue(run.db, kWorkTable, column, run.text(i), i);
    double number = 0;
    return value.isNull() || !jet::ParseNumber(value.text(), &number) ? 0 : number;
}

// The decimals of a product without a rule of its own.
int DecimalsWithoutRule() {
    return StoredRoundingDigits();
}

// One row of the working copy. The order of `quantities` must match kQuantityColumns and the
// placeholders in WriteQuantities, since the code addresses them by index: 0 and 2 are per eater,
// 1 and 3 are totals. `output` is filled only by WriteRequirementOutput, `unitGrams` only by
// WriteRequirementCell.
struct CellRow {
    std::int32_t id = 0;
    double output = 0;
    double quantities[4] = {};  // kol, kolv, kolN, kolNv
    Value rule;
    double unitGrams = 0;
};

const char* const kQuantityColumns[4] = {"kol", "kolv", "kolN", "kolNv"};

void WriteQuantities(jet::Database& db, std::int32_t id, const double (&quantities)[4]) {
    db.Execute(
        QStringLiteral("update menutr_point1 set kol=?, kolv=?, kolN=?, kolNv=? where IDMP1=?"),
        {Value(quantities[0]), Value(quantities[1]), Value(quantities[2]),
                           Value(quantities[3]), Value(id)});
}

}  // namespace

SaveCheck WriteRequirementOutput(SaveRun& run) {
    const std::optional<int> field = run.state.fieldByCaption(QStringLiteral("Выход блюда"));
    if (!field) {
        return std::nullopt;
    }
    const double newOutput = TypedQuantity(run, *field, QStringLiteral("output"));
    QString sql =
        QStringLiteral("SeLECT * FROM menutr_point1 WHERE id_type_eating=? and id_card=?");
    std::vector<Value> parameters{Value(run.state.request.context.requirementCell.eaterTypeId),
                                  Value(run.state.request.context.requirementCell.cardId)};
    // A meal id of 0 means no filter by meal, so rows of all meals for this card and type of
    // eaters are rescaled.
    if (run.state.request.context.requirementCell.mealId != 0) {
        sql += QStringLiteral(" and id_eating=?");
        parameters.push_back(Value(run.state.request.context.requirementCell.mealId));
    }
    sql += QStringLiteral(" and idm1=? order by IDMP1");
    parameters.push_back(Value(run.state.request.context.requirementCell.workingId));
    std::vector<CellRow> rows;
    for (jet::Recordset rs = run.db.OpenRecordset(sql, parameters); !rs.EOF_(); rs.MoveNext()) {
        CellRow row;
        row.id = rs.value(QStringLiteral("IDMP1")).toInt();
        row.output = rs.value(QStringLiteral("output")).toDouble();
        for (int q = 0; q < 4; ++q) {
            row.quantities[q] = rs.value(QString::fromLatin1(kQuantityColumns[q])).toDouble();
        }
        row.rule =
            LookupValue(run.db, QStringLiteral("select * from products where id=?"),
                        {rs.value(QStringLiteral("id_product"))}, QStringLiteral("rule_okr"));
        rows.push_back(row);
    }
    for (CellRow& row : rows) {
        // The factor stays unrounded: a rounded one turns a large change of output into 0.
        if (row.output != 0) {
            // An output going from 200 to 250 gives 1.25, so a quantity of 80 becomes 100 before
            // rounding. A row whose old output is 0 has no ratio and gets only the new output.
            const double factor = newOutput / row.output;
            // The rule is stored one higher than the number of decimals: "3" reads as "03" and
            // gives 2. The leading zero makes an empty rule read as 0, so both an empty rule and 0
            // end at -1 and take the general setting.
            int decimals = static_cast<int>(jet::Val(QLatin1Char('0') + row.rule.toString())) - 1;
            if (decimals == -1) {
                decimals = DecimalsWithoutRule();
            }
            for (double& quantity : row.quantities) {
                quantity = RoundByRule(factor * quantity, decimals);
            }
            WriteQuantities(run.db, row.id, row.quantities);
        }
        run.db.Execute(QStringLiteral("update menutr_point1 set output=? where IDMP1=?"),
                       {Value(newOutput), Value(row.id)});
    }
    return std::nullopt;
}

SaveCheck WriteRequirementCell(SaveRun& run) {
    std::vector<CellRow> rows;
    for (jet::Recordset rs = run.db.OpenRecordset(
             RequirementCellRowsSql(run.state.request.context.requirementCell));
         !rs.EOF_(); rs.MoveNext()) {
        CellRow row;
        row.id = rs.value(QStringLiteral("IDMP1")).toInt();
        for (int q = 0; q < 4; ++q) {
            row.quantities[q] = rs.value(QString::fromLatin1(kQuantityColumns[q])).toDouble();
        }
        row.rule = rs.value(QStringLiteral("rule_okr"));
        row.unitGrams = rs.value(QStringLiteral("koef")).toDouble();
        rows.push_back(row);
    }
    if (rows.empty()) {
        return std::nullopt;
    }
    // With a type of eaters given, the typed numbers go in unrounded and only the first row found
    // is written. An id of 0 means the cell shows totals over the types, which are split below.
    if (run.state.request.context.requirementCell.eaterTypeId != 0) {
        const double typed[4] = {TypedQuantity(run, 1, QStringLiteral("kol")),
                                 TypedQuantity(run, 2, QStringLiteral("kolv")),
                                 TypedQuantity(run, 4, QStringLiteral("kolN")),
                                 TypedQuantity(run, 5, QStringLiteral("kolNv"))};
        WriteQuantities(run.db, rows.front().id, typed);
        return std::nullopt;
    }
    const double brutto = TypedQuantity(run, 2, QStringLiteral("kolv"));
    const double netto = TypedQuantity(run, 5, QStringLiteral("kolNv"));
    // The shares are percentages matched to rows by position, so their order must be that of
    // RequirementCellRowsSql. Indexes 1 and 3 are the same as those of the two totals in
    // `quantities`.
    const std::vector<double>& bruttoShares = run.state.eaterShares[1];
    const std::vector<double>& nettoShares = run.state.eaterShares[3];
    const bool bruttoSplit = bruttoShares.size() >= rows.size();
    const bool nettoSplit = nettoShares.size() >= rows.size();
    if (!bruttoSplit || !nettoSplit) {
        ui::MsgBox(
            QStringLiteral(
                "Общее количество не распределено по типам довольствующихся. Введите количество "
                "для каждого типа довольствующихся."),
            ui::Icon::Warning);
        // The stop comes before the first write, so no row is left half split. Focus goes to row 2
        // if brutto lacks shares, and to row 5 if only netto does.
        return SaveStop{SaveFocus{bruttoSplit ? 5 : 2}};
    }
    for (std::size_t p = 0; p < rows.size(); ++p) {
        CellRow& row = rows[p];
        int decimals = 0;
        if (!row.rule.isNull() && !row.rule.toString().isEmpty()) {
            // Here an empty rule leaves `decimals` at 0; only a stored 0 takes the general
            // setting.
            decimals = row.rule.toInt() - 1;
            if (decimals == -1) {
                decimals = DecimalsWithoutRule();
            }
        }
        // The number of eaters is worked back from the old quantities, so this must precede the
        // overwriting of quantities[1]. With 50 per eater, a total of 2 and a unit of 1000, it is
        // 2 / 50 * 1000 = 40; a new total of 3 then gives 3 / 40 * 1000 = 75 per eater.
        const double eaters =
            row.quantities[0] != 0
                ? jet::RoundHalfEven(row.quantities[1] / row.quantities[0] * row.unitGrams)
                : 0;
        row.quantities[1] = RoundByRule(brutto * bruttoShares[p] / 100, decimals);
        row.quantities[3] = RoundByRule(netto * nettoShares[p] / 100, decimals);
        // Without eaters or a unit the per-eater quantities stay as they were.
        if (eaters != 0 && row.unitGrams != 0) {
            row.quantities[0] = RoundByRule(row.quantities[1] / eaters * row.unitGrams, decimals);
            row.quantities[2] = RoundByRule(row.quantities[3] / eaters * row.unitGrams, decimals);
        }
        WriteQuantities(run.db, row.id, row.quantities);
    }
    return std::nullopt;
}

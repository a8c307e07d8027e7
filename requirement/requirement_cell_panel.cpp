/*
 * Works out the panel texts for one grid cell from its position, the view, the ids kept beside the
 * grid and the database. CellInformation first settles two special cases, an empty shortage list
 * and the cells in the closing rows or the last column. For other cells it finds the product, the
 * dish and the type of eaters, and the later lookups for output, needed quantity, balance and
 * eaters all build on these. The needed quantity comes before the balance, because its text
 * decides whether a balance is counted. Fields left unset are part of the result: they tell the
 * window to keep what it shows.
 */
#include "requirement/requirement_cell_panel.h"

#include <cmath>

#include "common/figure_text.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/rule_rounding.h"
#include "requirement/requirement_expense.h"
#include "requirement/requirement_grid_layout.h"

namespace {

const QString kDash = QStringLiteral("-");
// A single space, which the grid's cells can hold in place of a text. It is not the same as an
// empty string, and the helpers below differ in how they treat the two.
const QString kBlank = QStringLiteral(" ");

// Replaces only the single space; an empty text comes back empty.
QString DashIfBlank(const QString& text) {
    return text == kBlank ? kDash : text;
}

// LookupValue's answer when no row matched.
bool NoRow(const jet::Value& value) {
    // A matched row with a Null field is not covered, so callers test for Null separately. The
    // check suits number columns; an empty text field would look like a missing row.
    return value.type() == jet::ValueType::Text && value.toString().isEmpty();
}

// Wider than DashIfBlank: an empty text and a dash already put in count as no text too, so it can
// be applied to a panel line after the replacement.
bool NoText(const QString& text) {
    return text.isEmpty() || text == kBlank || text == kDash;
}

// The exact factor turns grams into units, the whole one turns units back into the grams shown.
// The two can differ slightly: with 28.35 the whole factor is 28, and 56.7 g are 2 units shown as
// 56 g.
struct ShownUnit {
    QString name;
    double exactFactor = 0;  // grams in one unit
    double factor = 0;       // the same in whole grams, for the grams shown
};

// The same statement runs twice because LookupValue hands back one column per call.
ShownUnit UnitOf(jet::Database& database, std::int32_t productId) {
    ShownUnit unit;
    const QString sql = QStringLiteral(
        "select e.ename, e.koef from products as p, ed_izmer as e where p.id_ed_izmer=e.id and "
        "p.id=?");
    unit.name =
        LookupValue(database, sql, {jet::Value(productId)}, QStringLiteral("ename")).toString();
    unit.exactFactor =
        LookupValue(database, sql, {jet::Value(productId)}, QStringLiteral("koef")).toDouble();
    unit.factor = std::lround(unit.exactFactor);
    return unit;
}

// What follows the unit in the balance text: nothing, a single space, or the amount in grams in
// brackets.
enum class GramsPart { None, Blank, Grams };

// What the expense may issue of the product on the day, as the shortage list and question
// count it (no lot sold by before the day): rounded by its rule, its unit, and for a grams row
// the same in grams. "-" without store accounting or without the product in the working copy.
QString StoreBalanceText(jet::Database& database, const CellPanelRequest& request,
                         std::int32_t productId, GramsPart part) {
    if (!InfSwitch(database, QStringLiteral("VestSkl"))) {
        return kDash;
    }
    const jet::Value line = LookupValue(
        database,
        QStringLiteral("select id_product from menutr_point1 where idm1=? and id_product=?"),
        {jet::Value(request.copyId), jet::Value(productId)}, QStringLiteral("id_product"));
    if (NoRow(line)) {
        return kDash;
    }
    const int rule =
        LookupValue(database, QStringLiteral("select rule_okr from products where id=?"),
                    {jet::Value(productId)}, QStringLiteral("rule_okr"))
            .toInt();
    // Rule 3 gives 2 decimals. Below 1 the program's stored digits apply, unlike in the
    // computation of the lines, where rule 0 means three decimals.
    const int decimals = rule >= 1 ? rule - 1 : StoredRoundingDigits();
    const ShownUnit unit = UnitOf(database, productId);
    const auto issuable =
        IssuableGrams(database, request.dayMenuId, request.copyId, request.storeId, productId);
    // No entry for the product means that nothing can be issued. The text is then a 0 with the
    // unit and not a dash, which is kept for the cases above.
    const auto grams = issuable.find(productId);
    // A product with counted lots has a unit with a factor: the count refuses one without.
    const double amount = grams == issuable.end() ? 0 : grams->second / unit.exactFactor;
    QString text = FigureText(RoundByRule(amount, decimals)) + kBlank + unit.name;
    if (part == GramsPart::Blank) {
        text += kBlank;
    } else if (part == GramsPart::Grams) {
        // Multiplies the unrounded amount, so the grams do not inherit the rounding of the units.
        // 1500 g at a factor of 1000 are 1.5 units and come back as 1500.
        text += QStringLiteral(" (") + FigureText(RoundByRule(unit.factor * amount, decimals)) +
                QStringLiteral("г)");
    }
    return text;
}

// A header cell's total over the all-eaters rows: of its dish, or of every dish of its group.
double HeaderTotal(const flexgrid::FlexGrid& grid, const RequirementGridIds& ids,
                   const CellPanelRequest& request) {
    double total = 0;
    const auto addColumn = [&](int col) {
        // Leaves out the heading rows at the top and the two closing rows: with 20 rows it visits
        // 3 to 17.
        for (int row = 3; row < grid.Rows() - 2; ++row) {
            double number = 0;
            // Rows per eater are in grams and must not be mixed into a sum of units. Cells that
            // hold no number are passed over.
            if (ids.KindOfRow(row) == GridRowKind::AllEaters &&
                jet::ParseNumber(grid.Text(row, col), &number)) {
                total += number;
            }
        }
    };
    // Row 2 names a dish, so its own column is enough. Any other row is taken as the group
    // heading, and every column with the same group is added; a column without a group gives 0.
    if (request.row == 2) {
        addColumn(request.col);
    } else if (const std::int32_t group = ids.GroupOfColumn(request.col); group != 0) {
        for (int col = 1; col < grid.Cols() - 1; ++col) {
            if (ids.GroupOfColumn(col) == group) {
                addColumn(col);
            }
        }
    }
    return total;
}

// Counts from the day menu and not from the working copy. The total view sums over all types of
// eaters, the other views ask for the one given.
QString EaterCount(jet::Database& database, const CellPanelRequest& request, std::int32_t dishId,
                   std::int32_t groupId, std::int32_t eaterTypeId) {
    QString sql = QStringLiteral(
        "from quantity_eating as q, type_eating as t, day_menu_point as d where "
        "t.id=q.id_type_eating and d.id=q.id_day_menu_point and d.id_day_menu=? and "
        "d.id_card_recipe=?");
    // The values are matched to the question marks by position, so each condition added to the
    // text has to add its value at the same moment.
    std::vector<jet::Value> parameters{jet::Value(request.dayMenuId), jet::Value(dishId)};
    // The group is a meal only when the menu is not grouped by dish category. In that other case
    // its id must not be compared with the meal column.
    if (request.groupingKind != kGroupByDishCategory) {
        sql += QStringLiteral(" and d.id_eating=?");
        parameters.emplace_back(groupId);
    }
    jet::Value count;
    if (request.view == RequirementView::Total) {
        count = LookupValue(database, QStringLiteral("select sum(q.quantity) as n ") + sql,
                            parameters, QStringLiteral("n"));
    } else {
        parameters.emplace_back(eaterTypeId);
        count = LookupValue(database,
                            QStringLiteral("select q.quantity as n ") + sql +
                                QStringLiteral(" and t.id=? order by q.id"),
                            parameters, QStringLiteral("n"));
    }
    // Both tests are needed: a sum over no rows still yields a row with Null, while the query for
    // a single type yields no row at all.
    return FigureText(NoRow(count) || count.isNull() ? 0 : count.toDouble());
}

std::optional<bool> ReplaceEnabled(const flexgrid::FlexGrid& grid,
                                   const CellPanelRequest& request) {
    // No value leaves the button as it was. In the other views the answer depends on the current
    // cell, which can differ from the cell the panel describes.
    if (request.view == RequirementView::Total) {
        return std::nullopt;
    }
    const int row = request.currentRow;
    const bool header = row == 1 || row == 2 || row == grid.Rows() - 1 || row == grid.Rows() - 2;
    return !header && !grid.Text(row, request.currentCol).isEmpty();
}

}  // namespace

CellPanelTexts CellInformation(jet::Database& database, const flexgrid::FlexGrid& grid,
                               const RequirementGridIds& ids, const CellPanelRequest& request) {
    CellPanelTexts panel;
    // Everything but the button's state gets a value here, so no text of an earlier cell remains.
    if (request.listEmpty) {
        panel.product = QString();
        panel.group = panel.dish = panel.output = panel.eaterType = panel.balance = panel.eaters =
            kDash;
        panel.needed = QStringLiteral("0");
        return panel;
    }
    const int row = request.row;
    const int col = request.col;
    // These cells belong to no single dish, so the panel falls back to the window's chosen product
    // and shows its balance without grams.
    if (row == grid.Rows() - 1 || row == grid.Rows() - 2 || col == grid.Cols() - 1) {
        panel.product = request.chosenProduct.name;
        panel.group = panel.dish = panel.output = panel.eaterType = panel.eaters = kDash;
        panel.balance =
            StoreBalanceText(database, request, request.chosenProduct.id, GramsPart::None);
        panel.needed = QStringLiteral("0");
        panel.replaceEnabled = ReplaceEnabled(grid, request);
        return panel;
    }

    // Product, group, dish and type of eaters.
    std::int32_t productId = 0;
    // Only the total view has a product in each row. Elsewhere it comes from the shortage list,
    // and without a selection the product line stays unset and the id 0.
    if (request.view == RequirementView::Total) {
        panel.product = DashIfBlank(grid.Text(row, 0));
        productId = ids.ProductOfRow(row);
    } else if (!request.listSelection.name.isEmpty()) {
        panel.product = request.listSelection.name;
        productId = request.listSelection.id;
    }
    panel.group = DashIfBlank(grid.Text(1, col));
    panel.dish = DashIfBlank(grid.Text(2, col));
    // Stays 0 in the total view, where neither the output nor the count of eaters uses it.
    std::int32_t eaterTypeId = 0;
    switch (request.view) {
        case RequirementView::Total:
            panel.eaterType = request.viewText;
            break;
        case RequirementView::Category:
            panel.eaterType = request.viewText;
            eaterTypeId = request.eaterTypeId;
            break;
        case RequirementView::PerCategory:
            panel.eaterType = NoText(grid.Text(row, 0)) ? kDash : grid.Text(row, 0);
            eaterTypeId = ids.EaterTypeOfRow(row);
            break;
    }
    // 0 marks a column without a dish name; the output and the number of eaters then show a dash
    // without any lookup.
    const std::int32_t dishId = NoText(*panel.dish) ? 0 : ids.CardOfColumn(col);

    if (request.view == RequirementView::Total || dishId == 0) {
        panel.output = kDash;
    } else {
        const jet::Value output = LookupValue(
            database,
            QStringLiteral("select output from menutr_point1 where idm1=? and id_card=? and "
                           "id_type_eating=?"),
            {jet::Value(request.copyId), jet::Value(dishId), jet::Value(eaterTypeId)},
            QStringLiteral("output"));
        // A dish with no stored output shows an empty line, which sets it apart from the dash for
        // no dish.
        panel.output = NoRow(output) || output.isNull() ? QString() : FigureText(output.toDouble());
    }

    // Needed quantity: a quantity cell with its unit, or a header's total.
    if (row != 1 && row != 2 && col != 0) {
        const QString text = grid.Text(row, col);
        // An empty cell reads as 0 with its unit. Rows per eater are in grams, the other rows in
        // the product's unit.
        panel.needed = (text.isEmpty() ? QStringLiteral("0") : text) +
                       (ids.KindOfRow(row) == GridRowKind::PerEater
                            ? QStringLiteral(" г")
                            : kBlank + UnitOf(database, productId).name);
    } else if (request.view == RequirementView::Total || col == 0) {
        panel.needed = QStringLiteral("0");
    } else {
        panel.needed = FigureText(HeaderTotal(grid, ids, request));
    }
    // Compares with the bare digit. A quantity cell always has something after its number, so its
    // balance is counted even at 0, while a heading in the total view or the first column leaves
    // the balance line unset.
    if (*panel.needed != QStringLiteral("0")) {
        // The parity of the row decides: odd rows such as 3 get the grams in brackets, even rows
        // such as 4 a trailing space.
        panel.balance = StoreBalanceText(database, request, productId,
                                         row % 2 == 1 ? GramsPart::Grams : GramsPart::Blank);
    }

    panel.eaters = dishId == 0
                       ? kDash
                       : EaterCount(database, request, dishId, ids.GroupOfColumn(col), eaterTypeId);
    panel.replaceEnabled = ReplaceEnabled(grid, request);
    return panel;
}

/*
 * Builds the rows list of a document: picks the SQL for its kind, reads it in one pass and turns
 * each record into text cells that follow the layout's columns, adding up the sum column on the
 * way. For most kinds the money cells are finished during that pass. A day menu needs a second
 * step: the pass only notes where the cost and sum cells are and collects the portions or card
 * costs, and once reading ends the portions are priced together and the cells filled in. The
 * collected lists run in parallel, so entry i of each belongs to the same dish row.
 */
#include "store/document_rows.h"

#include "calc/requirement_plan_cost.h"
#include "calc/requirement_receipt_cost.h"
#include "common/engine_error_text.h"
#include "common/figure_text.h"
#include "common/list_cell_text.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "platform/jet/value.h"

namespace {

// The rows query of a stored document of each kind; "?" is the header's id.
QString RowsSql(int kind, int menuTypeStatus) {
    // Each query has exactly one "?", and the caller binds just the header's id; a second
    // parameter would have to be bound there too.
    switch (kind) {
        // The receipt is left-joined, so an expense whose storage record has no receipt still
        // lists, with "Без № поставки" as its docum. Rows with a quantity of zero or less are left
        // out.
        case ref_mode::Expenses:
            // One level of joins, so that the fields the tables share keep their tables' names,
            // and only the fields the list shows.
            return QStringLiteral(
                "SELECT pname, ex.quantity as [ex.quantity], e.ename as [e.ename], cost, "
                "(cost*ex.quantity) as summ, shname as "
                "tt, iif((r.№docum) is null,\"Без № поставки\",r.№docum) as docum, name, s.id, "
                "ed.id, ex.id FROM ((((((expense as ex inner join expence_docum as ed on "
                "ex.id_expence_docum = ed.ID) inner join storage as s on ex.id_storage = s.ID) "
                "inner join storages on s.idss = storages.idss) inner join products as p on p.ID "
                "= s.id_product) inner join ed_izmer as e on e.ID = s.id_ed_izmer) inner join "
                "type_eating as t on t.ID = ex.id_type_eating) left join receipt as r on r.id = "
                "s.id_receipt WHERE ed.ID = ? And ex.quantity > 0 ORDER BY pname");
        case ref_mode::Receipts:
            return QStringLiteral(
                "SELECT s.temphr,name,s.id,r.id, pname,quantity, cost,ename,FORMAT("
                "date_realization, 'dd.mm.yyyy') as date_realization1, cost*quantity as sum, "
                "sum_NDS, date_izg,izg,nom_sert FROM storages as st,ed_izmer as e,storage as "
                "s,products as p,receipt as r WHERE st.IDSS=s.IDSS and  s.id_ed_izmer=e.id and "
                "p.id=s.id_product and s.id_receipt=r.id and r.id=? ORDER BY pname;");
        case ref_mode::WriteOffs:
            return QStringLiteral(
                "SELECT *,(cost*spp.quantity) as summ FROM storages as ss,ed_izmer as e,storage "
                "as s,products as p,spisanie_point as spp,spisanie as sp WHERE ss.IDSS=s.IDSS "
                "and e.id=s.id_ed_izmer and p.id=s.id_product and sp.id=spp.id_spisanie and "
                "spp.id_storage=s.id and sp.id=? ORDER BY pname;");
        case ref_mode::Orders:
            return QStringLiteral(
                "SELECT o.id,op.id, pname,op.quantity, op.cost,ename, op.cost*op.quantity as "
                "sum,name FROM ed_izmer as e,order_point as op,products as p,orders as "
                "o,storages WHERE op.IDSS=storages.IDSS and e.id=op.id_ed_izmer and "
                "p.id=op.id_product and op.id_orders=o.id and o.id=? ORDER BY pname;");
        // The left join keeps a norm row whose id_eating matches no record in eating; its ename is
        // then null.
        case ref_mode::Norms:
            return QStringLiteral(
                "SELECT e.ename, np.kol, np.IDNP FROM NORMS_POINT as np left join eating as e on "
                "e.id=np.id_eating WHERE np.id_norms=? ORDER BY e.id;");
        // Every kind not handled above gets the day-menu query.
        default:
            break;
    }
    // The day menu: one row per dish and type of eaters with both a number of eaters and an
    // output of the dish.
    const bool byCategories = menuTypeStatus == 1;
    // The grouping table is chosen in five places (name, id, FROM, join and ORDER BY), which must
    // switch together. Nutrients are scaled from 100 units of output: fat 5 with output1 250 gives
    // 5*250/100 = 12.5. The "out" text depends on which outputs are above zero: 200, 50, 30 give
    // "200/50/30", while 200, 50, 0 give "200 / 50".
    return QStringLiteral(
               "SELECT c.nacenka, c.cost,c.id,c.cname & iif((c.number) is null,\"\", \" №\" & "
               "c.number) & iif((c.numrec) is null,\"\", \"/\" & c.numrec) as ccname, quantity, "
               "output1,") +
           (byCategories ? QStringLiteral("tmm.tname") : QStringLiteral("ee.ename")) +
           QStringLiteral(
               ", o.id_card_recipe AS card, IIf(output3>0,output1 & \"/\" & output2 & \"/\" & "
               "output3,IIf(output2>0,output1 & \" / \" & output2,IIf(output1>0,output1))) AS "
               "out, round(c.fat*output1/100,2) AS fatt, round(c.protein*output1/100,2) AS "
               "proteinn, round(c.carbohyd*output1/100,2) AS carbohydd, "
               "round(c.calories*output1/100,2) AS caloriess, round(c.b1*output1/100,3) AS b11, "
               "round(c.b2*output1/100,3) AS b22, round(c.c*output1/100,3) AS ccc, "
               "round(c.ca*output1/100,3) AS caa, round(c.fe*output1/100,3) AS fee, o.id, "
               "o.id_type_eating, te.shname as tt, te.id, dmp.id,") +
           (byCategories ? QStringLiteral("tmm.id as eid") : QStringLiteral("ee.id as eid")) +
           QStringLiteral(" FROM output AS o, day_menu_point AS dmp, card_recipes AS c,") +
           (byCategories ? QStringLiteral("type_meal as tmm") : QStringLiteral("eating AS ee")) +
           QStringLiteral(
               ", quantity_eating AS qe, type_eating AS te Where  dmp.id_card_recipe = "
               "o.id_card_recipe And dmp.id_day_menu = ? And c.id = o.id_card_recipe And ") +
           (byCategories ? QStringLiteral("tmm.id=c.id_type_meal")
                         : QStringLiteral("ee.id = dmp.id_eating")) +
           QStringLiteral(
               " And qe.id_day_menu_point = dmp.id And te.id = qe.id_type_eating And "
               "o.id_type_eating = te.id ORDER BY ") +
           (byCategories ? QStringLiteral("dmp.id, tmm.id") : QStringLiteral("ee.id, dmp.id")) +
           QStringLiteral(" ;");
}

// The fields whose cells are money: rounded.
bool IsMoneyField(int kind, const QString& field) {
    const auto is = [&](const char* name) {
        return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    // The sum's alias differs by query: "sum" for receipts and orders, "summ" for the rest.
    // Renaming an alias in RowsSql without changing it here would leave its cells unrounded and
    // out of the total.
    if (kind == ref_mode::Receipts) {
        return is("cost") || is("sum") || is("sum_NDS");
    }
    if (kind == ref_mode::Orders) {
        return is("cost") || is("sum");
    }
    return is("cost") || is("summ");
}

// A day-menu row's portion: its cost and sum cells wait for the costs of all portions.
struct PricedRow {
    // Index into DocumentRows::rows.
    std::size_t row = 0;
    // Positions within the row's cells, one less than the layout column; -1 when the layout has no
    // such column.
    int costCell = -1;
    int sumCell = -1;
    double eaters = 0;
    QString dish;
};

// The cost of every portion by `basis`, or the reason there is none. Portions by the card's
// planned cost are priced from their rows.
struct PortionCosts {
    // One entry per portion, in the same order; an unset one could not be priced, and `failure`
    // then says why.
    std::vector<std::optional<double>> costs;
    QString failure;
    QStringList unpriced;
};

PortionCosts PriceOfPortions(jet::Database& database, const std::vector<Portion>& portions,
                             CostBasis basis, const QDate& costDate) {
    try {
        PortionCosts result;
        if (basis == CostBasis::LastReceipt) {
            ReceiptCosts receipt = CalcRequirementReceiptCosts(database, 0, portions, costDate);
            result.costs = std::move(receipt.costs);
            result.unpriced = std::move(receipt.unpriced);
        } else {
            result.costs = CalcRequirementPlanCosts(database, portions, true, costDate);
        }
        // Set even when every portion was priced; it is read only for an unset cost, which without
        // an engine error is put down to the nesting of cards.
        result.failure =
            QStringLiteral("вложенность технологических карт слишком велика или замкнута");
        return result;
    } catch (const jet::Error& error) {
        // An engine error still yields one unset cost per portion, because FillPortionCells
        // indexes this list by row.
        return {std::vector<std::optional<double>>(portions.size()),
                EngineErrorText(error),
                {}};
    }
}

// Fills the cost and sum cells of the day-menu rows, adding the sums to the total in row order.
// They are money: rounded to the rounding setting but never finer than a kopeck, so the total
// is the sum of the figures shown.
void FillPortionCells(DocumentRows& result, const std::vector<PricedRow>& priced,
                      const std::vector<std::optional<double>>& costs, const QString& failure,
                      int sumColumn, int roundingDigits) {
    // `costs` must be at least as long as `priced`, as both are read at the same index.
    for (std::size_t i = 0; i < priced.size(); ++i) {
        const PricedRow& row = priced[i];
        const std::optional<double>& portion = costs[i];
        if (!portion) {
            // Only the first dish without a cost is named; later ones keep empty cells too but do
            // not overwrite the message.
            if (result.costFailure.isEmpty()) {
                result.costFailure = QStringLiteral("Не удалось рассчитать стоимость блюда \"") +
                                     row.dish + QStringLiteral("\": ") + failure +
                                     QLatin1Char('.');
            }
            continue;
        }
        QStringList& cells = result.rows[row.row];
        if (row.costCell >= 0) {
            const double cost = KopeckAmount(*portion, roundingDigits);
            cells[row.costCell] = MoneyText(cost);
            // Cells start at layout column 1, so cell 4 is column 5; hence the +1 before comparing
            // with the sum column.
            if (row.costCell + 1 == sumColumn) {
                result.total += cost;
            }
        }
        if (row.sumCell >= 0) {
            // The sum is taken from the unrounded portion, not from the cost cell. With two
            // decimals, a portion of 10.004 for 100 eaters shows a cost of 10.00 but a sum of
            // 1000.40, so the sum cell need not equal the shown cost times the eaters.
            const double sum = KopeckAmount(row.eaters * *portion, roundingDigits);
            cells[row.sumCell] = MoneyText(sum);
            if (row.sumCell + 1 == sumColumn) {
                result.total += sum;
            }
        }
    }
}

}  // namespace

std::optional<CostBasis> CostBasisAt(int position, bool storeKept) {
    // Must come before the shift: without the store, -1 + 1 would give 0 and pass for the last
    // receipt.
    if (position < 0) {
        return std::nullopt;
    }
    const int first = storeKept ? 0 : 1;
    // Position 0 means the last receipt with the store kept, but 0 + 1 = 1, the planned product
    // prices, without it. Position 2 without the store becomes 3 and gives nothing.
    switch (position + first) {
        case 0:
            return CostBasis::LastReceipt;
        case 1:
            return CostBasis::PlanProductPrices;
        case 2:
            return CostBasis::PlanCardCost;
        default:
            return std::nullopt;
    }
}

int DayMenuTypeStatus(jet::Database& database, std::int32_t dayMenuId) {
    return LookupValue(database,
                       QStringLiteral("select t.status from type_menu as t, day_menu as d where "
                                      "d.id_type_menu=t.id and d.id=?"),
                       {jet::Value(dayMenuId)}, QStringLiteral("status"))
        .toInt();
}

DocumentRows ListDocumentRows(jet::Database& database, const StoreDocumentLayout& layout,
                              const RowsRequest& request, int roundingDigits) {
    DocumentRows result;
    // A document not stored yet gives an empty list with a zero total, without a query.
    if (request.documentId < 1 || layout.columns.empty()) {
        return result;
    }
    const int kind = layout.kind;
    const bool dayMenu = kind == ref_mode::DayMenus;
    // True for both bases that price a dish from its products; the card's planned cost needs no
    // further calculation.
    const bool byProducts = dayMenu && request.basis != CostBasis::PlanCardCost;
    const int sumColumn = layout.ColumnOfRole(ColumnRole::Sum);
    jet::Recordset rows = database.OpenRecordset(
        RowsSql(kind, dayMenu ? DayMenuTypeStatus(database, request.documentId) : 0),
        {jet::Value(request.documentId)}, jet::RecordsetType::Snapshot);
    // Each query field's position, found once.
    std::vector<int> fields;
    // Column 0 gets no cell, so fields[i - 1] belongs to layout column i. A field the query lacks
    // has a negative index and is read below as an empty value.
    for (std::size_t i = 1; i < layout.columns.size(); ++i) {
        fields.push_back(rows.fieldIndex(layout.columns[i].field));
    }
    // Looked up for every kind but used only for day menus. The table prefix matters, since that
    // query returns several fields called id.
    const int cardField = rows.fieldIndex(QStringLiteral("c.id"));
    const int outputField = rows.fieldIndex(QStringLiteral("output1"));
    const int cardCostField = rows.fieldIndex(QStringLiteral("cost"));
    const int eatersField = rows.fieldIndex(QStringLiteral("quantity"));
    const int dishField = rows.fieldIndex(QStringLiteral("ccname"));
    // The day menu's portions, priced together once every row is read.
    std::vector<PricedRow> priced;
    std::vector<Portion> portions;
    std::vector<std::optional<double>> cardCosts;
    for (; !rows.EOF_(); rows.MoveNext()) {
        QStringList cells;
        PricedRow portion;
        for (std::size_t i = 1; i < layout.columns.size(); ++i) {
            const RowColumn& column = layout.columns[i];
            const int field = fields[i - 1];
            const jet::Value value = field < 0 ? jet::Value() : rows.value(field);
            QString cell;
            if (dayMenu && column.role == ColumnRole::Cost) {
                // Taken before the cell is appended, so the current size is the position this cell
                // will get. It is appended empty and filled after pricing.
                portion.costCell = static_cast<int>(cells.size());
            } else if (dayMenu && column.role == ColumnRole::Sum) {
                portion.sumCell = static_cast<int>(cells.size());
            } else if (!dayMenu && IsMoneyField(kind, column.field) && !value.isNull()) {
                // Rounding comes before adding, so the total matches the cells shown: two sums of
                // 2.125 show as 2.12 each and total 4.24, not 4.25.
                const double money = jet::RoundHalfEven(value.toDouble(), kMoneyDecimals);
                cell = MoneyText(money);
                if (static_cast<int>(i) == sumColumn) {
                    result.total += money;
                }
            } else if ((column.field.compare(QLatin1String("sum_NDS"), Qt::CaseInsensitive) == 0 ||
                        column.field.compare(QLatin1String("temphr"), Qt::CaseInsensitive) == 0) &&
                       value.isNull()) {
                // A null in these two fields shows as a single space instead of going through
                // CellText.
                cell = QStringLiteral(" ");
            } else {
                cell = CellText(value);
            }
            cells << cell;
        }
        if (dayMenu) {
            const double output = rows.value(outputField).toDouble();
            // The row is appended at the end of this pass, so the current size is its future
            // index.
            portion.row = result.rows.size();
            portion.eaters = rows.value(eatersField).toDouble();
            portion.dish = rows.value(dishField).toString();
            if (byProducts) {
                portions.push_back({rows.value(cardField).toInt(), static_cast<float>(output)});
            } else {
                // The card's cost is per 100 g, so 45 with an output of 250 gives 45*250/100 =
                // 112.5. The result is narrowed to single precision before it is rounded for
                // display.
                cardCosts.push_back(static_cast<double>(
                    static_cast<float>(rows.value(cardCostField).toDouble() * output / 100)));
            }
            priced.push_back(portion);
        }
        result.rows.push_back(cells);
    }
    // Pricing waits until all rows are read, so that one call covers every portion; it is skipped
    // when there are none.
    if (byProducts && !portions.empty()) {
        const PortionCosts costs =
            PriceOfPortions(database, portions, request.basis, request.costDate);
        FillPortionCells(result, priced, costs.costs, costs.failure, sumColumn, roundingDigits);
        result.unpriced = costs.unpriced;
    } else if (dayMenu) {
        // Every card cost is set here, so the empty failure text is never used. A product-priced
        // menu without rows also comes this way, and the fill then has nothing to do.
        FillPortionCells(result, priced, cardCosts, {}, sumColumn, roundingDigits);
    }
    return result;
}

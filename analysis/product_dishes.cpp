/*
 * Turns VREMANPROD into two linked lists: the products, and the days and dishes of one of them.
 * The product list carries the id in its last cell, by which MarkChosenProduct finds the row to
 * highlight. Texts start at cell 1 in both lists, and the last cells hold ids.
 */
#include "analysis/product_dishes.h"

namespace {

// Number 5 with numrec 12 gives "5/12", and a null numrec gives "5" without the slash. A query
// using it must give card_recipes the alias c.
const QString kCardNumber =
    QStringLiteral("c.[number] & iif(c.numrec is null,\"\",\"/\" & c.numrec)");

// "5/12 Суп": the card number and recipe number before the name.
QString CardText(const QString& number, const QString& name) {
    // Trimming removes the joining space when the number or the name is empty.
    return AnalysisText((number + QLatin1Char(' ') + name).trimmed());
}

// The plan-menu dish a nested card enters through.
QString DishText(jet::Database& database, std::int32_t dishId) {
    jet::Recordset dish = database.OpenRecordset(
        QStringLiteral("select ") + kCardNumber +
            QStringLiteral(" as numrec_number, c.cname from card_recipes as c where c.id=?"),
        {jet::Value(dishId)}, jet::RecordsetType::Snapshot);
    // A dish id with no card gives an empty text, which ProductDishRows shows as a blank.
    if (dish.EOF_()) {
        return {};
    }
    return CardText(dish.value(QStringLiteral("numrec_number")).toString(),
                    dish.value(QStringLiteral("cname")).toString());
}

QString CellOrBlank(const QString& text) {
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

}  // namespace

AnalysisRows DishProductRows(jet::Database& database) {
    AnalysisRows rows;
    // A product has one name in the table: grouped by its id alone, the table's many rows are
    // not sorted by names.
    jet::Recordset source = database.OpenRecordset(
        QStringLiteral("select first(pname) as name, pid from VREMANPROD group by pid order by "
                       "first(pname), pid"),
        jet::RecordsetType::Snapshot);
    for (; !source.EOF_(); source.MoveNext()) {
        AnalysisRow row(2);
        row.cells[1].text = AnalysisText(source.value(QStringLiteral("name")).toString());
        // The id has to stay in the last cell, where MarkChosenProduct looks for it.
        row.cells[2].text = source.value(QStringLiteral("pid")).toString();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Sets both states on each row, so the previous choice is cleared without reading the list again.
// Ids are compared as text, and an id that is not in the list leaves all rows plain.
void MarkChosenProduct(AnalysisRows& rows, std::int32_t productId) {
    const QString id = QString::number(productId);
    for (AnalysisRow& row : rows) {
        const bool chosen = row.cells.back().text == id;
        for (std::size_t i = 1; i < row.cells.size(); ++i) {
            row.cells[i].bold = chosen;
            row.cells[i].colour = chosen ? CellColour::Red : CellColour::Default;
        }
    }
}

AnalysisRows ProductDishRows(jet::Database& database, std::int32_t productId) {
    AnalysisRows rows;
    jet::Recordset source = database.OpenRecordset(
        QStringLiteral("select days.dname, c.cname, ") + kCardNumber +
            QStringLiteral(" as numrec_number, v.did, v.cid, v.cidpr from VREMANPROD as v, "
                           "card_recipes as c, days where days.id=v.did and c.id=v.cid and "
                           "v.pid=? order by v.did, c.cname"),
        {jet::Value(productId)}, jet::RecordsetType::Snapshot);
    for (; !source.EOF_(); source.MoveNext()) {
        // Decides what cid means in this row. With cid 8 and cidpr 5, card 8 is nested: dish 5 is
        // looked up for the second cell and card 8 goes to the third. With cid 5 and cidpr 0, card
        // 5 is itself the planned dish and the third cell stays blank.
        const std::int32_t dishId = source.value(QStringLiteral("cidpr")).toInt();
        const QString card = CardText(source.value(QStringLiteral("numrec_number")).toString(),
                                      source.value(QStringLiteral("cname")).toString());
        AnalysisRow row(6);
        row.cells[1].text =
            CellOrBlank(AnalysisText(source.value(QStringLiteral("dname")).toString()));
        if (dishId > 0) {
            row.cells[2].text = CellOrBlank(DishText(database, dishId));
            row.cells[3].text = CellOrBlank(card);
        } else {
            row.cells[2].text = CellOrBlank(card);
            row.cells[3].text = QStringLiteral(" ");
        }
        row.cells[4].text = source.value(QStringLiteral("did")).toString();
        row.cells[5].text = QString::number(dishId);
        row.cells[6].text = source.value(QStringLiteral("cid")).toString();
        rows.push_back(std::move(row));
    }
    return rows;
}

/*
 * Lists the dishes of a plan menu and the serving days of one dish, marking repeats in both. Each
 * function reads its plan rows first and then asks RepeatsOn about each day. Both pass the same
 * menu type and left-out row, so a dish is marked in the first list when at least one of its days
 * is marked in the second.
 */
#include "analysis/repeat_lists.h"

#include <vector>

#include "calc/dish_repeats.h"

namespace {

// The single place where the terms of a repeat are set, so a change here keeps the two lists in
// agreement. The left-out row matters to this check alone: neither list removes it, so its day is
// still shown and tested.
bool RepeatsOn(jet::Database& database, std::int32_t menuTypeId, std::int32_t cardId,
               std::int32_t dayId, std::int32_t leftOutRowId) {
    return FindDishRepeats(database, {.menuTypeId = menuTypeId,
                                      .cardId = cardId,
                                      .dayId = dayId,
                                      .leftOutRowId = leftOutRowId,
                                      .needTwo = true});
}

// Marks but never clears, which is enough because the rows are built anew on each call. Cell 0 is
// left as it is.
void Mark(AnalysisRow& row) {
    for (std::size_t i = 1; i < row.cells.size(); ++i) {
        row.cells[i].bold = true;
        row.cells[i].colour = CellColour::Red;
    }
}

}  // namespace

AnalysisRows DishRepeatRows(jet::Database& database, std::int32_t menuTypeId,
                            std::int32_t leftOutRowId) {
    AnalysisRows rows;
    // The card id is part of the DISTINCT, so two cards with the same name and number stay
    // separate rows.
    jet::Recordset dishes = database.OpenRecordset(
        QStringLiteral("select distinct c.cname, c.[number] & iif(c.numrec is null,\"\",\"/\" & "
                       "c.numrec) as numrec_number, c.id from plan_menu as p, days as d, "
                       "card_recipes as c where d.id=p.id_day and c.id=p.id_card_recipes and "
                       "d.id_type_menu=? order by c.cname, c.id"),
        {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
    for (; !dishes.EOF_(); dishes.MoveNext()) {
        const std::int32_t cardId = dishes.value(QStringLiteral("id")).toInt();
        AnalysisRow row(3);
        row.cells[1].text = AnalysisText(dishes.value(QStringLiteral("numrec_number")).toString());
        row.cells[2].text = AnalysisText(dishes.value(QStringLiteral("cname")).toString());
        row.cells[3].text = QString::number(cardId);
        std::vector<std::int32_t> days;
        {
            // The days are copied out and the recordset closed before the checks begin. A dish
            // planned twice on a day puts that day in twice, which costs a second check but does
            // not change the answer.
            jet::Recordset planRows = database.OpenRecordset(
                QStringLiteral("select p.id_day from plan_menu as p, days as d where "
                               "d.id=p.id_day and d.id_type_menu=? and p.id_card_recipes=? "
                               "order by p.id"),
                {jet::Value(menuTypeId), jet::Value(cardId)}, jet::RecordsetType::Snapshot);
            for (; !planRows.EOF_(); planRows.MoveNext()) {
                days.push_back(planRows.value(0).toInt());
            }
        }
        for (const std::int32_t day : days) {
            if (RepeatsOn(database, menuTypeId, cardId, day, leftOutRowId)) {
                Mark(row);
                // One repeat settles the row. A dish on planned days 3, 4 and 10, with no row left
                // out, is marked at day 3, and the other days are not checked.
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

AnalysisRows DishDayRows(jet::Database& database, std::int32_t menuTypeId, std::int32_t cardId,
                         std::int32_t leftOutRowId) {
    AnalysisRows rows;
    std::vector<std::pair<QString, std::int32_t>> days;
    {
        // The card is bound before the menu type here, the reverse of the day query in
        // DishRepeatRows. There is no DISTINCT, so two servings on one day give two rows.
        jet::Recordset source = database.OpenRecordset(
            QStringLiteral("select d.dname, d.id from plan_menu as p, days as d where "
                           "d.id=p.id_day and p.id_card_recipes=? and d.id_type_menu=? order by "
                           "d.id, p.id"),
            {jet::Value(cardId), jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
        for (; !source.EOF_(); source.MoveNext()) {
            days.emplace_back(source.value(QStringLiteral("dname")).toString(),
                              source.value(QStringLiteral("id")).toInt());
        }
    }
    for (const auto& [name, dayId] : days) {
        AnalysisRow row(1);
        row.cells[1].text = AnalysisText(name);
        if (RepeatsOn(database, menuTypeId, cardId, dayId, leftOutRowId)) {
            Mark(row);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

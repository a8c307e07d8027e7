#include "requirement/requirement_grid_layout.h"

#include <cmath>

#include "common/figure_text.h"
#include "common/skipped_error.h"

namespace {

struct Sums {
    double brutto = 0;
    double netto = 0;
};

// Adds a number written as a cell writes it; a text that is no number adds nothing.
void AddNumber(const QString& text, double& sum) {
    double number = 0;
    if (jet::ParseNumber(text, &number)) {
        sum += number;
    }
}

// Adds one cell: an empty cell counts 0; "brutto/netto" feeds both sums apart.
void AddCell(const QString& text, QuantityShown quantity, Sums& sums) {
    if (text.isEmpty()) {
        return;
    }
    if (quantity != QuantityShown::Both) {
        AddNumber(text, sums.brutto);
        return;
    }
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    AddNumber(text.left(slash), sums.brutto);
    if (slash >= 0) {
        AddNumber(text.mid(slash + 1), sums.netto);
    }
}

QString SumText(const Sums& sums, QuantityShown quantity) {
    return quantity == QuantityShown::Both
               ? FigureText(sums.brutto) + QLatin1Char('/') + FigureText(sums.netto)
               : FigureText(sums.brutto);
}

QString ValueText(const jet::Value& value) {
    return value.isNull() ? QString() : FigureText(value.toDouble());
}

}  // namespace

QuantityShown QuantityShownByIndex(int listIndex) {
    switch (listIndex) {
        case 1:
            return QuantityShown::Netto;
        case 2:
            return QuantityShown::Both;
        default:
            return QuantityShown::Brutto;
    }
}

QString QuantityText(const jet::Value& brutto, const jet::Value& netto, QuantityShown quantity) {
    switch (quantity) {
        case QuantityShown::Netto:
            return ValueText(netto);
        case QuantityShown::Both:
            return ValueText(brutto) + QLatin1Char('/') + ValueText(netto);
        default:
            return ValueText(brutto);
    }
}

QString GroupCaption(int groupingKind) {
    return groupingKind == kGroupByDishCategory ? QStringLiteral("Категория блюда:")
                                                : QStringLiteral("Прием пищи:");
}

std::vector<DishColumn> ReadDishColumns(jet::Database& database, std::int32_t copyId,
                                        int groupingKind, std::optional<std::int32_t> productId) {
    const bool byCategory = groupingKind == kGroupByDishCategory;
    QString sql = byCategory ? QStringLiteral("select t.tname as gname, t.id as gid, ")
                             : QStringLiteral("select e.ename as gname, e.id as gid, ");
    sql += QStringLiteral(
        "card.cname, card.number, card.numrec, m.id_card from menutr_point1 as m, "
        "card_recipes as card, ");
    sql += byCategory ? QStringLiteral(
                            "type_meal as t where m.id_card=card.id and "
                            "t.id=card.id_type_meal")
                      : QStringLiteral("eating as e where m.id_card=card.id and e.id=m.id_eating");
    sql += QStringLiteral(" and m.idm1=?");
    std::vector<jet::Value> parameters{jet::Value(copyId)};
    if (productId) {
        sql += QStringLiteral(" and m.id_product=?");
        parameters.emplace_back(*productId);
    }
    sql += byCategory ? QStringLiteral(" order by t.id, m.id_card")
                      : QStringLiteral(" order by e.id, m.id_card");
    std::vector<DishColumn> columns;
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const std::int32_t card = rows.value(QStringLiteral("id_card")).toInt();
            const std::int32_t group = rows.value(QStringLiteral("gid")).toInt();
            if (!columns.empty() && columns.back().cardId == card &&
                columns.back().groupId == group) {
                continue;  // another line of the same dish in the same group
            }
            DishColumn column{card, group, rows.value(QStringLiteral("gname")).toString(),
                              rows.value(QStringLiteral("cname")).toString()};
            const jet::Value number = rows.value(QStringLiteral("number"));
            if (!number.isNull()) {
                column.dishName += QStringLiteral(" №") + number.toString();
            }
            const jet::Value recipe = rows.value(QStringLiteral("numrec"));
            if (!recipe.isNull()) {
                column.dishName += QLatin1Char('/') + recipe.toString();
            }
            columns.push_back(column);
        }
    });
    return columns;
}

void LayDishColumns(flexgrid::FlexGrid& grid, RequirementGridIds& ids,
                    const std::vector<DishColumn>& columns,
                    const std::function<void(int col, const DishColumn& dish)>& fill) {
    grid.SetCols(3 + 2 * static_cast<int>(columns.size()));
    ids.columnCardIds.assign(static_cast<std::size_t>(grid.Cols()), 0);
    ids.columnGroupIds.assign(static_cast<std::size_t>(grid.Cols()), 0);
    int col = 1;
    for (const DishColumn& dish : columns) {
        grid.SetText(1, col, dish.groupName);
        grid.SetText(1, col + 1, dish.groupName);
        grid.SetText(2, col + 1, dish.dishName);
        ids.columnCardIds[static_cast<std::size_t>(col + 1)] = dish.cardId;
        ids.columnGroupIds[static_cast<std::size_t>(col)] = dish.groupId;
        ids.columnGroupIds[static_cast<std::size_t>(col + 1)] = dish.groupId;
        fill(col + 1, dish);
        grid.SetAlignment(1, col, flexgrid::CellAlignment::Center);
        col += 2;
    }
}

void WriteTotals(flexgrid::FlexGrid& grid, QuantityShown quantity, const TotalsRows& rows) {
    const int last = grid.Rows() - 1;
    const int lastCol = grid.Cols() - 1;
    grid.SetText(last - 1, 0, QStringLiteral("Итого"));
    grid.SetText(last, 0, QStringLiteral("Итого"));
    grid.SetBold(last - 1, 0, true);
    grid.SetAlignment(last - 1, 0, flexgrid::CellAlignment::Center);
    grid.SetText(1, 0, QStringLiteral(" "));
    grid.SetText(2, 0, QStringLiteral(" "));

    for (int col = 1; col <= lastCol; ++col) {
        Sums perEater;
        Sums allEaters;
        for (int row : rows.perEater) {
            AddCell(grid.Text(row, col), quantity, perEater);
        }
        for (int row : rows.allEaters) {
            AddCell(grid.Text(row, col), quantity, allEaters);
        }
        grid.SetText(last - 1, col, SumText(perEater, quantity));
        grid.SetText(last, col, SumText(allEaters, quantity));
        grid.SetBold(last - 1, col, true);
        grid.SetBold(last, col, true);
        grid.SetFontSize(last, col, kLargeFont);
    }
    for (int row : rows.rowTotals) {
        Sums sums;
        for (int col = 1; col <= lastCol; ++col) {
            AddCell(grid.Text(row, col), quantity, sums);
        }
        grid.SetText(row, lastCol, SumText(sums, quantity));
        grid.SetBold(row, lastCol, true);
    }
    for (int row : rows.largeRowTotals) {
        grid.SetFontSize(row, lastCol, kLargeFont);
    }
    grid.SetText(1, lastCol, QStringLiteral("Итого"));
    grid.SetText(2, lastCol, QStringLiteral("Итого"));
    grid.SetBold(1, lastCol, true);
    grid.SetAlignment(1, lastCol, flexgrid::CellAlignment::Center);
}

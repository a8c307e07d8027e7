#include <cmath>
#include <unordered_map>

#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "requirement/requirement_grid.h"
#include "requirement/requirement_grid_layout.h"

// A cell shows every working-copy line of its dish, group, product (and type of eaters) added
// up: a dish served at two meals under one dish category needs both quantities.

namespace {

constexpr int kWholeUnits = 1;  // products.rule_okr of products issued in whole units

struct CellQuantities {
    jet::Value brutto;
    jet::Value netto;
    jet::Value bruttoAll;
    jet::Value nettoAll;
};

const QString kQuantitySums =
    QStringLiteral("sum(m.kol) as k, sum(m.kolN) as n, sum(m.kolv) as kv, sum(m.kolNv) as nv");

CellQuantities ReadQuantities(const jet::Recordset& rows) {
    return {rows.value(QStringLiteral("k")), rows.value(QStringLiteral("n")),
            rows.value(QStringLiteral("kv")), rows.value(QStringLiteral("nv"))};
}

// Lines of one dish column: the dish, and under meal grouping its meal.
QString DishLinesFilter(const RequirementGridRequest& request, const DishColumn& dish,
                        std::vector<jet::Value>& parameters) {
    parameters.emplace_back(request.copyId);
    parameters.emplace_back(dish.cardId);
    if (request.groupingKind == kGroupByDishCategory) {
        return QStringLiteral(" m.idm1=? and m.id_card=?");
    }
    parameters.emplace_back(dish.groupId);
    return QStringLiteral(" m.idm1=? and m.id_card=? and m.id_eating=?");
}

// A fraction becomes the next whole unit up. The sums are first taken to 9 decimals, so the
// noise of adding stored quantities does not add a unit.
jet::Value UpToWholeUnit(const jet::Value& value) {
    if (value.isNull()) {
        return value;
    }
    const double number = jet::RoundHalfEven(value.toDouble(), 9);
    return jet::Value(number == std::trunc(number) ? number : std::trunc(number) + 1);
}

std::int32_t ProductIdByName(jet::Database& database, const QString& name) {
    if (name.isEmpty()) {
        return 0;
    }
    return LookupValue(database, QStringLiteral("select id from products where pname=?"),
                       {jet::Value(name)}, QStringLiteral("id"))
        .toInt();
}

void PrepareRows(flexgrid::FlexGrid& grid, RequirementGridIds& ids, int rows) {
    grid.SetRows(rows);
    grid.SetCols(3);
    ids.rowProductIds.assign(static_cast<std::size_t>(rows), 0);
    ids.rowEaterTypeIds.assign(static_cast<std::size_t>(rows), 0);
    ids.rowKinds.assign(static_cast<std::size_t>(rows), GridRowKind::Other);
    for (int row = 2; row < rows; ++row) {
        grid.SetRowHeight(row, kRowHeight);
    }
}

void SetLabel(flexgrid::FlexGrid& grid, RequirementGridIds& ids, int row, const QString& text,
              GridRowKind kind) {
    grid.SetText(row, 0, text);
    ids.rowKinds[static_cast<std::size_t>(row)] = kind;
}

// Merging as every view leaves it: the label column and the totals column join equal cells
// downwards; the header rows join along; the totals rows never do.
void SetCommonMerges(flexgrid::FlexGrid& grid) {
    grid.SetMergeCol(0, true);
    grid.SetMergeCol(grid.Cols() - 1, true);
    for (int row : {0, 1, 2}) {
        grid.SetMergeRow(row, true);
    }
}

GridViewControls ProductViewControls(jet::Database& database, int groupingKind) {
    return {true, true, InfSwitch(database, QStringLiteral("VestSkl")), true,
            GroupCaption(groupingKind)};
}

}  // namespace

RequirementGridView FillGridTotal(jet::Database& database, flexgrid::FlexGrid& grid,
                                  const RequirementGridRequest& request) {
    RequirementGridView view;
    view.controls.groupCaption = GroupCaption(request.groupingKind);
    RequirementGridIds& ids = view.ids;

    struct Product {
        std::int32_t id;
        QString name;
    };
    std::vector<Product> products;
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select distinct p.id, p.pname from menutr_point1 as m, products as p "
                           "where p.id=m.id_product and m.idm1=? order by p.pname, p.id"),
            {jet::Value(request.copyId)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            products.push_back({rows.value(QStringLiteral("id")).toInt(),
                                rows.value(QStringLiteral("pname")).toString()});
        }
    });
    PrepareRows(grid, ids, 5 + 2 * static_cast<int>(products.size()));
    std::unordered_map<std::int32_t, int> rowOfProduct;
    TotalsRows totals;
    for (std::size_t k = 0; k < products.size(); ++k) {
        const int row = 3 + 2 * static_cast<int>(k);
        SetLabel(grid, ids, row, products[k].name, GridRowKind::PerEater);
        SetLabel(grid, ids, row + 1, products[k].name, GridRowKind::AllEaters);
        ids.rowProductIds[static_cast<std::size_t>(row)] = products[k].id;
        ids.rowProductIds[static_cast<std::size_t>(row + 1)] = products[k].id;
        rowOfProduct.emplace(products[k].id, row);
        totals.perEater.push_back(row);
        totals.allEaters.push_back(row + 1);
        grid.SetMergeRow(row, true);
        grid.SetMergeRow(row + 1, true);
    }

    const auto fill = [&](int col, const DishColumn& dish) {
        std::vector<jet::Value> parameters;
        const QString sql =
            QStringLiteral("select m.id_product, p.rule_okr, ") + kQuantitySums +
            QStringLiteral(" from menutr_point1 as m, products as p where p.id=m.id_product and") +
            DishLinesFilter(request, dish, parameters) +
            QStringLiteral(" group by m.id_product, p.rule_okr");
        SkipAndLogErrors([&] {
            jet::Recordset rows =
                database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
            for (; !rows.EOF_(); rows.MoveNext()) {
                const auto found =
                    rowOfProduct.find(rows.value(QStringLiteral("id_product")).toInt());
                if (found == rowOfProduct.end()) {
                    continue;
                }
                CellQuantities q = ReadQuantities(rows);
                if (rows.value(QStringLiteral("rule_okr")).toDouble() == kWholeUnits) {
                    q = {UpToWholeUnit(q.brutto), UpToWholeUnit(q.netto),
                         UpToWholeUnit(q.bruttoAll), UpToWholeUnit(q.nettoAll)};
                }
                const int row = found->second;
                grid.SetText(row, col, QuantityText(q.brutto, q.netto, request.quantity));
                grid.SetText(row + 1, col, QuantityText(q.bruttoAll, q.nettoAll, request.quantity));
                grid.SetFontSize(row + 1, col, kLargeFont);
            }
        });
    };
    LayDishColumns(grid, ids, ReadDishColumns(database, request.copyId, request.groupingKind, {}),
                   fill);

    for (int row = 3; row < grid.Rows(); ++row) {
        totals.rowTotals.push_back(row);
        if (row % 2 == 0) {
            totals.largeRowTotals.push_back(row);
        }
    }
    WriteTotals(grid, request.quantity, totals);
    SetCommonMerges(grid);
    return view;
}

RequirementGridView FillGridCategory(jet::Database& database, flexgrid::FlexGrid& grid,
                                     const RequirementGridRequest& request) {
    RequirementGridView view;
    view.controls = ProductViewControls(database, request.groupingKind);
    RequirementGridIds& ids = view.ids;
    PrepareRows(grid, ids, 8);
    const QString label = request.eaterTypeText.trimmed();
    SetLabel(grid, ids, 3, label, GridRowKind::PerEater);
    SetLabel(grid, ids, 4, label, GridRowKind::Other);
    SetLabel(grid, ids, 5, label, GridRowKind::AllEaters);
    for (int row : {3, 4, 5}) {
        ids.rowEaterTypeIds[static_cast<std::size_t>(row)] = request.eaterTypeId;
    }

    const std::optional<std::int32_t> onlyProduct =
        request.allDishes ? std::nullopt
                          : std::optional(ProductIdByName(database, request.productName));
    const std::int32_t cellProduct = ProductIdByName(
        database, request.productName.isEmpty() ? request.listProductName : request.productName);

    const auto fill = [&](int col, const DishColumn& dish) {
        grid.SetRowHeight(4, 0);
        if (cellProduct == 0) {
            return;
        }
        std::vector<jet::Value> parameters;
        QString sql = QStringLiteral("select count(*) as lines, ") + kQuantitySums +
                      QStringLiteral(" from menutr_point1 as m where") +
                      DishLinesFilter(request, dish, parameters) +
                      QStringLiteral(" and m.id_type_eating=? and m.id_product=?");
        parameters.emplace_back(request.eaterTypeId);
        parameters.emplace_back(cellProduct);
        SkipAndLogErrors([&] {
            jet::Recordset rows =
                database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
            if (rows.EOF_() || rows.value(QStringLiteral("lines")).toInt() == 0) {
                return;
            }
            const CellQuantities q = ReadQuantities(rows);
            grid.SetText(3, col, QuantityText(q.brutto, q.netto, request.quantity));
            grid.SetText(5, col, QuantityText(q.bruttoAll, q.nettoAll, request.quantity));
            grid.SetFontSize(5, col, kLargeFont);
        });
    };
    LayDishColumns(grid, ids,
                   ReadDishColumns(database, request.copyId, request.groupingKind, onlyProduct),
                   fill);

    WriteTotals(grid, request.quantity, {{3}, {5}, {3, 4, 5, 6, 7}, {5, 7}});
    SetCommonMerges(grid);
    for (int row : {3, 4, 5}) {
        grid.SetMergeRow(row, true);
    }
    return view;
}

RequirementGridView FillGridPerCategory(jet::Database& database, flexgrid::FlexGrid& grid,
                                        const RequirementGridRequest& request) {
    RequirementGridView view;
    view.controls = ProductViewControls(database, request.groupingKind);
    RequirementGridIds& ids = view.ids;

    struct EaterType {
        std::int32_t id;
        QString name;
    };
    std::vector<EaterType> types;
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select distinct t.shname, t.id from type_eating as t, menutr_point1 "
                           "as m where m.id_type_eating=t.id and m.idm1=? order by t.id"),
            {jet::Value(request.copyId)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            types.push_back({rows.value(QStringLiteral("id")).toInt(),
                             rows.value(QStringLiteral("shname")).toString().trimmed()});
        }
    });
    PrepareRows(grid, ids, 4 * static_cast<int>(types.size()) + 5);
    TotalsRows totals;
    for (std::size_t k = 0; k < types.size(); ++k) {
        const int row = 3 + 4 * static_cast<int>(k);
        SetLabel(grid, ids, row, types[k].name, GridRowKind::PerEater);
        SetLabel(grid, ids, row + 1, types[k].name, GridRowKind::Other);
        SetLabel(grid, ids, row + 2, types[k].name, GridRowKind::AllEaters);
        for (int r : {row, row + 1, row + 2}) {
            ids.rowEaterTypeIds[static_cast<std::size_t>(r)] = types[k].id;
        }
        grid.SetMergeRow(row, true);
        grid.SetMergeRow(row + 2, true);
        totals.perEater.push_back(row);
        totals.allEaters.push_back(row + 2);
    }

    // The product to follow: the one another window asked for, else the window's own.
    std::int32_t followed = 0;
    if (request.focusProductId != 0) {
        followed = request.focusProductId;
        view.followedProductName =
            LookupValue(database, QStringLiteral("select pname from products where id=?"),
                        {jet::Value(followed)}, QStringLiteral("pname"))
                .toString();
    } else {
        view.followedProductName = request.productName;
        followed = ProductIdByName(database, request.productName);
    }
    const std::int32_t cellProduct = view.followedProductName.isEmpty()
                                         ? ProductIdByName(database, request.listProductName)
                                         : followed;

    const auto fill = [&](int col, const DishColumn& dish) {
        std::unordered_map<std::int32_t, CellQuantities> byType;
        if (cellProduct != 0) {
            std::vector<jet::Value> parameters;
            QString sql = QStringLiteral("select m.id_type_eating, ") + kQuantitySums +
                          QStringLiteral(" from menutr_point1 as m where") +
                          DishLinesFilter(request, dish, parameters) +
                          QStringLiteral(" and m.id_product=? group by m.id_type_eating");
            parameters.emplace_back(cellProduct);
            SkipAndLogErrors([&] {
                jet::Recordset rows =
                    database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
                for (; !rows.EOF_(); rows.MoveNext()) {
                    byType.emplace(rows.value(QStringLiteral("id_type_eating")).toInt(),
                                   ReadQuantities(rows));
                }
            });
        }
        for (std::size_t k = 0; k < types.size(); ++k) {
            const int row = 3 + 4 * static_cast<int>(k);
            const auto found = byType.find(types[k].id);
            if (found != byType.end()) {
                const CellQuantities& q = found->second;
                grid.SetText(row, col, QuantityText(q.brutto, q.netto, request.quantity));
                grid.SetText(row + 2, col, QuantityText(q.bruttoAll, q.nettoAll, request.quantity));
                grid.SetFontSize(row + 2, col, kLargeFont);
            }
            grid.SetRowHeight(row + 1, 0);
            grid.SetRowHeight(row + 3, 0);
        }
    };
    LayDishColumns(grid, ids,
                   ReadDishColumns(database, request.copyId, request.groupingKind,
                                   request.allDishes ? std::nullopt : std::optional(followed)),
                   fill);

    for (int row = 3; row < grid.Rows(); ++row) {
        if (row % 2 == 1 || row == grid.Rows() - 1) {
            totals.rowTotals.push_back(row);
        }
    }
    totals.largeRowTotals.push_back(grid.Rows() - 1);
    WriteTotals(grid, request.quantity, totals);
    SetCommonMerges(grid);
    return view;
}

void ArrangeGridColumns(flexgrid::FlexGrid& grid, double extraWidth) {
    const int lastCol = grid.Cols() - 1;
    grid.SetColWidth(0, static_cast<int>(std::lround(extraWidth + 900)));
    for (int col = lastCol; col >= 1; --col) {
        const bool shown = (lastCol - col) % 2 == 0;
        grid.SetColWidth(col, shown ? static_cast<int>(std::lround(extraWidth + 1300)) : 0);
    }
    grid.SetRowHeight(0, 5);
}

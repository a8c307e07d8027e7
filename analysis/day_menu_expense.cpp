#include "analysis/day_menu_expense.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "calc/card_expansion.h"
#include "calc/lot_balance.h"
#include "calc/sql_values.h"
#include "common/figure_text.h"
#include "common/rule_rounding.h"
#include "platform/jet/error.h"
#include "platform/jet/value.h"

namespace {

struct Need {
    double grams = 0;
    double units = 0;
};

struct Product {
    QString name;
    QString unitName;
    double factor = 0;  // grams in one unit of the product
    Need total;
    std::map<std::int32_t, Need> byType;
};

struct EaterType {
    std::int32_t id = 0;
    QString shortName;
    bool active = false;
};

std::vector<EaterType> DayMenuEaterTypes(jet::Database& database, std::int32_t dayMenuId) {
    std::vector<EaterType> types;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT DISTINCT q.id_type_eating AS tid, t.shname, t.status FROM "
                       "(quantity_eating AS q INNER JOIN day_menu_point AS d ON "
                       "d.id=q.id_day_menu_point) LEFT JOIN type_eating AS t ON "
                       "t.id=q.id_type_eating WHERE d.id_day_menu=? ORDER BY q.id_type_eating"),
        {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        EaterType type;
        type.id = rows.value(QStringLiteral("tid")).toInt();
        type.shortName = rows.value(QStringLiteral("shname")).toString();
        type.active = !rows.value(QStringLiteral("status")).isNull() &&
                      rows.value(QStringLiteral("status")).toInt() == -1;
        types.push_back(type);
    }
    return types;
}

// Adds the needs of one type of eaters, whose product lines DayMenuProductsSql left in cc.
void AddTypeNeeds(jet::Database& database, const EaterType& type,
                  std::map<std::int32_t, Product>& products) {
    const QString line = QStringLiteral("c.kol1*c.quantity");
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT c.id, p.pname, e.ename, e.koef, sum(") + line +
            QStringLiteral(") AS grams, sum(") +
            RuleRoundingSql(line + QStringLiteral("/e.koef"), 4, QStringLiteral("p.rule_okr")) +
            QStringLiteral(") AS units FROM (cc AS c INNER JOIN products AS p ON p.id=c.id) LEFT "
                           "JOIN ed_izmer AS e ON e.id=p.id_ed_izmer GROUP BY c.id, p.pname, "
                           "e.ename, e.koef"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const QString name = rows.value(QStringLiteral("pname")).toString();
        const double factor = rows.value(QStringLiteral("koef")).toDouble();
        if (!(factor > 0)) {
            throw jet::Error(jet::kInvalidUseOfNull,
                             QStringLiteral("У единицы измерения продукта «%1» не задан "
                                            "коэффициент.")
                                 .arg(name));
        }
        Product& product = products[rows.value(QStringLiteral("id")).toInt()];
        product.name = name;
        product.unitName = rows.value(QStringLiteral("ename")).toString();
        product.factor = factor;
        const Need need{rows.value(QStringLiteral("grams")).toDouble(),
                        rows.value(QStringLiteral("units")).toDouble()};
        product.total.grams += need.grams;
        product.total.units += need.units;
        if (type.active) {
            Need& own = product.byType[type.id];
            own.grams += need.grams;
            own.units += need.units;
        }
    }
}

// Each product of `productIds` (an SQL list) with its balance in grams on `date`, all store
// places together; empty for a product whose counted lots carry no quantity. Only the listed
// products' lots are summed: on a file of years the other lots are most of them.
std::map<std::int32_t, std::optional<double>> Balances(jet::Database& database, const QDate& date,
                                                       const QString& productIds) {
    LotBalanceQueries chain;
    chain.suffix = QStringLiteral("RefR");
    chain.lotsPrefix = QStringLiteral("kol_na_sklade");
    chain.date = date;
    chain.Build(database);
    std::map<std::int32_t, std::optional<double>> balances;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT s.id_product, sum(b.ostatok*e.koef) AS grams FROM (") +
            chain.balanceName() +
            QStringLiteral(" AS b INNER JOIN storage AS s ON s.id=b.id) INNER JOIN ed_izmer AS e "
                           "ON e.id=s.id_ed_izmer WHERE s.id_product IN (") +
            productIds + QStringLiteral(") GROUP BY s.id_product"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value grams = rows.value(QStringLiteral("grams"));
        balances[rows.value(QStringLiteral("id_product")).toInt()] =
            grams.isNull() ? std::nullopt : std::optional<double>(grams.toDouble());
    }
    return balances;
}

void SetCell(AnalysisRow& row, int column, const QString& text) {
    row.cells[static_cast<std::size_t>(column)].text = AnalysisText(text);
}

}  // namespace

QString QuantityText(double grams, double units, const QString& unitName) {
    return FigureText(grams) + QStringLiteral(" г (") + FigureText(units) + QLatin1Char(' ') +
           unitName + QLatin1Char(')');
}

DayMenuExpenseList DayMenuExpenseRows(jet::Database& database, std::int32_t dayMenuId) {
    DayMenuExpenseList list;
    jet::Recordset day =
        database.OpenRecordset(QStringLiteral("SELECT ddate FROM day_menu WHERE id=?"),
                               {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
    if (day.EOF_()) {
        throw jet::Error(jet::kNoCurrentRecord, QStringLiteral("Меню на день не найдено."));
    }
    list.date = day.value(QStringLiteral("ddate")).toDate();

    std::map<std::int32_t, Product> products;
    const std::vector<EaterType> types = DayMenuEaterTypes(database, dayMenuId);
    std::map<std::int32_t, QString> typeNames;
    for (const EaterType& type : types) {
        DayMenuProductsSql(database, dayMenuId, type.id);
        AddTypeNeeds(database, type, products);
        typeNames[type.id] = type.shortName;
    }
    if (products.empty()) {
        return list;
    }
    std::vector<std::int32_t> productIds;
    for (const auto& [productId, product] : products) {
        productIds.push_back(productId);
    }
    const std::map<std::int32_t, std::optional<double>> balances =
        Balances(database, list.date, SqlIdList(productIds));

    struct Line {
        std::int32_t productId;
        std::int32_t typeId;
    };
    std::vector<Line> lines;
    for (const auto& [productId, product] : products) {
        for (const auto& [typeId, need] : product.byType) {
            lines.push_back({productId, typeId});
        }
    }
    // By name, then type; the rows of two products of one name stay together.
    std::sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        const int byName = QString::compare(products.at(a.productId).name,
                                            products.at(b.productId).name);
        if (byName != 0) {
            return byName < 0;
        }
        if (a.productId != b.productId) {
            return a.productId < b.productId;
        }
        return QString::compare(typeNames[a.typeId], typeNames[b.typeId]) < 0;
    });

    for (const Line& line : lines) {
        const Product& product = products.at(line.productId);
        const Need& own = product.byType.at(line.typeId);
        const double ownGrams = jet::RoundHalfEven(own.grams, 0) == 0
                                    ? jet::RoundHalfEven(own.grams, 2)
                                    : jet::RoundHalfEven(own.grams, 0);
        const double totalGrams = jet::RoundHalfEven(product.total.grams, 0);
        AnalysisRow row(6);
        SetCell(row, 1, product.name);
        SetCell(row, 2, typeNames[line.typeId]);
        SetCell(row, 3,
                QuantityText(ownGrams, jet::RoundHalfEven(own.units, 3), product.unitName));
        SetCell(row, 4, QuantityText(totalGrams, product.total.units, product.unitName));
        SetCell(row, 6, QString::number(line.productId));

        bool covered = false;
        const auto balance = balances.find(line.productId);
        if (balance != balances.end() && !balance->second) {
            SetCell(row, 5, QStringLiteral("0"));
            list.missingStock = list.missingStock || totalGrams != 0;
            covered = totalGrams <= 0;
        } else if (balance != balances.end()) {
            const double grams = jet::RoundHalfEven(*balance->second, 0);
            SetCell(row, 5,
                    QuantityText(grams, jet::RoundHalfEven(*balance->second / product.factor, 0),
                                 product.unitName));
            covered = grams >= totalGrams;
        }
        if (!covered) {
            for (std::size_t i = 1; i < row.cells.size(); ++i) {
                row.cells[i].bold = true;
                row.cells[i].colour = CellColour::Red;
            }
        }
        list.rows.push_back(std::move(row));
    }
    // A product's name on its first row only, its total and balance on its last.
    for (std::size_t i = 0; i + 1 < list.rows.size(); ++i) {
        if (list.rows[i].cells[6].text == list.rows[i + 1].cells[6].text) {
            list.rows[i + 1].cells[1].text = QStringLiteral(" ");
            list.rows[i].cells[4].text = QStringLiteral(" ");
            list.rows[i].cells[5].text = QStringLiteral(" ");
        }
    }
    return list;
}

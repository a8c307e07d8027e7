#include "reference/detail_outputs.h"

#include <optional>

#include "calc/requirement_receipt_cost.h"
#include "calc/sql_values.h"
#include "common/figure_text.h"
#include "common/program_switches.h"
#include "common/skipped_error.h"
#include "reference/master_rows.h"

namespace {

int PositionOf(const ListColumnLayout& layout, const QString& field) {
    for (std::size_t i = 1; i < layout.size(); ++i) {
        if (layout[i].field.compare(field, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Where the vitamin columns begin: the first "$" column, else the planned cost's column.
int FirstVitaminPosition(const ListColumnLayout& layout) {
    for (std::size_t i = 1; i < layout.size(); ++i) {
        if (layout[i].field.startsWith(QLatin1Char('$'))) {
            return static_cast<int>(i);
        }
    }
    return PositionOf(layout, QStringLiteral("price"));
}

void Put(DetailRow& row, int position, const QString& text) {
    if (position > 0 && position < static_cast<int>(row.cells.size())) {
        row.cells[static_cast<std::size_t>(position)].text = DetailText(text);
    }
}

// A per-portion value: 0 when the dish has none.
QString ValueOrZero(const std::optional<jet::Value>& value) {
    return value && !value->isNull() ? CellText(*value) : QStringLiteral("0");
}

}  // namespace

std::vector<ShownVitamin> ShownVitamins(jet::Database& database) {
    std::vector<ShownVitamin> vitamins;
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select * from vitamin where ispCard=true"), jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            vitamins.push_back({rows.value(QStringLiteral("id")).toInt(),
                                rows.value(QStringLiteral("shname")).toString()});
        }
    });
    return vitamins;
}

DetailRow DishOutputRow(jet::Database& database, std::int32_t dishId, std::int32_t eaterTypeId,
                        const ListColumnLayout& layout, const std::vector<ShownVitamin>& vitamins,
                        const QDate& today) {
    DetailRow row(layout.size());
    const QString caption = QStringLiteral("Выход блюда, г");
    Put(row, 1, caption);

    // Each vitamin term has its position as its name: short names may be anything.
    QString sql = QStringLiteral(
        "select shname,o.*,iif(o.output3>0,\"\" & o.output1 & \"/\" & o.output2 & \"/\" & "
        "o.output3,iif(o.output2>0,\"\" &  o.output1 & \"/\" & o.output2,iif(output1>0, \"\" & "
        "output1))) as out");
    for (std::size_t k = 0; k < vitamins.size(); ++k) {
        sql += QStringLiteral(",round((output1*(select kol from card_vitamin where "
                              "id_card_recipes=") +
               SqlId(dishId) + QStringLiteral(" and id_vitamin=") + SqlId(vitamins[k].id) +
               QStringLiteral(")/100),3) as [vitamin_") + QString::number(k + 1) +
               QStringLiteral("]");
    }
    sql += QStringLiteral(
               ",round((output1*fat/100),2) as ofat,round((output1*protein/100),2) as oprotein,"
               "round((output1*carbohyd/100),2) as ocarbohyd,round((output1*calories/100),2) as "
               "ocalories ,  ((c.cost *output1 )/100) as price from output as o,card_recipes as "
               "c,type_eating as t where not t.status=0 and t.id=o.id_type_eating and "
               "c.id=o.id_card_recipe and c.id=") +
           SqlId(dishId) + QStringLiteral(" and t.id=") + SqlId(eaterTypeId) +
           QStringLiteral(" order by o.id_type_eating;");

    std::optional<QString> out;
    bool found = false;
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(sql, jet::RecordsetType::Snapshot);
        if (rows.EOF_()) {
            return;
        }
        found = true;
        const std::optional<jet::Value> outValue = OptionalField(rows, QStringLiteral("out"));
        if (outValue && !outValue->isNull()) {
            out = outValue->toString();
            Put(row, PositionOf(layout, QStringLiteral("nettto")), *out);
        }
        const std::pair<const char*, const char*> nutrients[] = {{"rprotein", "oprotein"},
                                                                 {"rfat", "ofat"},
                                                                 {"rcarbohyd", "ocarbohyd"},
                                                                 {"rcalories", "ocalories"}};
        for (const auto& [position, field] : nutrients) {
            Put(row, PositionOf(layout, QLatin1String(position)),
                ValueOrZero(OptionalField(rows, QLatin1String(field))));
        }
        int k = FirstVitaminPosition(layout);
        for (std::size_t v = 0; v < vitamins.size(); ++v, ++k) {
            Put(row, k,
                ValueOrZero(
                    OptionalField(rows, QStringLiteral("vitamin_") + QString::number(v + 1))));
        }
        const std::optional<jet::Value> price = OptionalField(rows, QStringLiteral("price"));
        Put(row, k,
            price && !price->isNull()
                ? FigureText(jet::RoundHalfEven(price->toDouble(), StoredRoundingDigits()))
                : QStringLiteral("0"));
    });
    if (!found) {
        return row;
    }

    const int costPosition = PositionOf(layout, QStringLiteral("stoim"));
    if (!out || out->isEmpty()) {
        Put(row, costPosition, QStringLiteral("0"));
    } else {
        const float weight = static_cast<float>(CellNumber(out->section(QLatin1Char('/'), 0, 0)));
        SkipAndLogErrors([&] {
            if (const std::optional<double> cost =
                    CalcRequirementReceiptCost(database, 0, dishId, weight, today)) {
                Put(row, costPosition,
                    FigureText(jet::RoundHalfEven(*cost, StoredRoundingDigits())));
            }
        });
    }
    // Styled up to the last shown column: the three hidden ids stay as they are.
    const std::size_t styled = layout.size() >= 4 ? layout.size() - 3 : 0;
    for (std::size_t i = 1; i < styled; ++i) {
        row.cells[i].bold = true;
        row.cells[i].colour = DetailColour::Caption;
    }
    return row;
}

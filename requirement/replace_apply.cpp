#include "requirement/replace_apply.h"

#include <numeric>

#include "platform/jet/recordset.h"
#include "platform/jet/value.h"

namespace {

void DeleteRows(jet::Database& database, const std::vector<LineRow>& rows, std::size_t from) {
    for (std::size_t i = from; i < rows.size(); ++i) {
        database.Execute(QStringLiteral("delete from menutr_point1 where IDMP1=?"), {rows[i].id});
    }
}

// The dish's output for one eater of the line's type, from its first row in the working copy.
jet::Value DishOutput(jet::Database& database, const ReplaceLine& line) {
    QString sql = QStringLiteral(
        "select output from menutr_point1 where id_card=? and id_type_eating=? and idm1=?");
    std::vector<jet::Value> parameters{line.cardId, line.eaterTypeId, line.workId.get()};
    if (!line.byDishCategory) {
        sql += QStringLiteral(" and id_eating=?");
        parameters.emplace_back(line.mealId);
    }
    jet::Recordset row = database.OpenRecordset(sql + QStringLiteral(" order by IDMP1"), parameters,
                                                jet::RecordsetType::Snapshot);
    return row.EOF_() ? jet::Value() : row.value(0);
}

void AddSubstitutePart(jet::Database& database, const ReplaceLine& line,
                       const ReplacementRequest& request, const jet::Value& output) {
    const std::vector<LineRow> rows = LineRows(database, line, request.substituteId);
    if (!rows.empty()) {
        const LineRow& row = rows.front();
        database.Execute(
            QStringLiteral("update menutr_point1 set kol=?, kolv=?, kolN=?, kolNv=? where IDMP1=?"),
            {row.kol + request.perEaterBrutto, row.kolv + request.allBrutto,
             row.kolN + request.perEaterNetto, row.kolNv + request.allNetto, row.id});
        return;
    }
    database.Execute(
        QStringLiteral("insert into menutr_point1 (id_product, id_type_eating, id_eating, "
                       "id_card, kol, kolv, kolN, kolNv, output, idm1, ost) values "
                       "(?,?,?,?,?,?,?,?,?,?,?)"),
        {request.substituteId, line.eaterTypeId, line.byDishCategory ? 0 : line.mealId, line.cardId,
         request.perEaterBrutto, request.allBrutto, request.perEaterNetto, request.allNetto, output,
         line.workId.get(), request.balance});
}

}  // namespace

std::optional<QString> ApplyReplacement(jet::Database& database, const ReplaceLine& line,
                                        const ReplacementRequest& request) {
    if (!ProductUnitFactor(database, request.substituteId)) {
        return QStringLiteral("у продукта-заменителя не задана единица измерения.");
    }
    const std::vector<LineRow> rows = LineRows(database, line, line.productId);
    jet::Transaction transaction(database);
    if (!request.partial) {
        if (!rows.empty()) {
            database.Execute(
                QStringLiteral("update menutr_point1 set id_product=?, kol=?, kolv=?, kolN=?, "
                               "kolNv=?, ost=? where IDMP1=?"),
                {request.substituteId, request.perEaterBrutto, request.allBrutto,
                 request.perEaterNetto, request.allNetto, request.balance, rows.front().id});
            DeleteRows(database, rows, 1);
        }
    } else {
        // Read before the product's rows change: they may be the dish's only rows.
        const jet::Value output = DishOutput(database, line);
        std::optional<double> perEater;  // grams of the product that stay for one eater
        std::optional<double> perEaterNetto;
        if (!rows.empty() && request.keptBrutto) {
            const std::vector<int> counts = LineEaterCounts(database, line);
            const int eaters = std::accumulate(counts.begin(), counts.end(), 0);
            const std::optional<int> factor = ProductUnitFactor(database, line.productId);
            if (eaters <= 0) {
                return QStringLiteral("у блюда нет довольствующихся этой категории.");
            }
            if (!factor) {
                return QStringLiteral("у продукта не задана единица измерения.");
            }
            perEater = jet::RoundHalfEven(*request.keptBrutto * *factor / eaters, 2);
            perEaterNetto = jet::RoundHalfEven(request.keptNetto * *factor / eaters, 2);
        }
        if (perEater && *perEater > 0) {
            database.Execute(
                QStringLiteral("update menutr_point1 set kol=?, kolv=?, kolN=?, kolNv=? where "
                               "IDMP1=?"),
                {*perEater, *request.keptBrutto, *perEaterNetto, request.keptNetto,
                 rows.front().id});
            DeleteRows(database, rows, 1);
        } else {
            DeleteRows(database, rows, 0);
        }
        AddSubstitutePart(database, line, request, output);
    }
    transaction.Commit();
    return std::nullopt;
}

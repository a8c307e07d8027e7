#include "calc/card_nutrition.h"

#include <algorithm>
#include <map>
#include <vector>

#include "calc/card_expansion.h"
#include "calc/expansion_path.h"
#include "calc/sql_values.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "platform/jet/error.h"
#include "platform/jet/querydefs.h"
#include "platform/jet/tabledefs.h"

namespace {

struct CardVitamin {
    std::int32_t id = 0;
    QString name;
};

std::vector<CardVitamin> CardVitamins(jet::Database& database) {
    std::vector<CardVitamin> vitamins;
    try {
        jet::Recordset rows =
            database.OpenRecordset(QStringLiteral("select * from vitamin where ispCard=true"),
                                   jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            vitamins.push_back({rows.value(QStringLiteral("id")).toInt(),
                                rows.value(QStringLiteral("shname")).toString()});
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    return vitamins;
}

QString WorkColumn(const CardVitamin& vitamin) {
    return QStringLiteral("pr_") + vitamin.name;
}

QString LossSubquery(const CardVitamin& vitamin, const QString& card) {
    return QStringLiteral(
               "(SELECT KOLpr from card_vitamin,vitamin where vitamin.id=card_vitamin.id_vitamin "
               "and id_card_recipes=") +
           card + QStringLiteral(" and shname=\"") + SqlQuote(vitamin.name) +
           QStringLiteral("\" )");
}

const QString kLineSource = QStringLiteral(
    " from recipes as r,products as p,card_recipes as c where r.id_product=p.id and "
    "r.id_card_recipes=c.id and iscard=0 and iscomment<>-1 and isVariant<>-1");

// Nested card lines of a card that are neither comment nor variant lines: (card, netto).
std::vector<std::pair<std::int32_t, double>> NestedLines(jet::Database& database,
                                                         std::int32_t cardId) {
    std::vector<std::pair<std::int32_t, double>> lines;
    if (LookupValue(database,
                    QStringLiteral("select count(id) as w from recipes where iscard=-1 and "
                                   "iscomment=0 and isvariant=0 and id_card_recipes=") +
                        SqlId(cardId) + QStringLiteral(";"),
                    QStringLiteral("w"))
            .toInt() <= 0) {
        return lines;
    }
    try {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select id_product,netto from recipes where iscard=-1 and iscomment=0 "
                           "and isvariant=0 and id_card_recipes=") +
                SqlId(cardId) + QStringLiteral(";"),
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            lines.emplace_back(rows.value(QStringLiteral("id_product")).toInt(),
                               rows.value(QStringLiteral("netto")).toDouble());
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    return lines;
}

void CalcNestedCardNutrients(jet::Database& database, std::int32_t cardId, double scale,
                             const std::vector<CardVitamin>& vitamins, ExpansionPath& path,
                             QString& expansion) {
    if (!path.Enter(cardId)) {
        return;
    }
    QString sql = QStringLiteral("union all select pname,p.id,round(netto*") + SqlNumber(scale) +
                  QStringLiteral(
                      "/100,3),r.id_card_recipes,c.pr_fat,c.pr_protein,c.pr_carbohyd,"
                      "c.pr_calories");
    for (const CardVitamin& vitamin : vitamins) {
        sql += QStringLiteral(",") + LossSubquery(vitamin, QStringLiteral("c.id"));
    }
    expansion += sql + kLineSource + QStringLiteral(" and r.id_card_recipes=") + SqlId(cardId) +
                 QStringLiteral(" order by id_card_recipes;");
    for (const auto& [nestedId, netto] : NestedLines(database, cardId)) {
        if (nestedId != cardId) {
            CalcNestedCardNutrients(database, nestedId, netto * scale / 100, vitamins, path,
                                    expansion);
        }
    }
    path.Leave();
}

void BuildCardNutrients(jet::Database& database, std::int32_t cardId,
                        const std::vector<CardVitamin>& vitamins) {
    const QString card = SqlId(cardId);
    QString sql = QStringLiteral(
        "select pname,p.id,netto as w,r.id_card_recipes,c.pr_fat,c.pr_protein,c.pr_carbohyd,"
        "c.pr_calories");
    for (const CardVitamin& vitamin : vitamins) {
        sql += QStringLiteral(", ") + LossSubquery(vitamin, card) + QStringLiteral(" as [") +
               WorkColumn(vitamin) + QStringLiteral("]");
    }
    QString expansion = sql + kLineSource + QStringLiteral("  and r.id_card_recipes=") + card +
                        QStringLiteral(" order by id_card_recipes;");
    ExpansionPath path;
    path.Enter(cardId);
    for (const auto& [nestedId, netto] : NestedLines(database, cardId)) {
        if (nestedId != cardId) {
            CalcNestedCardNutrients(database, nestedId, netto, vitamins, path, expansion);
        }
    }
    ReplaceCardQuery(database, expansion);
}

struct Group {
    std::int32_t cardId = 0;
    double loss[4] = {};
    std::vector<double> vitaminLoss;
};

const char* const kNutrients[4] = {"fat", "protein", "carbohyd", "calories"};

}  // namespace

void CalcCardNutrients(jet::Database& database, std::int32_t cardId) {
    BuildCardNutrients(database, cardId, CardVitamins(database));
}

std::optional<std::vector<double>> RecalcCardNutritionValue(jet::Database& database,
                                                            std::int32_t cardId) {
    const std::vector<CardVitamin> vitamins = CardVitamins(database);
    BuildCardNutrients(database, cardId, vitamins);
    if (!database.queryDefs().exists(QStringLiteral("cc")) || !MaterializeCardTable(database)) {
        return std::nullopt;
    }
    double totals[4] = {};
    std::vector<double> vitaminTotals(vitamins.size(), 0.0);
    try {
        QString groupSql = QStringLiteral(
            "SELECT distinct id_card_recipes,pr_fat,pr_protein,pr_carbohyd,pr_calories");
        for (const CardVitamin& vitamin : vitamins) {
            groupSql += QStringLiteral(",[") + WorkColumn(vitamin) + QStringLiteral("]");
        }
        std::vector<Group> groups;
        jet::Recordset groupRows = database.OpenRecordset(
            groupSql + QStringLiteral(" from ccTable ;"), jet::RecordsetType::Snapshot);
        for (; !groupRows.EOF_(); groupRows.MoveNext()) {
            Group group;
            group.cardId = groupRows.value(QStringLiteral("id_card_recipes")).toInt();
            for (int i = 0; i < 4; ++i) {
                group.loss[i] =
                    groupRows.value(QStringLiteral("pr_") + QLatin1String(kNutrients[i]))
                        .toDouble();
            }
            for (const CardVitamin& vitamin : vitamins) {
                group.vitaminLoss.push_back(groupRows.value(WorkColumn(vitamin)).toDouble());
            }
            groups.push_back(std::move(group));
        }
        std::sort(groups.begin(), groups.end(),
                  [](const Group& a, const Group& b) { return a.cardId < b.cardId; });
        for (const Group& group : groups) {
            double sums[4] = {};
            std::vector<double> vitaminSums(vitamins.size(), 0.0);
            jet::Recordset rows = database.OpenRecordset(
                QStringLiteral("SELECT * from ccTable where id_card_recipes=") +
                    SqlId(group.cardId) + QStringLiteral(";"),
                jet::RecordsetType::Snapshot);
            for (; !rows.EOF_(); rows.MoveNext()) {
                const double w = rows.value(QStringLiteral("w")).toDouble();
                const QString productId = rows.value(QStringLiteral("id")).toString();
                jet::Recordset product =
                    database.OpenRecordset(QStringLiteral("SELECT * from products where id=") +
                                               productId + QStringLiteral(";"),
                                           jet::RecordsetType::Snapshot);
                if (product.EOF_()) {
                    continue;
                }
                const double k = (100 - product.value(QStringLiteral("procNe")).toDouble()) / 100;
                for (int i = 0; i < 4; ++i) {
                    sums[i] += w * product.value(QLatin1String(kNutrients[i])).toDouble() * k / 100;
                }
                std::map<std::int32_t, double> amounts;
                jet::Recordset quantities = database.OpenRecordset(
                    QStringLiteral("SELECT * from vitamin_quantity where id_product=") + productId +
                        QStringLiteral(";"),
                    jet::RecordsetType::Snapshot);
                for (; !quantities.EOF_(); quantities.MoveNext()) {
                    amounts.emplace(quantities.value(QStringLiteral("id_vitamin")).toInt(),
                                    quantities.value(QStringLiteral("quantity")).toDouble());
                }
                for (std::size_t v = 0; v < vitamins.size(); ++v) {
                    const auto found = amounts.find(vitamins[v].id);
                    if (found != amounts.end()) {
                        vitaminSums[v] =
                            jet::RoundHalfEven(vitaminSums[v] + w * found->second * k / 100, 4);
                    }
                }
            }
            for (int i = 0; i < 4; ++i) {
                totals[i] =
                    jet::RoundHalfEven(totals[i] + sums[i] * (100 - group.loss[i]) / 100, 2);
            }
            for (std::size_t v = 0; v < vitamins.size(); ++v) {
                vitaminTotals[v] = jet::RoundHalfEven(
                    vitaminTotals[v] + vitaminSums[v] * (100 - group.vitaminLoss[v]) / 100, 4);
            }
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return std::nullopt;
    }

    std::vector<double> vitaminPerOutput;
    double perOutput[4] = {};
    try {
        jet::Transaction transaction(database);
        jet::Recordset card =
            database.OpenRecordset(QStringLiteral("select * from card_recipes where id=") +
                                   SqlId(cardId) + QStringLiteral(";"));
        if (card.EOF_()) {
            return std::vector<double>{};
        }
        const jet::Value output = card.value(QStringLiteral("vih"));
        const double v = output.isNull() ? 100 : output.toDouble();
        card.Edit();
        for (int i = 0; i < 4; ++i) {
            const double per100 = jet::RoundHalfEven(totals[i], 2);
            perOutput[i] = jet::RoundHalfEven(per100 * v / 100, 2);
            card.setValue(QLatin1String(kNutrients[i]), per100);
            card.setValue(QLatin1String(kNutrients[i]) + QStringLiteral("_vih"), perOutput[i]);
        }
        card.Update();
        card.Close();
        if (!vitamins.empty()) {
            std::map<std::int32_t, jet::Value> losses;
            {
                jet::Recordset old = database.OpenRecordset(
                    QStringLiteral("select * from card_vitamin where id_card_recipes=") +
                        SqlId(cardId),
                    jet::RecordsetType::Snapshot);
                for (; !old.EOF_(); old.MoveNext()) {
                    losses.emplace(old.value(QStringLiteral("id_vitamin")).toInt(),
                                   old.value(QStringLiteral("kolpr")));
                }
            }
            database.Execute(QStringLiteral("DELETE card_vitamin.* From card_vitamin WHERE "
                                            "id_card_recipes=") +
                             SqlId(cardId) + QStringLiteral(";"));
            jet::Recordset rows =
                database.OpenRecordset(QStringLiteral("select * from card_vitamin"));
            for (std::size_t i = 0; i < vitamins.size(); ++i) {
                vitaminPerOutput.push_back(jet::RoundHalfEven(vitaminTotals[i] * v / 100, 2));
                rows.AddNew();
                rows.setValue(QStringLiteral("id_vitamin"), vitamins[i].id);
                rows.setValue(QStringLiteral("id_card_recipes"), cardId);
                rows.setValue(QStringLiteral("kol"), vitaminTotals[i]);
                rows.setValue(QStringLiteral("kol_vih"), vitaminPerOutput.back());
                const auto loss = losses.find(vitamins[i].id);
                rows.setValue(QStringLiteral("kolpr"),
                              loss == losses.end() ? jet::Value() : loss->second);
                rows.Update();
            }
        }
        transaction.Commit();
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return std::nullopt;
    }
    std::vector<double> composition{perOutput[1], perOutput[0], perOutput[2], perOutput[3]};
    composition.insert(composition.end(), vitaminPerOutput.begin(), vitaminPerOutput.end());
    return composition;
}

#include "orders/order_demand.h"

#include <cmath>
#include <map>

#include "calc/card_expansion.h"
#include "calc/season_loss.h"
#include "calc/work_queries.h"
#include "common/program_switches.h"
#include "common/rule_rounding.h"

namespace {

// Decimals a demand row keeps under each rule: none 5, tenths 1, hundredths 2, any other 4.
int RowDecimals(int rule) {
    switch (rule) {
        case 0:
            return 5;
        case 2:
            return 1;
        case 3:
            return 2;
        default:
            return 4;
    }
}

// The SQL of `quantity` (grams for one eater) rounded by the product's rule `rule`: whole units
// up to the next whole number, tenths and hundredths to 1 and 2 decimals, no rule (0) to 5, any
// other rule or none at all to 4; halves to even. Not the shared rule-rounding expression, which
// keeps small quantities from rounding to 0 and would order less than a whole unit. Binary noise
// (10 × 0.3 is 3.0000000000000004) is no fraction of a unit.
QString PerEaterQuantitySql(const QString& quantity, const QString& rule) {
    const QString whole = QStringLiteral("Fix(") + quantity + QStringLiteral(")");
    const auto round = [&](int decimals) {
        return QStringLiteral("Round(") + quantity + QStringLiteral(",") +
               QString::number(decimals) + QStringLiteral(")");
    };
    const auto when = [&](int value, int decimals, const QString& otherwise) {
        return QStringLiteral("IIf(") + rule + QStringLiteral("=") + QString::number(value) +
               QStringLiteral(",") + round(decimals) + QStringLiteral(",") + otherwise +
               QStringLiteral(")");
    };
    const QString wholeUnits = QStringLiteral("IIf(") + round(9) + QStringLiteral(">") + whole +
                               QStringLiteral(",") + whole + QStringLiteral("+1,") + whole +
                               QStringLiteral(")");
    return QStringLiteral("IIf(IsNull(") + rule + QStringLiteral("),") + round(4) +
           QStringLiteral(",IIf(") + rule + QStringLiteral("=1,") + wholeUnits +
           QStringLiteral(",") + when(0, 5, when(2, 1, when(3, 2, round(4)))) +
           QStringLiteral("))");
}

struct ProductNeed {
    QString name;
    double quantity = 0;
    std::int32_t factor = 0;
    std::int32_t unitId = 0;
};

}  // namespace

void CollectOrderDemand(jet::Database& database, std::int32_t menuTypeId, std::int32_t settingsId,
                        const QString& dayCondition) {
    database.Execute(QStringLiteral("DELETE FROM VREMAUTOZ"));
    jet::Recordset eaters = database.OpenRecordset(
        QStringLiteral("select AvtZak_Point.id_type_eating, AvtZak_Point.kol from AvtZak_Point, "
                       "type_eating where type_eating.id=AvtZak_Point.id_type_eating and "
                       "type_eating.status=-1 and AvtZak_Point.IDAvt=? order by "
                       "AvtZak_Point.IDAP"),
        {jet::Value(settingsId)}, jet::RecordsetType::Snapshot);
    for (; !eaters.EOF_(); eaters.MoveNext()) {
        PlanMenuProductsSql(database, dayCondition, eaters.value(0).toInt(),
                            eaters.value(1).toInt(), menuTypeId);
        database.Execute(
            QStringLiteral("INSERT INTO VREMAUTOZ (id, kol1, tid, id_card_recipes, "
                           "koltip, rule_okr) SELECT * FROM cc"));
    }
    CreateQuery(database, QStringLiteral("nn1AvtoZZ"), QStringLiteral("select * from VREMAUTOZ"));
    CreateQuery(database, QStringLiteral("nnAvtoZZ"),
                QStringLiteral("select nn1AvtoZZ.* from nn1AvtoZZ INNER JOIN products AS p ON "
                               "p.id = nn1AvtoZZ.id"));
    CreateQuery(database, QStringLiteral("itogoAvtoZZ"),
                QStringLiteral("SELECT p.id as pid,pname, kol1, ") +
                    PerEaterQuantitySql(QStringLiteral("kol1"), QStringLiteral("p.rule_okr")) +
                    QStringLiteral(" AS kol,koef,e.id as eid,koltip,p.rule_okr AS prule FROM "
                                   "nnAvtoZZ,products AS p,ed_izmer AS e Where e.id = "
                                   "p.id_ed_izmer And p.id = nnAvtoZZ.id order BY p.id, pname, "
                                   "e.ename,koef,e.id,koltip;"));
}

double RoundedRowNeed(double quantity, const jet::Value& rule) {
    const int value = rule.isNull() ? 0 : rule.toInt();
    if (value == 1) {
        // Binary noise (10 × 0.3 is 3.0000000000000004) is no fraction of a unit.
        return std::ceil(jet::RoundHalfEven(quantity, 9));
    }
    return RoundByRule(quantity, RowDecimals(value));
}

QStringList ComputeOrderNeeds(jet::Database& database, std::int32_t storeId, const QDate& today) {
    const bool seasonal = SeasonalLossesOn(database);
    std::map<std::int32_t, ProductNeed> needs;
    QStringList leftOut;
    {
        jet::Recordset rows = database.OpenRecordset(QStringLiteral("select * from itogoAvtoZZ"),
                                                     jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const std::int32_t productId = rows.value(QStringLiteral("pid")).toInt();
            const QString name = rows.value(QStringLiteral("pname")).toString();
            const jet::Value koef = rows.value(QStringLiteral("koef"));
            const auto factor =
                static_cast<std::int32_t>(koef.isNull() ? 0 : jet::RoundHalfEven(koef.toDouble()));
            if (factor == 0) {
                if (!leftOut.contains(name)) {
                    leftOut << name;
                }
                continue;
            }
            double perEater = rows.value(QStringLiteral("kol")).toDouble();
            if (seasonal) {
                perEater = ApplySeasonLoss(database, today, productId, perEater);
            }
            const double quantity =
                rows.value(QStringLiteral("koltip")).toDouble() * perEater / factor;
            ProductNeed& need = needs[productId];
            need.name = name;
            need.factor = factor;
            need.unitId = rows.value(QStringLiteral("eid")).toInt();
            need.quantity += RoundedRowNeed(quantity, rows.value(QStringLiteral("prule")));
        }
    }
    for (const auto& [productId, need] : needs) {
        database.Execute(QStringLiteral("INSERT INTO VREM_TAB_KOL (pid, pname, kol, koef, eid, "
                                        "idss_verm) VALUES (?,?,?,?,?,?)"),
                         {productId, need.name, need.quantity, need.factor, need.unitId, storeId});
    }
    return leftOut;
}

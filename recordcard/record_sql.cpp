/*
 * Builds the text of the select statements behind the record card and runs none of them.
 * BuildRecordSql chooses by mode: a few modes have a statement written out, while the others go
 * through StandardSql, which takes table and key names from the registry. The queries on a
 * menu-requirement cell share MealCondition, so BuildRecordSql and RequirementCellRowsSql narrow a
 * cell by meal in the same way.
 */
#include "recordcard/record_sql.h"

#include "common/ref_mode.h"
#include "common/table_registry.h"

namespace {

// "SeLECT * FROM t WHERE ((t.key)=id);" of the registry entry of `entry`.
QString StandardSql(int entry, std::int32_t recordId,
                    const QString& select = QStringLiteral("SeLECT * FROM ")) {
    // `entry` indexes the registry unchecked, so the caller must keep it in range. With table T,
    // key K and id 7 the result is "SeLECT * FROM T WHERE ((T.K)=7);".
    const QString& table = ProgramTables().tableName[entry];
    return select + table + QStringLiteral(" WHERE ((") + table + QLatin1Char('.') +
           ProgramTables().keyField[entry] + QStringLiteral(")=") + QString::number(recordId) +
           QStringLiteral(");");
}

// The text starts with " and ", so it can only follow a condition that is already there.
QString MealCondition(const RequirementCell& cell) {
    return !cell.byDishCategory ? QStringLiteral(" and id_eating=") + QString::number(cell.mealId)
                                : QString();
}

}  // namespace

QString BuildRecordSql(int mode, std::int32_t recordId, const RequirementCell& cell) {
    // This must come before the switch, because the default branch uses `mode` as a registry
    // index.
    if (mode < 0 || mode > kLastMode) {
        return {};
    }
    switch (mode) {
        case ref_mode::Dishes:
            // The id is matched against the key of the TechCards entry, not one of a Dishes entry.
            return StandardSql(ref_mode::TechCards, recordId, QStringLiteral("SELECT * FROM "));
        case ref_mode::Norms:
            return QStringLiteral("SeLECT * FROM ") + ProgramTables().tableName[ref_mode::Norms] +
                   QStringLiteral(" WHERE ((") + ProgramTables().tableName[ref_mode::Norms] +
                   QStringLiteral(".id)=") + QString::number(recordId) + QStringLiteral(");");
        case ref_mode::DayMenus:
            // Like the receipt, write-off and order cases below, this queries the table of lines,
            // so `recordId` has to be the id of a line.
            return StandardSql(ref_mode::DayMenuLines, recordId);
        case ref_mode::Receipts:
            return StandardSql(ref_mode::Stock, recordId);
        case ref_mode::WriteOffs:
            return StandardSql(ref_mode::WriteOffLines, recordId, QStringLiteral("SELECT * FROM "));
        case ref_mode::Orders:
            return StandardSql(ref_mode::OrderLines, recordId);
        case ref_mode::PrintParameters:
            // One fixed row holds the parameters, so `recordId` plays no part.
            return QStringLiteral("SeLECT * FROM INF WHERE idlu=1;");
        case ref_mode::RequirementOutputs:
            return QStringLiteral("SeLECT * FROM menutr_point1 WHERE id_type_eating=") +
                   QString::number(cell.eaterTypeId) + QStringLiteral(" and id_card=") +
                   QString::number(cell.cardId) + MealCondition(cell) +
                   QStringLiteral(" and idm1=") + QString::number(cell.workingId) +
                   QStringLiteral(";");
        case ref_mode::RequirementQuantities:
            if (cell.eaterTypeId != 0) {
                return QStringLiteral(
                           "SeLECT kol as k, kolv as kv,kolN as n, kolNv as nv FROM menutr_point1 "
                           "WHERE id_type_eating=") +
                       QString::number(cell.eaterTypeId) + QStringLiteral(" and id_card=") +
                       QString::number(cell.cardId) + MealCondition(cell) +
                       QStringLiteral(" and id_product=") + QString::number(cell.productId) +
                       QStringLiteral(" and idm1=") + QString::number(cell.workingId) +
                       QStringLiteral(";");
            }
            // Without a type of eaters the lines are summed under the same aliases k, kv, n and
            // nv. With no GROUP BY, one row comes back even when no line matches, and its sums are
            // null.
            return QStringLiteral(
                       "SeLECT sum(kol) as k,sum(kolv) as kv,sum(kolN) as n,sum(kolNv) as nv FROM "
                       "menutr_point1 WHERE id_card=") +
                   QString::number(cell.cardId) + MealCondition(cell) +
                   QStringLiteral(" and id_product=") + QString::number(cell.productId) +
                   QStringLiteral(" and idm1=") + QString::number(cell.workingId) +
                   QStringLiteral(" ;");
        default:
            return StandardSql(mode, recordId);
    }
}

QString RequirementCellRowsSql(const RequirementCell& cell) {
    // The two join conditions open the WHERE, so each later part can begin with " and ".
    QString sql = QStringLiteral(
        "SeLECT * FROM menutr_point1, products,ed_izmer WHERE products.id=menutr_point1.id_product "
        "and ed_izmer.id=products.id_ed_izmer");
    if (cell.eaterTypeId != 0) {
        sql += QStringLiteral(" and id_type_eating=") + QString::number(cell.eaterTypeId);
    }
    sql += QStringLiteral(" and id_card=") + QString::number(cell.cardId) + MealCondition(cell) +
           QStringLiteral(" and id_product=") + QString::number(cell.productId) +
           QStringLiteral(" and idm1=") + QString::number(cell.workingId) +
           QStringLiteral(" order by IDMP1;");
    return sql;
}

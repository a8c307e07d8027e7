#include "calc/requirement_lines.h"

#include "calc/sql_values.h"

QString RequirementDishLinesSql(const RequirementDishLines& lines) {
    return (lines.workingCopy ? QStringLiteral("menutr_point1 where idm1=")
                              : QStringLiteral("menutr_point where idm=")) +
           SqlId(lines.requirementId) + QStringLiteral(" and id_card= ") + SqlId(lines.cardId) +
           QStringLiteral(" and id_type_eating=") + SqlId(lines.typeEatingId);
}

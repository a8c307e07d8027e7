#include "platform/jet/translator.h"

#include "platform/jet/sql_parser.h"

namespace jet::detail {

Statement Translate(const QString& jetSql, const FieldTypeLookup& fieldTypes,
                    const FieldOrderLookup& fieldOrder) {
    return SqlParser(jetSql, fieldTypes, fieldOrder).ParseStatement();
}

}  // namespace jet::detail

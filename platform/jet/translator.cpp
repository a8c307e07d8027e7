#include "platform/jet/translator.h"

#include "platform/jet/sql_parser.h"

namespace jet::detail {

Statement Translate(const QString& jetSql, const FieldTypeLookup& fieldTypes) {
    return SqlParser(jetSql, fieldTypes).ParseStatement();
}

}  // namespace jet::detail

#include "common/menu_type_names.h"

QString MenuTypeNameSql(const QString& nameColumn) {
    return nameColumn +
           QStringLiteral(
               " & iif(isnull(sezon) or sezon=0,\"\", iif(sezon=1,\" (осенне-зимний)\","
               "iif(sezon=2,\" (весенне-летний)\",iif(sezon=3,\" (весенний)\", iif(sezon=4,\" "
               "(летний)\", iif(sezon=5,\" (зимний)\", iif(sezon=6,\" (осенний)\", "
               "iif(sezon=7,\" (зимне-весенний)\",\" (летне-осенний)\"))))))))");
}

#include "refedit/norms_bulk_deletion.h"

void DeleteNormsOfEaterType(jet::Database& database, std::int32_t eaterType) {
    jet::Transaction transaction(database);
    database.Execute(QStringLiteral("delete from NORMS_POINT where id_norms in (select id from "
                                    "norms where id_type_eating=?)"),
                     {jet::Value(eaterType)}, jet::ExecuteOption::FailOnError);
    database.Execute(QStringLiteral("delete from norms where id_type_eating=?"),
                     {jet::Value(eaterType)}, jet::ExecuteOption::FailOnError);
    transaction.Commit();
}

#include "db/user_passwords.h"

#include "db/schema_messages.h"
#include "platform/crypto/password_hash.h"
#include "platform/jet/recordset.h"
#include "platform/jet/tabledefs.h"

namespace {

const QString kUsers = QStringLiteral("USERS");
const QString kPassword = QStringLiteral("PSSW");

// PSSW takes the width of a hash through a copy, since a field's width is fixed when it is made.
void WidenPasswordField(jet::Database& database, const jet::FieldDef& field) {
    const QString copy = kPassword + u'2';
    jet::TableDefs& tables = database.tableDefs();
    if (const auto table = tables.find(kUsers); table && table->field(copy)) {
        tables.DropField(kUsers, copy);
    }
    tables.AppendField(
        kUsers, jet::FieldDef{copy, jet::dbText, crypto::kPasswordHashLength, field.attributes});
    database.Execute(QStringLiteral("UPDATE [USERS] SET [PSSW2] = [PSSW]"));
    tables.DropField(kUsers, field.name);
    tables.RenameField(kUsers, copy, kPassword);
}

void HashClearPasswords(jet::Database& database) {
    jet::Recordset users = database.OpenRecordset(QStringLiteral("select IDU, PSSW from USERS"));
    for (; !users.EOF_(); users.MoveNext()) {
        const QString stored = users.value(kPassword).toString();
        if (stored.isEmpty() || crypto::IsPasswordHash(stored)) {
            continue;
        }
        users.Edit();
        users.setValue(kPassword, jet::Value(crypto::HashPassword(stored)));
        users.Update();
    }
}

}  // namespace

bool HashUserPasswords(jet::Database& database) {
    try {
        const std::optional<jet::TableDef> table = database.tableDefs().find(kUsers);
        const jet::FieldDef* field = table ? table->field(kPassword) : nullptr;
        if (field == nullptr || field->type != jet::dbText) {
            return true;
        }
        jet::Transaction transaction(database);
        if (field->size < crypto::kPasswordHashLength) {
            WidenPasswordField(database, *field);
        }
        HashClearPasswords(database);
        transaction.Commit();
    } catch (const std::exception& error) {
        ShowTableUpdateFailed(kUsers, error);
        return false;
    }
    return true;
}

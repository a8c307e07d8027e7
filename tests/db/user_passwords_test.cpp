#include "platform/crypto/password_hash.h"
#include "tests/db/database_fixture.h"

class UserPasswordsTest : public DatabaseTest {};

// A file of an earlier version keeps its users' passwords in clear in a field too narrow for a
// hash: its first open widens the field and hashes them; later opens leave the hashes be.
TEST_F(UserPasswordsTest, FirstOpenWidensTheFieldAndHashesClearPasswords) {
    const QString path = MakeDatabase();
    {
        std::unique_ptr<jet::Database> database = Open(path);
        jet::TableDefs& tables = database->tableDefs();
        tables.DropField("USERS", "PSSW");
        tables.AppendField("USERS", {"PSSW", jet::dbText, 15, 2});
        for (const char* values :
             {"1, 'Первый', 0, 'adm'", "2, 'Второй', 1, ''", "3, 'Третий', 2, Null"}) {
            database->Execute(
                QStringLiteral("INSERT INTO USERS (IDU, NAIM, ROLE, PSSW) VALUES (%1)")
                    .arg(QString::fromUtf8(values)));
        }
    }
    ASSERT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    EXPECT_EQ(messages(), QStringList());
    QString first;
    {
        std::unique_ptr<jet::Database> database = Open(path);
        EXPECT_EQ(database->tableDefs().find("USERS")->field("PSSW")->size,
                  crypto::kPasswordHashLength);
        first = Lookup(*database, "select PSSW from USERS where IDU=1", "PSSW").toString();
        EXPECT_TRUE(crypto::IsPasswordHash(first));
        EXPECT_TRUE(crypto::PasswordMatches(first, "adm"));
        EXPECT_EQ(Lookup(*database, "select PSSW from USERS where IDU=2", "PSSW").toString(), "");
        EXPECT_TRUE(Lookup(*database, "select PSSW from USERS where IDU=3", "PSSW").isNull());
    }
    ASSERT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    std::unique_ptr<jet::Database> database = Open(path);
    EXPECT_EQ(Lookup(*database, "select PSSW from USERS where IDU=1", "PSSW").toString(), first);
}

#include "common/credentials.h"

#include <gtest/gtest.h>

#include "platform/crypto/secret_store.h"
#include "platform/settings/settings.h"
#include "tests/support/test_environment.h"

namespace {

class CredentialsTest : public ProgramFolderTest {
protected:
    static QString Sealed(const char* key) {
        return settings::ReadSettingText(QString::fromLatin1(settings::kSettingsSection),
                                         QString::fromUtf8(key));
    }
};

// Without a secret store the password lies sealed in the settings, never in clear, and reads
// back; an empty password leaves nothing to open.
TEST_F(CredentialsTest, WithoutASecretStoreThePasswordIsSealedInTheSettings) {
    ASSERT_FALSE(secrets::StoreAvailable());
    ASSERT_TRUE(WriteCredential(QStringLiteral("SenderPassword"), QStringLiteral("пароль-2")));
    EXPECT_FALSE(Sealed("SenderPassword").isEmpty());
    EXPECT_FALSE(Sealed("SenderPassword").contains(QStringLiteral("пароль")));
    EXPECT_EQ(ReadCredential(QStringLiteral("SenderPassword")), QStringLiteral("пароль-2"));
    ASSERT_TRUE(WriteCredential(QStringLiteral("SenderPassword"), QString()));
    EXPECT_EQ(ReadCredential(QStringLiteral("SenderPassword")), QString());
}

// A session whose D-Bus address leads nowhere has no store to ask: the job ends with the
// store's failure instead of waiting, and the passwords fall back to the sealed settings value.
TEST_F(CredentialsTest, AnUnreachableSecretServiceFallsBackToTheSettings) {
    qunsetenv("NUTRICON_SECRET_STORE");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + scratchPath("no-bus").toUtf8());
    EXPECT_FALSE(secrets::ReadSecret(QStringLiteral("Пароль")).has_value());
    EXPECT_FALSE(secrets::StoreAvailable());
    EXPECT_FALSE(secrets::StoreAbsenceReason().isEmpty());
    qputenv("NUTRICON_SECRET_STORE", "settings");

    ASSERT_TRUE(WriteCredential(QStringLiteral("Пароль"), QStringLiteral("веб-пароль")));
    EXPECT_EQ(DecryptCredential(Sealed("Пароль")), QStringLiteral("веб-пароль"));
}

}  // namespace

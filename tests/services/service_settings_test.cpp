/*
 * Tests how the stored service settings are read: the defaults, the port's range, the sealed
 * password and the message about a value that is not set. Values are written as plain text through
 * the general settings functions and read back through the typed ones.
 */
#include "services/service_settings.h"

#include "common/credentials.h"
#include "common/message_box.h"
#include "platform/settings/settings.h"
#include "tests/support/test_environment.h"

namespace {

class ServiceSettingsTest : public ProgramFolderTest {
protected:
    static void Store(const char* key, const QString& value) {
        settings::WriteSetting(QString::fromLatin1(settings::kSettingsSection),
                               QString::fromUtf8(key), value);
    }
};

TEST_F(ServiceSettingsTest, DefaultsAreOnlyThePortAndTheToolPath) {
    EXPECT_EQ(services::SmtpPort(), 465);
    EXPECT_EQ(services::RemoteToolPath(), QStringLiteral("/usr/bin/anydesk"));
    // Each of these has no default, so an empty string means "not set" to the callers.
    for (const QString& value :
         {services::SupportPhone(), services::SupportEmail(), services::RemoteToolUrl(),
          services::RemoteToolSha256(), services::SmtpServer(), services::SenderMailbox(),
          services::SenderPassword()}) {
        EXPECT_TRUE(value.isEmpty());
    }
}

TEST_F(ServiceSettingsTest, APortOutsideItsRangeIsNoPort) {
    // Zero stands for "no port". 65535 is the highest port number, so 65536 gives 0, as a word
    // does; spaces around a number are ignored.
    for (const auto& [text, port] :
         {std::pair{"587", 587}, std::pair{" 25 ", 25}, std::pair{"0", 0}, std::pair{"65536", 0},
          std::pair{"smtp", 0}}) {
        Store(services::kSmtpPortKey, QString::fromLatin1(text));
        EXPECT_EQ(services::SmtpPort(), port) << text;
    }
}

TEST_F(ServiceSettingsTest, SenderPasswordIsKeptSealed) {
    const std::optional<QString> sealed = EncryptCredential(QStringLiteral("пароль-1"));
    // The sealed value is optional, so this has to hold before it is dereferenced below.
    ASSERT_TRUE(sealed);
    Store(services::kSenderPasswordKey, *sealed);
    EXPECT_EQ(services::SenderPassword(), QStringLiteral("пароль-1"));
    // Reads the raw setting, past the unsealing, to show that the word is not stored in clear.
    EXPECT_FALSE(settings::ReadSettingText(QString::fromLatin1(settings::kSettingsSection),
                                           QString::fromUtf8(services::kSenderPasswordKey))
                     .contains(QStringLiteral("пароль")));

    // A value typed into the file in clear is no password.
    Store(services::kSenderPasswordKey, QStringLiteral("пароль-1"));
    EXPECT_TRUE(services::SenderPassword().isEmpty());
}

TEST_F(ServiceSettingsTest, AMissingValueIsNamedToTheUser) {
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scoped(presenter);
    EXPECT_TRUE(services::RequireSetting(QStringLiteral("x"), services::kSmtpServerKey));
    EXPECT_FALSE(services::RequireSetting(QString(), services::kSmtpServerKey));
    // Two calls but one message: a value that is present passes silently, an empty one returns
    // false and names its key.
    ASSERT_EQ(presenter.texts().size(), 1);
    EXPECT_EQ(presenter.texts().first(),
              QStringLiteral("Не задан параметр \"SmtpServer\" в настройках программы."));
}

}  // namespace

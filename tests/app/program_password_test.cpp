#include "app/program_password.h"
#include "platform/crypto/password_hash.h"
#include "platform/settings/settings.h"
#include "tests/app/window_helpers.h"
#include "tests/support/test_environment.h"

class ProgramPasswordTest : public ProgramFolderTest {
protected:
    static QString Stored() { return settings::ReadSettingText("User", "Passw"); }
};

TEST_F(ProgramPasswordTest, PasswordIsKeptAsAHashAndCheckedTrimmedAndCaseSensitive) {
    EXPECT_FALSE(IsProgramPasswordSet());
    SetProgramPassword("  Секрет1 ");
    EXPECT_TRUE(IsProgramPasswordSet());
    EXPECT_TRUE(crypto::IsPasswordHash(Stored()));
    EXPECT_FALSE(Stored().contains("Секрет1"));
    EXPECT_TRUE(CheckProgramPassword("Секрет1"));
    EXPECT_TRUE(CheckProgramPassword(" Секрет1  "));
    EXPECT_FALSE(CheckProgramPassword("секрет1"));
    EXPECT_FALSE(CheckProgramPassword(""));

    // Two hashes of one password differ: each carries its own salt.
    const QString first = Stored();
    SetProgramPassword("Секрет1");
    EXPECT_NE(Stored(), first);

    SetProgramPassword("   ");
    EXPECT_FALSE(IsProgramPasswordSet());
    EXPECT_TRUE(CheckProgramPassword(""));
}

TEST_F(ProgramPasswordTest, ClearTextOfAnEarlierVersionIsReplacedByItsHashOnceAccepted) {
    settings::WriteSetting("User", "Passw", "qwerty");
    EXPECT_FALSE(CheckProgramPassword("Qwerty"));
    EXPECT_EQ(Stored(), "qwerty");
    EXPECT_TRUE(CheckProgramPassword(" qwerty "));
    EXPECT_TRUE(crypto::IsPasswordHash(Stored()));
    EXPECT_TRUE(CheckProgramPassword("qwerty"));
    EXPECT_FALSE(crypto::PasswordMatches(Stored(), "qwert"));
    EXPECT_TRUE(crypto::PasswordMatches("", ""));
    EXPECT_FALSE(crypto::PasswordMatches("", "x"));
}

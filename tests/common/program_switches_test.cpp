#include "common/program_switches.h"

#include <gtest/gtest.h>

#include "platform/settings/settings.h"
#include "tests/common/working_database_fixture.h"

namespace {

class ProgramSwitchesTest : public WorkingDatabaseTest {};

// One reading of the rounding precision serves start-up, the settings window and the rules.
TEST_F(ProgramSwitchesTest, RoundingDigitsAreReadByOneRule) {
    settings::DeleteSetting("Settings", "tochOkrugl");
    EXPECT_EQ(StoredRoundingDigits(), 3);
    const std::pair<const char*, int> cases[] = {
        {"2", 2},   {"2.5", 2},  {"3.5", 4},  {"4.5", 4},  {"4,5", 4},  {"4x", 4},
        {"0", 0},   {"10", 10},  {"abc", 3},  {"", 3},     {"-1", 3},   {"70000", 3},
    };
    for (const auto& [stored, digits] : cases) {
        ASSERT_TRUE(settings::WriteSetting("Settings", "tochOkrugl", stored));
        EXPECT_EQ(StoredRoundingDigits(), digits) << stored;
    }
}

// A yes/no switch reads true however it was stored as true, and false when it cannot be read.
TEST_F(ProgramSwitchesTest, InfSwitchesAndNumbersHaveOneTruthRule) {
    Run({"CREATE TABLE INF ([VestSkl] BIT, [norms] LONG, [Sezonnost] STRING(5), [5week] STRING(5))",
         "INSERT INTO INF (VestSkl, norms, Sezonnost, [5week]) VALUES (1, -1, '0', '4.5')"});
    EXPECT_TRUE(InfSwitch("VestSkl"));
    EXPECT_TRUE(InfSwitch("norms"));
    EXPECT_FALSE(InfSwitch("Sezonnost"));
    EXPECT_FALSE(InfSwitch("NoSuchField"));
    EXPECT_EQ(InfNumber("5week", 0), 4);
    EXPECT_EQ(InfNumber("norms", 0), -1);
    EXPECT_EQ(InfNumber("NoSuchField", 7), 7);
    Run({"UPDATE INF SET [5week] = 'пять'"});
    EXPECT_EQ(InfNumber("5week", 0), 0);
    Run({"DELETE FROM INF"});
    EXPECT_FALSE(InfSwitch("VestSkl"));
    EXPECT_EQ(InfNumber("5week", 2), 2);
    CloseAppDatabase();
    EXPECT_FALSE(InfSwitch("VestSkl"));
    EXPECT_EQ(InfNumber("5week", 2), 2);
}

}  // namespace

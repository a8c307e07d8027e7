#include "common/program_switches.h"

#include <gtest/gtest.h>

#include "common/app_database.h"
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
    // A number past the range of a double, as a hand-edited file may hold, counts as none.
    ASSERT_TRUE(settings::WriteSetting("Settings", "tochOkrugl", QString(400, u'9')));
    EXPECT_EQ(StoredRoundingDigits(), 3);
}

// The journals' per-user copy of the precision follows the same rule, and says when it has
// none so that each journal keeps its own default.
TEST_F(ProgramSwitchesTest, UserRoundingDigitsFollowTheSameRule) {
    settings::DeleteSetting("User", "tochOkrugl");
    EXPECT_EQ(UserRoundingDigits(), std::nullopt);
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"2", 2}, {"4,5", 4}, {"4x", 4}, {"0", 0}, {"abc", std::nullopt}, {"11", std::nullopt},
    };
    for (const auto& [stored, digits] : cases) {
        ASSERT_TRUE(settings::WriteSetting("User", "tochOkrugl", stored));
        EXPECT_EQ(UserRoundingDigits(), digits) << stored;
    }
}

TEST_F(ProgramSwitchesTest, NormsEditionIsReadFromTheInfRow) {
    Run({"CREATE TABLE INF ([IDLU] LONG, [NewSanpin] LONG, [appMajor] LONG)",
         "INSERT INTO INF (IDLU, NewSanpin) VALUES (1, 4)"});
    EXPECT_EQ(StoredNormsEdition(), 4);
    EXPECT_EQ(StoredNormsEdition(AppDatabase()), 4);
    EXPECT_FALSE(ProgramVersionStored(AppDatabase()));
    ASSERT_TRUE(InfField("NewSanpin").has_value());
    EXPECT_FALSE(InfField("NoSuchField").has_value());
    Run({"UPDATE INF SET NewSanpin = Null, appMajor = 13"});
    EXPECT_EQ(StoredNormsEdition(), 0);
    EXPECT_TRUE(ProgramVersionStored(AppDatabase()));
    CloseAppDatabase();
    EXPECT_EQ(StoredNormsEdition(), 0);
    EXPECT_FALSE(InfField("NewSanpin").has_value());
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

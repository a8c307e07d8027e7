/*
 * Checks how the assistant window's placement and its start-up flag come through the settings
 * store. A test writes raw text under the setting keys, or calls the save function, then loads and
 * compares the result. Both ways use the same Browser keys, so a value left by an earlier step is
 * seen by the next load. Unusable text falls back field by field.
 */
#include "services/assistant_placement.h"

#include "platform/settings/settings.h"
#include "tests/support/test_environment.h"

namespace {

using services::AssistantPlacement;

class AssistantPlacementTest : public ProgramFolderTest {
protected:
    static void Store(const char* key, const QString& value) {
        settings::WriteSetting(QString::fromLatin1(settings::kSettingsSection), QLatin1String(key),
                               value);
    }
    static QString Stored(const char* section, const char* key) {
        return settings::ReadSettingText(QLatin1String(section), QLatin1String(key));
    }
};

// Left may reach 15000 - 400 = 14600 and top 9000 - 400 = 8600; one twip more gives 0. A width of
// 300 or 15001 becomes 14600, yet 15000 itself is kept. A comma works as the decimal mark, so
// 250,5 loads as 250.5.
TEST_F(AssistantPlacementTest, StoredValuesAreKeptInsideTheMainClientArea) {
    struct Case {
        const char* state;
        const char* left;
        const char* top;
        const char* width;
        const char* height;
        AssistantPlacement expected;
    };
    // A client area of 15000 by 9000 twips; "" leaves the value absent.
    const Case cases[] = {
        {"", "", "", "", "", {0, 0, 0, 11000, 6500}},
        {"2", "1200", "300", "8000", "5000", {2, 1200, 300, 8000, 5000}},
        {"1", "14601", "8601", "300", "399", {0, 0, 0, 14600, 8600}},
        {"0", "-5", "-1", "15001", "9001", {0, 0, 0, 14600, 8600}},
        {"0", "14600", "8600", "15000", "9000", {0, 14600, 8600, 15000, 9000}},
        // Not numbers: the defaults stay.
        {"x", "abc", "1,5e", "wide", "?", {0, 0, 0, 11000, 6500}},
        {"0", "250,5", "", "", "", {0, 250.5, 0, 11000, 6500}},
    };
    for (const Case& c : cases) {
        for (const auto& [key, value] :
             {std::pair{"BrowserState", c.state}, std::pair{"BrowserLeft", c.left},
              std::pair{"BrowserTop", c.top}, std::pair{"BrowserWidth", c.width},
              std::pair{"BrowserHeight", c.height}}) {
            // Settings outlive a table row, so an empty cell has to delete its key; otherwise the
            // row would load the value of the row before.
            if (*value == '\0') {
                settings::DeleteSetting(QString::fromLatin1(settings::kSettingsSection),
                                        QLatin1String(key));
            } else {
                Store(key, QString::fromUtf8(value));
            }
        }
        const AssistantPlacement placement = services::LoadAssistantPlacement(15000, 9000);
        SCOPED_TRACE(std::string(c.left) + " " + c.width);
        EXPECT_EQ(placement.state, c.expected.state);
        EXPECT_DOUBLE_EQ(placement.left, c.expected.left);
        EXPECT_DOUBLE_EQ(placement.top, c.expected.top);
        EXPECT_DOUBLE_EQ(placement.width, c.expected.width);
        EXPECT_DOUBLE_EQ(placement.height, c.expected.height);
    }
}

// The second save leaves the first rectangle in place and drops its own 2000 by 300. The stored
// state is 1, but loading turns it into 0.
TEST_F(AssistantPlacementTest, AMinimisedWindowKeepsTheRectangleSavedBefore) {
    services::SaveAssistantPlacement({0, 100, 200, 9000, 5000});
    services::SaveAssistantPlacement({services::kMinimisedState, 0, 0, 2000, 300});

    EXPECT_EQ(Stored(settings::kSettingsSection, "BrowserState"), QStringLiteral("1"));
    EXPECT_EQ(Stored(settings::kSettingsSection, "BrowserWidth"), QStringLiteral("9000"));
    const AssistantPlacement next = services::LoadAssistantPlacement(15000, 9000);
    EXPECT_EQ(next.state, 0);
    EXPECT_DOUBLE_EQ(next.left, 100);
    EXPECT_DOUBLE_EQ(next.height, 5000);
}

// The first read has a side effect: with the key absent it returns true and writes 1. Both 0 and
// the text yes read as false.
TEST_F(AssistantPlacementTest, StartUpChoiceIsStoredAsOneWhenAbsent) {
    EXPECT_TRUE(services::AssistantOpensAtStart());
    EXPECT_EQ(Stored(settings::kUserSection, "IsOurHelp"), QStringLiteral("1"));
    services::SetAssistantOpensAtStart(false);
    EXPECT_FALSE(services::AssistantOpensAtStart());
    EXPECT_EQ(Stored(settings::kUserSection, "IsOurHelp"), QStringLiteral("0"));
    settings::WriteSetting(QString::fromLatin1(settings::kUserSection), QStringLiteral("IsOurHelp"),
                           QStringLiteral("yes"));
    EXPECT_FALSE(services::AssistantOpensAtStart());
}

}  // namespace

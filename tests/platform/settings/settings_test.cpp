#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "tests/support/test_environment.h"

using namespace settings;

class SettingsTest : public ProgramFolderTest {};

TEST_F(SettingsTest, ReadsDefaultsAndWrittenValuesWithSectionAndKeyInAnyCase) {
    EXPECT_EQ(ReadSettingInt("Settings", "tochOkrugl", 3), 3);
    EXPECT_EQ(ReadSettingText("User", "DB", "nutk.mdb"), "nutk.mdb");

    WriteSetting("user", "DB", "/data/nutk2.mdb");
    WriteSetting("Settings", "tochOkrugl", 2);
    EXPECT_EQ(ReadSettingText("User", "DB"), "/data/nutk2.mdb");
    EXPECT_EQ(ReadSettingText("USER", "db"), "/data/nutk2.mdb");
    EXPECT_EQ(ReadSettingInt("settings", "TOCHOKRUGL", 3), 2);

    // Writing under another spelling replaces the value instead of adding a second key.
    WriteSetting("User", "db", "nutk3.mdb");
    EXPECT_EQ(ReadSettingText("User", "DB"), "nutk3.mdb");
    DeleteSetting("USER", "Db");
    EXPECT_EQ(ReadSettingText("User", "DB", "нет"), "нет");

    // Text that is not a number falls back to the default for a number.
    WriteSetting("Settings", "tochOkrugl", "abc");
    EXPECT_EQ(ReadSettingInt("Settings", "tochOkrugl", 3), 3);

    // The store lives outside the program folder, in the per-user configuration.
    EXPECT_TRUE(QFileInfo::exists(SettingsFilePath()));
    EXPECT_FALSE(SettingsFilePath().startsWith(programFolder()));
}

TEST_F(SettingsTest, CyrillicValuesSurviveTheFile) {
    WriteSetting("User", "Имя", "Детский сад № 5");
    EXPECT_EQ(ReadSettingText("user", "имя"), "Детский сад № 5");
}

TEST_F(SettingsTest, ProgramFolderFollowsTheEnvironmentAndIsCreated) {
    const QString home = scratchPath("elsewhere/nutricon");
    qputenv("NUTRICON_HOME", home.toUtf8());
    EXPECT_EQ(ProgramFolder(), QDir::cleanPath(home));
    EXPECT_TRUE(QFileInfo(home).isDir());
    EXPECT_EQ(ProgramPath("Документы"), QDir::cleanPath(home) + "/Документы");

    qunsetenv("NUTRICON_HOME");
    qputenv("XDG_DATA_HOME", scratchPath("xdg").toUtf8());
    EXPECT_EQ(ProgramFolder(), QDir::cleanPath(scratchPath("xdg")) + "/nutricon");
    EXPECT_TRUE(QFileInfo(scratchPath("xdg/nutricon")).isDir());
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(SettingsTest, ShippedResourcesAreCopiedOnlyWhenMissing) {
    const QString shipped = scratchPath("shipped");
    ASSERT_TRUE(QDir().mkpath(shipped + "/Шаблоны"));
    auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(shipped + "/Шаблоны/Накладная.xltx", "shipped");
    write(shipped + "/index.htm", "page");

    ASSERT_TRUE(QDir().mkpath(programFolder() + "/Шаблоны"));
    write(programFolder() + "/Шаблоны/Накладная.xltx", "edited by the user");

    EXPECT_TRUE(InstallShippedResources(shipped));
    QFile kept(programFolder() + "/Шаблоны/Накладная.xltx");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "edited by the user");
    EXPECT_TRUE(QFileInfo::exists(programFolder() + "/index.htm"));
}

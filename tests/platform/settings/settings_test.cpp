/*
 * Runs the settings store and the program folder lookup against real files under a scratch folder.
 * The tests steer both through environment variables: NUTRICON_HOME names the folder, and once it
 * is unset the user's own data and configuration folders take over. The variables change in the
 * middle of a test, so the same read or write call reaches another file from one statement to the
 * next, and the order of the qputenv calls is part of each check.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "tests/support/test_environment.h"

using namespace settings;

class SettingsTest : public ProgramFolderTest {
protected:
    // Whether anyone but the owner may touch the settings file.
    static bool OthersMayRead() {
        // Execute bits are not in the mask. A mode of 0640 leaves ReadGroup and gives true; 0600
        // leaves nothing and gives false.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup |
                                          QFile::ReadOther | QFile::WriteOther;
        return (QFile::permissions(SettingsFilePath()) & others) != 0;
    }
};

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
    // The default is a word that was never written, so getting it back shows that the key is gone.
    EXPECT_EQ(ReadSettingText("User", "DB", "нет"), "нет");

    // Text that is not a number falls back to the default for a number.
    WriteSetting("Settings", "tochOkrugl", "abc");
    EXPECT_EQ(ReadSettingInt("Settings", "tochOkrugl", 3), 3);

}

TEST_F(SettingsTest, EachProgramFolderHoldsItsOwnOwnerOnlySettings) {
    ASSERT_TRUE(WriteSetting("User", "DB", "/first/nutk.mdb"));
    EXPECT_EQ(SettingsFilePath(), QDir::cleanPath(programFolder()) + "/nutricon.ini");
    EXPECT_FALSE(OthersMayRead());

    // A new folder starts with no settings and leaves the first folder's alone.
    const QString second = scratchPath("second");
    qputenv("NUTRICON_HOME", second.toUtf8());
    EXPECT_EQ(ReadSettingText("User", "DB", "нет"), "нет");
    ASSERT_TRUE(WriteSetting("User", "DB", "/second/nutk.mdb"));
    EXPECT_TRUE(SettingsFilePath().startsWith(second));
    // Going back must bring the first value again: the path has to follow the variable at each
    // call, not stay as it was first worked out.
    qputenv("NUTRICON_HOME", programFolder().toUtf8());
    EXPECT_EQ(ReadSettingText("User", "DB"), "/first/nutk.mdb");

    // Without a program folder of its own the store is in the user's configuration folder.
    qunsetenv("NUTRICON_HOME");
    EXPECT_FALSE(SettingsFilePath().startsWith(programFolder()));
    EXPECT_EQ(ReadSettingText("User", "DB", "нет"), "нет");
    ASSERT_TRUE(WriteSetting("User", "DB", "/xdg/nutk.mdb"));
    EXPECT_FALSE(OthersMayRead());
}

TEST_F(SettingsTest, AWriteThatCannotReachTheFileSaysSo) {
    // A program folder that is a file: the store beside it cannot be made.
    const QString blocked = scratchPath("blocked");
    QFile(blocked).open(QIODevice::WriteOnly);
    // A folder cannot be made beneath a regular file, whatever rights the user running the tests
    // has.
    qputenv("NUTRICON_HOME", (blocked + "/inner").toUtf8());
    EXPECT_FALSE(WriteSetting("User", "DB", "/x/nutk.mdb"));
    EXPECT_EQ(ReadSettingText("User", "DB", "нет"), "нет");
}

TEST_F(SettingsTest, CyrillicValuesSurviveTheFile) {
    WriteSetting("User", "Имя", "Детский сад № 5");
    // Read in lower case on purpose: ignoring case has to work for Cyrillic keys as well as Latin
    // ones.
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
    // The variable belongs to the process and would redirect later tests run in it.
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(SettingsTest, ShippedResourcesAreCopiedOnlyWhenMissing) {
    const QString shipped = scratchPath("shipped");
    ASSERT_TRUE(QDir().mkpath(shipped + "/Шаблоны"));
    // ASSERT_TRUE returns from the lambda, not from the test, and needs a function that returns
    // void.
    auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(shipped + "/Шаблоны/Накладная.xltx", "shipped");
    write(shipped + "/index.htm", "page");

    ASSERT_TRUE(QDir().mkpath(programFolder() + "/Шаблоны"));
    // The same relative path as a shipped file but with other text, so that a copy made over it
    // would show in the contents.
    write(programFolder() + "/Шаблоны/Накладная.xltx", "edited by the user");

    EXPECT_TRUE(InstallShippedResources(shipped));
    QFile kept(programFolder() + "/Шаблоны/Накладная.xltx");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "edited by the user");
    EXPECT_TRUE(QFileInfo::exists(programFolder() + "/index.htm"));
}

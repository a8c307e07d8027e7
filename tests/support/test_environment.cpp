/*
 * Gives each test its own NUTRICON_HOME and INI settings path inside the fixture's temporary
 * directory, then clears the variable at teardown, so code that reads them works on scratch data.
 */
#include "tests/support/test_environment.h"

#include <QDir>
#include <QSettings>

#include "platform/settings/settings.h"

void ProgramFolderTest::SetUp() {
    ASSERT_TRUE(temporary_.isValid());
    QDir(temporary_.path()).mkpath(QStringLiteral("home"));
    QDir(temporary_.path()).mkpath(QStringLiteral("config"));
    qputenv("NUTRICON_HOME", programFolder().toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratchPath("config"));
}

void ProgramFolderTest::TearDown() { qunsetenv("NUTRICON_HOME"); }

QString ProgramFolderTest::programFolder() const { return temporary_.filePath("home"); }

QString ProgramFolderTest::scratchPath(const QString& name) const {
    return temporary_.filePath(name);
}

void StoreRoundingDigits(int digits) {
    // The variable is set by SetUp, so this stops the helper before it writes settings outside a
    // running fixture. A failed assertion returns from this helper only, not from the calling
    // test.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("NUTRICON_HOME"));
    ASSERT_TRUE(settings::WriteSetting(settings::kSettingsSection, QStringLiteral("tochOkrugl"),
                                       QString::number(digits)));
}

QString SourcePath(const QString& relative) {
    return QStringLiteral(NUTRICON_SOURCE_DIR "/") + relative;
}

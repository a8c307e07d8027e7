#include <gtest/gtest.h>

#include <QApplication>

#include "platform/locale/numeric_locale.h"
#include "platform/shell/open_document.h"

// Tests run inside a QApplication (on the offscreen platform under ctest) so that windows,
// fonts and the event loop behave as in the program.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The tests, and the office program they start, see only faces tools/setup installs,
    // whatever else the machine has: URW base35's, unless the registration of a paper check
    // chooses the users' own (tests/support/fonts-liberation.conf).
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE")) {
        qputenv("FONTCONFIG_FILE", NUTRICON_SOURCE_DIR "/tests/support/fonts-urw.conf");
    }
    // No test waits on a desktop secret store: passwords of outside services go to the settings.
    qputenv("NUTRICON_SECRET_STORE", "settings");
    QApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    QApplication::setApplicationName(QStringLiteral("nutricon"));
    // Nothing a test saves may start a program on the desktop.
    shell::SetDesktopOpeningEnabled(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

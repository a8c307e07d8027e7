#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "platform/jet/database.h"
#include "platform/locale/numeric_locale.h"

// Holds the database file named on the command line open until its standard input closes, so
// that a test can try to open the file from a second process.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    std::unique_ptr<jet::Database> database = jet::Database::Open(application.arguments().at(1));
    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}

#pragma once

#include <QString>

#include "common/application_title.h"

// Program-wide values that the database routines and the new-database fill share with the
// windows and with the reference-package import.

// The program's own version; a database file stores the version that last brought it up to
// date and is compared with this one when it is opened.
inline constexpr int kProgramMajor = 13;
inline constexpr int kProgramMinor = 0;
inline constexpr int kProgramRevision = 8;
// "major.minor.revision", as the update service and the about window name it.
inline QString ProgramVersionText() {
    return QStringLiteral("%1.%2.%3").arg(kProgramMajor).arg(kProgramMinor).arg(kProgramRevision);
}
inline constexpr double VersionNumber(double major, double minor, double revision) {
    return major * 1000000.0 + minor * 1000.0 + revision;
}

// Set once by start-up.

// The local assistant page, opened by the main window when the file exists.
inline QString AssistantPagePath;
// The working database file (User/DB, default nutk.mdb in the program folder).
inline QString DatabasePath;
// True once the working database is open as AppDatabase.
inline bool DatabaseOpened = false;

// Edition of the sanitary norms in force, a copy of INF.NewSanpin: 0 "СанПиН 2.4.1.2660-10",
// 1 "СанПиН 2.4.1.3049-13", 2 "СанПиН 2.4.1.3147-13", 3 "СанПиН 2.3/2.4.3590-20",
// 4 "СанПиН 2.3/2.4.3590-20 (ред. 23г)".
inline int NormsEdition = 0;
// Meal-scheme code 0..10 (the children's stay and meals), the index into NormPercents.
inline int MealScheme = 0;
// Whether a new database receives the ready plan menus of the recipe collection.
inline bool FillPlanMenu = false;

// 0 when the program starts, -1 from the moment the main window's load begins; the start-up
// repair works only once it is set.
inline int MainWindowLoaded = 0;

#pragma once

#include <QString>

#include "common/application_title.h"

// The program's version, and the program-wide values that start-up sets and the windows share.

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

// 0 when the program starts, -1 from the moment the main window's load begins; start-up and the
// new database's windows tell the start-up repair whether it is set.
inline int MainWindowLoaded = 0;

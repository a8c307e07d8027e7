#pragma once

#include <QString>

// The program's plain-text trace of what the user did, "logger" in the program folder, and the
// log of reference rows changed by a switch to a new edition of the sanitary norms,
// "logNewSanpin.txt". Both are UTF-8 text; every entry ends in LF followed by CR LF. Writing
// never fails visibly: an entry that cannot be written is lost.

// Appends "<date> (<time>): <text>" to the action log. Once the log has grown past 15 MB it
// is moved over "logger_backup"; when that copy fails the log is kept and the move is tried
// again after the next entry.
void LogAction(const QString& text);

// Appends `text` to the norms change log; with `startNew` an existing log is deleted first.
void LogNormsSwitch(const QString& text, bool startNew);

// File names of the two logs and the backup, inside the program folder.
inline constexpr const char* kActionLogFile = "logger";
inline constexpr const char* kActionLogBackupFile = "logger_backup";
inline constexpr const char* kNormsChangeLogFile = "logNewSanpin.txt";

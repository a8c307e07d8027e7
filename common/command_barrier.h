#pragma once

#include <QString>
#include <functional>

// Runs one command of a menu or window. A failure the command lets through is written to the
// action log and shown to the user (critical icon) with the command's name and the error's
// number and description (a failure of the file or the disk: its description alone), instead
// of ending the program or passing unnoticed. True when the
// command ran through.
bool RunGuarded(const QString& command, const std::function<void()>& action);
// The same with the command's name made only when a failure is told: for slots that run at
// every keystroke or row change.
bool RunGuarded(const std::function<QString()>& command, const std::function<void()>& action);

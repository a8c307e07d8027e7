#pragma once

#include <QString>
#include <functional>

// The file to save the rescue copy to, given the path of the vanished file; empty when the
// user cancelled.
using RescueCopyChooser = std::function<QString(const QString& gonePath)>;

// At the first write that fails because the working database file was deleted or moved while
// open, offers once to save a copy of the database: the open file can still be read, and the
// copy is the only way to keep the day's work. The offer is asked in the failure's own message
// box when the failing action shows one, else in a box of its own once the action has ended.
// On Yes the copy is saved where `chooseCopy` says, the program goes on working with it (the
// windows left open stay and save into it), and the user is told that the change that failed
// is not in it. Without `chooseCopy` the save
// dialog of the main window chooses, starting at the vanished file's name.
void InstallFileGoneOffer(RescueCopyChooser chooseCopy = {});

// Saves a copy of the working database, whose file was deleted or moved while open, at `copy`
// and goes on working with it, every open window with it, saying so and, when a write failed on
// the vanished file, that the change that failed (and in which window) is not in it. Failures
// are told.
void SaveRescueCopy(const QString& copy);

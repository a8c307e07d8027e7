#pragma once

#include <QString>

// Unpacks an archive (ZIP or 7z) flat into the program's "Tempp" folder: every file directly
// in Tempp, without its folders, replacing files of the same name. When Tempp already holds an
// ".xml" file, every file directly in it is deleted first (its subfolders stay). A damaged
// archive, refused entries (paths that leave the folder, links) and files that cannot be
// written are reported by message; so is an archive that unpacks past the limits of
// archives::ExtractFlat, by its name and what it does. A missing archive or a Tempp that cannot
// be made leaves Tempp as it is, without a message. False when the archive is there but was not
// unpacked: damaged, too large, or past the memory.
bool ExtractToTempp(const QString& archivePath);

// While one lives, an archive's fault is told once: a start-up or a new database looks at the
// examples several times, and the same unchanged archive is then refused again without a second
// message (not unpacked again when it was refused). The first scope made starts the record,
// its end forgets it, so a later command tells the fault anew.
class ExtractionFaultsToldOnce {
public:
    ExtractionFaultsToldOnce();
    ~ExtractionFaultsToldOnce();
    ExtractionFaultsToldOnce(const ExtractionFaultsToldOnce&) = delete;
    ExtractionFaultsToldOnce& operator=(const ExtractionFaultsToldOnce&) = delete;
};

// True the first time `message` is asked about while an ExtractionFaultsToldOnce lives, and
// always outside one: a fault of the examples folder met again in the same start-up or making
// of a database is not told twice.
bool FirstTelling(const QString& message);

// The folder archives are unpacked into.
QString TemppFolder();

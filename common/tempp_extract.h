#pragma once

#include <QString>

// Unpacks an archive (ZIP or 7z) flat into the program's "Tempp" folder: every file directly
// in Tempp, without its folders, replacing files of the same name. When Tempp already holds an
// ".xml" file, every file directly in it is deleted first (its subfolders stay). A damaged
// archive, refused entries (paths that leave the folder, links) and files that cannot be
// written are reported by message; a missing archive or a Tempp that cannot be made leaves
// Tempp as it is, without a message. False when the archive is there but could not be read.
bool ExtractToTempp(const QString& archivePath);

// The folder archives are unpacked into.
QString TemppFolder();

#pragma once

#include <QString>

// The reference packages a new database is filled from: ZIP packages in the examples folder
// "Примеры" of the program folder. Only the look-ups that tell the user what is missing are
// here; reading and importing the packages and the sample documents belong to the package
// import, which is not part of this library yet. Until it is, no package is taken as the main
// recipe collection and a new database starts with empty reference books.

// The file of the package holding the main recipe collection, or empty text. Says so with a
// critical message when the examples folder is missing or holds no ".zip" file.
QString ListRecipeCollections(bool findMain, bool checkIdealMenu);

// Whether the package holds ready plan menus. Empty text or a missing file: says
// "Файл не был найден." and answers false.
bool HasCollectionPlans(const QString& packagePath);

// Fills the open working database from the package. Empty text or a missing file: writes
// "Не заполнены справочники технологических карт." into the main window's status bar (and
// warns about a missing file) and loads nothing.
void ImportXmlReferencePackages(const QString& packagePath, const QString& editionCaption,
                                bool keepPackageValues);

// Writes the sample documents of a new database; false after its own message on failure.
bool SeedSampleDocuments();

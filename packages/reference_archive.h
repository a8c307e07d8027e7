#pragma once

#include <QString>
#include <QStringList>

#include "packages/import_progress.h"
#include "packages/xml_package.h"

// The reference archives a new database is filled from: ZIP archives in the examples folder
// "Примеры" of the program folder, each holding the products package ("Продукты" in its file
// name), sanitary-norm packages ("СанПиН") and a recipe collection ("Сборник").

// The titles of the collections a new database is filled from.
const QStringList& MainCollectionNames();

// With `findMain`: the archive whose collection is a main collection, else the first whose
// collection package cannot be read (so that reading it tells why), or empty text. Without:
// the collection titles of all archives joined by "***/". Says so with a critical message when
// the examples folder is missing or holds no ".zip" file, once while an
// ExtractionFaultsToldOnce lives. Leaves the last archive examined
// unpacked in Tempp.
QString ListRecipeCollections(bool findMain, bool checkIdealMenu);

// The collection title (`second`: the text after it) of an archive's collection package, or
// empty text when it has none that reads (then `unreadable`, when given, is set if the package
// is there but cannot be read). With `checkIdealMenu` a package whose root carries no attribute
// is refused with a warning.
QString ReadCollectionName(const QString& archivePath, bool second, bool checkIdealMenu,
                           bool* unreadable = nullptr);

// The first unpacked package in Tempp whose file name holds `keyword` and, when `edition` is
// given, whose "sanpin" element names exactly that edition; empty text when no file passes.
// `unread`, when given, gains each package with the keyword whose edition could not be read.
QString FindXmlPackage(const QString& keyword, const QString& edition = {},
                       const QString& time = {}, std::vector<packages::XmlError>* unread = nullptr);

// "Среди справочных пакетов нет санитарных норм «<edition>». <consequence>", naming each
// package of norms that could not be read and why.
QString MissingNormsMessage(const QString& edition, const QString& consequence,
                            const std::vector<packages::XmlError>& unread);

// Whether the archive's collection holds ready plan menus. Empty text or a missing file:
// says "Файл не был найден." and answers false; empty text while the examples folder is
// missing or holds no archive answers false without a word, the listing having told it.
bool HasCollectionPlans(const QString& archivePath);

// Fills the working database from the archive: the products package, the sanitary-norm
// package of the edition and the recipe collection, in this order, each in one transaction.
// Empty text or a missing file: writes "Не заполнены справочники технологических карт." into
// the main window's status bar (and warns about a missing file) and loads nothing. A missing
// sanitary-norm package of the edition is told and the others are still imported. False when
// a package could not be read (told to the user); database errors are thrown. `stayRegime`
// (the meal-scheme code) scales the norms and gives new menu types their share; the
// collection's ready plan menus come only with `fillPlans`.
bool ImportXmlReferencePackages(const QString& archivePath, const QString& editionCaption,
                                bool keepPackageValues, int stayRegime, bool fillPlans,
                                const packages::ProgressListener& progress = {});

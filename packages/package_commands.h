#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "platform/jet/database.h"

class QDialog;

// The commands of the reference packages on an open database: the move to the sanitary-norm
// edition in force ("Переход на действующий правовой акт"), the ideal-menu import
// ("Импортировать идеальное меню") and the import of technology cards from an XML file.
namespace packages {

// What the commands take from the program shell.
struct PackageCommandHost {
    // An archive copy of the open database; its path, or empty text with the reason in `error`.
    std::function<QString(jet::Database&, QString& error)> backupDatabase;
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // Shows a window modally; true when it was confirmed.
    std::function<bool(QDialog&)> showModal;
    // The file dialog of the ideal-menu archive, opened in `folder`: the chosen path, or nothing
    // when the user cancelled.
    std::function<std::optional<QString>(const QString& folder)> chooseArchive;
    // The file dialog of a technology-card XML file, likewise.
    std::function<std::optional<QString>(const QString& folder)> chooseCardFile;
};

// The day from which "СанПиН 2.3/2.4.3590-20 (ред. 23г)" applies.
inline const QDate kNormsEditionCutover{2023, 9, 1};

void SwitchNormsEdition(jet::Database& database, const PackageCommandHost& host);
// Backs the database up, lets the user pair its types of eaters with the package's, applies the
// package of the edition in force in the mapping mode and shows the change log. With
// `recordEdition` the edition in force is recorded in INF. False when it did not run to the end
// (each reason told).
bool UpdateReferencesForEdition(jet::Database& database, const PackageCommandHost& host,
                                bool recordEdition);

void ImportIdealMenuCommand(jet::Database& database, const PackageCommandHost& host);
// Imports the chosen ideal-menu archive's collection, plans included, after an archive copy of
// the database whose path it stores in INF.arhividmenu.
bool ImportIdealMenuArchive(jet::Database& database, const QString& archivePath,
                            const PackageCommandHost& host);

// Imports the technology cards of the XML file the user chooses (ImportRecipeCardFile);
// nothing when the user cancels.
void ImportRecipeCardCommand(jet::Database& database, const PackageCommandHost& host);

// Registers the commands under their menu items' names, the card import as "ImportRecipeCard",
// on AppDatabase.
void RegisterPackageCommands(PackageCommandHost host);

}  // namespace packages

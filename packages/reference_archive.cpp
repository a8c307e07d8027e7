/*
 * Unpacks one reference archive at a time into the Tempp folder, finds packages there by a keyword
 * in the file name, and either looks into the recipe collection or writes the packages into the
 * working database. Tempp is the shared state: FindXmlPackage takes no archive path and sees
 * whatever lies there, so ExtractToTempp has to run before a lookup meant for a particular
 * archive. ListRecipeCollections examines the archives through ReadCollectionName, while
 * HasCollectionPlans and ImportXmlReferencePackages take an archive path and unpack it again
 * themselves.
 */
#include "packages/reference_archive.h"

#include <QDir>
#include <QFileInfo>
#include <pugixml.hpp>

#include "common/app_database.h"
#include "common/folder_files.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/skipped_error.h"
#include "common/tempp_extract.h"
#include "packages/products_package.h"
#include "packages/recipe_collection.h"
#include "packages/sanpin_package.h"
#include "packages/xml_package.h"
#include "platform/jet/statistics.h"
#include "platform/settings/program_folder.h"

namespace {

// Names the file looked for on a line of its own.
void WarnFileNotFound(const QString& path) {
    ui::MsgBox(QStringLiteral("Файл не был найден.\n") + QDir::toNativeSeparators(path),
               ui::Icon::Warning);
}

void TellOnce(const QString& message) {
    if (FirstTelling(message)) {
        ui::MsgBox(message, ui::Icon::Critical);
    }
}

// The examples folder is missing or holds no archive: the listing has told it.
bool ExamplesHoldNoArchive() {
    const QString examples = settings::ProgramPath(QStringLiteral("Примеры"));
    // The existence test comes first, so a missing folder is not listed.
    return !QDir(examples).exists() ||
           ListFolderFiles(examples, QStringLiteral(".zip"), 1).isEmpty();
}

// Reads the collection package Tempp holds now, so the caller must have extracted its archive. An
// empty path from FindXmlPackage goes to LoadXmlFile as well, and absence takes the same failure
// route as damage.
bool LoadCollection(pugi::xml_document& document, bool reportErrors) {
    packages::XmlError error;
    if (packages::LoadXmlFile(FindXmlPackage(QStringLiteral("Сборник")), document, error)) {
        return true;
    }
    // `reportErrors` is tested before FirstTelling, so a silent load does not use up the first
    // telling of a message that a later, reporting load should show.
    if (const QString message = packages::FormatErrorMessage(error);
        reportErrors && FirstTelling(message)) {
        ui::MsgBox(message, ui::Icon::Warning);
    }
    return false;
}

}  // namespace

// ListRecipeCollections compares these titles whole and with letter case, so a package title that
// differs by one character is not a main collection.
const QStringList& MainCollectionNames() {
    static const QStringList names = {
        QStringLiteral("178 блюд, мет. указания, Москва"),
        QStringLiteral("178 блюд, мет. указания, Москва, 2007 г."),
        QStringLiteral("Блюда детского сада: 52 технологические карты и меню на 10 дней"),
    };
    return names;
}

QString ReadCollectionName(const QString& archivePath, bool second, bool checkIdealMenu,
                           bool* unreadable) {
    // A failed extraction does not return at once: the load is still tried, and the result of the
    // extraction counts only when the load fails too.
    const bool extracted = ExtractToTempp(archivePath);
    pugi::xml_document document;
    if (!LoadCollection(document, false)) {
        // After a good extraction, no "Сборник" file gives false, and one that is there but did
        // not load gives true; a failed extraction gives true either way. The flag is written only
        // on this path, so the caller must set it to false beforehand.
        if (unreadable != nullptr) {
            *unreadable = !extracted || !FindXmlPackage(QStringLiteral("Сборник")).isEmpty();
        }
        return {};
    }
    // The root is the document element, with or without a declaration before it.
    const pugi::xml_node root = packages::PackageRoot(document);
    // A file that parses but has another root is not counted as unreadable: the caller's flag
    // keeps its value.
    if (packages::LocalName(root) != QStringLiteral("entities")) {
        return {};
    }
    if (checkIdealMenu && !packages::HasAttributes(root)) {
        ui::MsgBox(QStringLiteral("Структура выбранного файла не соответствует файлу идеального "
                                  "меню. Выберите, пожалуйста, файл Menu_deti_3-7.zip"),
                   ui::Icon::Warning);
        CurrentMainWindowPort().SetStatusText(QStringLiteral("Импорт идеального меню не выполнен"));
        return {};
    }
    // Both texts are taken by position, not by element name, so the order of the root's first two
    // children matters.
    return packages::ChildText(root, second ? 1 : 0);
}

QString ListRecipeCollections(bool findMain, bool checkIdealMenu) {
    const QDir examples(settings::ProgramPath(QStringLiteral("Примеры")));
    if (!examples.exists()) {
        TellOnce(QStringLiteral("Не найдена папка Примеры."));
        return {};
    }
    const QStringList archives = ListFolderFiles(examples.path(), QStringLiteral(".zip"), 1);
    if (archives.isEmpty()) {
        TellOnce(QStringLiteral("В папке \"%1\" нет ни одного подходящего файла!")
                     .arg(examples.dirName()));
        return {};
    }
    QStringList titles;
    QString unreadable;
    for (const QString& archive : archives) {
        // Declared inside the loop because ReadCollectionName leaves it untouched on success; a
        // value kept from the previous archive would mark this one wrongly.
        bool unread = false;
        const QString title = ReadCollectionName(archive, false, checkIdealMenu, &unread);
        // Returning here leaves the chosen archive unpacked in Tempp and the later ones unopened.
        // A main collection wins over an unreadable archive met earlier, since that one is only
        // remembered until the loop ends.
        if (findMain && MainCollectionNames().contains(title)) {
            return archive;
        }
        if (!title.isEmpty()) {
            titles << title;
        }
        if (unread && unreadable.isEmpty()) {
            unreadable = archive;
        }
    }
    // An archive whose collection cannot be read is the one meant, most likely: reading it
    // again tells the user what is wrong with it, where "no file" would not be true.
    return findMain ? unreadable : titles.join(QStringLiteral("***/"));
}

QString FindXmlPackage(const QString& keyword, const QString& edition, const QString& time,
                       std::vector<packages::XmlError>* unread) {
    for (const QString& path : ListFolderFiles(TemppFolder(), QStringLiteral(".xml"), 1)) {
        if (!QFileInfo(path).fileName().contains(keyword)) {
            continue;
        }
        bool reported = false;
        // An empty wanted text passes without opening the file. A search by keyword alone can
        // therefore return a package that does not parse, which is how ReadCollectionName tells a
        // damaged collection from an absent one.
        const auto marks = [&](const char* element, const QString& wanted) {
            if (wanted.isEmpty()) {
                return true;
            }
            pugi::xml_document document;
            packages::XmlError error;
            if (!packages::LoadXmlFile(path, document, error)) {
                if (unread != nullptr && !reported) {
                    unread->push_back(error);
                }
                reported = true;
                return false;
            }
            return packages::Text(packages::FirstDescendant(document, element)) == wanted;
        };
        // A package of another edition is never taken for the one asked.
        if (marks("sanpin", edition) && marks("time", time)) {
            return path;
        }
    }
    return {};
}

QString MissingNormsMessage(const QString& edition, const QString& consequence,
                            const std::vector<packages::XmlError>& unread) {
    QString message =
        QStringLiteral("Среди справочных пакетов нет санитарных норм «%1».").arg(edition);
    for (const packages::XmlError& error : unread) {
        // Both values go in through one arg call, so a "%2" inside a file name stays text and is
        // not replaced by the reason.
        message += QStringLiteral(" Не прочитан пакет «%1»: %2").arg(error.file, error.reason);
    }
    return message + u' ' + consequence;
}

bool HasCollectionPlans(const QString& archivePath) {
    if (archivePath.isEmpty() && ExamplesHoldNoArchive()) {
        return false;
    }
    // An empty path gets this far only when the examples folder does hold archives; the warning
    // then names the search pattern in place of a file.
    if (archivePath.isEmpty() || !QFileInfo::exists(archivePath)) {
        WarnFileNotFound(archivePath.isEmpty()
                             ? settings::ProgramPath(QStringLiteral("Примеры/*.zip"))
                             : archivePath);
        return false;
    }
    // A damaged archive was told by the extraction.
    if (!ExtractToTempp(archivePath)) {
        return false;
    }
    pugi::xml_document document;
    return LoadCollection(document, true) &&
           packages::PackageHasPlans(packages::PackageRoot(document));
}

bool ImportXmlReferencePackages(const QString& archivePath, const QString& editionCaption,
                                bool keepPackageValues, int stayRegime, bool fillPlans,
                                const packages::ProgressListener& progress) {
    // Having nothing to import still answers true below: false is kept for a package that was
    // refused.
    const bool missing = archivePath.isEmpty() || !QFileInfo::exists(archivePath);
    // A damaged archive is told by the extraction.
    if (missing || !ExtractToTempp(archivePath)) {
        CurrentMainWindowPort().SetStatusText(
            QStringLiteral("Не заполнены справочники технологических карт."));
        if (missing && !archivePath.isEmpty()) {
            WarnFileNotFound(archivePath);
        }
        return true;
    }
    jet::Database& database = AppDatabase();
    // Products come first because the replacements of the norms package are looked up in products
    // by name, and a pair whose product is not found is dropped.
    const QString products = FindXmlPackage(QStringLiteral("Продукты"));
    if (!products.isEmpty() && !packages::ImportProductsPackage(database, products, progress)) {
        return false;
    }
    std::vector<packages::XmlError> unread;
    // With an empty caption no edition is compared, and the first "СанПиН" file is taken unopened.
    const QString norms = FindXmlPackage(QStringLiteral("СанПиН"), editionCaption, {}, &unread);
    if (norms.isEmpty()) {
        ui::MsgBox(
            MissingNormsMessage(
                editionCaption,
                QStringLiteral("Типы довольствующихся и их нормы этой редакции не заполнены."),
                unread),
            ui::Icon::Warning);
    } else {
        packages::SanPinOptions options;
        options.keepPackageValues = keepPackageValues;
        options.stayRegime = stayRegime;
        if (!packages::ImportSanPinPackage(database, norms, options, progress)) {
            return false;
        }
    }
    const QString collection = FindXmlPackage(QStringLiteral("Сборник"));
    if (!collection.isEmpty()) {
        packages::CollectionOptions options;
        options.stayRegime = stayRegime;
        options.fillPlans = fillPlans;
        // The earlier packages were written in transactions of their own, so a refused collection
        // leaves them in the database.
        if (!packages::ImportRecipeCollection(database, collection, options, progress)) {
            return false;
        }
    }
    // The packages filled every reference table at once: the planner needs fresh figures.
    SkipSpeedUpStep([&] { jet::UpdateStatistics(database); });
    return true;
}

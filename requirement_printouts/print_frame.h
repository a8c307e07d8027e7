#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "platform/jet/database.h"
#include "requirement/requirement_printouts.h"

namespace sheet {
class Workbook;
}

// What a menu-requirement printout fills its workbook from.
struct RequirementPrintRun {
    jet::Database& database;
    sheet::Workbook& workbook;  // opened from the template, "Лист1" active
    const RequirementPrintTarget& target;
    QDate date;              // the day menu's date
    int menuTypeStatus = 0;  // type_menu.status of the day menu's type: 1 by dish category
};

// One menu-requirement printout run by the frame.
struct RequirementPrintout {
    QString templateName;  // "Меню-требованиеПродукты": Шаблоны/<name>.xltx
    QString filePrefix;             // "Меню-требование на "; the date follows
    QString missingTemplateEnding;  // ". Печать невозможна" or with the final full stop
    // Keeps back the success message and, after a failed save, the status text.
    bool notMsg = false;
    // With notMsg, the new template keeps back both closing message boxes and keeps every
    // status text; the other layouts still show the failed save's box.
    bool notMsgHidesBothBoxes = false;
    // Runs before anything else; false ends the printout without a word (a dialog cancelled).
    std::function<bool(jet::Database&, const RequirementPrintTarget&)> firstStep;
    // Writes the form. A database error it throws ends the printout unsaved, told to the user.
    std::function<void(RequirementPrintRun&)> fill;
    // The layout's last touches after the status text "...100%".
    std::function<void(RequirementPrintRun&)> finish;
};

// Opens the template at `path` into `book`, its sheet "Лист1" selected for the form to be
// filled on. False, the book as it was, where the file cannot be read.
bool OpenRequirementTemplate(sheet::Workbook& book, const QString& path);

// The texts of the menu-requirement printouts' progress in the main window's status bar.
QString RequirementPrintStage(const QString& percent = {});

// Prints `target`'s stored requirement: tells its progress in the status bar; refuses with a
// warning a missing or unreadable template, a day menu without eaters, a requirement never
// stored or without lines and a check that cannot read; fills a workbook from the template,
// saves it in the documents folder as the prefix, the date (dd.MM.yyyy) and the first free
// suffix, brings the main window forward, tells where it went and opens it. A failed save
// leaves no file, is told with its reason and opens nothing. The path saved, or empty.
QString PrintRequirement(jet::Database& database, const RequirementPrintTarget& target,
                         const RequirementPrintout& printout);

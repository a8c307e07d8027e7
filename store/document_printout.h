#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

#include "common/message_box.h"
#include "platform/jet/database.h"

// The printed form of a store document: a workbook made from the kind's template
// ("Шаблоны/Документ <word>.xltx"), saved in "Документы" and opened on the desktop.

enum class StorePrintOutcome {
    NotPrinted,                     // nothing to print, the user declined, or reading failed
    Saved,                          // saved and opened; `path` names the file
    NotSaved,                       // filled, but the file could not be written
    ParentsMenuWithCalculation,     // a day menu: the caller prints the parents' menu
    ParentsMenuWithoutCalculation,  // the same without its calculation
};

struct StorePrintResult {
    StorePrintOutcome outcome = StorePrintOutcome::NotPrinted;
    QString path;
};

// The word of a printed kind in its template's and file's names ("Расход", "Приход",
// "Списание", "Заказ"); empty for another kind.
QString PrintedKindWord(int kind);

// "Документ <word> №<number, "/" as a blank> от dd.MM.yyyy", with the characters a file name
// cannot hold replaced by blanks.
QString PrintedFileBaseName(int kind, const QString& number, const QDate& date);

// Prints the stored document `documentId` of `kind` (22 expense, 24 receipt, 25 write-off,
// 28 order) with its stored header and rows, asking and telling through `presenter` and
// writing the result into the main window's status line. A document without rows is not
// printed. A day menu (11) with rows only asks whether its parents' menu is printed with its
// calculation and leaves that printout to the caller. Other kinds print nothing. Reads the
// database, never writes it.
StorePrintResult PrintStoreDocument(jet::Database& database, int kind, std::int32_t documentId,
                                    ui::MessagePresenter& presenter);

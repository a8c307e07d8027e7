#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// Deleting rows of a store document, a day menu or a norm, with the document's sum brought up
// to date in the same transaction: all the rows asked for go, or none.

// A selected list row as the list shows it: the key in its last column and, for a day menu,
// the type of eaters in the column before.
struct DocumentListRow {
    QString key;
    QString eaterType;
};

struct RowDeletion {
    bool deleted = false;  // false after a failure: nothing was deleted
    int count = 0;         // list rows deleted, for "Удалено строк: N"
};

// Deletes the selected rows of document `documentId` of `kind` (8, 11, 22, 24, 25, 28). A
// day-menu row removes its type of eaters from the dish, and the dish with its last one. On a
// failure (a key that is no number, a refused write) "Произошла непредвиденная ошибка: ",
// the error and " Строка не удалена." are shown and nothing stays deleted.
RowDeletion DeleteDocumentRows(jet::Database& database, int kind, std::int32_t documentId,
                               const std::vector<DocumentListRow>& rows);

// Deletes every row of the stored document (a day menu's dishes with their numbers of eaters),
// the sum updated with them. Nothing happens for a document not stored (id 0). False after a
// failure, told as for the selected rows: nothing was deleted.
bool DeleteAllDocumentRows(jet::Database& database, int kind, std::int32_t documentId);

// Deletes the nutrition norm `normId` with its per-meal rows: a copy the user left without
// confirming it. False after a failure, told as for the rows: nothing was deleted.
bool DeleteNormCopy(jet::Database& database, std::int32_t normId);

// Deletes the header of document `documentId` of `kind` (22, 24, 25, 28) when it has no rows:
// a new document stored only so that rows could be added, left without any and without OK.
// True when it went; false when it has rows, and after a failure, told as "Произошла
// непредвиденная ошибка: ", the error and " Документ не удален.": the document stays.
bool DeleteEmptyNewDocument(jet::Database& database, int kind, std::int32_t documentId);

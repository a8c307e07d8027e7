#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/jet/database.h"
#include "store/document_layouts.h"

// Copies of store documents and day menus. A copy's header and its rows are written in one
// transaction, the rows only into the header made in that step; until then the source is only
// read.

// Whether the document `sourceId` of the layout's kind has rows to copy.
bool SourceHasRows(jet::Database& database, const StoreDocumentLayout& layout,
                   std::int32_t sourceId);

// The question asked before the rows of a document that has some are copied.
QString CopyRowsQuestion(int kind);

enum class CopyResult {
    Copied,   // the header stored, and the rows when asked
    Refused,  // the header's save refused (it told the user why): nothing written
    Failed,   // a write failed; the save error was shown: nothing written
};

struct DocumentCopy {
    CopyResult result = CopyResult::Refused;
    std::int32_t documentId = 0;  // the copy's header when Copied
    bool rowsCopied = false;
};

// Stores a copy of document `sourceId` (kinds 11, 22, 24, 25 and 28): `storeHeader` writes the
// copy's header inside the open transaction and returns its id, or nothing when it refuses;
// with `withRows` the source's rows follow (a day menu's with their numbers of eaters), each
// with the fields its kind copies.
DocumentCopy CopyDocument(jet::Database& database, const StoreDocumentLayout& layout,
                          std::int32_t sourceId, bool withRows,
                          const std::function<std::optional<std::int32_t>()>& storeHeader);

// Stores a copy of nutrition norm `sourceId` with its norms per meal at once, in one
// transaction, so that the editor can change both before the copy is confirmed; the copy keeps
// the source's type of eaters, group, norm and product until then. The copy's id, or nothing
// when the source is not there. A failing statement is thrown as jet::Error and writes nothing.
std::optional<std::int32_t> StoreNormCopy(jet::Database& database, std::int32_t sourceId);

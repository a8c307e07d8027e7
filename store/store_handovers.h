#pragma once

#include <QDate>
#include <cstdint>

// Program-wide values handed to and from the store-document editor. One window thread reads
// and writes them; the opener sets them just before it opens the editor and resets its flags
// afterwards.

// The editor is asked for an expense written without the user: it stores the header dated
// AutoExpenseDate at once and stays hidden.
inline bool AutoExpenseFlag = false;
inline QDate AutoExpenseDate;
// Set while a nutrition norm the editor made by copying, with its rows, is not confirmed.
inline bool NormCopyPending = false;
// The id the reference window selects again in its filter after a norm was saved.
inline std::int32_t ListFilterId = 0;

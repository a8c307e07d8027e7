#pragma once

#include <QDate>
#include <cstdint>

// Program-wide values handed to and from the store-document editor. One window thread reads
// and writes them; the opener sets them just before it opens the editor and resets its flags
// afterwards.

// Set while a nutrition norm the editor made by copying, with its rows, is not confirmed.
inline bool NormCopyPending = false;
// The id the reference window selects again in its filter after a norm was saved.
inline std::int32_t ListFilterId = 0;

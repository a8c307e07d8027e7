#pragma once

#include <QDate>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/required_field.h"
#include "platform/jet/database.h"

// The main window's progress bar as the recalculation drives it; an empty callback shows
// nothing.
struct RecalcProgress {
    std::function<void(int count)> begin;  // shown from 1 to `count`
    std::function<void(int number)> step;  // the requirement in hand, counted from 1
    std::function<void()> end;             // the run is over
};

enum class RecalcResult {
    NothingToDo,  // no approved requirement from the date on: nothing asked or shown
    Declined,     // the user said No: nothing written, the warning shown
    Done,         // every requirement re-run, the success message shown
    Failed,       // no selection, or a requirement not re-run and nothing written: said to the user
};

struct RecalcRequest {
    // The first day whose requirements are re-run.
    Required<QDate> fromDate;
    // The day menu whose requirement's expense is running right now (its requirements are left
    // out); none when no expense runs.
    std::optional<std::int32_t> runningDayMenuId{};
    RecalcProgress progress{};
    // The open windows that show what the run rewrites; an empty callback reloads nothing.
    std::function<void()> reloadStoreDocuments{};  // once the requirements were re-run
    std::function<void()> reloadReferences{};      // however the run ends
};

// After a change to lot accounting from the request's date on: the expense of every approved
// menu-requirement dated on or after that day, in date order (equal dates by id), taken from the
// lots again, so each one takes what the earlier ones left; the requirements of the running day
// menu are left out. Asks once first, saying what is rebuilt and what is lost; declining shows the
// warning and writes nothing.
// The whole run is one transaction: the expense documents of the selected requirements are
// emptied first (so requirements of one date never count each other's stale lines), then each
// requirement is loaded into a working copy, its document's lines rebuilt (headers, numbers,
// dates and statuses stay) and the copy deleted. The first failure rolls back every
// requirement, names it ("меню-требование № <number> от <date>: reason") and shows the
// warning declining shows; the success message only after the commit. A requirement without a
// day menu is passed over with its lines. The request's store documents reload after the re-run,
// before the outcome is told; no window is closed. On every path its references reload.
RecalcResult RecalcBatchConsumption(jet::Database& database, const RecalcRequest& request);

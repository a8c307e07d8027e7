#pragma once

#include <QDate>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/jet/database.h"

// OK on a day menu: opening its menu-requirement, or keeping the day menu as a draft together
// with its menu-requirements and their expenses. The window saves the header and asks first.

enum class DayMenuOkChoice { OpenRequirement, Draft };

// The question OK asks for a day menu: nothing for Cancel.
std::optional<DayMenuOkChoice> AskDayMenuOk();

// What opening needs of the window.
struct DayMenuOpenCalls {
    // Shows, modally, the store document editor on the write-off of expired lots just made.
    std::function<void(std::int32_t writeOffId)> showWriteOff;
    // Closes the day menu's editor; the steps after it still run.
    std::function<void()> closeEditor;
    // Opens a menu-requirement of the day menu (the stored one, a new one or one chosen);
    // false when nothing opened.
    std::function<bool(std::int32_t dayMenuId)> openRequirement;
};

enum class DayMenuOpenResult {
    NoEaters,      // told to enter the numbers of eaters first; the editor stays open
    DateNotSaved,  // the dates could not be written (the save error was shown); closed
    NotOpened,     // closed and dated; no menu-requirement was opened
    Opened,        // closed, dated, and the menu-requirement window shows the working copy
};

// Opens the menu-requirement of day menu `dayMenuId` dated `date` (its date field): first the
// write-off of expired lots while that is enabled (shown in a nested editor), then the check
// that eaters were
// entered, the closing of the editor, the day menu's date agreed with the date of the expense
// that executed its first menu-requirement (asked when they differ) and written, in one
// transaction with the expenses and menu-requirements re-dated when the user asks so, and last
// the menu-requirement itself.
DayMenuOpenResult OpenDayMenuFromEditor(jet::Database& database, std::int32_t dayMenuId,
                                        const QDate& date, const DayMenuOpenCalls& calls);

// The day menu, every menu-requirement linked to it through menutm and the expenses that
// executed them become drafts, in one transaction. False when a write failed: the save error
// was shown and nothing is written.
bool DraftDayMenu(jet::Database& database, std::int32_t dayMenuId);

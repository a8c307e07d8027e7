#pragma once

#include <cstdint>
#include <optional>

// Answers the main menu reports' questions with the report parameter dialog, registers the
// reports under their captions and fills the menu-requirement window's printout slots.
void InstallReportDialogs();

// The store asked with the report parameter dialog; nothing when the user cancels or chooses
// no store.
std::optional<std::int32_t> AskReportStore();

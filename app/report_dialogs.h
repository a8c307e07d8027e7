#pragma once

// Answers the main menu reports' questions with the report parameter dialog, registers the
// reports under their captions and fills the menu-requirement window's printout slots.
void InstallReportDialogs();

#pragma once

// Registers the main menu's reports under their captions: each asks its questions
// (printforms/report_questions.h) and prints.
void RegisterReportCommands();

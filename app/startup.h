#pragma once

class NewDatabaseFrontEnd;

// How start-up ended: the program ends at once (password refused), ends once the splash window
// has closed (no working database), or runs with its main window shown.
enum class StartupOutcome { Quit, QuitAfterSplash, Run };

// The start-up order: program-wide lists and settings, the splash, the program password, the
// working database (offered to be made when no file exists at DatabasePath) opened exclusively
// as AppDatabase, the start-up repair, and the main window shown without waiting.
StartupOutcome Main(NewDatabaseFrontEnd& newDatabaseWindows);

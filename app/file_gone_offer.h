#pragma once

// At the first write that fails because the working database file was deleted or moved while
// open, offers once to save a copy of the database: the open file can still be read, and the
// copy is the only way to keep the day's work.
void InstallFileGoneOffer();

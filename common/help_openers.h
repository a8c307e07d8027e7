#pragma once

#include <functional>

// Opening the user manual and the assistant page.

// Asks the update service whether the online manual is to be used and opens it in the browser;
// otherwise, or when the service cannot be asked, opens the shipped "Руководство
// пользователя.html" of the program folder in the desktop's browser, and says so, naming the
// file, when it is missing or cannot be opened.
void OpenUserManual();

// Opens the assistant page "Помощник/index.htm" of the program folder in the assistant window.
// Unless `forced` (the user's own command), only while the user's setting IsOurHelp allows it
// at start-up; a missing page is reported only when `forced`.
void OpenAssistant(bool forced);

// The assistant window registers here how it is shown (brought forward when open).
void SetAssistantWindowOpener(std::function<void()> showWindow);

#pragma once

// Installs Qt's own Russian translation (the Debian package qt6-translations-l10n), so the
// standard buttons and dialogs speak Russian: "Да", "Нет", "Отмена", the file dialogs. The
// program's own texts are Russian already. Returns false when the translation is not installed;
// the program then runs with Qt's English texts.
bool InstallQtTranslation();

// Makes Russian the program's locale whatever the desktop's: every widget made afterwards shows
// month and weekday names in Russian (the date pickers and their calendars), dates as
// dd.MM.yyyy and numbers with a decimal comma, and the file dialogs give file types in Russian.
void UseRussianLocale();

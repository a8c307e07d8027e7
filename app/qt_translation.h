#pragma once

// Installs Qt's own Russian translation (the Debian package qt6-translations-l10n), so the
// standard buttons and dialogs speak Russian: "Да", "Нет", "Отмена", the file dialogs. The
// program's own texts are Russian already. Returns false when the translation is not installed;
// the program then runs with Qt's English texts.
bool InstallQtTranslation();

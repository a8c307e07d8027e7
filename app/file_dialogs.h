#pragma once

#include <QString>

class QWidget;

// The program's file dialogs. They are Qt's own dialogs, so they speak the program's Russian
// whatever the desktop's language, and they name the types of folders and database files as
// the program does ("Папка", "База данных") where the system's type names are English.

// The existing file chosen to open, or an empty text when cancelled.
QString ChooseFileToOpen(QWidget* owner, const QString& caption, const QString& folder,
                         const QString& filter);

// The file chosen to save to, or an empty text when cancelled. `start` is a folder or a
// proposed file. Unless `confirmOverwrite`, an existing file is chosen without a question.
QString ChooseFileToSave(QWidget* owner, const QString& caption, const QString& start,
                         const QString& filter, bool confirmOverwrite = true);

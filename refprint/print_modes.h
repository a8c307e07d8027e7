#pragma once

#include <QString>

// What the reference printout prints per mode: the list's title in questions, template and
// file names, how many of its columns the sheet takes and whether a running number comes first.
struct PrintModeEntry {
    int mode = 0;
    QString title;
    int columnCount = 0;
    int numbered = 0;  // 0 or 1: the number column shifts the list's columns by it
};

// The entry of `mode`; a mode the printout does not know has an empty title, 0 and 0 (mode 67
// is numbered all the same).
PrintModeEntry PrintModeOf(int mode);

// The journals of documents: day menus, expense, receipt, write-off and orders.
bool IsDocumentJournal(int mode);
// "Журнал документов " or "Справочник ".
QString PrintKind(int mode);
// "журнала документов " or "справочника ", as the progress and result texts say.
QString PrintKindWord(int mode);
// PrintKind, the title and " (шаблон)": the template's name without folder and extension.
QString TemplateBaseName(int mode);

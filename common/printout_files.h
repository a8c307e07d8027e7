#pragma once

#include <QString>

// Files of the printouts in the program folder.

// The template of a printout: "Шаблоны/<name>.xltx" in the program folder.
QString TemplatePath(const QString& templateName);

// Where a printout saves its workbook: the program folder's "Документы" when that folder
// exists, else the program folder itself; the name is `baseName` and ".xlsx", or with
// " (1)", " (2)" and so on before the extension, the first that no file holds yet. A "/" or a
// control character in the base name becomes a blank, so the file always lands in that folder
// under a name every program can show.
QString FreeDocumentPath(const QString& baseName);

namespace sheet {
class Workbook;
}

// After a printout is saved: tells the user which cells held a text longer than a cell holds
// and were cut to it, when any were.
void TellCutCells(const sheet::Workbook& book);

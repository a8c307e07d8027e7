#pragma once

#include <QString>

namespace sheet {
class Workbook;
}

// Saves a finished printout in the documents folder under the first free name made of
// `baseName` (cleaned of characters a file name cannot hold), tells the user where, and opens
// it; a failed save is told and opens nothing. `kindWord` names the printout in the texts
// ("справочника ", "журнала документов "). True when saved.
bool SavePrintout(sheet::Workbook& book, QString baseName, const QString& kindWord);

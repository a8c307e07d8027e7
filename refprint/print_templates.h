#pragma once

#include <QString>

namespace sheet {
class Workbook;
}

// Whether the printout of `mode` may go on: true when the template `templateName` (without
// folder and extension) is in the templates folder, or the user agreed to print without it;
// `missing` tells which.
bool ConfirmPrintTemplate(int mode, const QString& templateName, bool* missing);

// Opens the template into `book`; one that is missing or cannot be read leaves the workbook
// empty, which the status line tells.
void OpenPrintTemplate(sheet::Workbook& book, const QString& templateName);

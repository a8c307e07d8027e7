#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class frmSprav;
class QTreeWidget;

// The reference window's print command: by the window's mode it informs, hands over to a
// printout of its own, or prints the window's list from the mode's template into a workbook
// that it saves in the documents folder and opens.
void PrintReferenceList(frmSprav& window);

// The record keys of the list's rows (only the selected ones when `selectedOnly`), in list order.
std::vector<std::int32_t> ListRowIds(const QTreeWidget* list, bool selectedOnly);

// Runs the printout registered under `caption` with the window's hand-overs: the vitamin
// journal the window's period, the norms the window's type of eaters as the argument, the
// dishes' chemistry the listed cards, the technology cards the selected card.
void RunWindowPrintout(frmSprav& window, const QString& caption, int argument);

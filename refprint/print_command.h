#pragma once

class frmSprav;

// The reference window's print command: by the window's mode it informs, hands over to a
// printout of its own, or prints the window's list from the mode's template into a workbook
// that it saves in the documents folder and opens.
void PrintReferenceList(frmSprav& window);

#pragma once

// Registers the printed forms of printforms/ under their captions, with the dialogs that ask
// what the main menu does not hand over.
void InstallPrintForms();

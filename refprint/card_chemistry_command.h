#pragma once

class frmSprav;

// The dishes windows' command: recalculates all cards or the selected one after the question,
// tells how it went and refreshes the window. Other windows: nothing.
void sper(frmSprav& window);

// The vitamins window's command: every vitamin into the calculations, or those of the norms
// edition in force, then the window refreshed.
void IncludeAllVitamins(frmSprav& window);

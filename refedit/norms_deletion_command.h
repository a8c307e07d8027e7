#pragma once

class frmSprav;

// The norms window's command: after the question, every norm of the type chosen in the
// window's filter goes, and the window is refreshed.
void DeleteAllNormsOfEaterType(frmSprav& window);

#pragma once

class frmSprav;

// The seasonal-loss window's printout, with its questions, of every product or the chosen one.
void PrintSeasonLosses(frmSprav& window);

#pragma once

class frmSprav;

// The journal window's fill command over the window's period, with its messages.
void FillVitaminJournal(frmSprav& window);

#pragma once

class frmSprav;
class QTreeWidget;

// The delete command of the reference window: the selected rows of `list` (the detail list in
// the modes whose rows stand there) after the question, each through its mode's rule, then the
// window refreshed with one row selected where the first handled row stood.
void DeleteRows(frmSprav& window, QTreeWidget* list);

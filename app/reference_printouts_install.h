#pragma once

// Puts the reference window's journal fill and recalculations into its seams, with what only
// the program shell provides: the period last chosen.
void InstallReferencePrintouts();

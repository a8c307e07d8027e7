#pragma once

// Puts the reference window's printouts, journal fill and recalculations into its seams, with
// what only the program shell provides: the column choice dialog and the period last chosen.
void InstallReferencePrintouts();

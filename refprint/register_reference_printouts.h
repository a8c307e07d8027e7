#pragma once

// Puts the printouts, the vitamin journal fill, the recalculation of dish chemistry and the
// vitamin switch into the reference window's seams.
void RegisterReferencePrintouts();

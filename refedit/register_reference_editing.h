#pragma once

// Puts the row deletion and the bulk deletion of norms into the reference window's seams.
void RegisterReferenceEditing();

#pragma once

// Puts the row deletion, the bulk deletion of norms and the import window into the reference
// window's seams.
void RegisterReferenceEditing();

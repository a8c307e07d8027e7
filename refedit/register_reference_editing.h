#pragma once

// Puts the row deletion into the reference window's seams.
void RegisterReferenceEditing();

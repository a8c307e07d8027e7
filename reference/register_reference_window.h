#pragma once

// Makes the reference window the window of every mode that no other window class serves and
// that it serves itself; other modes open nothing.
void RegisterReferenceWindow();

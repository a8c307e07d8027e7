// Compiled only to own the shared precompiled header.

// Compiles the precompiled headers; the object itself is empty.

#pragma once
// What a running JavaScript script holds: its engine's heap (the collector's blocks and large
// items, and the characters its strings keep outside them) and the code it compiled from text
// with the patterns its literals compiled (kept outside the heap, as are the patterns the
// built-ins' guard charges), measured on the
// engine's thread between calls; and the process's resident memory, which the watchdog's thread
// reads during a call, when the engine cannot be asked, to see how much the call has taken
// since. Both against the bound a script's live values have (256 MB, as the VBScript engine's).

#include <cstddef>

class QJSEngine;

namespace tessel {

// The engine's heap in bytes (its thread only).
std::size_t javaScriptHeap(QJSEngine& engine);
// The process's resident bytes (any thread); 0 when they cannot be read.
std::size_t residentBytes();

} // namespace tessel

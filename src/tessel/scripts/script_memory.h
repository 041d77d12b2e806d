#pragma once
// What a running JavaScript script holds: its engine's heap (the collector's blocks and large
// items, and the characters its strings keep outside them), the code it compiled from text, and
// the patterns it compiled (from text or from code), both kept outside the heap, measured on the
// engine's thread between calls; and the process's resident memory, which the watchdog's thread
// reads during a call, when the engine cannot be asked, to see how much the call has taken
// since. Both against the bound a script's live values have (256 MB, as the VBScript engine's).

#include <cstddef>

class QJSEngine;

namespace tessel {

// What a compiled pattern keeps outside the heap: a part of its own and a part for each character
// of its source (what the engine takes for patterns with counted repeats, the costliest kind).
inline constexpr std::size_t kPatternBytes = 2048;
inline constexpr std::size_t kPatternCharacterBytes = 64;

// The engine's heap in bytes (its thread only).
std::size_t javaScriptHeap(QJSEngine& engine);
// The process's resident bytes (any thread); 0 when they cannot be read.
std::size_t residentBytes();

} // namespace tessel

#pragma once
// The JavaScript engine's built-ins, each behind a size check. A built-in runs as one step of the
// engine: the watchdog's stop is seen only between a script's own steps, and the memory it takes
// is seen only at the watchdog's next tick, so one call such as `new Array(1e8).fill(1.5)` (2 GB,
// two minutes) or a default sort of a million numbers passed both the limit and the bound. Before
// each built-in whose work or result the script chooses by its arguments, a check in script
// code (which the watchdog does stop) refuses, with "RangeError: Out of memory: ...", a call that
// would walk more than kElements elements, make more than a quarter of that of new values (a
// text for each index or part, a parsed value) or more than kCharacters characters, or compile more than kCodeCharacters of code or kPatternCharacters of a pattern;
// a text search that could compare more than kSearchWork characters goes window by window, and
// one for a text too long for a window of that work is refused ("RangeError: Too long a search").
// Below those sizes one step takes at most about 0.2 s and 100 MB on the machines we run on.
// The checks read each size once and hand the built-in what they read, so a value's valueOf or
// a length getter cannot answer the check one size and the built-in another.
//
// Where a check cannot know the size before the work (a sort's comparisons, a join's parts, the
// texts a replacement makes, JSON's output), the work is done in script code, or the script's
// callback is wrapped to count as it goes. What cannot be checked is not offered: a Proxy (whose
// traps would answer the checks one way and the built-in another).
//
// eval is checked as Function is, which makes every eval an indirect one: its code sees the
// global object's names, not the calling function's variables.
//
// Patterns compiled from text (new RegExp, a text given to match or search) keep machine code
// outside the engine's heap, which the host's measure does not see: the guard charges each new
// pattern and flags kPatternBytes and kPatternCharacterBytes a character (what the engine takes
// for patterns with counted repeats, the costliest kind), once, and the host adds that to the
// heap it measures. A pattern written in code (a literal) is compiled with its code, and counted
// with it at the same cost (script_memory.h).

#include <QJSValue>

#include <cstddef>

class QJSEngine;

namespace tessel {

struct BuiltinGuard {
    static constexpr std::size_t kElements = std::size_t{1} << 20;
    static constexpr std::size_t kCharacters = std::size_t{1} << 24;
    static constexpr std::size_t kCodeCharacters = std::size_t{1} << 18;
    static constexpr std::size_t kPatternCharacters = std::size_t{1} << 16;
    // Character comparisons of one text search (about 0.1 s at the worst).
    static constexpr std::size_t kSearchWork = std::size_t{1} << 27;
    // What a compiled pattern keeps: a part of its own and a part for each character.
    static constexpr std::size_t kPatternBytes = 2048;
    static constexpr std::size_t kPatternCharacterBytes = 64;

    // Puts the checks in a fresh engine, before any script runs.
    static BuiltinGuard install(QJSEngine& engine);
    // The bytes charged for compiled patterns so far (runs no script code).
    std::size_t patternBytes() const;

    QJSValue charged;   // the guard's function that answers patternBytes
};

} // namespace tessel
